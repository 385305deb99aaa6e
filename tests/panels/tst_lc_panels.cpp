// The constant-current LED driver panels on the virtual board: PWM and gain writes, Write All's
// two transfers and Read All's two reads, MODE2 read and CLRERR, the error flags, the gradation
// tab of LC1601A (field changes and start/stop against the model's engine) and the export file.
#include "LedDriverFixture.h"

#include "panels/common/StateCaptionBox.h"
#include "panels/led/LCDriverPanel.h"
#include "sim/models/PwmLedDriverDevice.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>

using namespace tarrow;
using namespace tarrow::test;

namespace {

// Two-digit upper-case hex with a leading zero, as the request log prints bytes: 10 gives "0A". A
// value above 0xFF gives more than two digits.
QString hex2(int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); }

// Builds the expected log line for an array write: the head, then data[from] through data[from +
// count - 1], each as " XX". The caller keeps from + count within data, because the vector is
// indexed without a check.
QString frame(const QString &head, const std::vector<uint8_t> &data, int from, int count)
{
    QString s = head;
    for (int i = from; i < from + count; ++i)
        s += QLatin1Char(' ') + hex2(data[static_cast<size_t>(i)]);
    return s;
}

// The model at that address on the fixture's board, as a PwmLedDriverDevice. The address is
// narrowed to eight bits.
sim::PwmLedDriverDevice *dev(LedDriverFixture &f, int address)
{
    return f.tb.board().i2cAs<sim::PwmLedDriverDevice>(static_cast<uint8_t>(address));
}

// Ticks Auto Write where the panel starts with it off.
void autoWriteOn(LedDriverFixture &f)
{
    // Clicks rather than calling setChecked, so the box emits clicked as it would for a user. The
    // check stops a second call from turning it back off.
    auto *box = f.c<QCheckBox>("chbAutoWrite");
    if (!box->isChecked())
        box->click();
}

}  // namespace

// Each private slot is one Qt Test case. A slot ending in _data supplies the rows that the slot of
// the same name fetches.
class TestLcPanels : public QObject {
    Q_OBJECT
private slots:
    void pwmAndGainWrites_data();
    void pwmAndGainWrites();
    void writeAll_data();
    void writeAll();
    void readAll();
    void mode2ReadAndClearError();
    void texts();
    void gradationFieldWritesWholeByte();
    void gradationStartStop();
    void exportFile();
};

// Each row gives the panel class, the model line for the board, its address, the output under test
// and that output's PWM and IREF registers. The registers imply the bases: LC1601 13 - 3 = 10 and
// 37 - 3 = 34, LC1601A 23 - 15 = 8 and 39 - 15 = 24, LC2401A 33 - 23 = 10 and 57 - 23 = 34.
void TestLcPanels::pwmAndGainWrites_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("pwmReg");
    QTest::addColumn<int>("irefReg");
    QTest::newRow("LC1601") << "TfrmLC1601" << "LC1601" << 0xC0 << 3 << 13 << 37;
    QTest::newRow("LC1601A") << "TfrmLC1601A" << "LC1601A" << 0x02 << 15 << 23 << 39;
    QTest::newRow("LC2401A") << "TfrmLC2401A" << "LC2401A" << 0x02 << 23 << 33 << 57;
}

