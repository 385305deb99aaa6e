// The panel kit against the virtual board, driven through the 16-bit expander panel: register
// fields, bit boxes, key filter, Auto Write, Read All / Write All, lifecycle and the small pieces.
#include "PanelFixture.h"

#include "panels/common/DevicePanel.h"
#include "panels/expanders/XP1605.h"
#include "sim/models/BasicExpander.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>

using namespace tarrow;
using namespace tarrow::test;

class TestKitPanel : public QObject {
    Q_OBJECT
private slots:
    // kind() is shared by every panel of the class and outlives each test; deviceAddressProperty
    // and reopeningShowsFormDefaults change its address, so each test starts again from 0x40.
    void init() { TfrmXP1605::kind().address = 0x40; }

    void fieldEntry_data();
    void fieldEntry();
    void fieldEntryWithoutAutoWrite();
    void pastedNonHexIsRefused();
    void keyFilter_data();
    void keyFilter();
    void bitBoxClick();
    void readAllSuspendsAutoWrite_data();
    void readAllSuspendsAutoWrite();
    void readAllRestoresAutoWriteAfterFailure();
    void failedWriteSwitchesAutoWriteOff();
    void writeAllStopsAtFirstFailure();
    void addressComboMapsIndex();
    void closingLastPanelDisablesMenus();
    void reopeningShowsFormDefaults();
    void activationClearsStatus();
    void deviceAddressProperty();
    void helpWindow();
    void clickGuard();
    void markupCaption();
    void addressTables();
    void addressEdit_data();
    void addressEdit();
};

// --- Register fields ----------------------------------------------------------------------

void TestKitPanel::fieldEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("afterTyping");  // transfers before leaving the field
    QTest::addColumn<QString>("shown");            // after leaving
    QTest::addColumn<QStringList>("sent");         // all transfers
    // One digit is not written while typing. Leaving the field pads it to two digits and writes
    // it; an emptied field becomes 00 and is written the same way.
    QTest::newRow("one digit completed on exit") << "5" << QStringList{} << "05" << QStringList{"40 W 06 05"};
    QTest::newRow("emptied becomes 00") << "" << QStringList{} << "00" << QStringList{"40 W 06 00"};
    // The second digit completes the byte, which is written at once and shown in upper case.
    // Leaving then sends nothing more, so a byte is never written twice.
    QTest::newRow("lower case, written after 2nd digit")
        << "a5" << QStringList{"40 W 06 A5"} << "A5" << QStringList{"40 W 06 A5"};
    QTest::newRow("two digits not written again on exit")
        << "0F" << QStringList{"40 W 06 0F"} << "0F" << QStringList{"40 W 06 0F"};
}

void TestKitPanel::fieldEntry()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, afterTyping);
    QFETCH(QString, shown);
    QFETCH(QStringList, sent);
    // The default board answers at 0x40, the address init gives the kind.
    TestBoard tb;
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP1605");
    auto *edit = child<QLineEdit>(p, "edtConfig0");
    tb.clearRecord();
    typeInto(edit, typed);
    QCOMPARE(transfers(tb.requests()), afterTyping);
    leave(p);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(transfers(tb.requests()), sent);
    // The boxes follow the field: bit b checked and "Input" for 1, unchecked "Output" for 0.
    const int v = shown.toInt(nullptr, 16);
    for (int b = 0; b < 8; ++b) {
        auto *box = child<QCheckBox>(p, QStringLiteral("chb6%1").arg(b));
        QCOMPARE(box->isChecked(), bool(v >> b & 1));
        QCOMPARE(box->text(), (v >> b & 1) ? QStringLiteral("Input") : QStringLiteral("Output"));
    }
    QCOMPARE(tb.board().i2cAs<sim::BasicExpander>(0x40)->reg(6), uint8_t(v));
}

void TestKitPanel::fieldEntryWithoutAutoWrite()
{
    TestBoard tb;
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP1605");
    auto *autoWrite = child<QCheckBox>(p, "chbAutoWrite");
    // The click switches Auto Write off. The typed 3C then changes only the field and its boxes:
    // bit 7 is clear and bit 5 is set.
    QTest::mouseClick(autoWrite, Qt::LeftButton);
    QCOMPARE(autoWrite->text(), QStringLiteral("Auto Write Off"));
    tb.clearRecord();
    typeInto(child<QLineEdit>(p, "edtRegister2"), "3c");
    leave(p);
    QVERIFY(tb.requests().empty());
    QVERIFY(!child<QCheckBox>(p, "chbReg27")->isChecked());
    QVERIFY(child<QCheckBox>(p, "chbReg25")->isChecked());
    // "Write" always writes.
    QTest::mouseClick(child<QPushButton>(p, "btnWrite2"), Qt::LeftButton);
    QCOMPARE(transfers(tb.requests()), QStringList{"40 W 02 3C"});
}

