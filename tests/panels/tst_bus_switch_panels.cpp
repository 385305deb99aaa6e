// The master selector, bus switch and bus multiplexer panels on the virtual board: their frames
// (single-byte writes and reads without a register number where the devices have none), the
// control byte the channel choices compose, the groups' independence, and the catalogue rows.
#include "PanelFixture.h"

#include "panels/bus_switch/BM00xx.h"
#include "panels/bus_switch/BW0201.h"
#include "panels/common/IndicatorLed.h"
#include "panels/common/LedMatrixDisplay.h"
#include "shell/Catalogue.h"
#include "sim/models/BusSwitchDevices.h"

#include <QRadioButton>

using namespace tarrow;
using namespace tarrow::test;

namespace {

// The two register-file devices placed ahead of each board's devices under test.
const QString kProbes = QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\n");

QString field(QWidget *w, const QString &name)
{
    return child<ui::LedMatrixDisplay>(w, name)->text();
}

// QAbstractButton::click toggles the control and emits its signals without mouse events, so no
// shown window or focus is needed.
void click(QWidget *w, const QString &name)
{
    child<QAbstractButton>(w, name)->click();
}

// setCurrentIndex alone does not emit activated, and a change made by program leaves the address
// to the caller. Emitting activated runs the panel's handler for a user's choice, so the group
// takes the new address.
void chooseAddress(QWidget *w, const QString &combo, int index)
{
    auto *c = child<QComboBox>(w, combo);
    c->setCurrentIndex(index);
    emit c->activated(index);
}

bool lit(QWidget *w, const QString &name)
{
    return child<ui::IndicatorLed>(w, name)->isLit();
}

// The widget of the active MDI sub-window, or null when no sub-window is active; this finds a
// panel opened through a catalogue action.
QWidget *activePanel(TestBoard &tb)
{
    QMdiSubWindow *sub = tb.main().mdiArea()->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

}  // namespace

class TestBusSwitchPanels : public QObject {
    Q_OBJECT
private slots:
    void init();
    void catalogueRowsOpenTheirPanels();
    void selectorWritesAndReadsByRegister();
    void selectorFailedWriteSwitchesAutoWriteOff();
    void switchGroupFrames();
    void switchGroupsStayIndependent();
    void multiplexerChoosesOneChannel_data();
    void multiplexerChoosesOneChannel();
    void multiplexerRead_data();
    void multiplexerRead();
};

// The groups' addresses and control values live for the whole run: each test starts from the
// form's.
void TestBusSwitchPanels::init()
{
    TfrmBW0201::states() = {{{0xE2, 0}, {0xE0, 0}, {0xE0, 0}, {0xE0, 0}}};
    TfrmBM00xx::states() = {};
}

void TestBusSwitchPanels::catalogueRowsOpenTheirPanels()
{
    TestBoard tb;
    showMain(tb);
    int rows = 0;
    // Triggers the action of every catalogue row that belongs to the three panel classes. The
    // catalogue index doubles as the deviceAction index.
    for (size_t i = 0; i < catalogue::entries().size(); ++i) {
        const auto &e = catalogue::entries()[i];
        if (e.className != "TfrmBS0201" && e.className != "TfrmBW0201" && e.className != "TfrmBM00xx")
            continue;
        ++rows;
        QAction *a = tb.main().deviceAction(static_cast<int>(i));
        QVERIFY2(a && a->isEnabled(), qPrintable(e.caption));
        a->trigger();
        QWidget *p = activePanel(tb);
        QVERIFY(p);
        QCOMPARE(QStringLiteral("T") + p->objectName(), e.className);
        if (e.className == "TfrmBW0201") {
            QCOMPARE(child<QComboBox>(p, "cmbAddress0")->currentText(), QStringLiteral("0xE2"));
            QCOMPARE(child<QComboBox>(p, "cmbAddress3")->currentText(), QStringLiteral("0xE0"));
            QCOMPARE(p->property("deviceAddress0").toInt(), 0xE2);
        }
        if (e.className == "TfrmBS0201")
            QCOMPARE(child<QComboBox>(p, "cmbAddress")->currentText(), QStringLiteral("0xE0"));
    }
    // Ten rows open only three sub-windows, so a row whose panel class is already open does not
    // add a second window.
    QCOMPARE(rows, 10);
    QCOMPARE(tb.main().mdiArea()->subWindowList().size(), 3);
}

void TestBusSwitchPanels::selectorWritesAndReadsByRegister()
{
    TestBoard tb(kProbes + QStringLiteral("BS0201 0xE6\n"));
    QWidget *w = openPanel(tb, QStringLiteral("TfrmBS0201"));
    QCOMPARE(w->windowTitle(), QStringLiteral("BS0201 2-to-1 Master Selector"));
    // Index 3 selects 0xE6, the address the board has the selector at.
    chooseAddress(w, QStringLiteral("cmbAddress"), 3);
    click(w, QStringLiteral("chbRegister1Bit2"));  // BUSON
    QCOMPARE(child<QCheckBox>(w, "chbRegister1Bit2")->text(), QStringLiteral("BUSON"));
    QCOMPARE(field(w, QStringLiteral("edtRegister1")), QStringLiteral("04"));
    click(w, QStringLiteral("chbRegister1Bit0"));  // MYBUS
    // Each box click writes register 1 at once: BUSON (bit 2) gives 04, then MYBUS (bit 0) makes
    // it 05.
    QCOMPARE(transfers(tb.requests()), QStringList({"E6 W 01 04", "E6 W 01 05"}));
    auto *dev = tb.board().i2cAs<sim::MasterSelectorDevice>(0xE6);
    QVERIFY(dev->owned() && dev->connected());

    // Reads set the field and the boxes and write nothing; the status register too.
    tb.clearRecord();
    // Puts 0x0F into register 0 behind the panel's back, so the read that follows has something to
    // show; this write is recorded too.
    tb.main().I2CWriteByte(0xE6, 0, 0x0F);
    click(w, QStringLiteral("btnReadRegister0"));
    QCOMPARE(field(w, QStringLiteral("edtRegister0")), QStringLiteral("0F"));
    for (int bit = 0; bit < 4; ++bit)
        QVERIFY(child<QCheckBox>(w, QStringLiteral("chbRegister0Bit%1").arg(bit))->isChecked());
    click(w, QStringLiteral("btnReadRegister2"));
    QCOMPARE(field(w, QStringLiteral("edtRegister2")), QStringLiteral("04"));  // BUSOK
    QVERIFY(child<QCheckBox>(w, "chbRegister2Bit2")->isChecked());
    // The status bit is shown but its box cannot be clicked.
    QVERIFY(!child<QWidget>(w, "chbRegister2Bit2")->isEnabled());
    QCOMPARE(transfers(tb.requests()), QStringList({"E6 W 00 0F", "E6 R 00 #1", "E6 R 02 #1"}));

    // Write sends the field whatever Auto Write says.
    tb.clearRecord();
    // This click switches Auto Write off, so clearing bit 3 (0F becomes 07) sends nothing until
    // Write is pressed.
    click(w, QStringLiteral("chbAutoWrite"));
    click(w, QStringLiteral("chbRegister0Bit3"));
    QVERIFY(tb.requests().empty());
    click(w, QStringLiteral("btnWriteRegister0"));
    QCOMPARE(transfers(tb.requests()), QStringList({"E6 W 00 07"}));
}

void TestBusSwitchPanels::selectorFailedWriteSwitchesAutoWriteOff()
{
    TestBoard tb(kProbes + QStringLiteral("BS0201 0xE0\n"));
    QWidget *w = openPanel(tb, QStringLiteral("TfrmBS0201"));
    chooseAddress(w, QStringLiteral("cmbAddress"), 0);
    click(w, QStringLiteral("btnReadRegister1"));  // a good read first
    QCOMPARE(field(w, QStringLiteral("edtRegister1")), QStringLiteral("0A"));
    // With no device at the new address, the box click's automatic write fails, and the selector
    // switches Auto Write off and changes its caption.
    chooseAddress(w, QStringLiteral("cmbAddress"), 15);  // nobody at 0xFE
    click(w, QStringLiteral("chbRegister1Bit4"));
    auto *autoWrite = child<QCheckBox>(w, "chbAutoWrite");
    QVERIFY(!autoWrite->isChecked());
    QCOMPARE(autoWrite->text(), QStringLiteral("Auto Write Off"));
}

void TestBusSwitchPanels::switchGroupFrames()
{
    TestBoard tb(kProbes + QStringLiteral("BW0201A 0xE2\nBW0801A 0xEE\n"));
    showMain(tb);
    // Opens through the catalogue entry, so the panel starts from init's group addresses; group 0
    // is already on 0xE2.
    tb.main().deviceAction(catalogue::indexOf(QStringLiteral("BW0801A 8-Channel Switch")))->trigger();
    QWidget *w = activePanel(tb);
    tb.clearRecord();
    click(w, QStringLiteral("chbChannel0_1"));  // first group opens on 0xE2
    chooseAddress(w, QStringLiteral("cmbAddress3"), 7);
    click(w, QStringLiteral("chbChannel3_7"));
    click(w, QStringLiteral("chbChannel3_0"));
    QCOMPARE(field(w, QStringLiteral("edtControl3")), QStringLiteral("81"));
    // The switch frames carry no register byte. Channel 1 gives 02; on 0xEE channel 7 gives 80,
    // and adding channel 0 gives 81.
    QCOMPARE(transfers(tb.requests()), QStringList({"E2 W 02", "EE W 80", "EE W 81"}));
    QCOMPARE(int(tb.board().i2cAs<sim::BusSwitchDevice>(0xEE)->control()), 0x81);

    // Read: no register number; the channel boxes and interrupt lamps follow, nothing is written.
    tb.clearRecord();
    auto *dev = tb.board().i2cAs<sim::BusSwitchDevice>(0xE2);
    // Sets control 0x01 and raises the interrupt on channel 1. The read then shows 0x21: the
    // control sits in the low nibble and the interrupt flags in the high nibble (1 << 1 shifted up
    // by 4 gives 0x20).
    tb.main().I2CWrite(0xE2, 0x01);
    dev->setInterrupt(1, true);
    click(w, QStringLiteral("btnRead0"));
    QCOMPARE(field(w, QStringLiteral("edtControl0")), QStringLiteral("21"));
    QVERIFY(child<QCheckBox>(w, "chbChannel0_0")->isChecked());
    QVERIFY(!child<QCheckBox>(w, "chbChannel0_1")->isChecked());
    QVERIFY(lit(w, "ledInterrupt0_1") && !lit(w, "ledInterrupt0_0"));
    // Write sends group 3's current control byte, 81, to its address.
    click(w, QStringLiteral("btnWrite3"));
    QCOMPARE(transfers(tb.requests()), QStringList({"E2 W 01", "E2 R #1", "EE W 81"}));

    // A failed write leaves Auto Write on.
    chooseAddress(w, QStringLiteral("cmbAddress2"), 3);  // nobody at 0xE6
    click(w, QStringLiteral("chbChannel2_2"));
    QCOMPARE(tb.panel(0), QStringLiteral("Slave address nAcked"));
    QVERIFY(child<QCheckBox>(w, "chbAutoWrite2")->isChecked());
}

void TestBusSwitchPanels::switchGroupsStayIndependent()
{
    TestBoard tb(kProbes + QStringLiteral("BW0401A 0xE4\nBW0402A 0xE8\n"));
    QWidget *w = openPanel(tb, QStringLiteral("TfrmBW0201"));
    chooseAddress(w, QStringLiteral("cmbAddress1"), 2);
    chooseAddress(w, QStringLiteral("cmbAddress2"), 4);
    // Switches off Auto Write for group 1 only, so channel 3 sets its field to 08 without a write.
    // Group 2 still writes 08 and then 09.
    click(w, QStringLiteral("chbAutoWrite1"));  // group 1 only
    QCOMPARE(child<QCheckBox>(w, "chbAutoWrite1")->text(), QStringLiteral("Auto Write Off"));
    click(w, QStringLiteral("chbChannel1_3"));
    click(w, QStringLiteral("chbChannel2_3"));
    click(w, QStringLiteral("chbChannel2_0"));
    QCOMPARE(field(w, QStringLiteral("edtControl1")), QStringLiteral("08"));
    QCOMPARE(field(w, QStringLiteral("edtControl2")), QStringLiteral("09"));
    QCOMPARE(field(w, QStringLiteral("edtControl0")), QStringLiteral("00"));
    QCOMPARE(field(w, QStringLiteral("edtControl3")), QStringLiteral("00"));
    QCOMPARE(transfers(tb.requests()), QStringList({"E8 W 08", "E8 W 09"}));
    click(w, QStringLiteral("btnWrite1"));
    QCOMPARE(transfers(tb.requests()).last(), QStringLiteral("E4 W 08"));

    // Addresses and control values belong to the panel kind.
    closeWindowOf(w);
    w = openPanel(tb, QStringLiteral("TfrmBW0201"));
    QCOMPARE(child<QComboBox>(w, "cmbAddress1")->currentText(), QStringLiteral("0xE4"));
    QCOMPARE(child<QComboBox>(w, "cmbAddress2")->currentText(), QStringLiteral("0xE8"));
    QCOMPARE(field(w, QStringLiteral("edtControl2")), QStringLiteral("09"));
    tb.clearRecord();
    click(w, QStringLiteral("chbChannel2_1"));
    QCOMPARE(transfers(tb.requests()), QStringList({"E8 W 0B"}));
}

void TestBusSwitchPanels::multiplexerChoosesOneChannel_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QStringList>("frames");
    // Radio item k above 0 writes an enable bit plus k - 1, and item 0 writes 00. For example,
    // BM0401A item 4 gives 04 | 3 = 07. The enable bit is 08 on BM0801 (item 8 gives 0F) and 04 on
    // the others.
    QTest::newRow("BM0201B") << 0 << "BM0201B" << 2 << 1 << QStringList{"E0 W 05", "E0 W 04"};
    QTest::newRow("BM0202A") << 1 << "BM0202A" << 1 << 0 << QStringList{"E0 W 04", "E0 W 00"};
    QTest::newRow("BM0401A") << 2 << "BM0401A" << 4 << 2 << QStringList{"E0 W 07", "E0 W 05"};
    QTest::newRow("BM0801") << 3 << "BM0801" << 8 << 1 << QStringList{"E0 W 0F", "E0 W 08"};
}