void TestLcPanels::pwmAndGainWrites()
{
    QFETCH(QString, cls);
    QFETCH(QString, model);
    QFETCH(int, address);
    QFETCH(int, output);
    QFETCH(int, pwmReg);
    QFETCH(int, irefReg);
    // The board population is one "MODEL 0xAA" line, e.g. "LC1601 0xC0\n", and the fixture opens
    // the panel class named in the row.
    LedDriverFixture f(QStringLiteral("%1 0x%2\n").arg(model, hex2(address)), cls);
    autoWriteOn(f);
    f.c<QSlider>(QStringLiteral("trbDC%1").arg(output))->setValue(0x40);
    auto *gain = f.c<QSpinBox>(QStringLiteral("spnIREF%1").arg(output));
    // Steps from the box's start value. The expected write of 2A shows that it starts at 0, and
    // that stepping writes just as setValue does.
    gain->stepBy(0x2A);
    const QString a = hex2(address);
    // Each call to sent() returns the lines logged since the previous call, one per transfer, as
    // "address W register value". So the two control changes give exactly these two lines, in
    // order.
    QCOMPARE(f.sent(), (QStringList{QStringLiteral("%1 W %2 40").arg(a, hex2(pwmReg)), QStringLiteral("%1 W %2 2A").arg(a, hex2(irefReg))}));
    QCOMPARE(f.c<QLabel>(QStringLiteral("lblValue%1").arg(output))->text(), QStringLiteral("0x40"));
    // The percentage divides by 256: 0x40 / 256 = 25.00%.
    QCOMPARE(f.c<QLabel>(QStringLiteral("lblPercent%1").arg(output))->text(), QStringLiteral("25.00%"));
    QCOMPARE(int(dev(f, address)->reg(pwmReg)), 0x40);
    QCOMPARE(int(dev(f, address)->reg(irefReg)), 0x2A);
    // imageOf holds the register image of the panel class, and that image follows each write.
    QCOMPARE(int(TLCDriverPanel::imageOf(cls)[static_cast<size_t>(irefReg)]), 0x2A);

    // IREFALL and PWMALL set every output in the device.
    f.c<QSpinBox>("spnIREFALL")->setValue(0x11);
    // LC1601 names this slider trbPWM_All, and the other two panels name it trbPWMALL.
    f.c<QSlider>(cls == QLatin1String("TfrmLC1601") ? QStringLiteral("trbPWM_All") : QStringLiteral("trbPWMALL"))->setValue(0x22);
    // There is one write per control, and the device applies each all-outputs value to the tested
    // output's own registers.
    QCOMPARE(f.sent().size(), 2);
    QCOMPARE(int(dev(f, address)->reg(irefReg)), 0x11);
    QCOMPARE(int(dev(f, address)->reg(pwmReg)), 0x22);
}

// first2 is where the second block starts, and count1 and count2 are the block lengths. For
// LC1601A the first write covers registers 0 to 40 (40 + 1 bytes) and the second covers 0x28 to 68
// (28 + 1 bytes).
void TestLcPanels::writeAll_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("first2");
    QTest::addColumn<int>("count1");
    QTest::addColumn<int>("count2");
    QTest::newRow("LC1601A") << "TfrmLC1601A" << "LC1601A" << 0x28 << 40 << 28;
    QTest::newRow("LC2401A") << "TfrmLC2401A" << "LC2401A" << 0x22 << 34 << 29;
}

void TestLcPanels::writeAll()
{
    QFETCH(QString, cls);
    QFETCH(QString, model);
    QFETCH(int, first2);
    QFETCH(int, count1);
    QFETCH(int, count2);
    LedDriverFixture f(model + QStringLiteral(" 0x02\n"), cls);
    // This panel starts with Auto Write off, so the three edits below stay in the panel until
    // Write All.
    QVERIFY(!f.c<QCheckBox>("chbAutoWrite")->isChecked());
    f.c<QSlider>("trbDC1")->setValue(0x5A);
    f.c<QSpinBox>("spnIREF2")->setValue(0x33);
    typeInto(f.c<QLineEdit>("edtSUBADR3"), QStringLiteral("D4"));
    QVERIFY(f.sent().isEmpty());
    QTest::mouseClick(f.c<QPushButton>("btnWriteAll"), Qt::LeftButton);
    const std::vector<uint8_t> img = TLCDriverPanel::imageOf(cls);
    // Each array write carries NumBytes data bytes: the block and the image's next byte.
    QCOMPARE(f.sent(), (QStringList{frame(QStringLiteral("02 W 80"), img, 0, count1 + 1),
                                    frame(QStringLiteral("02 W %1").arg(hex2(0x80 | first2)), img, first2, count2 + 1)}));
    auto *d = dev(f, 0x02);
    // Register 0 is left out of the loop and checked on its own below.
    for (int r = 1; r < first2 + count2; ++r)
        QCOMPARE(int(d->reg(r)), int(img[static_cast<size_t>(r)]));
    QCOMPARE(int(d->reg(0)), 0x89);
    // map() gives the model's register bases, so these lines pick output 1's PWM, output 2's IREF
    // and SUBADR3 without fixed numbers.
    QCOMPARE(int(d->reg(d->map().pwm0 + 1)), 0x5A);
    QCOMPARE(int(d->reg(d->map().iref0 + 2)), 0x33);
    QCOMPARE(int(d->reg(d->map().subadr1 + 2)), 0xD4);

    // The second block goes out only after the first succeeded.
    f.tb.board().removeI2c(0x02);
    QTest::mouseClick(f.c<QPushButton>("btnWriteAll"), Qt::LeftButton);
    QCOMPARE(f.sent().size(), 1);
}

