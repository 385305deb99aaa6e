// The 16-bit extended expander panel: pair transfers, the drive-strength fields and choice boxes,
// the one-digit fields of 0x48/0x49, reads that never write, Read All / Write All, the XP1611A
// address set-up of the catalogue and the help windows.
#include "PanelFixture.h"

#include "panels/common/HelpWindow.h"
#include "panels/expanders/XP1614A.h"
#include "shell/Catalogue.h"
#include "sim/models/ExtendedExpander.h"

#include <QLabel>
#include <QPushButton>

using namespace tarrow;
using namespace tarrow::test;

namespace {
// Direct access to the simulated register file at 0x4C, for set-up and checks that do not go
// through the panel.
sim::ExtendedExpanderCore &device(TestBoard &tb) { return tb.board().i2cAs<sim::ExtendedExpanderI2c>(0x4C)->core(); }
}  // namespace

class TestXP1614A : public QObject {
    Q_OBJECT
private slots:
    // Reset before every slot, because one test moves the shared address to 0x3E.
    void init() { TfrmXP1614A::kind().address = 0x4C; }
    void formDefaults();
    void driveChoiceAndField();
    void clickAfterReadKeepsTheBitsRead();
    void oneDigitFieldsOf48And49();
    void outputConfigurationRegister();
    void readAllWritesNothing();
    void writeAllFramesAndStop();
    void xp1611aFromTheCatalogue();
    void helpWindows_data();
    void helpWindows();
};

// Drive-strength pairs show as four hex digits and the other registers as two. The input pair
// register 0x4C is read-only, and each drive box starts at 1.00.
void TestXP1614A::formDefaults()
{
    TestBoard tb;
    QWidget *p = openPanel(tb, "TfrmXP1614A");
    QCOMPARE(p->windowTitle(), QStringLiteral("XP1611A/XP1612A/XP1614A/XP1613A 16-bit Low Voltage I/O Expanders"));
    QCOMPARE(child<QLineEdit>(p, "edtRegister40")->text(), QStringLiteral("FFFF"));
    QCOMPARE(child<QLineEdit>(p, "edtRegister4A")->text(), QStringLiteral("FF"));
    QVERIFY(child<QLineEdit>(p, "edtRegister4C")->isReadOnly());
    QCOMPARE(child<QCheckBox>(p, "chbRegister03_7")->text(), QStringLiteral("O1.7"));
    QCOMPARE(child<QGroupBox>(p, "grbRegister4F")->title(), QStringLiteral("0x4F"));
    QCOMPARE(child<QComboBox>(p, "cmb17")->currentText(), QStringLiteral("1.00"));
    QCOMPARE(child<QLabel>(p, "lblcmb17")->text(), QStringLiteral("CC1.7"));
    QCOMPARE(child<QComboBox>(p, "cmbAddress")->count(), 12);
    QCOMPARE(child<QComboBox>(p, "cmbAddress")->currentText(), QStringLiteral("0x4C"));
}

// Pin 0.7 is bits 15-14 of the 0x40/0x41 pair, so 0.50 turns FFFF into 7FFF. The pair is sent low
// byte first, giving 0x40=FF and 0x41=7F.
void TestXP1614A::driveChoiceAndField()
{
    TestBoard tb;
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP1614A");
    tb.clearRecord();
    auto *pin07 = child<QComboBox>(p, "cmb07");
    pin07->setCurrentIndex(pin07->findText(QStringLiteral("0.50")));
    QCOMPARE(child<QLineEdit>(p, "edtRegister40")->text(), QStringLiteral("7FFF"));
    QCOMPARE(transfers(tb.requests()), QStringList{"4C W 40 FF 7F"});
    QCOMPARE(device(tb).reg(0x40), uint8_t(0xFF));
    QCOMPARE(device(tb).reg(0x41), uint8_t(0x7F));
    // Four digits set the port's eight boxes (pin p from bits 2p+1..2p) and write the pair.
    tb.clearRecord();
    // For 0x1B00, port 1 pin 3 uses bits 7-6 = 00, which is 0.25. Pins 4-6 take 11, 10 and 01 from
    // the high byte, which is 1.00, 0.75 and 0.50.
    typeInto(child<QLineEdit>(p, "edtRegister42"), "1b00");
    QCOMPARE(transfers(tb.requests()), QStringList{"4C W 42 00 1B"});
    QCOMPARE(child<QComboBox>(p, "cmb13")->currentText(), QStringLiteral("0.25"));
    QCOMPARE(child<QComboBox>(p, "cmb14")->currentText(), QStringLiteral("1.00"));
    QCOMPARE(child<QComboBox>(p, "cmb15")->currentText(), QStringLiteral("0.75"));
    QCOMPARE(child<QComboBox>(p, "cmb16")->currentText(), QStringLiteral("0.50"));
    // Fewer than four digits write nothing, also when leaving completes them.
    tb.clearRecord();
    typeInto(child<QLineEdit>(p, "edtRegister42"), "5");
    leave(p);
    // Padding gives only two digits, still short of the four this field needs.
    QCOMPARE(child<QLineEdit>(p, "edtRegister42")->text(), QStringLiteral("05"));
    QVERIFY(tb.requests().empty());
}