void TestBusSwitchPanels::multiplexerChoosesOneChannel()
{
    QFETCH(int, group);
    QFETCH(QString, model);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QStringList, frames);
    // No record is cleared after opening the panel, so the frames list also proves that opening
    // sends nothing.
    TestBoard tb(kProbes + model + QStringLiteral(" 0xE0\n"));
    QWidget *w = openPanel(tb, QStringLiteral("TfrmBM00xx"));
    QCOMPARE(w->windowTitle(), QStringLiteral(" BM0201B / BM0202A / BM0401A / BM0801 I²C Multiplexers"));
    QVERIFY(child<QRadioButton>(w, QStringLiteral("rbChannel%1_0").arg(group))->isChecked());
    click(w, QStringLiteral("rbChannel%1_%2").arg(group).arg(first));
    click(w, QStringLiteral("rbChannel%1_%2").arg(group).arg(second));
    QCOMPARE(transfers(tb.requests()), frames);
    int checked = 0;
    for (auto *b : w->findChildren<QRadioButton *>(QRegularExpression(QStringLiteral("^rbChannel%1_").arg(group))))
        checked += b->isChecked();
    QCOMPARE(checked, 1);
    auto *mux = tb.board().i2cAs<sim::BusMultiplexerDevice>(0xE0);
    // The device reports channel second - 1 selected. For BM0202A, item 0 leaves -1, meaning no
    // channel.
    QCOMPARE(mux->selected(), second - 1);
    // The field shows the byte of the last frame.
    QCOMPARE(field(w, QStringLiteral("edtControl%1").arg(group)), frames.last().right(2));
    // Only this group changed.
    for (int g = 0; g < 4; ++g)
        if (g != group)
            QCOMPARE(field(w, QStringLiteral("edtControl%1").arg(g)), QStringLiteral("00"));
}

