// The main window: its menu bar, the device catalogue, opening panels single or new with their
// set-up, the window entries, Close / Close All / Exit, menu merging, hints and the Help entries.
#include "support/TestBoard.h"

#include "core/AddressTables.h"
#include "shell/Bitrate.h"
#include "shell/Catalogue.h"
#include "shell/Main.h"
#include "core/MergedMenus.h"
#include "core/PanelRegistry.h"
#include "shell/StatusPanels.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>
#include <map>

using namespace tarrow;
using tarrow::test::TestBoard;

namespace tarrow::test {

// Checks the main window's menu bar, the Device menu built from the catalogue, the address
// presets, and opening panels either as one reused window ("single") or as a new window per click
// ("new"). It also covers the window entries, Close, Close All and Exit, menu merging, status
// hints and the Help entries. StandInSource replaces the catalogue's panel source with factories
// of StandIn widgets, which carry the child names and the deviceAddress property that the main
// window sets up. The source is built before the TestBoard, so it is destroyed after it;
// refreshDeviceMenu must run after installing it so entries are enabled by the replacement
// classes. StandIn::closed() logs the ids in the order windows accept closing.
class StandIn : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int deviceAddress MEMBER deviceAddress)
public:
    explicit StandIn(const QStringList &addressItems = {})
    {
        // The counter is shared by all instances and never reset, so tests compare ids only with
        // one another.
        static int serial = 0;
        id = ++serial;
        auto *layout = new QVBoxLayout(this);
        cmbAddress = new QComboBox(this);
        cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
        cmbAddress->addItems(addressItems);
        // Connected after addItems, so selecting the first item while the list is filled is not
        // counted. A count still at 0 after the main window chose an address shows that it changed
        // the index without emitting.
        connect(cmbAddress, &QComboBox::currentIndexChanged, this, [this] { ++userChanges; });
        edtAddress = new QLineEdit(QStringLiteral("XX"), this);
        edtAddress->setObjectName(QStringLiteral("edtAddress"));
        lblAddress = new QLabel(QStringLiteral("0x00"), this);
        lblAddress->setObjectName(QStringLiteral("lblAddress"));
        grbDeviceID = new QGroupBox(QStringLiteral("Device ID"), this);
        grbDeviceID->setObjectName(QStringLiteral("grbDeviceID"));
        grbSoftwareReset = new QGroupBox(QStringLiteral("Software Reset"), this);
        grbSoftwareReset->setObjectName(QStringLiteral("grbSoftwareReset"));
        for (QWidget *w : std::initializer_list<QWidget *>{cmbAddress, edtAddress, lblAddress, grbDeviceID, grbSoftwareReset})
            layout->addWidget(w);
    }

    int id = 0;
    // -1 means no address set yet; the main window writes it through the deviceAddress property.
    int deviceAddress = -1;
    int userChanges = 0;       // change handling of the address combo box that ran
    bool refuseClose = false;  // as a window whose user cancels "Save changes?"
    QComboBox *cmbAddress;
    QLineEdit *edtAddress;
    QLabel *lblAddress;
    QGroupBox *grbDeviceID;
    QGroupBox *grbSoftwareReset;

    // A function-local static shared by every instance and by all tests, so tests clear it before
    // the closes they check.
    static QList<int> &closed()
    {
        static QList<int> log;
        return log;
    }

protected:
    // Refusing leaves the window open and unlogged; an accepted close logs the id before the
    // window goes.
    void closeEvent(QCloseEvent *event) override
    {
        if (refuseClose) {
            event->ignore();
            return;
        }
        closed() << id;
        event->accept();
    }
};

// A stand-in with its own File and Edit menus.
class MergingStandIn : public StandIn, public IMergedMenus {
    Q_OBJECT
public:
    // The menus are children of the widget, so deleting the widget also deletes them, which the
    // merging test relies on.
    MergingStandIn()
    {
        file = new QMenu(QStringLiteral("&File"), this);
        file->addAction(QStringLiteral("Open..."));
        edit = new QMenu(QStringLiteral("&Edit"), this);
        edit->addAction(QStringLiteral("Copy Row"));
    }
    // File comes before Edit; while this window is active, the menu bar shows them in place of the
    // main File menu.
    QList<QMenu *> mergedMenus() const override { return {file, edit}; }
    QMenu *file;
    QMenu *edit;
};

// Replaces the panel registry by stand-in classes while it lives.
class StandInSource {
public:
    using Factory = std::function<StandIn *()>;
    // Installs a pair of callables: one reports whether a class name is known, the other creates a
    // widget for it. The creator puts the widget in the MDI area with delete-on-close set on both
    // the subwindow and the widget, makes it the class's instanceReference, shows it maximised,
    // and returns nullptr for unknown names. Both callables capture this, so the previous source
    // must be put back before this object goes.
    explicit StandInSource(std::map<QString, Factory> classes) : classes_(std::move(classes))
    {
        previous_ = catalogue::setPanelSource(
            {[this](const QString &name) { return classes_.count(name) > 0; },
             [this](TfrmMain *main, const QString &name) -> QWidget * {
                 auto it = classes_.find(name);
                 if (it == classes_.end())
                     return nullptr;
                 StandIn *w = it->second();
                 QMdiSubWindow *sub = main->mdiArea()->addSubWindow(w);
                 sub->setAttribute(Qt::WA_DeleteOnClose);
                 w->setAttribute(Qt::WA_DeleteOnClose);
                 // Each creation overwrites the reference, so it always points to the newest
                 // window of that class.
                 instanceReference(name) = w;
                 sub->showMaximized();
                 return w;
             }});
    }
    ~StandInSource() { catalogue::setPanelSource(previous_); }

private:
    std::map<QString, Factory> classes_;
    catalogue::PanelSource previous_;
};

}  // namespace tarrow::test

