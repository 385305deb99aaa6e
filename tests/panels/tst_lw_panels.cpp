// The individual-PWM LED driver panels (4, 8, 16 and 24 outputs) on the virtual board: the
// single-byte writes of sliders and LEDOUT combo boxes, Write All and Read All of the whole
// register block, the software reset, the models whose entry hides the output controls, the chase
// sequence and the export file.
#include "LedDriverFixture.h"

#include "panels/common/StateCaptionBox.h"
#include "panels/led/LWDriverPanel.h"
#include "shell/Catalogue.h"
#include "sim/models/PwmLedDriverDevice.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

using namespace tarrow;
using namespace tarrow::test;

namespace {

// Drives each PWM LED driver panel against a simulated device on the virtual board, and checks
// both the I2C frames the panel sends and the registers the device ends up holding. The
// data-driven tests take one row per kMembers entry and build a board with that model at 0xC0 plus
// a reset responder at 0x06. They use startBlock and ledoutRegister to find registers, so the
// register-layout arithmetic lives in those two helpers. Frames are compared as text built with
// hex2, which gives two uppercase hex digits for values up to 0xFF. A bare f.sent() call empties
// the record, so a later check sees only the frames sent after it.
QString hex2(int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); }

// One member of the panel family: its panel class name, the model name used in the board
// population, its output count and the size of its register map. The size counts two mode
// registers, one PWM per output, GRPPWM and GRPFREQ, one LEDOUT per four outputs and four
// sub-address registers. The 24-output map has one extra register before LEDOUT: 2 + 24 + 2 + 1 +
// 6 + 4 = 39.
struct Member {
    const char *cls;
    const char *model;
    int outputs;
    int registers;
};
const Member kMembers[] = {{"TfrmLW0402", "LW0402", 4, 13},
                           {"TfrmLW0801", "LW0801", 8, 18},
                           {"TfrmLW1601", "LW1601", 16, 28},
                           {"TfrmLW2401", "LW2401", 24, 39}};

// Adds the four columns shared by the per-member data functions, then one row per kMembers entry,
// named by its model.
void addMemberRows()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("outputs");
    QTest::addColumn<int>("registers");
    for (const Member &m : kMembers)
        QTest::newRow(m.model) << QString::fromLatin1(m.cls) << QString::fromLatin1(m.model) << m.outputs << m.registers;
}

// Board population for one model: the driver at 0xC0 and an LEDRST responder at 0x06, which the
// software reset test addresses.
QString device(const QString &model) { return model + QStringLiteral(" 0xC0\nLEDRST 0x06\n"); }

// Returns the driver at 0xC0 only; softwareReset reaches its second device at 0xC2 directly.
sim::PwmLedDriverDevice *dev(LedDriverFixture &f) { return f.tb.board().i2cAs<sim::PwmLedDriverDevice>(0xC0); }

// The start block of a map with n outputs (MODE1 0x91, MODE2 0x05, GRPPWM 0xFF, sub-addresses).
std::vector<int> startBlock(int outputs, int registers)
{
    std::vector<int> b(static_cast<size_t>(registers), 0);
    b[0] = 0x91;
    b[1] = 0x05;
    // GRPPWM follows the PWM registers: for 8 outputs it is register 10.
    b[static_cast<size_t>(2 + outputs)] = 0xFF;
    // The last four registers hold the three sub-addresses and the All Call address; for 4 outputs
    // (13 registers) they are 9 to 12.
    const int sub = registers - 4;
    b[static_cast<size_t>(sub)] = 0xE2, b[static_cast<size_t>(sub + 1)] = 0xE4;
    b[static_cast<size_t>(sub + 2)] = 0xE8, b[static_cast<size_t>(sub + 3)] = 0xE0;
    return b;
}

// First LEDOUT register: it follows MODE1, MODE2, the PWMs, GRPPWM and GRPFREQ, and on the
// 24-output map it also skips register 28, the one the chase test writes. For 8 outputs this gives
// 12; for 24 it gives 29.
int ledoutRegister(int outputs) { return 2 + outputs + 2 + (outputs == 24 ? 1 : 0); }

}  // namespace

