// The bus-hold expander panels (8-bit registers, 16-bit register pairs) and the direction/state
// expander panel: frames of register writes, reads and Write All, the device state they leave,
// the generic handlers' edge cases and the software reset.
#include "ExpanderFixture.h"

#include "panels/expanders/XP0805.h"
#include "panels/expanders/XP0811.h"
#include "panels/expanders/XP1606.h"
#include "shell/Catalogue.h"
#include "sim/models/BusHoldExpander.h"
#include "sim/models/DirectionStateExpander.h"

#include <QPushButton>

using namespace tarrow;
using namespace tarrow::test;


namespace {
// The probe devices and the devices of these panels; the LED drivers' listener at the software
// reset address 0x06 takes the reset frame too.
const QString kPopulation =
    QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\nXP0811 0x42\nXP1606 0x5E\nXP0805 0x98\nLEDRST 0x06\n");
}  // namespace

// Each slot builds its own TestBoard from kPopulation, so device state never carries over; only
// the XP1606 kind address is shared and must be reset.
class TestXpBusHold : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The XP1606 kind address is shared between windows and survives between slots;
        // xp1606ReadWriteAll moves it to 0x5E, so each test starts again from 0x40.
        TfrmXP1606::kind().address = 0x40;
    }
    void xp0811FormAndRegisterWrite();
    void xp0811ReadAndReadAll();
    void xp0811WriteAllAndReset();
    void xp1606BoxAndField();
    void xp1606ReadWriteAll();
    void xp1606WindowsShareAddress();
    void xp0805Edits_data();
    void xp0805Edits();
    void xp0805ReadAllStopsOnlyAtFirst();
    void xp0805WindowsOwnAddress();
};