using tarrow::test::MergingStandIn;
using tarrow::test::StandIn;
using tarrow::test::StandInSource;

namespace {

// The address list of the 8-bit and 16-bit basic expander forms: item 8 is 0x70, item 16 0xE0.
QStringList basicForm() { return AddressTable::A8() + AddressTable::B8() + QStringList{"0xE0", "0xE2", "0xE4", "0xE6"}; }

// The menu as text, one line per entry: submenus end in " >", separators are "-", hidden entries
// are left out; Device menu entries carry their class and opening.
void describe(const QMenu *menu, const std::map<const QAction *, int> &rows, int depth, QStringList &out)
{
    // Recurses into submenus and indents two spaces per level; rows maps each Device action to its
    // catalogue row so it can be labelled with class and opening.
    const auto &entries = catalogue::entries();
    for (const QAction *a : menu->actions()) {
        if (!a->isVisible())
            continue;
        const QString indent(depth * 2, QLatin1Char(' '));
        if (a->isSeparator()) {
            out << indent + QStringLiteral("-");
        } else if (a->menu()) {
            out << indent + a->text() + QStringLiteral(" >");
            describe(a->menu(), rows, depth + 1, out);
        } else if (auto it = rows.find(a); it != rows.end()) {
            const auto &e = entries[static_cast<size_t>(it->second)];
            out << indent + a->text() + QStringLiteral(" | ") + e.className +
                       (e.opening == catalogue::Opening::Single ? QStringLiteral(" single") : QStringLiteral(" new"));
        } else {
            out << indent + a->text();
        }
    }
}

// Maps each catalogue row's action back to its row, so describe can tell Device entries from plain
// ones.
QStringList describeDeviceMenu(TfrmMain &main)
{
    std::map<const QAction *, int> rows;
    for (int r = 0; r < static_cast<int>(catalogue::entries().size()); ++r)
        rows[main.deviceAction(r)] = r;
    QStringList out;
    describe(main.mnuDevice, rows, 0, out);
    return out;
}

// Unlike menuBarTitles and describe, hidden entries are kept, so the hidden Update entry still
// appears in the Help list.
QStringList texts(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Only visible titles are listed, so the main File menu drops out while a child's menus replace
// it.
QStringList menuBarTitles(TfrmMain &main)
{
    QStringList out;
    for (const QAction *a : main.menuBar()->actions())
        if (a->isVisible())
            out << a->text();
    return out;
}

int row(const QString &caption) { return catalogue::indexOf(caption); }

// Creation order makes index 0 the oldest window, whatever window is active.
QList<QMdiSubWindow *> windows(TfrmMain &main) { return main.mdiArea()->subWindowList(QMdiArea::CreationOrder); }

// Neither check is the negation of the other: a mixed state fails both.
bool windowEntriesEnabled(TfrmMain &main)
{
    return main.mnuClose->isEnabled() && main.mnuCloseAll->isEnabled() && main.mnuCascade->isEnabled() &&
           main.mnuTile->isEnabled() && main.mnuMinimizeAll->isEnabled();
}

bool windowEntriesDisabled(TfrmMain &main)
{
    return !main.mnuClose->isEnabled() && !main.mnuCloseAll->isEnabled() && !main.mnuCascade->isEnabled() &&
           !main.mnuTile->isEnabled() && !main.mnuMinimizeAll->isEnabled();
}

// Deletes windows closed with delete-on-close, then runs the remaining queued events before
// counting.
void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); QCoreApplication::processEvents(); }

}  // namespace

// Receives what the program asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void menuBar();
    void deviceMenuFollowsCatalogue();
    void entriesEnabledWhenClassRegistered();
    void addressPresets_data();
    void addressPresets();
    void newOpensAWindowPerClick();
    void singleMovesTheAddressSelection();
    void listReplacedThenItemSelected();
    void addressEditAndHiddenControls();
    void closeDisablesWindowEntries();
    void closeAllAndExitGoLastToFirst();
    void closeAllStopsWhenAWindowIsKept();
    void ignoreAcknowledgeStaysDisabled();
    void childMenusReplaceTheFileMenu();
    void menuHintsShowInPanel0();
    void helpEntriesOpenTheirAddresses();
};