class TestLwPanels : public QObject {
    Q_OBJECT
private slots:
    void sliderWritesPwm_data() { addMemberRows(); }
    void sliderWritesPwm();
    void ledoutComboWritesByte_data() { addMemberRows(); }
    void ledoutComboWritesByte();
    void writeAll_data() { addMemberRows(); }
    void writeAll();
    void readAll_data() { addMemberRows(); }
    void readAll();
    void softwareReset();
    void modesAndAddress();
    void hiddenOutputControls_data();
    void hiddenOutputControls();
    void chase();
    void exportFile();
};

void TestLwPanels::sliderWritesPwm()
{
    QFETCH(QString, cls);
    QFETCH(QString, model);
    QFETCH(int, outputs);
    LedDriverFixture f(device(model), cls);
    // For 16 outputs k is 15 and the frame goes to register 0x11; for 24 outputs k is 17, so it
    // goes to register 0x13.
    const int k = outputs - 1 - (outputs == 24 ? 6 : 0);  // output 17 on the 24-output panel
    f.c<QSlider>(QStringLiteral("trbDC%1").arg(k))->setValue(128);
    QCOMPARE(f.sent(), QStringList{QStringLiteral("C0 W %1 80").arg(hex2(2 + k))});
    QCOMPARE(int(dev(f)->reg(2 + k)), 0x80);
    QCOMPARE(f.c<QLabel>(QStringLiteral("lblValue%1").arg(k))->text(), QStringLiteral("0x80"));
    // The percent label is spaced differently on the 4- and 8-output panels than on the larger
    // ones.
    QCOMPARE(f.c<QLabel>(QStringLiteral("lblPercent%1").arg(k))->text(),
             outputs <= 8 ? QStringLiteral("50.00 %") : QStringLiteral("50.00%"));
    f.c<QSlider>("trbGRPFREQ")->setValue(255);
    QCOMPARE(f.c<QLabel>("lblGRPFREQPeriod")->text(), QStringLiteral("10.67 sec"));
    // GRPFREQ sits one past GRPPWM, e.g. register 0x0B for 8 outputs.
    QCOMPARE(f.sent(), QStringList{QStringLiteral("C0 W %1 FF").arg(hex2(3 + outputs))});
}

void TestLwPanels::ledoutComboWritesByte()
{
    QFETCH(QString, cls);
    QFETCH(QString, model);
    QFETCH(int, outputs);
    LedDriverFixture f(device(model), cls);
    // Output 5 (or 1 on the 4-output panel) to "controlled by its PWM", its neighbours off.
    const int k = outputs == 4 ? 1 : 5;
    auto *combo = f.c<QComboBox>(QStringLiteral("cmbLED%1").arg(k));
    QCOMPARE(combo->itemText(2), outputs <= 8 ? QStringLiteral("LED%1 controlled by PWM%1").arg(k) : QStringLiteral("LED%1: PWM%1").arg(k));
    combo->setCurrentIndex(2);
    // Each LEDOUT register packs four outputs at two bits each. On the 8-output map, output 5
    // therefore lands in register 12 + 5/4 = 13 (0x0D) at bits 2-3, and state 2 gives 2 << 2 =
    // 0x08.
    const int reg = ledoutRegister(outputs) + k / 4;
    QCOMPARE(f.sent(), QStringList{QStringLiteral("C0 W %1 08").arg(hex2(reg))});
    QCOMPARE(int(dev(f)->reg(reg)), 0x08);
    if (outputs == 4)
        QCOMPARE(f.c<QGroupBox>("grbLEDOUT")->title(), QStringLiteral("LED Driver Outputs (LEDOUT) = 0x08"));
    // The next output of the same register to "on": the whole byte again.
    f.c<QComboBox>(QStringLiteral("cmbLED%1").arg(k + 1))->setCurrentIndex(1);
    // Output k+1 sits at bits 4-5, so state 1 adds 0x10 to the 0x08 already there and the byte
    // becomes 0x18.
    QCOMPARE(f.sent(), QStringList{QStringLiteral("C0 W %1 18").arg(hex2(reg))});
}