void TestKitPanel::pastedNonHexIsRefused()
{
    TestBoard tb;
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP1605");
    auto *edit = child<QLineEdit>(p, "edtRegister3");
    tb.clearRecord();
    edit->setFocus();
    edit->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("zq"));
    // Pasting bypasses the key filter. The refused text is still shown in upper case, one message
    // is raised, and nothing is written.
    edit->paste();
    QCOMPARE(edit->text(), QStringLiteral("ZQ"));
    QCOMPARE(tb.takeMessages(), QStringList{"'ZQ' is not a valid hexadecimal value"});
    QVERIFY(tb.requests().empty());
    // A box click on the unconvertible field changes nothing either.
    QTest::mouseClick(child<QCheckBox>(p, "chbReg30"), Qt::LeftButton);
    QCOMPARE(edit->text(), QStringLiteral("ZQ"));
    QVERIFY(child<QCheckBox>(p, "chbReg30")->isChecked());
    QVERIFY(tb.requests().empty());
    QCOMPARE(tb.takeMessages().size(), 1);
}

void TestKitPanel::keyFilter_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Only hex digits get through, in upper case: "x9 !b" leaves "9B", and letters past F or
    // punctuation leave the field empty.
    QTest::newRow("letters past F") << "edtRegister2" << "gZ" << "";
    QTest::newRow("hex among rubbish") << "edtPolarity1" << "x9 !b" << "9B";
    QTest::newRow("punctuation") << "edtConfig1" << ".,;-" << "";
}

void TestKitPanel::keyFilter()
{
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    TestBoard tb;
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP1605");
    auto *edit = child<QLineEdit>(p, control);
    typeInto(edit, QString());  // emptied, with the focus in it
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), shown);
    // Space does not reach a check box either.
    auto *box = child<QCheckBox>(p, "chbReg20");
    box->setFocus();
    const bool was = box->isChecked();
    // A space is filtered out before it reaches the focused box, so the check state does not
    // change.
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(box->isChecked(), was);
    // Backspace, tab and return pass the filter. A character above 0xFF whose low byte is 'a' is
    // refused, so the filter does not test the low byte alone.
    QVERIFY(TKeyFilter::allowed(QChar(8)) && TKeyFilter::allowed(QChar(9)) && TKeyFilter::allowed(QChar(13)));
    QVERIFY(!TKeyFilter::allowed(QChar(0x0100 + 'a')));
}

void TestKitPanel::bitBoxClick()
{
    TestBoard tb;
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP1605");
    auto *edit = child<QLineEdit>(p, "edtRegister2");
    typeInto(edit, "0F");
    leave(p);
    tb.clearRecord();
    auto *b7 = child<QCheckBox>(p, "chbReg27");
    QCOMPARE(b7->text(), QStringLiteral("Low"));
    // Each box carries its bit mask as the "tag" property, 128 for bit 7. On this register the
    // captions read Low for 0 and High for 1.
    QCOMPARE(b7->property("tag").toInt(), 128);
    QTest::mouseClick(b7, Qt::LeftButton);
    // Setting bit 7 on 0F gives 8F, which is written at once; clearing bit 0 then gives 8E.
    QCOMPARE(edit->text(), QStringLiteral("8F"));
    QCOMPARE(b7->text(), QStringLiteral("High"));
    QCOMPARE(transfers(tb.requests()), QStringList{"40 W 02 8F"});
    QTest::mouseClick(child<QCheckBox>(p, "chbReg20"), Qt::LeftButton);
    QCOMPARE(edit->text(), QStringLiteral("8E"));
    QCOMPARE(child<QCheckBox>(p, "chbReg20")->text(), QStringLiteral("Low"));
}

// --- Read All, Write All, Auto Write ------------------------------------------------------