// Built with no board: Options and the window entries start disabled and SCLK is 1; a device
// change enables Options.
void TestMainWindow::menuBar()
{
    TestBoard tb(QString(), false);
    TfrmMain &m = tb.main();
    QCOMPARE(m.windowTitle(), QStringLiteral("Quorvane Tarrow Evaluation Board"));
    QCOMPARE(menuBarTitles(m), (QStringList{"&File", "&Device", "Options", "Virtual Board", "&Window", "Help"}));
    QCOMPARE(texts(m.mnuFile), (QStringList{"Close", "Close All", "-", "Exit"}));
    // The clock entries and Ignore Acknowledge, then the bus traffic window and the bus scan.
    QCOMPARE(texts(m.mnuOptions), (QStringList{QStringLiteral("I²C Frequency "), "SPI Clock Frequency", "-", "Ignore Acknowledge",
                                               "-", "Bus Traffic", "Scan I2C Bus"}));
    QCOMPARE(texts(m.mnuWindow), (QStringList{"Cascade", "Tile", "Minimize All"}));
    QCOMPARE(texts(m.mnuHelp), (QStringList{"Quorvane I2C Home Page              ", "Tarrow Demo Board Documentation and Software",
                                            "Tarrow Demo Board Home page", "-", "&About", "Update Quorvane Tarrow Board GUI"}));
    // The Update entry exists but is hidden.
    QVERIFY(!m.mnuUpdate->isVisible());
    QVERIFY(m.mnuI2CHomePage->isVisible() && m.mnuDocumentation->isVisible() && m.mnuBoardHomePage->isVisible());
    QCOMPARE(m.mnuDevice->menuAction()->statusTip(), QStringLiteral("Choose device from this menu"));
    QCOMPARE(m.mnuOptions->menuAction()->statusTip(), QStringLiteral("Change device, I²C speed"));
    QCOMPARE(m.statusPanels()->toolTip(), QStringLiteral("Double-click the frequency panel to change frequency"));

    // At start: no board, no child window.
    QVERIFY(!m.mnuOptions->isEnabled());
    QVERIFY(windowEntriesDisabled(m));
    QVERIFY(m.mnuExit->isEnabled());
    QCOMPARE(m.SCLK, 1);
    m.link().HIDCtlDeviceChange();
    QVERIFY(m.mnuOptions->isEnabled());
}