void TestLwPanels::writeAll()
{
    QFETCH(QString, cls);
    QFETCH(QString, model);
    QFETCH(int, outputs);
    QFETCH(int, registers);
    LedDriverFixture f(device(model), cls);
    // The 4- and 8-output panels keep their LEDOUT image from earlier windows; the others start at 0.
    const std::vector<uint8_t> kept = TLWDriverPanel::imageOf(cls);
    // Turns Auto Write off, so the three edits below can reach the device only through Write All.
    f.c<QCheckBox>("chbAutoWrite")->click();
    f.c<QSlider>("trbDC0")->setValue(0x33);
    f.c<QComboBox>("cmbLED0")->setCurrentIndex(3);
    typeInto(f.c<QLineEdit>("edtAllCall"), QStringLiteral("D2"));
    QVERIFY(f.sent().isEmpty());
    QTest::mouseClick(f.c<QPushButton>("btnWriteAll"), Qt::LeftButton);
    std::vector<int> block = startBlock(outputs, registers);
    block[2] = 0x33;
    // There are (outputs + 3) / 4 LEDOUT registers; for 24 outputs that is six, at 29 to 34,
    // ending just before the four sub-address registers.
    for (int j = 0; j < (outputs + 3) / 4; ++j) {
        const auto r = static_cast<size_t>(ledoutRegister(outputs) + j);
        block[r] = outputs <= 8 ? kept[r] : 0;
    }
    block[static_cast<size_t>(ledoutRegister(outputs))] = 0x03;  // recomputed from its four combo boxes
    // The last register is the All Call address typed into edtAllCall.
    block[static_cast<size_t>(registers - 1)] = 0xD2;
    QString expected = QStringLiteral("C0 W 80");
    for (int v : block)
        expected += QLatin1Char(' ') + hex2(v);
    if (outputs == 24)
        expected += QStringLiteral(" 00");  // NumBytes 40 for 39 registers: one byte past the map
    QCOMPARE(f.sent(), QStringList{expected});
    for (int r = 0; r < registers; ++r)
        QCOMPARE(int(dev(f)->reg(r)), block[static_cast<size_t>(r)]);
    QVERIFY(!f.c<QCheckBox>("chbAutoWrite")->isChecked());  // Write All leaves Auto Write alone
}

