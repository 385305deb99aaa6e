// The 24-bit I2C extended expander panel: single-register writes, block transfers with the
// auto-increment flag, drive-strength and interrupt-edge choice boxes, Read All / Write All, the
// device ID and the software reset.
#include "TabbedPanelFixture.h"

#include "panels/expanders/XP2401.h"
#include "sim/models/ExtendedExpander.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace tarrow;
using namespace tarrow::test;

namespace {
// Looks up the simulated expander at 0x46 and returns its core, whose registers the tests seed
// with setReg and check with reg. The lookup runs on every call, so after deviceId replaces the
// device at 0x46 it finds the new one.
sim::ExtendedExpanderCore &device(TestBoard &tb) { return tb.board().i2cAs<sim::ExtendedExpanderI2c>(0x46)->core(); }

// The panel, its main window shown so that typing reaches the fields.
QWidget *open(TestBoard &tb)
{
    showMain(tb);
    return openPanel(tb, "TfrmXP2401");
}



}  // namespace

class TestXP2401 : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before each slot. The shared panel kind keeps its address between tests,
    // and deviceId moves it to 0x3E, so it is set back to 0x46 here or later tests would talk to
    // an empty address.
    void init() { TfrmXP2401::kind().address = 0x46; }
    void formDefaults();
    void singleRegisterWrite();
    void blockWriteCarriesTheFlag();
    void edgeChoiceWritesItsRegister();
    void driveReadSetsTheChoiceBoxes();
    void interruptStatusIsNeverWrittenBack();
    void readAllOrderAndWriteBack();
    void writeAllOrder();
    void failuresAndBadText();
    void deviceId();
    void softwareReset();
};

// Only reads captions and initial texts, so the panel is opened without showing the main window;
// no typing reaches a field here.
void TestXP2401::formDefaults()
{
    TestBoard tb;
    QWidget *p = openPanel(tb, "TfrmXP2401");
    QCOMPARE(p->windowTitle(), QStringLiteral("XP2401 Ultra low-voltage translating 24-bit IO Expander"));
    auto *tabs = p->findChild<QTabWidget *>(QStringLiteral("pgcRegisters"));
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    // The captions are compared with their leading spaces exactly as the tab strip holds them.
    QCOMPARE(captions, (QStringList{" 0-02/58-5A/68-6Eh", "  40h-45h/60h-65h", "   04h-0Eh/48h-4Ah",
                                    " 4Ch-4Eh/50h-56h/5C", "        70h-76h", "         ID/Reset"}));
    // Before any read, register 0's field shows XX rather than a value, while register 0x0E's
    // field starts at FF.
    QCOMPARE(child<QLineEdit>(p, "edtRegister0")->text(), QStringLiteral("XX"));
    QCOMPARE(child<QLineEdit>(p, "edtRegisterE")->text(), QStringLiteral("FF"));
    QCOMPARE(child<QCheckBox>(p, "chbRegister02_7")->text(), QStringLiteral("2.7"));
    QCOMPARE(child<QComboBox>(p, "cmb453")->currentText(), QStringLiteral("1.00"));
    QCOMPARE(child<QComboBox>(p, "cmb612")->currentText(), QStringLiteral("level-triggered"));
    // Register 0x60 holds the choices for pins 0.0 to 0.3, so 0x61 holds 0.4 to 0.7, and choice 2
    // of it is pin 0.4 + 2 = 0.6.
    QCOMPARE(child<QLabel>(p, "lblcmb612")->text(), QStringLiteral("0.6"));  // 0x61, bits 5-4
    QCOMPARE(child<QLabel>(p, "lblManufacturerID")->text(), QStringLiteral("Manufacturer ID : xxxxxxxxxxxx"));
    QCOMPARE(child<QLabel>(p, "DeviceID2")->text(), QStringLiteral("??"));
    QCOMPARE(child<QComboBox>(p, "cmbAddress")->currentText(), QStringLiteral("0x46"));
}