// A pair read shows both bytes and never writes back. Later box clicks build on the bits that were
// read.
void TestXP1614A::clickAfterReadKeepsTheBitsRead()
{
    TestBoard tb;
    showMain(tb);
    device(tb).setReg(0x02, 0x0F);
    device(tb).setReg(0x03, 0xF0);
    QWidget *p = openPanel(tb, "TfrmXP1614A");
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnRead2"), Qt::LeftButton);
    QCOMPARE(transfers(tb.requests()), QStringList{"4C R 02 #2"});  // no write back
    QCOMPARE(child<QLineEdit>(p, "edtRegister3")->text(), QStringLiteral("F0"));
    QVERIFY(child<QCheckBox>(p, "chbRegister03_7")->isChecked());
    tb.clearRecord();
    QTest::mouseClick(child<QCheckBox>(p, "chbRegister02_7"), Qt::LeftButton);
    // The bit 7 box was clear after reading 0F, so the click sets it and gives 8F. Only that one
    // byte is written.
    QCOMPARE(child<QLineEdit>(p, "edtRegister2")->text(), QStringLiteral("8F"));
    QCOMPARE(transfers(tb.requests()), QStringList{"4C W 02 8F"});
    // The pair's Write sends both fields in one transfer.
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnWrite2"), Qt::LeftButton);
    QCOMPARE(transfers(tb.requests()), QStringList{"4C W 02 8F F0"});
}

// Registers 0x48/0x49 each take one byte, so a single typed digit is already complete.
void TestXP1614A::oneDigitFieldsOf48And49()
{
    TestBoard tb;
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP1614A");
    auto *edit = child<QLineEdit>(p, "edtRegister48");
    tb.clearRecord();
    // "a" is padded to 0A and written. Appending "b" makes AB, whose set bit 7 checks the bit 7
    // box.
    typeInto(edit, "a");
    QCOMPARE(transfers(tb.requests()), QStringList{"4C W 48 0A"});
    QTest::keyClicks(edit, "b");
    QCOMPARE(transfers(tb.requests()), (QStringList{"4C W 48 0A", "4C W 48 AB"}));
    QVERIFY(child<QCheckBox>(p, "chbRegister48_7")->isChecked());
    // Emptying it cannot be converted: the message, and nothing sent.
    tb.clearRecord();
    // Clears messages left over from earlier steps so that only the conversion error is compared.
    tb.takeMessages();
    typeInto(edit, "");
    QCOMPARE(tb.takeMessages(), QStringList{"'' is not a valid hexadecimal value"});
    QVERIFY(tb.requests().empty());
}

// The single-byte output configuration register reads as shown and accepts a one-byte write.
void TestXP1614A::outputConfigurationRegister()
{
    TestBoard tb;
    showMain(tb);
    device(tb).setReg(0x4F, 0x02);
    QWidget *p = openPanel(tb, "TfrmXP1614A");
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnRead4F"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(p, "edtRegister4F")->text(), QStringLiteral("02"));
    typeInto(child<QLineEdit>(p, "edtRegister4F"), "01");
    QCOMPARE(transfers(tb.requests()), (QStringList{"4C R 4F #1", "4C W 4F 01"}));
    QCOMPARE(device(tb).reg(0x4F), uint8_t(0x01));
}

// Read All performs eleven pair reads and one single read of 0x4F, and writes nothing.
void TestXP1614A::readAllWritesNothing()
{
    TestBoard tb;
    auto &d = device(tb);
    d.setExternal(0, 0x12);
    d.setExternal(1, 0x34);
    d.setReg(0x42, 0x1B);
    d.setReg(0x43, 0xE4);
    d.setReg(0x4B, 0x00);
    QWidget *p = openPanel(tb, "TfrmXP1614A");
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnReadAll"), Qt::LeftButton);
    QCOMPARE(transfers(tb.requests()),
             (QStringList{"4C R 00 #2", "4C R 02 #2", "4C R 04 #2", "4C R 06 #2", "4C R 40 #2", "4C R 42 #2",
                          "4C R 44 #2", "4C R 46 #2", "4C R 48 #2", "4C R 4A #2", "4C R 4C #2", "4C R 4F #1"}));
    QCOMPARE(child<QLineEdit>(p, "edtRegister0")->text(), QStringLiteral("12"));
    QCOMPARE(child<QLineEdit>(p, "edtRegister1")->text(), QStringLiteral("34"));
    // The field shows the high register first. From 0xE41B, pin 1.0 gets 11 = 1.00, pin 1.3 gets
    // 00 = 0.25, and pin 1.7 gets bits 15-14 = 11 = 1.00.
    QCOMPARE(child<QLineEdit>(p, "edtRegister42")->text(), QStringLiteral("E41B"));
    QCOMPARE(child<QComboBox>(p, "cmb10")->currentText(), QStringLiteral("1.00"));
    QCOMPARE(child<QComboBox>(p, "cmb13")->currentText(), QStringLiteral("0.25"));
    QCOMPARE(child<QComboBox>(p, "cmb17")->currentText(), QStringLiteral("1.00"));
    QCOMPARE(child<QLineEdit>(p, "edtRegister4B")->text(), QStringLiteral("00"));
    QVERIFY(!child<QCheckBox>(p, "chbRegister4B_0")->isChecked());
    QVERIFY(child<QCheckBox>(p, "chbAutoWrite")->isChecked());
    // A failing read stops it: nothing answers at 0x3E.
    TfrmXP1614A::kind().address = 0x3E;
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnReadAll"), Qt::LeftButton);
    QCOMPARE(transfers(tb.requests()), QStringList{"3E R 00 #2"});
}