void TestLcPanels::readAll()
{
    LedDriverFixture f(QStringLiteral("LC1601A 0x02\n"), QStringLiteral("TfrmLC1601A"));
    auto *d = dev(f, 0x02);
    d->setReg(1, 0x24);          // blinking, exponential
    d->setReg(3, 0x5A);          // LEDOUT1
    d->setReg(8 + 5, 0x77);      // PWM5
    d->setReg(24 + 7, 0x3C);     // IREF7 (first block)
    d->setReg(0x2A, 0x2A);       // HOLD_CNTL_GRP0: hold ON 2.00, hold OFF 0.50
    d->setReg(0x3B, 0x75);       // GRAD_GRP_SEL1
    d->setReg(63, 3);            // OFFSET
    d->setReg(65, 0xC6);         // SUBADR2
    // setFault takes an output and a code, and the list below shows code 1 as a short circuit and
    // code 2 as an open circuit. With two bits per output, output 5 sits at 1 << 2 = 0x04 and
    // output 6 at 2 << 4 = 0x20 in EFLAG1.
    d->setFault(5, 1);
    d->setFault(6, 2);           // EFLAG1 = 0x24
    d->setOverTemperature(true);
    QTest::mouseClick(f.c<QPushButton>("btnReadAll"), Qt::LeftButton);
    // Two array reads of 40 and 28 bytes mirror Write All's two blocks. Four one-byte reads of
    // 0x46 to 0x49 follow; the first of these, register 70, is the one CLRERR clears below.
    QCOMPARE(f.sent(), (QStringList{"02 R 80 #40", "02 R A8 #28", "02 R 46 #1", "02 R 47 #1", "02 R 48 #1", "02 R 49 #1"}));
    // MODE2 reads back as 0xE4: the 0x24 written, with bits 7 and 6 also set while
    // over-temperature and the LED error are present.
    QCOMPARE(f.c<QGroupBox>("grbMode2")->title(), QStringLiteral("Mode 2 = 0xE4"));
    QVERIFY(f.c<QCheckBox>("chbOverTemp")->isChecked());
    QCOMPARE(f.c<TStateCaptionBox>("chbError")->caption(), QStringLiteral("<FONT color=\"#FF0000\">Error at LED outputs</FONT>"));
    QCOMPARE(f.c<TStateCaptionBox>("chbEXP_EN")->caption(), QStringLiteral("Exponential gradation adjustment"));
    QCOMPARE(f.c<QLabel>("lblAutoIncrement")->text(), QStringLiteral("Auto-Increment:  All registers"));
    // LEDOUT1 = 0x5A = 01 01 10 10 in binary, two bits per output starting at output 4: output 4 =
    // 2, output 5 = 2, output 6 = 1, output 7 = 1. Each combo index is the field value.
    QCOMPARE(f.c<QComboBox>("cmbLED5")->currentIndex(), 2);
    QCOMPARE(f.c<QComboBox>("cmbLED4")->currentIndex(), 2);
    QCOMPARE(f.c<QComboBox>("cmbLED6")->currentIndex(), 1);
    QCOMPARE(f.c<QSlider>("trbDC5")->value(), 0x77);
    QCOMPARE(f.c<QSpinBox>("spnIREF7")->value(), 0x3C);
    // 0x2A puts 5 in bits 5-3 (hold ON, index 5 = "2.00") and 2 in bits 2-0 (hold OFF, index 2 =
    // "0.50").
    QCOMPARE(f.c<QComboBox>("cmbHOLD_CNTL_GRP0_HOLD_ON")->currentText(), QStringLiteral("2.00"));
    QCOMPARE(f.c<QComboBox>("cmbHOLD_CNTL_GRP0_HOLD_OFF")->currentText(), QStringLiteral("0.50"));
    // 0x75 = 01 11 01 01, so the LED6 field in bits 5-4 is 3.
    QCOMPARE(f.c<QComboBox>("cmbGRAD_GRP_SEL1_LED6")->currentIndex(), 3);
    QCOMPARE(f.c<QSpinBox>("spnOffset")->value(), 3);
    // 3 × 0.125 = 0.375. This panel writes the unit as "µseconds", where LC1601 writes "nSeconds".
    QCOMPARE(f.c<QLabel>("lblOffset")->text(), QStringLiteral("0.375 µseconds"));
    QCOMPARE(f.c<QLineEdit>("edtSUBADR2")->text(), QStringLiteral("C6"));
    auto *list = f.c<QTableWidget>("lstLEDerrors");
    // Rows are outputs, and column 1 holds the status text for that output's two flag bits.
    QCOMPARE(list->item(4, 1)->text(), QStringLiteral("In normal operation and no error"));
    QCOMPARE(list->item(5, 1)->text(), QStringLiteral("Detected LED short-circuit condition"));
    QCOMPARE(list->item(6, 1)->text(), QStringLiteral("Detected LED open-circuit condition"));
    QCOMPARE(list->item(7, 1)->text(), QStringLiteral("In normal operation and no error"));
    QCOMPARE(list->item(0, 0)->text(), QStringLiteral("LED0"));
    // A read refreshes the class's image as well as the controls.
    QCOMPARE(int(TLCDriverPanel::imageOf("TfrmLC1601A")[0x2A]), 0x2A);
    QVERIFY(!f.c<QCheckBox>("chbAutoWrite")->isChecked());

    // The same with Auto Write on: nothing written, Auto Write still on.
    autoWriteOn(f);
    d->setReg(8 + 5, 0x78);
    QTest::mouseClick(f.c<QPushButton>("btnReadAll"), Qt::LeftButton);
    // Six is the number of read lines alone: controls moved by the read write nothing back, even
    // with Auto Write on.
    QCOMPARE(f.sent().size(), 6);
    QCOMPARE(f.c<QSlider>("trbDC5")->value(), 0x78);
    QVERIFY(f.c<QCheckBox>("chbAutoWrite")->isChecked());

    // A failing read changes nothing.
    f.tb.board().removeI2c(0x02);
    QTest::mouseClick(f.c<QPushButton>("btnReadAll"), Qt::LeftButton);
    QCOMPARE(f.c<QSlider>("trbDC5")->value(), 0x78);
    // The error list also keeps what the last good read showed.
    QCOMPARE(list->item(6, 1)->text(), QStringLiteral("Detected LED open-circuit condition"));
}