// One line per visible entry: submenus indented two spaces per level, and each device line ends
// with its class and "single" or "new".
void TestMainWindow::deviceMenuFollowsCatalogue()
{
    TestBoard tb;
    const QStringList expected{
        "I/O Expanders >",
        "  4-bit I/O Expanders >",
        "    XP0401 | TfrmXP0401 single",
        "    XP0402 | TfrmXP0401 single",
        "  8-bit I/O Expanders >",
        "    XP0801A | TfrmXP0808 single",
        "    XP0802 | TfrmXP0812 new",
        "    XP0802A | TfrmXP0812 new",
        "    XP0803 | TfrmPN00001 single",
        "    XP0804 | TfrmPN00001 single",
        "    XP0805 | TfrmXP0805 new",
        "    XP0806 | TfrmXP0808 single",
        "    XP0807/A | TfrmXP0808 single",
        "    XP0808/B | TfrmXP0808 single",
        "    XP0808A/C | TfrmXP0808 single",
        "    XP0809 | TfrmXP0809 single",
        "    XP0810 | TfrmXP0809 single",
        "    XP0811 | TfrmXP0811 new",
        "    XP0812 | TfrmXP0812 new",
        "    XP0813 | TfrmXP0812 new",
        "    XP0814 | TfrmXP0812 new",
        "    XP0814A | TfrmXP0812 new",
        "    XP0815A | TfrmXP0816A single",
        "    XP0816A | TfrmXP0816A single",
        "    XP0817B | TfrmXP0816A single",
        "    XP0817C | TfrmXP0816A single",
        "    XP0818 | TfrmXP0812 new",
        "    XP0818A | TfrmXP0812 new",
        "  16-bit I/O Expanders >",
        "    XP1601A | TfrmXP1605 single",
        "    XP1602 | TfrmXP1607 new",
        "    XP1603/A/C | TfrmXP1605 single",
        "    XP1604/A | TfrmXP1605 single",
        "    XP1604R | TfrmXP1605 single",
        "    XP1605/A | TfrmXP1605 single",
        "    XP1605A | TfrmXP1605 single",
        "    XP1606 | TfrmXP1606 new",
        "    XP1607 | TfrmXP1607 new",
        "    XP1608 | TfrmXP1607 new",
        "    XP1609 | TfrmXP1607 new",
        "    XP1610 | TfrmXP1607 new",
        "    XP1611A | TfrmXP1614A single",
        "    XP1612A | TfrmXP1614A single",
        "    XP1613A | TfrmXP1614A single",
        "    XP1614/A | TfrmXP1614A single",
        "  24-bit I/O Expanders >",
        "    XP2401 | TfrmXP2401 single",
        "  40-bit I/O Expanders >",
        "    XP4001 | TfrmXP4003 single",
        "    XP4002 | TfrmXP4003 single",
        "    XP4003 | TfrmXP4003 single",
        "LED Blinkers and Dimmers >",
        "  2-bit Blinker/Dimmer >",
        "    LD0201 2-bit LED Dimmer with 8-bit PWM | TfrmLD0201 single",
        "    LB0201 2-bit LED Blinker with 8-bit PWM | TfrmLB0201 single",
        "  4-bit Blinker/Dimmer >",
        "    LD0401 4-bit LED Dimmer with 8-bit PWM | TfrmLD0401 single",
        "    LB0401 4-bit LED Blinker with 8-bit PWM | TfrmLB0401 single",
        "    LW0401 Low-power  4-bit LED Driver with 8-bit PWM | TfrmLW0402 single",
        "    LW0402  4-bit LED Driver with 8-bit PWM | TfrmLW0402 single",
        "  8-bit Blinker/Dimmer >",
        "    LD0801 8-bit LED Dimmer with 8-bit PWM | TfrmLD0801 single",
        "    LB0801 8-bit LED Blinker with 8-bit PWM | TfrmLB0801 single",
        "    LW0802  8-bit 100mA 40V LED Driver with 8-bit PWM | TfrmLW0801 single",
        "    LW0801  8-bit LED Driver with 8-bit PWM | TfrmLW0801 single",
        "  16-bit Blinker/Dimmer >",
        "    LD1601  16-bit LED Dimmer with 8-bit PWM | TfrmLD1601 single",
        "    LB1601 16-bit LED Blinker with 8-bit PWM | TfrmLB1601 single",
        "    LW1602  16-bit 100mA 40V LED Driver with 8-bit PWM | TfrmLW1601 single",
        "    LW1601  16-bit LED Driver with 8-bit PWM | TfrmLW1601 single",
        "    LP1601  16-channel LED Driver with 12-bit PWM | TfrmLP1601 single",
        "    LC1601 16-channel  Constant Current LED Driver | TfrmLC1601 single",
        "    LC1601A 16-channel 57 mA/20 V Constant current LED driver | TfrmLC1601A single",
        "  24-bit Blinker/Dimmer >",
        "    LW2401  24-bit 100mA 40V LED Driver with 8-bit PWM | TfrmLW2401 single",
        "    LC2401A 24-channel 57 mA/20 V Constant current LED driver | TfrmLC2401A single",
        "  LED Driver >",
        "    LS0401 LED Driver | TfrmLS0401 single",
        "Master Selector (2-to-1 demux) >",
        "  BS0201 | TfrmBS0201 single",
        "Multiplexers/Switches >",
        "  BM0201B  2-Channel Multiplexer | TfrmBM00xx single",
        "  BM0202A  2-Channel Multiplexer with Interrupt Logic | TfrmBM00xx single",
        "  BW0201A  2-Channel Switch with Interrupt Logic | TfrmBW0201 single",
        "  BM0401A  4-Channel Multiplexer with Interrupt Logic | TfrmBM00xx single",
        "  BW0401A  4-Channel Switch with Interrupt Logic | TfrmBW0201 single",
        "  BW0402A  4-Channel Switch | TfrmBW0201 single",
        "  BM0801 8-Channel Multiplexer | TfrmBM00xx single",
        "  BW0801A 8-Channel Switch | TfrmBW0201 single",
        "  BW0802 Octal Bus Switch | TfrmBW0201 single",
        "Non-volatile Registers >",
        "  NV0501  4-bit Multiplexed/1-Bit Latched 5-Bit | TfrmNV0501 single",
        "  NV0601  5-bit Multiplexed/1-Bit Latched 6-Bit | TfrmNV0501 single",
        "  NV0502  Dual 5-bit Multiplexed 1-Bit Latched | TfrmNV0501 single",
        "  NV0602  Quad 6-bit Multiplexed | TfrmNV0501 single",
        "Real Time Clocks >",
        "  RT0001 | TfrmRT0001 single",
        "Thermal Management >",
        "  TS0001A/TS0001B  Digital Temperature Sensor | TfrmTS0001A single",
        "  TR0001(A)  Temperature monitor | TfrmTR0001 single",
        "  TS0002 Fm+ Temperature Sensor with 1°C accuracy  | TfrmTS0002 single",
        "  TS0003 Ultra low power, 1.8 V, 1°C accuracy | TfrmTS0004 single",
        "  TR0002 1°C Digital Temperature Sensor | TfrmTR0002 single",
        "  TM0001B DDR Memory Module Temperature Sensor with 2kB EEPROM SPD | TfrmTM0001 new",
        "  TM0002A DDR Memory Module Temperature Sensor without SPD | TfrmTM0002 single",
        "Expert Mode | TfrmMessage single",
        "SPI Devices >",
        "  XS2201  22-bit IO Expander | TfrmXS2201 single",
        "  Expert Mode | TfrmSPIexpert single",
    };
    const QStringList actual = describeDeviceMenu(tb.main());
    // Compares line by line before comparing sizes, so the first differing line is reported rather
    // than only a length mismatch.
    for (int i = 0; i < std::min(expected.size(), actual.size()); ++i)
        QCOMPARE(actual[i], expected[i]);
    QCOMPARE(actual.size(), expected.size());
}