// The edits are written as they are typed, before recording is cleared. Auto Write is then
// switched off, which Write All does not depend on.
void TestXP1614A::writeAllFramesAndStop()
{
    TestBoard tb;
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP1614A");
    typeInto(child<QLineEdit>(p, "edtRegister47"), "81");
    typeInto(child<QLineEdit>(p, "edtRegister40"), "5AA5");
    child<QCheckBox>(p, "chbAutoWrite")->click();
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnWriteAll"), Qt::LeftButton);
    // The 5AA5 field goes out low byte first. Register 0x47 alone was edited, so the 0x46 pair
    // carries 00 81. The input pairs 0x00 and 0x4C are skipped.
    QCOMPARE(transfers(tb.requests()),
             (QStringList{"4C W 02 FF FF", "4C W 04 00 00", "4C W 06 FF FF", "4C W 40 A5 5A", "4C W 42 FF FF",
                          "4C W 44 00 00", "4C W 46 00 81", "4C W 48 FF FF", "4C W 4A FF FF", "4C W 4F 00"}));
    QCOMPARE(device(tb).reg(0x41), uint8_t(0x5A));
    QCOMPARE(device(tb).reg(0x47), uint8_t(0x81));
    tb.clearRecord();
    // The forced status makes the first pair write fail and ends the sequence.
    tb.hid().forceStatusNext(2);
    QTest::mouseClick(child<QPushButton>(p, "btnWriteAll"), Qt::LeftButton);
    QCOMPARE(tb.requests().size(), size_t(1));
}

// The catalogue entry opens this same panel class but with its own two-address list. It selects
// 0x40 even though the shared address was 0x4C.
void TestXP1614A::xp1611aFromTheCatalogue()
{
    TestBoard tb;
    TfrmXP1614A::kind().address = 0x4C;
    tb.main().deviceAction(catalogue::indexOf(QStringLiteral("XP1611A")))->trigger();
    // Lets any queued work from the triggered action run before the instance is looked up.
    QCoreApplication::processEvents();
    QWidget *p = instanceReference(QStringLiteral("TfrmXP1614A"));
    QVERIFY(p);
    auto *cmb = child<QComboBox>(p, "cmbAddress");
    QCOMPARE(cmb->count(), 2);
    QCOMPARE(cmb->itemText(1), QStringLiteral("0x42"));
    QCOMPARE(cmb->currentText(), QStringLiteral("0x40"));
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnRead4F"), Qt::LeftButton);
    QCOMPARE(transfers(tb.requests()), QStringList{"40 R 4F #1"});
}

// Each help tag selects button btnHelp<tag>. The row gives the window title and fixed height, and
// the width is 320 for every row.
void TestXP1614A::helpWindows_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("height");
    QTest::newRow("input") << 0 << "Input port registers (00h, 01h)" << 120;
    QTest::newRow("drive") << 4 << "Output drive strength registers (40h, 41h, 42h, 43h)" << 180;
    QTest::newRow("mask") << 8 << "Interrupt mask register pair (4Ah, 4Bh)" << 260;
    QTest::newRow("output configuration") << 10 << "Output port configuration register (4Fh)" << 180;
}

void TestXP1614A::helpWindows()
{
    QFETCH(int, tag);
    QFETCH(QString, title);
    QFETCH(int, height);
    TestBoard tb;
    QWidget *p = openPanel(tb, "TfrmXP1614A");
    QTest::mouseClick(child<QAbstractButton>(p, QStringLiteral("btnHelp%1").arg(tag)), Qt::LeftButton);
    // The help window is created as a child of the panel, so it is found there and closed before
    // the next row.
    auto *help = p->findChild<THelpWindow *>();
    QVERIFY(help);
    QCOMPARE(help->windowTitle(), title);
    QCOMPARE(help->height(), height);
    QCOMPARE(help->width(), 320);
    help->close();
}

// Generates main(), which runs the slots, repeating each data-driven slot once per row.
QTEST_MAIN(TestXP1614A)
#include "tst_xp1614a.moc"