void TestLcPanels::mode2ReadAndClearError()
{
    // A second device sits at 0xC0 on the same board, but this panel talks only to 0x02.
    LedDriverFixture f(QStringLiteral("LC1601A 0x02\nLC1601 0xC0\n"), QStringLiteral("TfrmLC1601A"));
    autoWriteOn(f);
    dev(f, 0x02)->setFault(3, 2);
    // CLRERR writes MODE2 as the image's 0x01 plus 0x10, while the image itself keeps 0x01 without
    // that bit.
    QTest::mouseClick(f.c<QPushButton>("btnCLRERR"), Qt::LeftButton);
    QCOMPARE(f.sent(), QStringList{"02 W 01 11"});
    QCOMPARE(int(TLCDriverPanel::imageOf("TfrmLC1601A")[1]), 0x01);
    // Output 3's flags are in register 70, which the model zeroes on the clear.
    QCOMPARE(int(dev(f, 0x02)->reg(70)), 0);

    // The LC1601 panel opens with Auto Write on, which the last check below confirms without
    // calling autoWriteOn.
    LedDriverFixture g(QStringLiteral("LC1601 0xC0\n"), QStringLiteral("TfrmLC1601"));
    auto *d = dev(g, 0xC0);
    d->setOverTemperature(true);
    QTest::mouseClick(g.c<QPushButton>("btnReadMode2"), Qt::LeftButton);
    QCOMPARE(g.sent(), QStringList{"C0 R 01 #1"});
    // This panel titles the box "Mode2", without the space that the LC1601A panel uses.
    QCOMPARE(g.c<QGroupBox>("grbMode2")->title(), QStringLiteral("Mode2 = 0x85"));
    QCOMPARE(g.c<TStateCaptionBox>("chbOverTemp")->caption(), QStringLiteral("Over Temperature"));
    QVERIFY(!g.c<QCheckBox>("chbFault")->isChecked());
    // Captions follow the state, so the unticked fault box reads "Fault test complete.".
    QCOMPARE(g.c<TStateCaptionBox>("chbFault")->caption(), QStringLiteral("Fault test complete."));
    QVERIFY(g.c<QCheckBox>("chbAutoWrite")->isChecked());
}

