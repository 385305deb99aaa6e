// The 8-bit and 4-bit basic expander panels (TfrmXP0808, TfrmXP0809, TfrmXP0401): form
// defaults, Read All and Write All rules, addresses, click guards.
#include "PanelFixture.h"

#include "panels/expanders/XP0401.h"
#include "panels/expanders/XP0808.h"
#include "panels/expanders/XP0809.h"
#include "sim/models/BasicExpander.h"

#include <QLabel>
#include <QPushButton>

using namespace tarrow;
using namespace tarrow::test;

namespace {
// Board description, one device per line as kind and hex address; the tests look up the simulated
// expanders at 0x40, 0x30 and 0x82 and remove them to make transfers fail.
const QString kBoard = QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\nXP0808 0x40\nXP0809 0x30\nXP0401 0x82\nXP0402 0x92");
}

class TestXP0808 : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before every test function; the kind addresses are shared state that
    // xp0809StartsOnFirstAddress changes to 0x36, so they are put back here before each test.
    void init()
    {
        TfrmXP0808::kind().address = 0x40;
        TfrmXP0809::kind().address = 0x30;
    }
    void formDefaults_data();
    void formDefaults();
    void readAll_data();
    void readAll();
    void readAllWithoutDevice_data();
    void readAllWithoutDevice();
    void writeAll_data();
    void writeAll();
    void writeAllFailure_data();
    void writeAllFailure();
    void fieldChangeWrites();
    void buttonsReconnectAfterError();
    void xp0808AddressFromItemText();
    void xp0809StartsOnFirstAddress();
    void xp0401FollowsAddressText();
};

// Panel, title, field texts (Read, Output, Polarity, Config), input box state and caption,
// box counts, address.
void TestXP0808::formDefaults_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("inputState");
    QTest::addColumn<QString>("inputCaption");
    QTest::addColumn<QStringList>("polarityCaptions");  // bit 7 first
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("address");
    // All eight polarity bits read Not Inverted by default; the four-bit XP0401 row takes only the
    // first four entries.
    const QStringList inv{"Not Inverted", "Not Inverted", "Not Inverted", "Not Inverted",
                          "Not Inverted", "Not Inverted", "Not Inverted", "Not Inverted"};
    QTest::newRow("XP0808") << "TfrmXP0808" << "XP0801A/XP0806/XP0807/XP0808/XP0808A I/O Expanders"
                            << QStringList{"XX", "FF", "00", "FF"} << int(Qt::Unchecked) << "Undefined" << inv << 8
                            << 0x40;
    // Polarity F0 means bits 7 to 4 are inverted, which gives the four Inverted captions at the
    // start of the bit-7-first list.
    QTest::newRow("XP0809") << "TfrmXP0809" << "XP0809 / XP0810 I/O Expanders" << QStringList{"XX", "00", "F0", "FF"}
                            << int(Qt::PartiallyChecked) << "Undefined"
                            << QStringList{"Inverted", "Inverted", "Inverted", "Inverted", "Not Inverted",
                                           "Not Inverted", "Not Inverted", "Not Inverted"}
                            << 8 << 0x30;
    QTest::newRow("XP0401") << "TfrmXP0401" << "XP0401 / XP0402 I/O Expanders" << QStringList{"FF", "FF", "00", "FF"}
                            << int(Qt::Checked) << "High" << inv.mid(0, 4) << 4 << 0x82;
}

// Each row opens its panel on the shared board and checks the panel's state before any click or
// transfer.
void TestXP0808::formDefaults()
{
    QFETCH(QString, cls);
    QFETCH(QString, title);
    QFETCH(QStringList, texts);
    QFETCH(int, inputState);
    QFETCH(QString, inputCaption);
    QFETCH(QStringList, polarityCaptions);
    QFETCH(int, bits);
    QFETCH(int, address);
    TestBoard tb(kBoard);
    QWidget *p = openPanel(tb, cls);
    QCOMPARE(p->windowTitle(), title);
    const char *fields[] = {"edtRead", "edtOutput", "edtPolarity", "edtConfig"};
    for (int n = 0; n < 4; ++n)
        QCOMPARE(child<QLineEdit>(p, fields[n])->text(), texts[n]);
    QVERIFY(child<QLineEdit>(p, "edtRead")->isReadOnly());
    // Register 0 boxes are named chbReg0 plus the bit, register 2 boxes chbReg2 plus the bit.
    for (int b = 0; b < bits; ++b) {
        auto *in = child<QCheckBox>(p, QStringLiteral("chbReg0%1").arg(b));
        QCOMPARE(int(in->checkState()), inputState);
        QCOMPARE(in->text(), inputCaption);
        QVERIFY(!in->isEnabledTo(p));  // display only
        // The caption list starts at bit 7, so it is indexed from the end: with 8 bits, b = 0
        // reads entry 7 and b = 7 reads entry 0.
        QCOMPARE(child<QCheckBox>(p, QStringLiteral("chbReg2%1").arg(b))->text(), polarityCaptions[bits - 1 - b]);
    }
    // No Output box exists one past the top bit, for example chbReg18 on the 8-bit panels or
    // chbReg14 on XP0401.
    QVERIFY(!p->findChild<QCheckBox *>(QStringLiteral("chbReg1%1").arg(bits)));
    QCOMPARE(p->property("deviceAddress").toInt(), address);
    QCOMPARE(p->findChild<QGroupBox *>("grbRegister2")->title(), QStringLiteral("Register 2"));
}