// XP0811 at 0x42.
void TestXpBusHold::xp0811FormAndRegisterWrite()
{
    TestBoard tb(kPopulation);
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP0811");
    QCOMPARE(p->windowTitle(), QStringLiteral("XP0811  8-bit I/O Expander"));
    QCOMPARE(child<QLineEdit>(p, "edtReg0")->text(), QStringLiteral("??"));
    QCOMPARE(child<QLineEdit>(p, "edtReg3")->text(), QStringLiteral("FF"));
    QCOMPARE(boxesChecked(child(p, "chbRegister2")), QStringList{});
    QCOMPARE(boxCaptioned(child(p, "chbRegister2"), "E0.1")->isChecked(), false);
    // The enable group has just two boxes, both unchecked at first.
    QCOMPARE(child(p, "chbRegister2")->findChildren<QCheckBox *>().size(), 2);
    QCOMPARE(boxesChecked(child(p, "chbRegister4")).size(), 8);
    // Register 0 has no write button.
    QVERIFY(!p->findChild<QPushButton *>("btnWrite0"));
    // Index 1 picks 0x42, where kPopulation places the XP0811; index 0 is 0x40.
    child<QComboBox>(p, "cmbAddress")->setCurrentIndex(1);
    tb.clearRecord();
    // A box click puts the value into the field, whose change handling writes it.
    QTest::mouseClick(boxCaptioned(child(p, "chbRegister5"), "O0.7"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(p, "edtReg5")->text(), QStringLiteral("80"));
    // The enable register keeps two bits.
    typeInto(child<QLineEdit>(p, "edtReg2"), "07");
    // 0x07 masked to its two low bits is 0x03, and 03 is what is sent.
    QCOMPARE(child<QLineEdit>(p, "edtReg2")->text(), QStringLiteral("03"));
    QCOMPARE(transfers(tb.requests()), (QStringList{"42 W 05 80", "42 W 02 03"}));
    auto *dev = tb.board().i2cAs<sim::BusHoldExpander>(0x42);
    QCOMPARE(dev->reg(5), uint8_t(0x80));
    QCOMPARE(dev->reg(2), uint8_t(0x03));
    // A failed write leaves Auto Write on.
    child<QComboBox>(p, "cmbAddress")->setCurrentIndex(0);  // 0x40: nobody answers
    typeInto(child<QLineEdit>(p, "edtReg1"), "11");
    QVERIFY(child<QCheckBox>(p, "chbAutoWrite")->isChecked());
}

void TestXpBusHold::xp0811ReadAndReadAll()
{
    TestBoard tb(kPopulation);
    auto *dev = tb.board().i2cAs<sim::BusHoldExpander>(0x42);
    dev->setExternal(0, 0x5A);
    dev->setReg(6, 0x0F);
    dev->setReg(2, 0x02);
    QWidget *p = openPanel(tb, "TfrmXP0811");
    child<QComboBox>(p, "cmbAddress")->setCurrentIndex(1);
    tb.clearRecord();
    click(p, "btnRead6");
    QCOMPARE(child<QLineEdit>(p, "edtReg6")->text(), QStringLiteral("0F"));
    // Checked boxes are listed from the high bit down: 0x0F gives M0.3 to M0.0.
    QCOMPARE(boxesChecked(child(p, "chbRegister6")), (QStringList{"M0.3", "M0.2", "M0.1", "M0.0"}));
    // Read All: one transfer with the auto-increment flag; nothing written back.
    click(p, "btnReadAll");
    // 0x80 is register 0 with the flag, so all eight registers arrive in one read; no write
    // follows.
    QCOMPARE(transfers(tb.requests()), (QStringList{"42 R 06 #1", "42 R 80 #8"}));
    QCOMPARE(child<QLineEdit>(p, "edtReg0")->text(), QStringLiteral("5A"));
    QCOMPARE(child<QLineEdit>(p, "edtReg2")->text(), QStringLiteral("02"));
    // 0x5A is 0101 1010, so bits 6, 4, 3 and 1 are checked.
    QCOMPARE(boxesChecked(child(p, "chbRegister0")), (QStringList{"I0.6", "I0.4", "I0.3", "I0.1"}));
    QVERIFY(child<QCheckBox>(p, "chbAutoWrite")->isChecked());
}

void TestXpBusHold::xp0811WriteAllAndReset()
{
    TestBoard tb(kPopulation);
    QWidget *p = openPanel(tb, "TfrmXP0811");
    child<QComboBox>(p, "cmbAddress")->setCurrentIndex(1);
    // Turns Auto Write off so the typing below only fills the fields.
    QTest::mouseClick(child<QCheckBox>(p, "chbAutoWrite"), Qt::LeftButton);
    // Register 0 gets no value; only fields 1 to 7 are typed.
    const char *values[] = {nullptr, "01", "02", "F3", "F4", "05", "F6", "07"};
    for (int t = 1; t < 8; ++t)
        typeInto(child<QLineEdit>(p, QStringLiteral("edtReg%1").arg(t)), values[t]);
    tb.clearRecord();
    click(p, "btnWriteAll");
    const auto rq = tb.requests();
    QCOMPARE(rq.size(), size_t(1));
    // One transfer from register 1 with the flag; seven data bytes, fields 1 to 7.
    QCOMPARE(bytes(rq[0], 6, 14), (std::vector<int>{0x42, 0x81, 0x01, 0x02, 0xF3, 0xF4, 0x05, 0xF6, 0x07}));
    QCOMPARE(int(rq[0][3]), 7);
    auto *dev = tb.board().i2cAs<sim::BusHoldExpander>(0x42);
    QCOMPARE(dev->reg(1), uint8_t(0x01));
    QCOMPARE(dev->reg(4), uint8_t(0xF4));
    QCOMPARE(dev->reg(6), uint8_t(0xF6));
    QCOMPARE(dev->reg(7), uint8_t(0x00));  // interrupt status is read only, and written last here
    tb.clearRecord();
    click(p, "btnSoftwareReset");
    // The reset frame goes to address 06, not 42; the LEDRST listener there takes it too, and the
    // expander returns to its reset values.
    QCOMPARE(transfers(tb.requests()), QStringList{"06 W A5 5A"});
    QCOMPARE(dev->reg(1), uint8_t(0x00));
    QCOMPARE(dev->reg(4), uint8_t(0xFF));
}

// XP1606 at 0x5E.
void TestXpBusHold::xp1606BoxAndField()
{
    TestBoard tb(kPopulation);
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP1606");
    QCOMPARE(p->windowTitle(), QStringLiteral("XP1606  16-bit Level Translating I/O Expander"));
    auto *cmb = child<QComboBox>(p, "cmbAddress");
    QCOMPARE(cmb->count(), 16);
    // End selects the last of the sixteen addresses, 0x5E.
    QTest::keyClick(cmb, Qt::Key_End);  // 0x5E
    QCOMPARE(cmb->currentText(), QStringLiteral("0x5E"));
    // Configuration group: uncheck everything, then check C1.0 alone.
    QWidget *config = child(p, "chbRegister4");
    // All configuration boxes start checked, so clicking every box except C1.0 clears them,
    // leaving port 0 at 00 and port 1 at 01.
    for (auto *b : config->findChildren<QCheckBox *>())
        if (b->text() != QStringLiteral("C1.0"))
            QTest::mouseClick(b, Qt::LeftButton);
    // Each of those clicks wrote its pair, so the record is cleared before counting.
    tb.clearRecord();
    QCOMPARE(child<QLineEdit>(p, "edtReg4_0")->text(), QStringLiteral("00"));
    QCOMPARE(child<QLineEdit>(p, "edtReg4_1")->text(), QStringLiteral("01"));
    // Unchecking and checking C1.0 again writes the pair each time.
    QTest::mouseClick(boxCaptioned(config, "C1.0"), Qt::LeftButton);
    QTest::mouseClick(boxCaptioned(config, "C1.0"), Qt::LeftButton);
    QCOMPARE(tb.requests().size(), size_t(2));
    // Pair 4 starts at register 4 × 2 = 0x08; the frame carries port 0 then port 1, with no flag,
    // and a count of 2.
    QCOMPARE(bytes(tb.requests()[1], 6, 9), (std::vector<int>{0x5E, 0x08, 0x00, 0x01}));
    QCOMPARE(int(tb.requests()[1][3]), 2);
    auto *dev = tb.board().i2cAs<sim::BusHoldExpander>(0x5E);
    QCOMPARE(dev->reg(8), uint8_t(0x00));
    QCOMPARE(dev->reg(9), uint8_t(0x01));
    // Enable group: 07 becomes 03, two bits per port.
    typeInto(child<QLineEdit>(p, "edtReg2_0"), "02");
    tb.clearRecord();
    typeInto(child<QLineEdit>(p, "edtReg2_1"), "07");
    QCOMPARE(child<QLineEdit>(p, "edtReg2_1")->text(), QStringLiteral("03"));
    // Port 0 holds 02 (E0.1) and port 1 holds 03 (E1.1, E1.0).
    QCOMPARE(boxesChecked(child(p, "chbRegister2")), (QStringList{"E1.1", "E1.0", "E0.1"}));
    QCOMPARE(tb.requests().size(), size_t(1));
    // Pair 2 starts at register 0x04; both bytes go together, with the masked 03.
    QCOMPARE(bytes(tb.requests()[0], 6, 9), (std::vector<int>{0x5E, 0x04, 0x02, 0x03}));
    // Leaving a field converts it: one digit is completed, an empty field is a conversion error.
    typeInto(child<QLineEdit>(p, "edtReg1_0"), "5");
    leave(p);
    QCOMPARE(child<QLineEdit>(p, "edtReg1_0")->text(), QStringLiteral("05"));
    tb.takeMessages();
    tb.clearRecord();
    typeInto(child<QLineEdit>(p, "edtReg1_1"), "");
    leave(p);
    // Lets pending events run before the messages are taken.
    QCoreApplication::processEvents();
    // The empty text is reported as a conversion error, the field stays empty and nothing is sent.
    QCOMPARE(tb.takeMessages(), QStringList{hexConversionError(QString())});
    QCOMPARE(child<QLineEdit>(p, "edtReg1_1")->text(), QString());
    QVERIFY(tb.requests().empty());
}

void TestXpBusHold::xp1606ReadWriteAll()
{
    TestBoard tb(kPopulation);
    // Set before opening, so this panel starts at 0x5E instead of the 0x40 set by init.
    TfrmXP1606::kind().address = 0x5E;
    auto *dev = tb.board().i2cAs<sim::BusHoldExpander>(0x5E);
    dev->setReg(10, 0x3C);
    dev->setReg(11, 0xC3);
    QWidget *p = openPanel(tb, "TfrmXP1606");
    tb.clearRecord();
    click(p, "btnRead5");
    // Pair 5 starts at register 10 = 0x0A; both bytes come in one read of two.
    QCOMPARE(transfers(tb.requests()), QStringList{"5E R 0A #2"});
    QCOMPARE(child<QLineEdit>(p, "edtReg5_0")->text(), QStringLiteral("3C"));
    QCOMPARE(child<QLineEdit>(p, "edtReg5_1")->text(), QStringLiteral("C3"));
    // 0xC3 has bit 7 set, which shows as O1.7; 0x3C does not, so O0.7 stays clear.
    QVERIFY(boxCaptioned(child(p, "chbRegister5"), "O1.7")->isChecked());
    QVERIFY(!boxCaptioned(child(p, "chbRegister5"), "O0.7")->isChecked());
    // Read All: sixteen bytes from 0x00, written back nowhere.
    tb.clearRecord();
    click(p, "btnReadAll");
    // Eight pairs are sixteen bytes from 0x00, read without the flag, unlike the XP0811's 0x80
    // read.
    QCOMPARE(transfers(tb.requests()), QStringList{"5E R 00 #16"});
    QCOMPARE(child<QLineEdit>(p, "edtReg3_1")->text(), QStringLiteral("FF"));
    // Write All: one transfer at 0x82 with fields 1_0 … 7_1.
    QTest::mouseClick(child<QCheckBox>(p, "chbAutoWrite"), Qt::LeftButton);
    for (int t = 1; t < 8; ++t)
        for (int port = 0; port < 2; ++port)
            typeInto(child<QLineEdit>(p, QStringLiteral("edtReg%1_%2").arg(t).arg(port)),
                     hexText(t == 2 ? port + 1 : 0x10 * t + port));
    tb.clearRecord();
    click(p, "btnWriteAll");
    QCOMPARE(tb.requests().size(), size_t(1));
    // 0x82 is register 2 with the flag, followed by fourteen bytes for pairs 1 to 7, port 0 first.
    QCOMPARE(bytes(tb.requests()[0], 6, 21),
             (std::vector<int>{0x5E, 0x82, 0x10, 0x11, 0x01, 0x02, 0x30, 0x31, 0x40, 0x41, 0x50, 0x51, 0x60, 0x61,
                               0x70, 0x71}));
    QCOMPARE(int(tb.requests()[0][3]), 14);
    // Register 2 holds pair 1, port 0 (0x10); register 5 holds pair 2, port 1 (0x02); register 13
    // holds pair 6, port 1 (0x61).
    QCOMPARE(dev->reg(2), uint8_t(0x10));
    QCOMPARE(dev->reg(5), uint8_t(0x02));
    QCOMPARE(dev->reg(13), uint8_t(0x61));
    QCOMPARE(dev->reg(15), uint8_t(0x00));  // interrupt status is read only
}

void TestXpBusHold::xp1606WindowsShareAddress()
{
    TestBoard tb(kPopulation);
    const int row = catalogue::indexOf(QStringLiteral("XP1606"));
    QWidget *a = tb.main().openDevice(row);
    QWidget *b = tb.main().openDevice(row);
    QVERIFY(a && b && a != b);
    auto *cmbA = child<QComboBox>(a, "cmbAddress");
    // The address is chosen only in window a, yet the read from window b goes to 0x5E, showing the
    // windows share one address. Pair 1 starts at register 0x02.
    QTest::keyClick(cmbA, Qt::Key_End);  // the user picks 0x5E in the first window
    tb.clearRecord();
    click(b, "btnRead1");
    QCOMPARE(transfers(tb.requests()), QStringList{"5E R 02 #2"});
}

void TestXpBusHold::xp0805Edits_data()
{
    // Steps within an action are joined by '|'.
    QTest::addColumn<QString>("action");  // "type:<field>:<text>", "box:<group>:<caption>", "write:<button>"
    QTest::addColumn<bool>("autoWrite");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("sent");
    // Typing FF into the control field leaves only 09, and 09 is what is sent.
    QTest::newRow("control masks FF") << "type:edtReg70:FF" << true << "edtReg70" << "09" << QStringList{"98 W 70 09"};
    QTest::newRow("direction box") << "box:chbRegister50:IODir0.7" << true << "edtReg50" << "80"
                                   << QStringList{"98 W 50 80"};
    // Clicking the reserved box leaves the field at 00, yet a write of 00 is still sent.
    QTest::newRow("reserved item not written") << "box:chbRegister70:reserved" << true << "edtReg70" << "00"
                                               << QStringList{"98 W 70 00"};
    // With Auto Write off, typing sends nothing; only the button writes.
    QTest::newRow("write without Auto Write") << "type:edtReg58:3C|write:btnReg58Write" << false << "edtReg58" << "3C"
                                              << QStringList{"98 W 58 3C"};
    // Leaving the field completes the single digit 5 to 05, and that value is written.
    QTest::newRow("exit completes") << "type:edtReg60:5|leave" << true << "edtReg60" << "05"
                                    << QStringList{"98 W 60 05"};
}

void TestXpBusHold::xp0805Edits()
{
    QFETCH(QString, action);
    QFETCH(bool, autoWrite);
    QFETCH(QString, field);
    QFETCH(QString, shown);
    QFETCH(QStringList, sent);
    TestBoard tb(kPopulation);
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP0805");
    child<QComboBox>(p, "cmbAddress")->setCurrentIndex(4);  // 0x98
    // Clicking chbAuto turns Auto Write off for the rows that need it.
    if (!autoWrite)
        QTest::mouseClick(child<QCheckBox>(p, "chbAuto"), Qt::LeftButton);
    tb.clearRecord();
    // Each step is split on ':' into kind, widget and text; any kind other than type, box or write
    // is taken as leaving the field.
    for (const QString &step : action.split(QLatin1Char('|'))) {
        const QStringList a = step.split(QLatin1Char(':'));
        if (a[0] == QLatin1String("type"))
            typeInto(child<QLineEdit>(p, a[1]), a[2]);
        else if (a[0] == QLatin1String("box"))
            QTest::mouseClick(boxCaptioned(child(p, a[1]), a[2]), Qt::LeftButton);
        else if (a[0] == QLatin1String("write"))
            click(p, a[1]);
        else
            leave(p);
    }
    QCOMPARE(child<QLineEdit>(p, field)->text(), shown);
    QCOMPARE(transfers(tb.requests()), sent);
    // Only the control-masks row ends with 09 in that field.
    if (field == QLatin1String("edtReg70") && shown == QLatin1String("09"))
        QCOMPARE(boxesChecked(child(p, "chbRegister70")), (QStringList{"SReset", "IOLatch"}));
    auto *dev = tb.board().i2cAs<sim::DirectionStateExpander>(0x98);
    if (field == QLatin1String("edtReg70") && shown == QLatin1String("09"))
        QCOMPARE(dev->reg(0x50), uint8_t(0xFF));  // SReset reset the device
    else
        QCOMPARE(hexText(dev->reg(uint8_t(field.right(2).toInt(nullptr, 16)))), shown);
}

void TestXpBusHold::xp0805ReadAllStopsOnlyAtFirst()
{
    TestBoard tb(kPopulation);
    QWidget *p = openPanel(tb, "TfrmXP0805");
    // Absent device: one read, nothing changes.
    child<QComboBox>(p, "cmbAddress")->setCurrentIndex(2);  // 0x94, free
    tb.clearRecord();
    click(p, "btnReadAll");
    // The first read fails, so Read All sends nothing more and the field keeps 00.
    QCOMPARE(transfers(tb.requests()), QStringList{"94 R 50 #1"});
    QCOMPARE(child<QLineEdit>(p, "edtReg50")->text(), QStringLiteral("00"));
    // The device: every register read in order, Auto Write back on afterwards, nothing written.
    auto *dev = tb.board().i2cAs<sim::DirectionStateExpander>(0x98);
    // The external pins are set to 0xA5, which register 0x58's field then shows.
    dev->setExternal(0xA5);
    child<QComboBox>(p, "cmbAddress")->setCurrentIndex(4);
    tb.clearRecord();
    click(p, "btnReadAll");
    QCOMPARE(transfers(tb.requests()), (QStringList{"98 R 50 #1", "98 R 58 #1", "98 R 60 #1", "98 R 70 #1"}));
    QCOMPARE(child<QLineEdit>(p, "edtReg50")->text(), QStringLiteral("FF"));
    QCOMPARE(child<QLineEdit>(p, "edtReg58")->text(), QStringLiteral("A5"));
    QVERIFY(child<QCheckBox>(p, "chbAuto")->isChecked());
    // Write All in order, stopping at the first failure.
    tb.clearRecord();
    click(p, "btnWriteAll");
    // Each field goes as its own single-register write, in the same order as the reads.
    QCOMPARE(transfers(tb.requests()), (QStringList{"98 W 50 FF", "98 W 58 A5", "98 W 60 FF", "98 W 70 00"}));
    child<QComboBox>(p, "cmbAddress")->setCurrentIndex(2);
    tb.clearRecord();
    click(p, "btnWriteAll");
    // The first write fails, so nothing more is sent.
    QCOMPARE(transfers(tb.requests()), QStringList{"94 W 50 FF"});
    QVERIFY(child<QCheckBox>(p, "chbAuto")->isChecked());
}

void TestXpBusHold::xp0805WindowsOwnAddress()
{
    TestBoard tb(kPopulation);
    const int row = catalogue::indexOf(QStringLiteral("XP0805"));
    QWidget *a = tb.main().openDevice(row);
    QWidget *b = tb.main().openDevice(row);
    QVERIFY(a && b && a != b);
    // Only window b moves, to index 9 (0xA2). Window a keeps the default 0x90, so, unlike the
    // XP1606 windows, each XP0805 window has its own address.
    child<QComboBox>(b, "cmbAddress")->setCurrentIndex(9);  // 0xA2
    tb.clearRecord();
    click(a, "btnReg50Read");
    click(b, "btnReg50Read");
    QCOMPARE(transfers(tb.requests()), (QStringList{"90 R 50 #1", "A2 R 50 #1"}));
}

QTEST_MAIN(TestXpBusHold)
#include "tst_xp_bushold.moc"