void TestLcPanels::texts()
{
    LedDriverFixture f(QStringLiteral("LC1601 0xC0\n"), QStringLiteral("TfrmLC1601"));
    // These are the texts on opening, before any control is moved.
    QCOMPARE(f.c<QLabel>("lblOffset")->text(), QStringLiteral("1.000 nSeconds"));
    QCOMPARE(f.c<QLabel>("lblGRPFREQPeriod")->text(), QStringLiteral("0.07 sec"));
    f.c<QSpinBox>("spnOffset")->setValue(15);
    f.c<QSlider>("trbGRPFREQ")->setValue(255);
    QCOMPARE(f.c<QLabel>("lblOffset")->text(), QStringLiteral("1.875 nSeconds"));
    // Both labels follow their controls: offset 15 gives 15 × 0.125 = 1.875.
    QCOMPARE(f.c<QLabel>("lblGRPFREQPeriod")->text(), QStringLiteral("16.78 sec"));
    // With Auto Write on from the start, each change is written at once, in the order made: the
    // offset to 0x3A, then GRPFREQ to 0x09.
    QCOMPARE(f.sent(), (QStringList{"C0 W 3A 0F", "C0 W 09 FF"}));

    LedDriverFixture g(QStringLiteral("LC1601A 0x02\n"), QStringLiteral("TfrmLC1601A"));
    autoWriteOn(g);
    // LED5 "on" with LED4, LED6, LED7 at "PWM".
    g.c<QComboBox>("cmbLED5")->setCurrentIndex(1);
    // 0xA6 = 10 10 01 10: LED5's field in bits 3-2 is 1, and each other field holds 2, the PWM
    // code.
    QCOMPARE(g.sent(), QStringList{"02 W 03 A6"});
    QCOMPARE(g.c<QGroupBox>("grbMode1")->title(), QStringLiteral("Mode 1 = 0x89"));
    // The address box offers 117 addresses.
    QCOMPARE(g.c<QComboBox>("cmbAddress")->count(), 117);
    auto *address = g.c<QComboBox>("cmbAddress");
    const int e0 = address->findText(QStringLiteral("0xE0"));
    address->setCurrentIndex(e0);
    // setCurrentIndex alone does not emit activated, so the signal is raised by hand. The next
    // write going to 0xE0 shows that the panel changes its address on this signal.
    emit address->activated(e0);  // as a choice by the user
    g.c<QSlider>("trbDC0")->setValue(1);
    // PWM0 is register 8 on LC1601A.
    QCOMPARE(g.sent(), QStringList{"E0 W 08 01"});
}