void TestXP2401::singleRegisterWrite()
{
    TestBoard tb;
    QWidget *p = open(tb);
    // Clearing after opening keeps the panel's own opening traffic out of the checked frames.
    tb.clearRecord();
    typeInto(fieldOnPage(p, "edtRegister5"), "0F");
    // Two typed digits complete the field and write it at once as a single register, with no
    // auto-increment flag on the 05.
    QCOMPARE(transfers(tb.requests()), QStringList{"46 W 05 0F"});
    QCOMPARE(device(tb).reg(0x05), uint8_t(0x0F));
    // 0x0F sets bits 0 to 3, so box 3 is checked and box 4 is not.
    QVERIFY(child<QCheckBox>(p, "chbRegister05_3")->isChecked());
    QVERIFY(!child<QCheckBox>(p, "chbRegister05_4")->isChecked());
    // A bit box writes through its field.
    tb.clearRecord();
    // Clicking bit 7 ORs 0x80 into 0x0F, giving 0x8F; the field's change handling then sends the
    // write.
    QTest::mouseClick(child<QCheckBox>(p, "chbRegister05_7"), Qt::LeftButton);
    QCOMPARE(fieldOnPage(p, "edtRegister5")->text(), QStringLiteral("8F"));
    QCOMPARE(transfers(tb.requests()), QStringList{"46 W 05 8F"});
}

void TestXP2401::blockWriteCarriesTheFlag()
{
    TestBoard tb;
    QWidget *p = open(tb);
    // Turns Auto Write off, so the typing below only fills the fields and the block write comes
    // from the button alone.
    child<QCheckBox>(p, "chbAutoWrite")->click();
    typeInto(fieldOnPage(p, "edtRegister4"), "12");
    typeInto(fieldOnPage(p, "edtRegister6"), "56");
    // Register 8 is seeded so that the check on register 8 shows the padded fourth byte does not
    // land in the next group.
    device(tb).setReg(0x08, 0x5A);
    tb.clearRecord();
    clickOnPage(p, "btnWrite04");
    // Count 4: the bridge puts one byte more (0) after the three fields; the device drops it.
    QCOMPARE(transfers(tb.requests()), QStringList{"46 W 84 12 FF 56 00"});
    // Byte 3 of the raw request holds the transfer count: four data bytes.
    QCOMPARE(int(tb.requests()[0][3]), 4);
    QCOMPARE(device(tb).reg(0x04), uint8_t(0x12));
    QCOMPARE(device(tb).reg(0x06), uint8_t(0x56));
    QCOMPARE(device(tb).reg(0x08), uint8_t(0x5A));
    // Debounce enable: no flag, count 3.
    typeInto(fieldOnPage(p, "edtRegister74"), "0F");
    tb.clearRecord();
    clickOnPage(p, "btnWrite74");
    QCOMPARE(transfers(tb.requests()), QStringList{"46 W 74 0F 00 00"});
    // Here the count equals the three data bytes; no pad byte follows.
    QCOMPARE(int(tb.requests()[0][3]), 3);
    QCOMPARE(device(tb).reg(0x74), uint8_t(0x0F));
}

void TestXP2401::edgeChoiceWritesItsRegister()
{
    TestBoard tb;
    QWidget *p = open(tb);
    tb.clearRecord();
    auto *box = child<QComboBox>(p, "cmb631");  // register 0x63, pin 1 of it: 1.5, bits 3-2
    // Rising edge puts 01 into bits 3-2, so 01 << 2 = 0x04, written to 0x63 alone as soon as the
    // choice changes.
    box->setCurrentIndex(box->findText(QStringLiteral("rising edge")));
    QCOMPARE(child<QLineEdit>(p, "edtRegister63")->text(), QStringLiteral("04"));
    QCOMPARE(transfers(tb.requests()), QStringList{"46 W 63 04"});
    QCOMPARE(device(tb).reg(0x63), uint8_t(0x04));
    tb.clearRecord();
    clickOnPage(p, "btnWrite60");
    // 0xE0 is 0x60 with the flag: six bytes for 0x60 to 0x65 plus the pad. The 04 is the fourth
    // byte, register 0x63, so the block carries the choice made above.
    QCOMPARE(transfers(tb.requests()), QStringList{"46 W E0 00 00 00 04 00 00 00"});
    QCOMPARE(int(tb.requests()[0][3]), 7);
}