void TestMainWindow::entriesEnabledWhenClassRegistered()
{
    {
        TestBoard tb;
        const auto &entries = catalogue::entries();
        for (int r = 0; r < static_cast<int>(entries.size()); ++r)
            QCOMPARE(tb.main().deviceAction(r)->isEnabled(), findPanelClass(entries[static_cast<size_t>(r)].className) != nullptr);
    }
    StandInSource source({{"TfrmXP0808", [] { return new StandIn(basicForm()); }}});
    TestBoard tb;
    // Recomputes enablement under the replacement source, where only TfrmXP0808 exists.
    tb.main().refreshDeviceMenu();
    const auto &entries = catalogue::entries();
    int enabled = 0;
    for (int r = 0; r < static_cast<int>(entries.size()); ++r) {
        const bool on = tb.main().deviceAction(r)->isEnabled();
        QCOMPARE(on, entries[static_cast<size_t>(r)].className == QLatin1String("TfrmXP0808"));
        enabled += on;
    }
    QCOMPARE(enabled, 5);  // XP0801A, XP0806, XP0807/A, XP0808/B, XP0808A/C
    // A disabled entry opens nothing.
    tb.main().deviceAction(row("XP0401"))->trigger();
    QCOMPARE(tb.main().MDIChildCount(), 0);
    QVERIFY(windowEntriesDisabled(tb.main()));
}

void TestMainWindow::addressPresets_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("sample");  // first, a few in between, last
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("A8") << AddressTable::A8() << 8 << QStringList{"0x40", "0x4A", "0x4E"} << QStringList{"0x50"};
    QTest::newRow("B8") << AddressTable::B8() << 8 << QStringList{"0x70", "0x7C", "0x7E"} << QStringList{"0x80"};
    QTest::newRow("Q64") << AddressTable::Q64() << 64 << QStringList{"0x20", "0x5E", "0xA0", "0xCE", "0xE0", "0xEE"}
                         << QStringList{"0x60", "0x9E", "0xD0", "0xF0"};
    QTest::newRow("Q16a") << AddressTable::Q16a() << 16 << QStringList{"0x20", "0x26", "0x30", "0x46", "0x56"}
                          << QStringList{"0x28", "0x2E", "0x38", "0x58"};
    QTest::newRow("Q16b") << AddressTable::Q16b() << 16 << QStringList{"0x20", "0x2A", "0x2E", "0x38", "0x4A", "0x5E"}
                          << QStringList{"0x22", "0x28", "0x30", "0x40", "0x50"};
    QTest::newRow("Q62") << AddressTable::Q62() << 62 << QStringList{"0x02", "0x1E", "0x60", "0x9E", "0xD0", "0xF6", "0xFA", "0xFE"}
                         << QStringList{"0x00", "0x20", "0xA0", "0xE0", "0xF8"};
}

// Every entry is "0x" plus two uppercase hex digits, even, and strictly increasing, which also
// rules out duplicates.
void TestMainWindow::addressPresets()
{
    QFETCH(QStringList, list);
    QFETCH(int, count);
    QFETCH(QStringList, sample);
    QFETCH(QStringList, absent);
    QCOMPARE(list.size(), count);
    QCOMPARE(list.first(), sample.first());
    QCOMPARE(list.last(), sample.last());
    int previous = -1;
    for (const QString &a : list) {
        QVERIFY2(QRegularExpression(QStringLiteral("^0x[0-9A-F]{2}$")).match(a).hasMatch(), qPrintable(a));
        // mid(2) drops the "0x", so "0x4A" parses as 74.
        const int value = a.mid(2).toInt(nullptr, 16);
        QVERIFY2(value > previous && value % 2 == 0, qPrintable(a));
        previous = value;
    }
    for (const QString &a : sample)
        QVERIFY2(list.contains(a), qPrintable(a));
    for (const QString &a : absent)
        QVERIFY2(!list.contains(a), qPrintable(a));
}

// A "new" entry opens a window per trigger: two XP0802 windows with their own widgets, and the
// class reference on the newest. Each window gets the 8-entry list with 0x40 selected and the two
// groups hidden.
void TestMainWindow::newOpensAWindowPerClick()
{
    StandInSource source({{"TfrmXP0812", [] { return new StandIn(); }}});
    TestBoard tb;
    tb.main().refreshDeviceMenu();
    tb.main().deviceAction(row("XP0802"))->trigger();
    tb.main().deviceAction(row("XP0802"))->trigger();
    const auto subs = windows(tb.main());
    QCOMPARE(subs.size(), 2);
    QCOMPARE(subs[0]->windowTitle(), QStringLiteral("XP0802 8-bit IO Expander"));
    QCOMPARE(subs[1]->windowTitle(), QStringLiteral("XP0802 8-bit IO Expander"));
    QVERIFY(subs[0]->widget() != subs[1]->widget());
    QCOMPARE(instanceReference("TfrmXP0812").data(), subs[1]->widget());  // the newest
    QVERIFY(windowEntriesEnabled(tb.main()));

    auto *w = qobject_cast<StandIn *>(subs[1]->widget());
    QCOMPARE(w->cmbAddress->count(), 8);
    QCOMPARE(w->cmbAddress->currentText(), QStringLiteral("0x40"));
    QVERIFY(w->grbDeviceID->isHidden() && w->grbSoftwareReset->isHidden());
    QCOMPARE(w->userChanges, 0);

    // Another model of the same class: a third window, its own caption and list, groups shown.
    tb.main().deviceAction(row("XP0814A"))->trigger();
    QCOMPARE(windows(tb.main()).size(), 3);
    auto *w3 = qobject_cast<StandIn *>(windows(tb.main())[2]->widget());
    QCOMPARE(w3->windowTitle(), QStringLiteral("XP0814A 8-bit I/O Expander"));
    QCOMPARE(w3->cmbAddress->count(), 62);
    QCOMPARE(w3->cmbAddress->currentText(), QStringLiteral("0x02"));
    QVERIFY(!w3->grbDeviceID->isHidden());
}