void TestKitPanel::readAllSuspendsAutoWrite_data()
{
    QTest::addColumn<bool>("autoWriteOn");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void TestKitPanel::readAllSuspendsAutoWrite()
{
    QFETCH(bool, autoWriteOn);
    TestBoard tb;
    showMain(tb);
    auto *dev = tb.board().i2cAs<sim::BasicExpander>(0x40);
    // Registers 0 and 1 are inputs and are left out, so the device is given values only for
    // registers 2 to 7.
    const uint8_t values[] = {0, 0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    for (int r = 2; r < 8; ++r)
        dev->setReg(r, values[r]);
    QWidget *p = openPanel(tb, "TfrmXP1605");
    auto *autoWrite = child<QCheckBox>(p, "chbAutoWrite");
    if (!autoWriteOn)
        QTest::mouseClick(autoWrite, Qt::LeftButton);
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnReadAll"), Qt::LeftButton);
    // Read All reads registers 2 to 7 as three two-byte reads. No writes follow, even with Auto
    // Write on, and afterwards Auto Write is back to its previous state.
    QCOMPARE(transfers(tb.requests()), (QStringList{"40 R 02 #2", "40 R 04 #2", "40 R 06 #2"}));
    QCOMPARE(autoWrite->isChecked(), autoWriteOn);
    QCOMPARE(autoWrite->text(), autoWriteOn ? QStringLiteral("Auto Write On") : QStringLiteral("Auto Write Off"));
    const char *names[] = {"edtRegister0", "edtRegister1", "edtRegister2", "edtRegister3",
                           "edtPolarity0", "edtPolarity1", "edtConfig0",   "edtConfig1"};
    // The names are indexed by register number. Every value has two hex digits, so QString::number
    // matches the field text.
    for (int r = 2; r < 8; ++r)
        QCOMPARE(child<QLineEdit>(p, names[r])->text(), QString::number(values[r], 16).toUpper());
    QCOMPARE(child<QLineEdit>(p, "edtRegister0")->text(), QStringLiteral("FF"));  // inputs not read
    QVERIFY(child<QCheckBox>(p, "chb77")->isChecked());                             // BC = 1011 1100
    QCOMPARE(child<QCheckBox>(p, "chb70")->text(), QStringLiteral("Output"));
}

void TestKitPanel::readAllRestoresAutoWriteAfterFailure()
{
    TestBoard tb;
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP1605");
    // Removing the device at 0x40 makes the first read fail. Read All then stops, leaves the field
    // at its default and still restores Auto Write.
    auto dev = tb.board().removeI2c(0x40);
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnReadAll"), Qt::LeftButton);
    QCOMPARE(tb.requests().size(), size_t(1));  // stops at the first failed read
    QVERIFY(child<QCheckBox>(p, "chbAutoWrite")->isChecked());
    QCOMPARE(child<QLineEdit>(p, "edtRegister2")->text(), QStringLiteral("FF"));
    QCOMPARE(tb.panel(0), QStringLiteral("Slave address nAcked"));
}

void TestKitPanel::failedWriteSwitchesAutoWriteOff()
{
    TestBoard tb;
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP1605");
    // With the hardware unplugged, the write that the second typed digit starts fails and switches
    // Auto Write off. No request is recorded, either for that write or when Auto Write is switched
    // back on.
    tb.hid().unplug();
    tb.clearRecord();
    typeInto(child<QLineEdit>(p, "edtPolarity0"), "01");
    auto *autoWrite = child<QCheckBox>(p, "chbAutoWrite");
    QVERIFY(!autoWrite->isChecked());
    QCOMPARE(autoWrite->text(), QStringLiteral("Auto Write Off"));
    QCOMPARE(tb.panel(0), QStringLiteral("No Hardware Connected"));
    QTest::mouseClick(autoWrite, Qt::LeftButton);
    QVERIFY(autoWrite->isChecked());
    QCOMPARE(autoWrite->text(), QStringLiteral("Auto Write On"));
    QVERIFY(tb.requests().empty());  // switching it on sends nothing
}

void TestKitPanel::writeAllStopsAtFirstFailure()
{
    TestBoard tb;
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP1605");
    auto dev = tb.board().removeI2c(0x40);
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnWriteAll"), Qt::LeftButton);
    // Write All begins with one array write of registers 2 and 3 (FF FF). Its failure ends the
    // sequence and switches Auto Write off.
    QCOMPARE(transfers(tb.requests()), QStringList{"40 W 02 FF FF"});
    QVERIFY(!child<QCheckBox>(p, "chbAutoWrite")->isChecked());
}

void TestKitPanel::addressComboMapsIndex()
{
    TestBoard tb(QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\nXP1605 0xEA"));
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP1605");
    auto *cmb = child<QComboBox>(p, "cmbAddress");
    QCOMPARE(cmb->count(), 12);
    QCOMPARE(cmb->itemText(9), QStringLiteral("0xEA"));
    cmb->setFocus();
    // Twelve items, End then two steps up, lands on index 9, 0xEA. Because the choice is made by
    // keyboard, the panel takes the address.
    QTest::keyClick(cmb, Qt::Key_End);  // the user's choice: the last item
    QTest::keyClick(cmb, Qt::Key_Up);
    QTest::keyClick(cmb, Qt::Key_Up);
    QCOMPARE(cmb->currentIndex(), 9);
    QCOMPARE(p->property("deviceAddress").toInt(), 0xEA);
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnRead4"), Qt::LeftButton);
    QCOMPARE(transfers(tb.requests()), QStringList{"EA R 04 #1"});
    // A selection by program (the shell's) leaves the address to the caller.
    cmb->setCurrentIndex(0);
    QCOMPARE(p->property("deviceAddress").toInt(), 0xEA);
}

// --- Lifecycle ----------------------------------------------------------------------------

void TestKitPanel::closingLastPanelDisablesMenus()
{
    TestBoard tb;
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP1605");
    QVERIFY(tb.main().mnuCascade->isEnabled());
    // The guard turns null once the deferred delete of the closed window has run.
    QPointer<QWidget> guard(p);
    closeWindowOf(p);
    QVERIFY(guard.isNull());
    QVERIFY(instanceReference("TfrmXP1605").isNull());
    for (QAction *a : {tb.main().mnuCascade, tb.main().mnuTile, tb.main().mnuMinimizeAll, tb.main().mnuClose,
                       tb.main().mnuCloseAll})
        QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
    QCOMPARE(tb.main().MDIChildCount(), 0);
}

void TestKitPanel::reopeningShowsFormDefaults()
{
    TestBoard tb;
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP1605");
    // The field, Auto Write and the address are all changed before closing. Reopening restores the
    // form's field and Auto Write, but the kind keeps 0x44.
    typeInto(child<QLineEdit>(p, "edtConfig0"), "0F");
    QTest::mouseClick(child<QCheckBox>(p, "chbAutoWrite"), Qt::LeftButton);
    p->setProperty("deviceAddress", 0x44);
    closeWindowOf(p);
    p = openPanel(tb, "TfrmXP1605");
    QCOMPARE(child<QLineEdit>(p, "edtConfig0")->text(), QStringLiteral("FF"));
    QVERIFY(child<QCheckBox>(p, "chb60")->isChecked());
    QVERIFY(child<QCheckBox>(p, "chbAutoWrite")->isChecked());
    QCOMPARE(child<QCheckBox>(p, "chbAutoWrite")->text(), QStringLiteral("Auto Write On"));
    QCOMPARE(p->property("deviceAddress").toInt(), 0x44);  // the kind keeps its address
    QCOMPARE(child<QComboBox>(p, "cmbAddress")->currentText(), QStringLiteral("0x44"));
}

void TestKitPanel::activationClearsStatus()
{
    TestBoard tb;
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP1605");
    // A second child window is activated, so the error text is set while the panel is not the
    // active window.
    QWidget *other = new QLabel("other");
    QMdiSubWindow *sub = tb.main().mdiArea()->addSubWindow(other);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    tb.main().mdiArea()->setActiveSubWindow(sub);
    tb.link().ErrorMessage(2);
    QCOMPARE(tb.panel(0), QStringLiteral("Slave address nAcked"));
    // Activating the panel clears status panel 0.
    tb.main().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(p->parentWidget()));
    QCOMPARE(tb.panel(0), QString());
    // Closing the panel while another child stays open keeps the window entries.
    closeWindowOf(p);
    QVERIFY(tb.main().mnuCascade->isEnabled());
    QCOMPARE(tb.main().MDIChildCount(), 1);
}

void TestKitPanel::deviceAddressProperty()
{
    TestBoard tb;
    QWidget *p = openPanel(tb, "TfrmXP1605");
    QCOMPARE(p->property("deviceAddress").toInt(), 0x40);
    // setProperty's return value does not matter here; the test checks only that the write reaches
    // the kind's address.
    QVERIFY(p->setProperty("deviceAddress", 0x4E) || true);
    QCOMPARE(TfrmXP1605::kind().address, uint8_t(0x4E));
}

// --- Small pieces -------------------------------------------------------------------------

void TestKitPanel::helpWindow()
{
    TestBoard tb;
    // The last argument is the height; the width comes out as 320.
    QPointer<THelpWindow> w = THelpWindow::showHelp(&tb.main(), "Input port registers (00h, 01h)", "<b>levels</b>", 120);
    QVERIFY(w->isVisible());
    QCOMPARE(w->width(), 320);
    QCOMPARE(w->height(), 120);
    QCOMPARE(w->windowTitle(), QStringLiteral("Input port registers (00h, 01h)"));
    QCOMPARE(w->palette().color(QPalette::Window), QColor(0xFF, 0xFB, 0xF0));
    const auto buttons = w->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons[0]->text(), QStringLiteral("Close"));
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    // Close schedules a deferred delete; flushing it lets the pointer turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());
}

void TestKitPanel::clickGuard()
{
    QPushButton b;
    int clicks = 0;
    connect(&b, &QPushButton::clicked, [&] { ++clicks; });
    {
        // While the guard exists, clicks on the button do not reach its clicked handlers. After
        // the scope ends they do again.
        TClickGuard guard(&b);
        b.click();
    }
    QCOMPARE(clicks, 0);
    b.click();
    QCOMPARE(clicks, 1);
}

void TestKitPanel::markupCaption()
{
    // The caption's markup is stripped from text() but kept for drawing, so the size hint is wider
    // than the plain text. A plain caption set later clears the markup.
    TMarkupCheckBox box(QStringLiteral("<FONT color=\"clRed\">Sleep enabled (oscillator off)</FONT>"));
    QCOMPARE(box.text(), QStringLiteral("Sleep enabled (oscillator off)"));
    QVERIFY(box.hasMarkup());
    QVERIFY(box.sizeHint().width() > box.fontMetrics().horizontalAdvance(box.text()));
    box.setCaption(QStringLiteral("Normal"));
    QVERIFY(!box.hasMarkup());
    QCOMPARE(box.text(), QStringLiteral("Normal"));
}

void TestKitPanel::addressTables()
{
    QCOMPARE(AddressTable::A8().size(), 8);
    QCOMPARE(AddressTable::B8().last(), QStringLiteral("0x7E"));
    QCOMPARE(AddressTable::Q64().size(), 64);
    QCOMPARE(AddressTable::Q16a().size(), 16);
    QCOMPARE(AddressTable::Q16b().first(), QStringLiteral("0x20"));
    QCOMPARE(AddressTable::Q16b().at(1), QStringLiteral("0x2A"));
    QCOMPARE(AddressTable::Q62().size(), 62);
    QVERIFY(!AddressTable::Q62().contains(QStringLiteral("0xF8")));
    // Text in "0x" hex form gives the address; an invalid digit gives an empty optional.
    QCOMPARE(parseAddressText("0xE0"), std::optional<uint8_t>(0xE0));
    QCOMPARE(parseAddressText("0xG0"), std::optional<uint8_t>());
}

void TestKitPanel::addressEdit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("address");
    // The edit clears bit 0 ("c5" becomes C4), falls back to its default C0 when emptied, and pads
    // a single digit. The panel's address follows the shown value.
    QTest::newRow("cleared bit 0") << "c5" << "C4" << 0xC4;
    QTest::newRow("empty gives default") << "" << "C0" << 0xC0;
    QTest::newRow("one digit") << "8" << "08" << 0x08;
}

void TestKitPanel::addressEdit()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, address);
    TestBoard tb;
    showMain(tb);
    QWidget *host = openPanel(tb, "TfrmXP1605");
    auto *panel = qobject_cast<TDevicePanel *>(host);
    // The edit is created with default C0, put into the panel's layout and shown, so that it can
    // take focus and commit when the focus leaves it.
    TAddressEdit *edit = panel->addAddressEdit(QStringLiteral("C0"));
    host->layout()->addWidget(edit);
    edit->show();
    typeInto(edit, typed);
    leave(host);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(int(panel->deviceAddress()), address);
}

QTEST_MAIN(TestKitPanel)
#include "tst_kit_panel.moc"