void TestXP0808::readAll_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("address");
    QTest::newRow("XP0808") << "TfrmXP0808" << 0x40;
    QTest::newRow("XP0809") << "TfrmXP0809" << 0x30;
    QTest::newRow("XP0401") << "TfrmXP0401" << 0x82;
}

void TestXP0808::readAll()
{
    QFETCH(QString, cls);
    QFETCH(int, address);
    TestBoard tb(kBoard);
    // The device is set up before the panel opens: pins 0x5A, output 0x81, polarity 0x00, config
    // 0x0F.
    auto *dev = tb.board().i2cAs<sim::BasicExpander>(uint8_t(address));
    dev->setExternal(0, 0x5A);
    dev->setReg(1, 0x81);
    dev->setReg(2, 0x00);
    dev->setReg(3, 0x0F);  // pins 3-0 inputs: 0x5A & 0x0F | 0x81 & 0xF0 = 0x8A
    QWidget *p = openPanel(tb, cls);
    // Clearing the record drops whatever the panel sent while opening, so only the Read All
    // traffic is compared.
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnReadAll"), Qt::LeftButton);
    const QString a = hexText(address);
    // Read All reads registers 0 to 3 in order, one byte each.
    QCOMPARE(transfers(tb.requests()),
             (QStringList{a + " R 00 #1", a + " R 01 #1", a + " R 02 #1", a + " R 03 #1"}));  // nothing written
    // The low nibble 0xA comes from the input pins on every row; only the XP0401 row expects F in
    // the upper nibble.
    QCOMPARE(child<QLineEdit>(p, "edtRead")->text(), address == 0x82 ? QStringLiteral("FA") : QStringLiteral("8A"));
    QCOMPARE(child<QLineEdit>(p, "edtOutput")->text(), QStringLiteral("81"));
    QCOMPARE(child<QLineEdit>(p, "edtConfig")->text(), QStringLiteral("0F"));
    // 0x8A has bit 1 set and bit 0 clear, so chbReg01 reads High and chbReg00 reads Low and
    // unchecked; config 0x0F sets bit 3, so chbReg33 reads Input.
    QCOMPARE(child<QCheckBox>(p, "chbReg01")->text(), QStringLiteral("High"));
    QCOMPARE(child<QCheckBox>(p, "chbReg00")->text(), QStringLiteral("Low"));
    QCOMPARE(child<QCheckBox>(p, "chbReg00")->checkState(), Qt::Unchecked);
    QCOMPARE(child<QCheckBox>(p, "chbReg33")->text(), QStringLiteral("Input"));
    // A successful read leaves Auto Write switched on.
    QVERIFY(child<QCheckBox>(p, "chbAutoWrite")->isChecked());
}

void TestXP0808::readAllWithoutDevice_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("reads");
    QTest::newRow("XP0808 stops") << "TfrmXP0808" << 0x40 << 1;
    QTest::newRow("XP0809 reads on") << "TfrmXP0809" << 0x30 << 4;
    QTest::newRow("XP0401 stops") << "TfrmXP0401" << 0x82 << 1;
}