void TestBusSwitchPanels::multiplexerRead_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("interrupts");
    QTest::addColumn<int>("item");  // -1: none checked
    // A control of 05 with the channel-0 interrupt shows as 15 in the field and selects item 2.
    // "Enable clear" rows have the enable bit off (03 on BM0401A, 07 on BM0801), and they select
    // item 0.
    QTest::newRow("BM0202A 0x15") << 1 << "BM0202A" << 0x05 << 0x1 << 2;
    QTest::newRow("BM0401A enable clear") << 2 << "BM0401A" << 0x03 << 0x8 << 0;
    QTest::newRow("BM0801 0x0C") << 3 << "BM0801" << 0x0C << 0 << 5;
    QTest::newRow("BM0801 enable clear") << 3 << "BM0801" << 0x07 << 0 << 0;
}

void TestBusSwitchPanels::multiplexerRead()
{
    QFETCH(int, group);
    QFETCH(QString, model);
    QFETCH(int, control);
    QFETCH(int, interrupts);
    QFETCH(int, item);
    TestBoard tb(kProbes + model + QStringLiteral(" 0xE0\n"));
    auto *mux = tb.board().i2cAs<sim::BusMultiplexerDevice>(0xE0);
    // Control and interrupts are set before the panel opens, so only the read button can bring
    // them into view.
    tb.main().I2CWrite(0xE0, static_cast<uint8_t>(control));
    for (int c = 0; c < 4; ++c)
        mux->setInterrupt(c, interrupts & (1 << c));
    QWidget *w = openPanel(tb, QStringLiteral("TfrmBM00xx"));
    tb.clearRecord();
    click(w, QStringLiteral("btnRead%1").arg(group));
    QCOMPARE(transfers(tb.requests()), QStringList({"E0 R #1"}));
    QVERIFY(child<QRadioButton>(w, QStringLiteral("rbChannel%1_%2").arg(group).arg(item))->isChecked());
    // The field value puts the control in the low nibble and the interrupts in the high one, as in
    // 0x03 | 0x8 << 4 = 0x83.
    const int v = control | (interrupts << 4);
    QCOMPARE(field(w, QStringLiteral("edtControl%1").arg(group)),
             QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper());
    for (auto *led : w->findChildren<ui::IndicatorLed *>(QRegularExpression(QStringLiteral("^ledInterrupt%1_").arg(group)))) {
        // The channel number is the part of the LED's name after the underscore.
        const int c = led->objectName().section(QLatin1Char('_'), 1).toInt();
        QCOMPARE(led->isLit(), bool(interrupts & (1 << c)));
    }
}

QTEST_MAIN(TestBusSwitchPanels)
#include "tst_bus_switch_panels.moc"