// A "single" entry reuses one window and moves the selection to the model's address in basicForm:
// XP0806 gives item 8 (0x70), XP0808/B item 0 (0x40), and XP0807/A item 16 (0xE0).
void TestMainWindow::singleMovesTheAddressSelection()
{
    StandInSource source({{"TfrmXP0808", [] { return new StandIn(basicForm()); }}});
    TestBoard tb;
    tb.main().refreshDeviceMenu();
    tb.main().deviceAction(row("XP0806"))->trigger();
    QCOMPARE(tb.main().MDIChildCount(), 1);
    auto *w = qobject_cast<StandIn *>(windows(tb.main())[0]->widget());
    QCOMPARE(w->cmbAddress->currentText(), QStringLiteral("0x70"));
    QCOMPARE(w->deviceAddress, 0x70);

    tb.main().deviceAction(row("XP0808/B"))->trigger();
    QCOMPARE(tb.main().MDIChildCount(), 1);
    QCOMPARE(qobject_cast<StandIn *>(windows(tb.main())[0]->widget()), w);
    QCOMPARE(w->cmbAddress->currentText(), QStringLiteral("0x40"));
    QCOMPARE(w->deviceAddress, 0x40);

    tb.main().deviceAction(row("XP0807/A"))->trigger();
    QCOMPARE(w->cmbAddress->currentText(), QStringLiteral("0xE0"));
    QCOMPARE(w->deviceAddress, 0xE0);
    QCOMPARE(w->userChanges, 0);  // set by program: the panel's change handling never ran

    // A minimised window is brought back by its entry.
    windows(tb.main())[0]->showMinimized();
    tb.main().deviceAction(row("XP0806"))->trigger();
    QVERIFY(!windows(tb.main())[0]->isMinimized());
    QCOMPARE(tb.main().MDIChildCount(), 1);
}

// XP1601A replaces the list with two addresses and selects none, so deviceAddress stays -1. The
// next model selects 0x40 from that replaced list rather than restoring the original one.
void TestMainWindow::listReplacedThenItemSelected()
{
    StandInSource source({{"TfrmXP1605", [] { return new StandIn(basicForm()); }}});
    TestBoard tb;
    tb.main().refreshDeviceMenu();
    tb.main().deviceAction(row("XP1601A"))->trigger();
    auto *w = qobject_cast<StandIn *>(windows(tb.main())[0]->widget());
    QCOMPARE(w->cmbAddress->count(), 2);
    QCOMPARE(w->cmbAddress->itemText(0), QStringLiteral("0x40"));
    QCOMPARE(w->cmbAddress->itemText(1), QStringLiteral("0x42"));
    QCOMPARE(w->cmbAddress->currentIndex(), -1);
    QCOMPARE(w->deviceAddress, -1);

    tb.main().deviceAction(row("XP1605/A"))->trigger();
    QCOMPARE(tb.main().MDIChildCount(), 1);
    QCOMPARE(w->cmbAddress->count(), 2);  // the replaced list stays while the window lives
    QCOMPARE(w->cmbAddress->currentText(), QStringLiteral("0x40"));
    QCOMPARE(w->deviceAddress, 0x40);
    QCOMPARE(w->userChanges, 0);
}

void TestMainWindow::addressEditAndHiddenControls()
{
    // The factory adds children named cmbOUTNE and chbOUTDRV. The main window finds them by name
    // and hides them, even though chbOUTDRV is a QLabel here.
    StandInSource source({{"TfrmLW0801", [] {
                               auto *w = new StandIn();
                               auto *outne = new QComboBox(w);
                               outne->setObjectName(QStringLiteral("cmbOUTNE"));
                               auto *drive = new QLabel(w);
                               drive->setObjectName(QStringLiteral("chbOUTDRV"));
                               w->layout()->addWidget(outne);
                               w->layout()->addWidget(drive);
                               return w;
                           }},
                          {"TfrmXP0401", [] { return new StandIn(); }}});
    TestBoard tb;
    tb.main().refreshDeviceMenu();
    tb.main().deviceAction(row("LW0802  8-bit 100mA 40V LED Driver with 8-bit PWM"))->trigger();
    auto *w = qobject_cast<StandIn *>(windows(tb.main())[0]->widget());
    QCOMPARE(w->windowTitle(), QStringLiteral("LW0802 8-bit FM+ LED Driver"));
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("cmbOUTNE"))->isHidden());
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("chbOUTDRV"))->isHidden());
    QCOMPARE(w->edtAddress->text(), QStringLiteral("C0"));
    QCOMPARE(w->deviceAddress, 0xC0);

    // The user moves the address; the other model's entry retitles the same window, puts the
    // address back to C0 (edit and address alike) and leaves the hidden controls hidden.
    w->edtAddress->setText(QStringLiteral("C4"));
    w->setProperty("deviceAddress", 0xC4);
    tb.main().deviceAction(row("LW0801  8-bit LED Driver with 8-bit PWM"))->trigger();
    QCOMPARE(tb.main().MDIChildCount(), 1);
    QCOMPARE(w->windowTitle(), QStringLiteral("LW0801 8-bit FM+ LED Driver"));
    QCOMPARE(w->edtAddress->text(), QStringLiteral("C0"));
    QCOMPARE(w->deviceAddress, 0xC0);
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("cmbOUTNE"))->isHidden());

    // XP0402 opens a TfrmXP0401 window, whose address label shows 0x92.
    tb.main().deviceAction(row("XP0402"))->trigger();
    auto *x = qobject_cast<StandIn *>(windows(tb.main())[1]->widget());
    QCOMPARE(x->lblAddress->text(), QStringLiteral("0x92"));
}