// With the device removed, XP0808 and XP0401 stop after the first failed read while XP0809 still
// sends all four; on every row the four fields keep their texts.
void TestXP0808::readAllWithoutDevice()
{
    QFETCH(QString, cls);
    QFETCH(int, address);
    QFETCH(int, reads);
    TestBoard tb(kBoard);
    auto dev = tb.board().removeI2c(uint8_t(address));
    QWidget *p = openPanel(tb, cls);
    QStringList before;
    for (const char *f : {"edtRead", "edtOutput", "edtPolarity", "edtConfig"})
        before << child<QLineEdit>(p, f)->text();
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnReadAll"), Qt::LeftButton);
    QCOMPARE(int(tb.requests().size()), reads);
    QStringList after;
    for (const char *f : {"edtRead", "edtOutput", "edtPolarity", "edtConfig"})
        after << child<QLineEdit>(p, f)->text();
    QCOMPARE(after, before);
    QVERIFY(child<QCheckBox>(p, "chbAutoWrite")->isChecked());
    // The input caption stays at its default: High on XP0401, Undefined on the others.
    QCOMPARE(child<QCheckBox>(p, "chbReg03")->text(), cls == "TfrmXP0401" ? QStringLiteral("High") : QStringLiteral("Undefined"));
}

// Write All uses the same rows as Read All.
void TestXP0808::writeAll_data() { readAll_data(); }

void TestXP0808::writeAll()
{
    QFETCH(QString, cls);
    QFETCH(int, address);
    TestBoard tb(kBoard);
    QWidget *p = openPanel(tb, cls);
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnWriteAll"), Qt::LeftButton);
    const QString a = hexText(address);
    QStringList expected;
    // Write All sends registers 1 to 3 from the current field texts and never writes register 0;
    // for XP0808 defaults that is 40 W 01 FF, 40 W 02 00, 40 W 03 FF.
    const char *fields[] = {"edtOutput", "edtPolarity", "edtConfig"};
    for (int n = 1; n <= 3; ++n)
        expected << QStringLiteral("%1 W 0%2 %3").arg(a).arg(n).arg(child<QLineEdit>(p, fields[n - 1])->text());
    QCOMPARE(transfers(tb.requests()), expected);
}

void TestXP0808::writeAllFailure_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("address");
    QTest::addColumn<bool>("autoWriteAfter");
    QTest::newRow("XP0808 switches off") << "TfrmXP0808" << 0x40 << false;
    QTest::newRow("XP0809 leaves on") << "TfrmXP0809" << 0x30 << true;
    QTest::newRow("XP0401 switches off") << "TfrmXP0401" << 0x82 << false;
}

// Without a device, Write All stops after its first write.
void TestXP0808::writeAllFailure()
{
    QFETCH(QString, cls);
    QFETCH(int, address);
    QFETCH(bool, autoWriteAfter);
    TestBoard tb(kBoard);
    auto dev = tb.board().removeI2c(uint8_t(address));
    QWidget *p = openPanel(tb, cls);
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnWriteAll"), Qt::LeftButton);
    QCOMPARE(tb.requests().size(), size_t(1));
    // XP0808 and XP0401 switch Auto Write off and change its caption after the failure; XP0809
    // leaves it on.
    QCOMPARE(child<QCheckBox>(p, "chbAutoWrite")->isChecked(), autoWriteAfter);
    QCOMPARE(child<QCheckBox>(p, "chbAutoWrite")->text(),
             autoWriteAfter ? QStringLiteral("Auto Write On") : QStringLiteral("Auto Write Off"));
    // The Write buttons answer again afterwards.
    QTest::mouseClick(child<QPushButton>(p, "btnWrite1"), Qt::LeftButton);
    QCOMPARE(tb.requests().size(), size_t(2));
}