void TestXP2401::driveReadSetsTheChoiceBoxes()
{
    TestBoard tb;
    // 0x1B splits into pin pairs 11, 10, 01, 00 from bits 1-0 upwards. The expected texts show 11
    // as 1.00 down to 00 as 0.25.
    device(tb).setReg(0x40, 0x1B);
    // A zero 0x45 turns cmb453 from its default 1.00 to 0.25.
    device(tb).setReg(0x45, 0x00);
    QWidget *p = open(tb);
    tb.clearRecord();
    clickOnPage(p, "btnRead40");
    // 0xC0 is 0x40 with the flag: one read of all six drive bytes.
    QCOMPARE(transfers(tb.requests()), QStringList{"46 R C0 #6"});
    QCOMPARE(child<QLineEdit>(p, "edtRegister40")->text(), QStringLiteral("1B"));
    const char *expected[] = {"1.00", "0.75", "0.50", "0.25"};
    for (int j = 0; j < 4; ++j)
        QCOMPARE(child<QComboBox>(p, QStringLiteral("cmb40%1").arg(j))->currentText(), QString::fromLatin1(expected[j]));
    QCOMPARE(child<QComboBox>(p, "cmb453")->currentText(), QStringLiteral("0.25"));
}

void TestXP2401::interruptStatusIsNeverWrittenBack()
{
    TestBoard tb;
    device(tb).setReg(0x58, 0x81);
    device(tb).setReg(0x5A, 0x02);
    QWidget *p = open(tb);
    tb.clearRecord();
    clickOnPage(p, "btnRead58");
    // The read is the only frame, although Auto Write is on; in Read All, by contrast, the output
    // field is written back after its read.
    QCOMPARE(transfers(tb.requests()), QStringList{"46 R D8 #3"});
    QCOMPARE(child<QLineEdit>(p, "edtRegister58")->text(), QStringLiteral("81"));
    QVERIFY(child<QCheckBox>(p, "chbRegister58_7")->isChecked());
    QVERIFY(child<QCheckBox>(p, "chbRegister5A_1")->isChecked());
}

void TestXP2401::readAllOrderAndWriteBack()
{
    TestBoard tb;
    auto &d = device(tb);
    // All three input ports see 0x3C, which the input field and the 0x6E field then show.
    for (int port = 0; port < 3; ++port)
        d.setExternal(port, 0x3C);
    d.setReg(0x04, 0x0F);
    d.setReg(0x76, 0x20);
    QWidget *p = open(tb);
    tb.clearRecord();
    clickOnPage(p, "btnReadAll");
    // Auto Write stays on: the changed output field is written back as on a single read.
    QCOMPARE(transfers(tb.requests()),
             (QStringList{"46 R 80 #3", "46 R 84 #3", "46 W 04 0F", "46 R 88 #3", "46 R 8C #3", "46 R C0 #6",
                          "46 R C8 #3", "46 R CC #3", "46 R D0 #3", "46 R D4 #3", "46 R D8 #3", "46 R 5C #1",
                          "46 R E0 #6", "46 R EC #3", "46 R F0 #3", "46 R 74 #3", "46 R 76 #1"}));
    QCOMPARE(child<QLineEdit>(p, "edtRegister2")->text(), QStringLiteral("3C"));
    QCOMPARE(child<QLineEdit>(p, "edtRegister6E")->text(), QStringLiteral("3C"));
    QCOMPARE(child<QLineEdit>(p, "edtRegister76")->text(), QStringLiteral("20"));
    // 0x3C has bit 2 set.
    QVERIFY(child<QCheckBox>(p, "chbRegister6E_2")->isChecked());
}

void TestXP2401::writeAllOrder()
{
    TestBoard tb;
    QWidget *p = open(tb);
    tb.clearRecord();
    clickOnPage(p, "btnWriteAll");
    // From the defaults, Write All skips the 0x80 input block and the 0x58 interrupt status block.
    // Each flagged block ends in a 00 pad; 5C, 74 and 76 go unflagged with no pad.
    QCOMPARE(transfers(tb.requests()),
             (QStringList{"46 W 84 FF FF FF 00", "46 W 88 00 00 00 00", "46 W 8C FF FF FF 00",
                          "46 W C0 FF FF FF FF FF FF 00", "46 W C8 00 00 00 00", "46 W CC 00 00 00 00",
                          "46 W D0 FF FF FF 00", "46 W D4 FF FF FF 00", "46 W 5C 00", "46 W E0 00 00 00 00 00 00 00",
                          "46 W E8 00 00 00 00", "46 W F0 00 00 00 00", "46 W 74 00 00 00", "46 W 76 00"}));
}