void TestLwPanels::readAll()
{
    QFETCH(QString, cls);
    QFETCH(QString, model);
    QFETCH(int, outputs);
    QFETCH(int, registers);
    LedDriverFixture f(device(model), cls);
    auto *d = dev(f);
    d->setReg(0, 0x01);                                  // awake, All Call, every register auto-increments
    d->setReg(1, 0x39);                                  // blinking, INVRT, OCH, OUTNE 1
    d->setReg(2 + outputs - 1, 0x40);                    // the last PWM
    d->setReg(3 + outputs, 0x17);                        // GRPFREQ
    d->setReg(ledoutRegister(outputs), 0xE4);            // outputs 0-3: off, on, PWM, PWM & group
    d->setReg(registers - 3, 0xC4);                      // SUBADR2
    if (outputs == 24)
        d->setReg(28, 0x21);
    QTest::mouseClick(f.c<QPushButton>("btnReadAll"), Qt::LeftButton);
    // One read of the whole map, starting at sub-address 0x80, the same start that Write All uses.
    QCOMPARE(f.sent(), QStringList{QStringLiteral("C0 R 80 #%1").arg(registers)});
    QCOMPARE(f.c<QLabel>("lblAutoIncrement")->text(), QStringLiteral("Auto-Increment:  All registers"));
    QCOMPARE(f.c<QGroupBox>("grbMode1")->title(), QStringLiteral("Mode 1 = 0x81"));
    QVERIFY(!f.c<QCheckBox>("chbSleep")->isChecked());
    QVERIFY(f.c<QCheckBox>("chbAllCall")->isChecked());
    QCOMPARE(f.c<TStateCaptionBox>("chbGroupControl")->caption(), QStringLiteral("Group control = blinking"));
    QCOMPARE(f.c<QGroupBox>("grbMode2")->title(), QStringLiteral("Mode 2 = 0x39"));
    if (outputs < 24)
        QCOMPARE(f.c<QComboBox>("cmbOUTNE")->currentIndex(), 1);
    QCOMPARE(f.c<QSlider>(QStringLiteral("trbDC%1").arg(outputs - 1))->value(), 0x40);
    QCOMPARE(f.c<QSlider>("trbGRPFREQ")->value(), 0x17);
    for (int k = 0; k < 4; ++k)
        QCOMPARE(f.c<QComboBox>(QStringLiteral("cmbLED%1").arg(k))->currentIndex(), k);
    QCOMPARE(f.c<QLineEdit>("edtSUBADR2")->text(), QStringLiteral("C4"));
    if (outputs == 24)
        QCOMPARE(f.c<QSpinBox>("spnChase")->value(), 0x21);
    QVERIFY(f.c<QCheckBox>("chbAutoWrite")->isChecked());
    QVERIFY(f.sent().isEmpty());  // the change handling it caused wrote nothing

    // Write All sends back what was read.
    QTest::mouseClick(f.c<QPushButton>("btnWriteAll"), Qt::LeftButton);
    // The frame begins with MODE1 sent back as 0x81, then MODE2, then PWM0 as 0x00; only this head
    // is compared.
    const QStringList frames = f.sent();
    QCOMPARE(frames.size(), 1);
    // (MODE2 composed from the boxes on the 24-output panel: 0x05 plus the group, INVRT and OCH bits.)
    QVERIFY2(frames[0].startsWith(outputs == 24 ? QStringLiteral("C0 W 80 81 3D 00") : QStringLiteral("C0 W 80 81 39 00")),
             qPrintable(frames[0]));

    // A 4-output device whose auto-increment covers the brightness registers only.
    if (outputs == 4) {
        // The same awake, All Call state as before, but with the 0x20 bit set, which the label
        // reads as brightness-only auto-increment.
        d->setReg(0, 0x21);
        QTest::mouseClick(f.c<QPushButton>("btnReadAll"), Qt::LeftButton);
        QCOMPARE(f.c<QLabel>("lblAutoIncrement")->text(), QStringLiteral("Auto-Increment:  Brightness registers only"));
        QVERIFY(f.c<QCheckBox>("chbAllCall")->isChecked());
        QVERIFY(!f.c<QCheckBox>("chbSleep")->isChecked());
        // Only the read frame appears: updating the controls from it sends nothing.
        QCOMPARE(f.sent().size(), 1);
    }
    // A failed read changes nothing.
    f.tb.board().removeI2c(0xC0);
    // Auto Write is still on, so the slider may send a frame to the removed device; the bare
    // sent() call then drops it.
    f.c<QSlider>("trbDC0")->setValue(9);
    f.sent();
    QTest::mouseClick(f.c<QPushButton>("btnReadAll"), Qt::LeftButton);
    QCOMPARE(f.c<QSlider>("trbDC0")->value(), 9);
}