void TestLcPanels::gradationFieldWritesWholeByte()
{
    LedDriverFixture f(QStringLiteral("LC1601A 0x02\n"), QStringLiteral("TfrmLC1601A"));
    autoWriteOn(f);
    // HOLD_CNTL_GRP1 = 0xC3, then hold ON 2.00.
    f.c<QCheckBox>("chbHOLD_CNTL_GRP1_bit7")->click();
    f.c<QCheckBox>("chbHOLD_CNTL_GRP1_bit6")->click();
    f.c<QComboBox>("cmbHOLD_CNTL_GRP1_HOLD_OFF")->setCurrentIndex(3);
    f.c<QComboBox>("cmbHOLD_CNTL_GRP1_HOLD_ON")->setCurrentIndex(5);
    // Each change writes the whole register 0x2E. Bit 7 gives 0x80 and bit 6 gives 0xC0. Hold OFF
    // 3 in bits 2-0 gives 0xC3, and hold ON 5 in bits 5-3 adds 0x28 for 0xEB.
    QCOMPARE(f.sent(), (QStringList{"02 W 2E 80", "02 W 2E C0", "02 W 2E C3", "02 W 2E EB"}));
    QCOMPARE(f.c<TStateCaptionBox>("chbHOLD_CNTL_GRP1_bit7")->caption(), QStringLiteral("Hold ON enable"));
    // Group 3: factor 10, then 8 ms.
    f.c<QSpinBox>("spnSTEP_TIME_GRP3")->setValue(10);
    f.c<QComboBox>("cmbSTEP_TIME_GRP3")->setCurrentIndex(1);
    // LED6 into group 3, the ramp of group 2, GRAD_MODE_SEL1 as raw hex.
    f.c<QComboBox>("cmbGRAD_GRP_SEL1_LED6")->setCurrentIndex(3);
    f.c<QCheckBox>("chbReg30_bit7")->click();
    f.c<QSpinBox>("spnReg30_RampRate")->setValue(5);
    f.c<QSpinBox>("spnGRAD_MODE_SEL1")->setValue(0xA5);
    // Register 0x35 takes the factor 10 in its low bits (0x0A), then combo index 1 as bit 6
    // (0x4A). 0x3B goes from fields of 1 to 0x75 with LED6 at 3. 0x30 takes bit 7 and then the
    // rate 5, giving 0x85.
    QCOMPARE(f.sent(), (QStringList{"02 W 35 0A", "02 W 35 4A", "02 W 3B 75", "02 W 30 80", "02 W 30 85", "02 W 39 A5"}));
    QCOMPARE(int(dev(f, 0x02)->reg(0x3B)), 0x75);
    QCOMPARE(f.c<TStateCaptionBox>("chbReg30_bit7")->caption(), QStringLiteral("Ramp-up enable"));
    // An unticked box shows its off caption.
    QCOMPARE(f.c<TStateCaptionBox>("chbReg28_bit6")->caption(), QStringLiteral("Ramp-down disabled"));

    // EXP_EN in MODE2.
    f.c<QCheckBox>("chbEXP_EN")->click();
    // EXP_EN is bit 2 of MODE2, so the write is the image's 0x01 plus 0x04.
    QCOMPARE(f.sent(), QStringList{"02 W 01 05"});
}