void TestXP2401::failuresAndBadText()
{
    TestBoard tb;
    QWidget *p = open(tb);
    // A failed block write switches Auto Write off.
    tb.hid().forceStatusNext(2);
    clickOnPage(p, "btnWrite08");
    QCOMPARE(child<QCheckBox>(p, "chbAutoWrite")->text(), QStringLiteral("Auto Write Off"));
    // A field that cannot be converted: the message, nothing sent, Write All stops there.
    auto *edit = fieldOnPage(p, "edtRegister9");
    edit->setFocus();
    edit->selectAll();
    // Pasting puts text into the field without typing it key by key; the message below quotes it
    // in capitals as 'ZZ'.
    QGuiApplication::clipboard()->setText(QStringLiteral("zz"));
    edit->paste();
    // Drains earlier messages so that the comparison below sees only this conversion error.
    tb.takeMessages();
    tb.clearRecord();
    clickOnPage(p, "btnWrite08");
    QCOMPARE(tb.takeMessages(), QStringList{"'ZZ' is not a valid hexadecimal value"});
    QVERIFY(tb.requests().empty());
    clickOnPage(p, "btnWriteAll");
    // Register 9 belongs to the 08 block, so Write All sends the 84 block and then stops before
    // sending the 88 block.
    QCOMPARE(transfers(tb.requests()), QStringList{"46 W 84 FF FF FF 00"});
}

void TestXP2401::deviceId()
{
    TestBoard tb;
    tb.board().removeI2c(0x46);
    // The three ID bytes 00 12 34, taken as 24 bits and split into 12, 9 and 3 bits, give the
    // 0x001, 0x046 and 0x4 checked below.
    tb.board().addI2c(0x46, std::make_unique<sim::ExtendedExpanderI2c>(
                                QStringLiteral("XP2401"), sim::ExtendedExpanderCore::Kind::Bits24,
                                std::array<uint8_t, 3>{0x00, 0x12, 0x34}));
    QWidget *p = open(tb);
    tb.clearRecord();
    clickOnPage(p, "btnReadID");
    // The ID read goes to address F8, not to the device address 46.
    QCOMPARE(transfers(tb.requests()), QStringList{"F8 R 47 #3"});
    // DeviceID1 shows the middle ID byte.
    QCOMPARE(child<QLabel>(p, "DeviceID1")->text(), QStringLiteral("12"));
    QCOMPARE(child<QLabel>(p, "lblManufacturerID")->text(), QStringLiteral("Manufacturer ID : 0x001"));
    QCOMPARE(child<QLabel>(p, "lblPartID")->text(), QStringLiteral("Part ID : 0x046"));
    QCOMPARE(child<QLabel>(p, "lblRevision")->text(), QStringLiteral("Revision : 0x4"));
    // A failed read leaves the texts.
    TfrmXP2401::kind().address = 0x3E;
    clickOnPage(p, "btnReadID");
    QCOMPARE(child<QLabel>(p, "lblPartID")->text(), QStringLiteral("Part ID : 0x046"));
}

void TestXP2401::softwareReset()
{
    TestBoard tb;
    device(tb).setReg(0x04, 0x00);
    device(tb).setReg(0x54, 0x00);
    QWidget *p = open(tb);
    tb.clearRecord();
    clickOnPage(p, "btnSendReset");
    // The reset frame goes to address 00, not to 46. Afterwards the two registers cleared
    // beforehand read back FF.
    QCOMPARE(transfers(tb.requests()), QStringList{"00 W 06"});
    QCOMPARE(device(tb).reg(0x04), uint8_t(0xFF));
    QCOMPARE(device(tb).reg(0x54), uint8_t(0xFF));
}

QTEST_MAIN(TestXP2401)
#include "tst_xp2401.moc"