void TestLwPanels::softwareReset()
{
    // Two drivers and the LEDRST responder: the reset must clear the LW2401 at 0xC2 as well as the
    // panel's own LW0801.
    LedDriverFixture f(device(QStringLiteral("LW0801")) + QStringLiteral("LW2401 0xC2\n"), QStringLiteral("TfrmLW0801"));
    f.c<QSlider>("trbDC2")->setValue(0x55);
    f.c<QComboBox>("cmbLED2")->setCurrentIndex(2);
    // Sleep starts ticked (MODE1 0x91), so this click wakes the device; after the reset it is
    // expected ticked again.
    QTest::mouseClick(f.c<QCheckBox>("chbSleep"), Qt::LeftButton);
    f.sent();
    // Register 4 is PWM2 (2 + 2), which shows the slider reached the device before the reset.
    QCOMPARE(int(dev(f)->reg(4)), 0x55);
    f.tb.board().i2cAs<sim::PwmLedDriverDevice>(0xC2)->setReg(5, 0x66);
    auto *reset = f.c<QPushButton>("btnReset");
    QCOMPARE(reset->text(), QStringLiteral("Send"));
    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(f.sent(), QStringList{"06 W A5 5A"});  // the controls' defaults are not written
    QCOMPARE(int(dev(f)->reg(4)), 0);
    QCOMPARE(int(f.tb.board().i2cAs<sim::PwmLedDriverDevice>(0xC2)->reg(5)), 0);
    QCOMPARE(f.c<QSlider>("trbDC2")->value(), 0);
    QCOMPARE(f.c<QComboBox>("cmbLED2")->currentIndex(), 0);
    QVERIFY(f.c<QCheckBox>("chbSleep")->isChecked());
    QCOMPARE(f.c<QGroupBox>("grbMode1")->title(), QStringLiteral("Mode 1 = 0x91"));
    QVERIFY(f.c<QCheckBox>("chbAutoWrite")->isChecked());

    // Nobody at the reset address: the controls stay.
    f.c<QSlider>("trbDC2")->setValue(0x44);
    // Without the responder the reset frame fails, and the panel keeps the 0x44 slider value.
    f.tb.board().removeI2c(0x06);
    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(f.c<QSlider>("trbDC2")->value(), 0x44);
}

void TestLwPanels::modesAndAddress()
{
    LedDriverFixture f(device(QStringLiteral("LW2401")), QStringLiteral("TfrmLW2401"));
    // The 24-output panel has no OUTNE combo box.
    QVERIFY(!f.w->findChild<QComboBox *>("cmbOUTNE"));
    f.c<QCheckBox>("chbSleep")->click();
    f.c<QCheckBox>("chbSleep")->click();
    f.c<QCheckBox>("chbOCH")->click();
    // MODE1 0x91 loses the sleep bit 0x10 and then gets it back; OCH adds 0x08 to MODE2's 0x05,
    // giving 0x0D.
    QCOMPARE(f.sent(), (QStringList{"C0 W 00 81", "C0 W 00 91", "C0 W 01 0D"}));
    QCOMPARE(f.c<QGroupBox>("grbMode2")->title(), QStringLiteral("Mode 2 = 0x0D"));

    LedDriverFixture g(device(QStringLiteral("LW1601")), QStringLiteral("TfrmLW1601"));
    typeInto(g.c<QLineEdit>("edtAddress"), QStringLiteral("C5"));
    leave(g.w);
    // C5 is turned into C4 when the field loses focus, and the later frames go to C4.
    QCOMPARE(g.c<QLineEdit>("edtAddress")->text(), QStringLiteral("C4"));
    g.c<QComboBox>("cmbOUTNE")->setCurrentIndex(2);
    typeInto(g.c<QLineEdit>("edtSUBADR2"), QStringLiteral("C4"));
    // OUTNE index 2 sets MODE2 to 0x06. SUBADR2 is register 0x19, which is the register count
    // minus 3 on the 28-register map.
    QCOMPARE(g.sent(), (QStringList{"C4 W 01 06", "C4 W 19 C4"}));
}

void TestLwPanels::hiddenOutputControls_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("LW0802") << "LW0802  8-bit 100mA 40V LED Driver with 8-bit PWM" << "LW0802 8-bit FM+ LED Driver" << true;
    QTest::newRow("LW0801") << "LW0801  8-bit LED Driver with 8-bit PWM" << "LW0801 8-bit FM+ LED Driver" << false;
    QTest::newRow("LW1602") << "LW1602  16-bit 100mA 40V LED Driver with 8-bit PWM" << "LW1602 16-bit FM+ LED Driver" << true;
    QTest::newRow("LW1601") << "LW1601  16-bit LED Driver with 8-bit PWM" << "LW1601 16-bit FM+ LED Driver" << false;
    QTest::newRow("LW0401") << "LW0401 Low-power  4-bit LED Driver with 8-bit PWM" << "LW0401 and LW0402 Four-bit LED dimmer" << false;
    QTest::newRow("LW2401") << "LW2401  24-bit 100mA 40V LED Driver with 8-bit PWM" << "LW2401 24-bit LED driver" << false;
}