void TestLcPanels::gradationStartStop()
{
    LedDriverFixture f(QStringLiteral("LC1601A 0x02\n"), QStringLiteral("TfrmLC1601A"));
    auto &clock = f.tb.board().clock();
    // With the clock frozen, the model's gradation engine moves only through advance(), which the
    // checks below read in milliseconds.
    clock.freeze();
    autoWriteOn(f);
    // Group 2: current 0x10 in steps of 4, 0.5 ms per step, no holds, no ramp down.
    f.c<QSpinBox>("spnIREF_GRP2")->setValue(0x10);
    f.c<QCheckBox>("chbReg30_bit7")->click();
    f.c<QSpinBox>("spnReg30_RampRate")->setValue(4);
    // Discards the set-up writes, so the next check sees only the start.
    f.sent();
    auto *start = f.c<TStateCaptionBox>("chbGRAD_CNTL_GS2");
    start->click();
    // Group 2's start is bit 5 of 0x3E.
    QCOMPARE(f.sent(), QStringList{"02 W 3E 20"});
    QCOMPARE(start->caption(), QStringLiteral("Gradation start for group 2"));
    auto *d = dev(f, 0x02);
    QVERIFY(d->gradationRunning(2));
    clock.advance(1);
    QCOMPARE(d->gradationCurrent(2), 12);  // three steps of 4 after 1 ms
    clock.advance(5);
    QVERIFY(!d->gradationRunning(2));      // single shot: done, the start bit reads 0
    QCOMPARE(int(d->reg(0x3E)), 0x00);

    // Continuous: runs on until stopped.
    f.c<TStateCaptionBox>("chbGRAD_CNTL_SS2")->click();
    start->click();
    start->click();
    // The SS2 write still carries the start bit, because the panel's start box stayed ticked after
    // the model cleared that bit. So the first start click clears it (0x10), and the second sets
    // it again (0x30).
    QCOMPARE(f.sent(), (QStringList{"02 W 3E 30", "02 W 3E 10", "02 W 3E 30"}));
    // A thousand milliseconds later the continuous run is still going.
    clock.advance(1000);
    QVERIFY(d->gradationRunning(2));
    start->click();
    QCOMPARE(f.sent(), QStringList{"02 W 3E 10"});
    QCOMPARE(start->caption(), QStringLiteral("Gradation stop or done for group 2"));
    // Clearing the start bit stops the engine at once.
    QVERIFY(!d->gradationRunning(2));
}

void TestLcPanels::exportFile()
{
    LedDriverFixture f(QStringLiteral("LC2401A 0x02\n"), QStringLiteral("TfrmLC2401A"));
    // Auto Write is off on this panel, so this value reaches the file without a write, as the last
    // check confirms.
    f.c<QSlider>("trbDC23")->setValue(0x40);
    // The export writes to chosenFile, which is set before the menu action is triggered.
    f.chosenFile = f.path(QStringLiteral("lc.txt"));
    f.trigger(QStringLiteral("mnuExport"));
    // The header reads "LC2402" as it stands, and 39 lines follow for registers 0x00 to 0x26.
    QStringList expected{"LC2402 Data File"};
    std::vector<int> v(39, 0);
    v[0] = 0x89;
    v[1] = 0x05;
    v[0x19] = 0x40;
    v[0x1A] = 0xFF;
    for (int r = 0x1D; r <= 0x22; ++r)
        v[static_cast<size_t>(r)] = 0xAA;
    v[0x23] = v[0x24] = v[0x25] = 0xEE;
    v[0x26] = 0xE0;
    for (int r = 0; r < 39; ++r)
        expected << QStringLiteral("Register[0x%1] = 0x%2").arg(hex2(r), hex2(v[static_cast<size_t>(r)]));
    const QByteArray bytes = fileBytes(f.chosenFile);
    // Every line, the last one too, ends in CRLF. SkipEmptyParts drops the empty piece after the
    // final one.
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(QString::fromLatin1(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), expected);
    QVERIFY(f.sent().isEmpty());
}

QTEST_MAIN(TestLcPanels)
#include "tst_lc_panels.moc"