// The main window is shown and exposed before the Close entry is used.
void TestMainWindow::closeDisablesWindowEntries()
{
    StandInSource source({{"TfrmXP0812", [] { return new StandIn(); }}});
    TestBoard tb;
    tb.main().refreshDeviceMenu();
    tb.main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&tb.main()));
    tb.main().deviceAction(row("XP0812"))->trigger();
    QVERIFY(windowEntriesEnabled(tb.main()));
    tb.main().mnuClose->trigger();
    // Delete-on-close deletion is deferred; without settle() the closed window would still be
    // counted.
    settle();
    QCOMPARE(tb.main().MDIChildCount(), 0);
    QVERIFY(windowEntriesDisabled(tb.main()));

    // With two, Close leaves one and the entries stay enabled.
    tb.main().deviceAction(row("XP0812"))->trigger();
    tb.main().deviceAction(row("XP0813"))->trigger();
    // Close closes the newest window (XP0813), so the remaining window is XP0812.
    tb.main().mnuClose->trigger();
    settle();
    QCOMPARE(tb.main().MDIChildCount(), 1);
    QVERIFY(windowEntriesEnabled(tb.main()));
    QCOMPARE(windows(tb.main())[0]->windowTitle(), QStringLiteral("XP0812 8-bit IO Expander"));
}

void TestMainWindow::closeAllAndExitGoLastToFirst()
{
    StandInSource source({{"TfrmXP0812", [] { return new StandIn(); }}});
    TestBoard tb;
    tb.main().refreshDeviceMenu();
    tb.main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&tb.main()));
    // openDevice is called directly, three times, and returns each widget so its id can be kept in
    // opening order.
    const auto openThree = [&] {
        QList<int> ids;
        for (int i = 0; i < 3; ++i)
            ids << qobject_cast<StandIn *>(tb.main().openDevice(row("XP0812")))->id;
        return ids;
    };
    QList<int> ids = openThree();
    // Clears ids logged by earlier closes, since the log is shared.
    StandIn::closed().clear();
    tb.main().mnuCloseAll->trigger();
    settle();
    QCOMPARE(StandIn::closed(), (QList<int>{ids[2], ids[1], ids[0]}));
    QCOMPARE(tb.main().MDIChildCount(), 0);
    QVERIFY(windowEntriesDisabled(tb.main()));

    ids = openThree();
    tb.main().mnuMinimizeAll->trigger();
    for (QMdiSubWindow *s : windows(tb.main()))
        QVERIFY(s->isMinimized());
    tb.main().openI2CClockDialog();
    QVERIFY(TfrmBitrate::instance());
    StandIn::closed().clear();
    // Exit closes the children last to first, also releases the I²C dialog, and hides the main
    // window.
    tb.main().mnuExit->trigger();
    settle();
    QCOMPARE(StandIn::closed(), (QList<int>{ids[2], ids[1], ids[0]}));
    QVERIFY(!tb.main().isVisible());
    QVERIFY(!TfrmBitrate::instance());  // nothing else keeps the program running
}

// Close All starts with the last window: w[2] closes, w[1] refuses, and w[0] is never asked, so
// only the last id is logged and two windows remain.
void TestMainWindow::closeAllStopsWhenAWindowIsKept()
{
    StandInSource source({{"TfrmXP0812", [] { return new StandIn(); }}});
    TestBoard tb;
    tb.main().refreshDeviceMenu();
    tb.main().show();
    QList<StandIn *> w;
    for (int i = 0; i < 3; ++i)
        w << qobject_cast<StandIn *>(tb.main().openDevice(row("XP0812")));
    w[1]->refuseClose = true;  // the user cancels "Save changes?" in the middle one
    const int lastId = w[2]->id;
    StandIn::closed().clear();
    tb.main().mnuCloseAll->trigger();
    settle();
    QCOMPARE(StandIn::closed(), QList<int>{lastId});
    QCOMPARE(tb.main().MDIChildCount(), 2);
    QVERIFY(windowEntriesEnabled(tb.main()));  // the kept windows stay reachable

    // Closing the main window also stops at the refusing child, so the main window stays visible.
    tb.main().close();  // closing the main window stops there too
    settle();
    QVERIFY(tb.main().isVisible());
    QCOMPARE(tb.main().MDIChildCount(), 2);
    // Allows the window to close again so the board can be torn down.
    w[1]->refuseClose = false;
}