void TestLwPanels::hiddenOutputControls()
{
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(bool, hidden);
    TestBoard tb(withProbes(QString()));
    showMain(tb);
    // The panel is opened from its catalogue entry, found by caption. Several entries share one
    // panel class, as the two-model LW0401 title shows.
    const int i = catalogue::indexOf(caption);
    QVERIFY(i >= 0);
    QWidget *w = catalogue::open(&tb.main(), catalogue::entries()[static_cast<size_t>(i)]);
    QVERIFY(qobject_cast<TLWDriverPanel *>(w));
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(w->property("deviceAddress").toInt(), 0xC0);
    if (title.startsWith(QLatin1String("LW2401")))
        return;  // no output-enable controls at all
    // For entries marked hidden, all three output-enable widgets must be hidden; for the others,
    // all three must be shown.
    for (const char *name : {"cmbOUTNE", "lblOUTNE", "chbOUTDRV"})
        QCOMPARE(w->findChild<QWidget *>(name)->isVisibleTo(w), !hidden);
}

void TestLwPanels::chase()
{
    LedDriverFixture f(device(QStringLiteral("LW2401")), QStringLiteral("TfrmLW2401"));
    auto &clock = f.tb.board().clock();
    // With the clock frozen, chase steps happen only on advance() calls.
    clock.freeze();
    f.c<QSpinBox>("spnChase")->setValue(5);
    QTest::mouseClick(f.c<QCheckBox>("chbAutoWrite"), Qt::LeftButton);
    f.c<QSpinBox>("spnChase")->setValue(60);  // Auto Write off: nothing goes out
    // Send Chase writes the current value even with Auto Write off, which gives the second frame.
    // Register 0x1C is 28, the extra register of the 24-output map.
    QTest::mouseClick(f.c<QPushButton>("btnSendChase"), Qt::LeftButton);
    QCOMPARE(f.sent(), (QStringList{"C0 W 1C 05", "C0 W 1C 3C"}));
    // 60: downward, one step every 120 ms.
    const int first = dev(f)->chasePosition();
    clock.advance(120);
    // Moving down wraps: adding 23 modulo 24 is one step back, so position 0 becomes 23.
    QCOMPARE(dev(f)->chasePosition(), (first + 23) % 24);
    // The new position is lit at full level, and the one it left is dark.
    QCOMPARE(dev(f)->outputLevel((first + 23) % 24), 1.0);
    QCOMPARE(dev(f)->outputLevel(first), 0.0);
}

void TestLwPanels::exportFile()
{
    LedDriverFixture f(device(QStringLiteral("LW2401")), QStringLiteral("TfrmLW2401"));
    // PWM23 is register 2 + 23 = 25; LEDOUT0 state 2 puts 0x02 into register 29.
    f.c<QSlider>("trbDC23")->setValue(0x40);
    f.c<QComboBox>("cmbLED0")->setCurrentIndex(2);
    // Set before the menu action, so the export writes to this path.
    f.chosenFile = f.path(QStringLiteral("lw.txt"));
    f.trigger(QStringLiteral("mnuExport"));
    QStringList expected{"LW2401 Data File"};
    std::vector<int> block = startBlock(24, 39);
    block[25] = 0x40;
    block[29] = 0x02;
    for (int r = 0; r < 39; ++r)
        expected << QStringLiteral("Register[0x%1] = 0x%2").arg(hex2(r), hex2(block[static_cast<size_t>(r)]));
    const QByteArray bytes = fileBytes(f.chosenFile);
    // Every line ends in CRLF, including the last; SkipEmptyParts drops the empty piece after the
    // final one.
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(QString::fromLatin1(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), expected);

    // The 4-output panel has no File menu.
    LedDriverFixture g(device(QStringLiteral("LW0402")), QStringLiteral("TfrmLW0402"));
    QVERIFY(dynamic_cast<IMergedMenus *>(g.w)->mergedMenus().isEmpty());
}

QTEST_MAIN(TestLwPanels)
#include "tst_lw_panels.moc"