// Editing a field on XP0809 writes only once the value is complete, and toggling a config box
// rewrites register 3.
void TestXP0808::fieldChangeWrites()
{
    TestBoard tb(kBoard);
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP0809");
    tb.clearRecord();
    typeInto(child<QLineEdit>(p, "edtOutput"), "c");
    // A single hex digit sends nothing.
    QVERIFY(tb.requests().empty());
    QTest::keyClicks(child<QLineEdit>(p, "edtOutput"), "3");
    // The second digit completes C3 and sends it to register 1 at 0x30.
    QCOMPARE(transfers(tb.requests()), QStringList{"30 W 01 C3"});
    // 0xC3 is 1100 0011: bit 7 High, bit 2 Low.
    QCOMPARE(child<QCheckBox>(p, "chbReg17")->text(), QStringLiteral("High"));
    QCOMPARE(child<QCheckBox>(p, "chbReg12")->text(), QStringLiteral("Low"));
    // Clicking config bit 2 clears it in FF, giving FB, and the simulated register 3 then holds
    // 0xFB.
    QTest::mouseClick(child<QCheckBox>(p, "chbReg32"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(p, "edtConfig")->text(), QStringLiteral("FB"));
    QCOMPARE(child<QCheckBox>(p, "chbReg32")->text(), QStringLiteral("Output"));
    QCOMPARE(transfers(tb.requests()).last(), QStringLiteral("30 W 03 FB"));
    QCOMPARE(tb.board().i2cAs<sim::BasicExpander>(0x30)->reg(3), uint8_t(0xFB));
}

// With no device at 0x40, both clicks on Read register 2 each send a request, so the failed first
// read does not leave the button blocked, and Polarity keeps 00.
void TestXP0808::buttonsReconnectAfterError()
{
    TestBoard tb(kBoard);
    auto dev = tb.board().removeI2c(0x40);
    QWidget *p = openPanel(tb, "TfrmXP0808");
    tb.clearRecord();
    auto *read = child<QPushButton>(p, "btnRead2");
    QTest::mouseClick(read, Qt::LeftButton);
    QTest::mouseClick(read, Qt::LeftButton);
    QCOMPARE(transfers(tb.requests()), (QStringList{"40 R 02 #1", "40 R 02 #1"}));
    QVERIFY(!read->signalsBlocked());
    QCOMPARE(child<QLineEdit>(p, "edtPolarity")->text(), QStringLiteral("00"));
}

void TestXP0808::xp0808AddressFromItemText()
{
    TestBoard tb(kBoard);
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP0808");
    auto *cmb = child<QComboBox>(p, "cmbAddress");
    // The address list has 20 items; index 8 is 0x70 and index 16 is 0xE0.
    QCOMPARE(cmb->count(), 20);
    QCOMPARE(cmb->itemText(8), QStringLiteral("0x70"));
    QCOMPARE(cmb->itemText(16), QStringLiteral("0xE0"));
    QCOMPARE(cmb->itemText(19), QStringLiteral("0xE6"));
    cmb->setFocus();
    // Nine Down presses from the first item land on index 9, the item after 0x70, which is 0x72;
    // deviceAddress follows the selected item text.
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(cmb, Qt::Key_Down);
    QCOMPARE(cmb->currentText(), QStringLiteral("0x72"));
    QCOMPARE(p->property("deviceAddress").toInt(), 0x72);
    // A list replaced by the catalogue (XP0801A) can be put back to the form's 20 items.
    cmb->clear();
    cmb->addItems({"0x40", "0x42"});
    // restoreFormItems replaces whatever list was loaded with the form's 20 items.
    qobject_cast<TAddressCombo *>(cmb)->restoreFormItems();
    QCOMPARE(cmb->count(), 20);
    QCOMPARE(cmb->itemText(16), QStringLiteral("0xE0"));
}

void TestXP0808::xp0809StartsOnFirstAddress()
{
    TestBoard tb(kBoard);
    // Even with the kind address set to 0x36, the XP0809 panel opens on its first item 0x30.
    TfrmXP0809::kind().address = 0x36;
    QWidget *p = openPanel(tb, "TfrmXP0809");
    auto *cmb = child<QComboBox>(p, "cmbAddress");
    QCOMPARE(cmb->count(), 8);
    QCOMPARE(cmb->currentText(), QStringLiteral("0x30"));
    QCOMPARE(p->property("deviceAddress").toInt(), 0x30);
    // The eight addresses step by 2 from 0x30, so index 7 is 0x30 + 14 = 0x3E.
    QCOMPARE(qobject_cast<TAddressCombo *>(cmb)->addressAt(7), std::optional<uint8_t>(0x3E));
}

void TestXP0808::xp0401FollowsAddressText()
{
    TestBoard tb(kBoard);
    // The XP0401 panel takes its device address from the lblAddress text.
    QWidget *p = openPanel(tb, "TfrmXP0401");
    auto *label = child<QLabel>(p, "lblAddress");
    QCOMPARE(label->text(), QStringLiteral("0x82"));
    label->setText(QStringLiteral("0x92"));  // as the catalogue row of XP0402 sets it
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnReadAll"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(p, "btnWrite2"), Qt::LeftButton);
    // Read All's four reads plus the Write register 2 write make five requests, and byte 6 of each
    // holds the address taken from the label, 0x92.
    for (const Report &rq : tb.requests())
        QCOMPARE(int(rq[6]), 0x92);
    QCOMPARE(tb.requests().size(), size_t(5));
    QCOMPARE(p->property("deviceAddress").toInt(), 0x92);
    // The property sets the text too.
    p->setProperty("deviceAddress", 0x82);
    QCOMPARE(label->text(), QStringLiteral("0x82"));
}

QTEST_MAIN(TestXP0808)
#include "tst_xp0808.moc"