// Ignore Acknowledge stays disabled through a device change, opening a panel, EnableMenus and
// unplug/plug, while Options and I²C Frequency are enabled.
void TestMainWindow::ignoreAcknowledgeStaysDisabled()
{
    StandInSource source({{"TfrmXP0812", [] { return new StandIn(); }}});
    TestBoard tb(QString(), false);
    tb.main().refreshDeviceMenu();
    QVERIFY(!tb.main().mnuIgnoreAcknowledge->isEnabled());
    tb.main().link().HIDCtlDeviceChange();
    QVERIFY(tb.main().mnuOptions->isEnabled());
    tb.main().openDevice(row("XP0812"));
    tb.main().EnableMenus();
    tb.hid().unplug();
    tb.hid().plug();
    QVERIFY(tb.main().mnuOptions->isEnabled());
    QVERIFY(tb.main().mnuI2CFrequency->isEnabled());
    QVERIFY(!tb.main().mnuIgnoreAcknowledge->isEnabled());
}

void TestMainWindow::childMenusReplaceTheFileMenu()
{
    StandInSource source({{"TfrmMessage", [] { return new MergingStandIn(); }},
                          {"TfrmXP0812", [] { return new StandIn(); }}});
    TestBoard tb;
    tb.main().refreshDeviceMenu();
    tb.main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&tb.main()));
    const QStringList plain{"&File", "&Device", "Options", "Virtual Board", "&Window", "Help"};
    const QStringList merged{"&File", "&Edit", "&Device", "Options", "Virtual Board", "&Window", "Help"};

    tb.main().openDevice(row("XP0812"));
    QCOMPARE(menuBarTitles(tb.main()), plain);
    // "Expert Mode" appears twice in the Device menu; the successful cast shows that this call
    // opens the TfrmMessage one, made here as a MergingStandIn.
    auto *expert = qobject_cast<MergingStandIn *>(tb.main().openDevice(catalogue::indexOf("Expert Mode", {})));
    QVERIFY(expert);
    QCOMPARE(menuBarTitles(tb.main()), merged);
    QVERIFY(!tb.main().mnuFile->menuAction()->isVisible());
    QVERIFY(tb.main().menuBar()->actions().contains(expert->file->menuAction()));

    // Another child active: the main File menu is back.
    tb.main().mdiArea()->setActiveSubWindow(windows(tb.main())[0]);
    QCOMPARE(menuBarTitles(tb.main()), plain);
    QVERIFY(tb.main().mnuFile->menuAction()->isVisible());
    QVERIFY(!tb.main().menuBar()->actions().contains(expert->file->menuAction()));

    // The expert window again (its single entry brings it to the front), then closed.
    tb.main().openDevice(catalogue::indexOf("Expert Mode", {}));
    QCOMPARE(menuBarTitles(tb.main()), merged);
    // Index 1 is the expert window because it was created second.
    windows(tb.main())[1]->close();
    settle();
    QCOMPARE(menuBarTitles(tb.main()), plain);

    // A child deleted outright takes its menus along and the File menu comes back.
    expert = qobject_cast<MergingStandIn *>(tb.main().openDevice(catalogue::indexOf("Expert Mode", {})));
    QCOMPARE(menuBarTitles(tb.main()), merged);
    // Deleting the subwindow outright, with no close event, still removes the child's menus and
    // brings the File menu back.
    delete windows(tb.main()).last();
    settle();
    QCOMPARE(menuBarTitles(tb.main()), plain);
}

// A status tip shows in panel 0 while the stored status stays "Transmission successful"; an empty
// tip brings the stored text back into view.
void TestMainWindow::menuHintsShowInPanel0()
{
    TestBoard tb;
    tb.link().ErrorMessage(0);
    QStatusTipEvent tip(QStringLiteral("Choose device from this menu"));
    QCoreApplication::sendEvent(&tb.main(), &tip);
    QCOMPARE(tb.main().statusPanels()->panel(0)->text(), QStringLiteral("Choose device from this menu"));
    QCOMPARE(tb.panel(0), QStringLiteral("Transmission successful"));  // the status itself is kept
    QStatusTipEvent none{QString()};
    QCoreApplication::sendEvent(&tb.main(), &none);
    QVERIFY(tb.main().statusPanels()->panel(0)->text().contains(QLatin1String("Transmission successful")));
}

void TestMainWindow::helpEntriesOpenTheirAddresses()
{
    // Handlers for all three schemes keep every Help entry from reaching the desktop; the URLs
    // arrive in trigger order.
    TestBoard tb;
    UrlCatcher catcher;
    for (const char *scheme : {"https", "http", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    tb.main().mnuI2CHomePage->trigger();
    tb.main().mnuDocumentation->trigger();
    tb.main().mnuBoardHomePage->trigger();
    for (const char *scheme : {"https", "http", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    QCOMPARE(catcher.urls.size(), 3);
    QCOMPARE(catcher.urls[0].host(), QStringLiteral("tarrow.example.org"));
    QCOMPARE(catcher.urls[2].host(), QStringLiteral("tarrow.example.org"));
    // The user guide installed with the program, or the documentation page without one.
    QVERIFY(catcher.urls[1].isLocalFile() ? catcher.urls[1].path().endsWith(QLatin1String("README.md"))
                                          : catcher.urls[1].host() == QLatin1String("tarrow.example.org"));
    // The two home page entries must open different addresses.
    QVERIFY(catcher.urls[0] != catcher.urls[2]);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
