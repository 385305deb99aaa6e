/*
 * Builds the Device-menu catalogue once, as a static table filled by build(), and opens entries
 * through a panel source that can be replaced. open() first asks the source whether the class
 * exists. For a Single entry it reuses the class's existing window and brings it to the front;
 * otherwise it asks the source to create one. It then applies the entry's steps in order and
 * enables the window menus. applySteps finds each control by object name and type and warns when
 * one is missing; while it sets combos and edits, it blocks their signals so the panel's own
 * change handlers do not run.
 */
#include "shell/Catalogue.h"

#include "core/AddressTables.h"
#include "shell/Main.h"
#include "core/PanelRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QtDebug>

namespace tarrow::catalogue {

namespace {

// The object names and the property name that the steps use by default. A panel whose controls
// carry other names needs the name passed explicitly, as the switch groups below do.
const QString kAddressCombo = QStringLiteral("cmbAddress");
const QString kAddressEdit = QStringLiteral("edtAddress");
const QString kAddressLabel = QStringLiteral("lblAddress");
const QString kAddressProperty = QStringLiteral("deviceAddress");

// Step builders fill the aggregate in Step's field order (op, target, text, items, value) and
// leave unused fields empty or zero. Title has no target because it acts on the window itself.
Step title(const QString &text) { return {Step::Op::Title, {}, text, {}, 0}; }
Step replaceList(const QStringList &items) { return {Step::Op::ReplaceList, kAddressCombo, {}, items, 0}; }
Step appendList(const QStringList &items) { return {Step::Op::AppendList, kAddressCombo, {}, items, 0}; }
// The combo defaults to the address combo. value is the item index, and it is checked against the
// item count only when the step is applied.
Step selectItem(int index, const QString &combo = kAddressCombo) { return {Step::Op::SelectItem, combo, {}, {}, index}; }
Step disableList() { return {Step::Op::DisableList, kAddressCombo, {}, {}, 0}; }
// The value is stored as a dynamic property on the window object, not on a control, under the name
// given in property.
Step address(int value, const QString &property = kAddressProperty) { return {Step::Op::SetAddress, property, {}, {}, value}; }
// Hide matches every child with this object name. A name shared by several widgets hides them all,
// and a name that matches nothing is skipped without a warning.
Step hide(const QString &name) { return {Step::Op::Hide, name, {}, {}, 0}; }
Step addressEdit(const QString &text) { return {Step::Op::EditText, kAddressEdit, text, {}, 0}; }
Step addressLabel(const QString &text) { return {Step::Op::LabelText, kAddressLabel, text, {}, 0}; }

// The device-ID and software-reset groups of the register-less expanders.
Step hideDeviceId() { return hide(QStringLiteral("grbDeviceID")); }
Step hideSoftwareReset() { return hide(QStringLiteral("grbSoftwareReset")); }

// Rows come out in the order of the add() calls. That order is the Device menu order and also the
// row index used by indexOf and TfrmMain::openDevice, so inserting a call shifts every later
// index.
std::vector<Entry> build()
{
    std::vector<Entry> t;
    // Adds one row per caption, all sharing path, class, opening and steps. For example, the call
    // for XP0803 and XP0804 adds two rows that both open TfrmPN00001, each with its own copy of
    // steps.
    const auto add = [&t](const QStringList &path, const QStringList &captions, const char *cls, Opening opening,
                          const std::vector<Step> &steps = {}) {
        for (const QString &caption : captions)
            t.push_back({path, caption, QString::fromLatin1(cls), opening, steps});
    };
    // Short aliases so the table reads as Single/New. The AddressTable namespace supplies the
    // lists (A8, B8, Q64, ...) that are appended to address combos.
    constexpr auto Single = Opening::Single;
    constexpr auto New = Opening::New;
    using namespace AddressTable;

    const QString io = QStringLiteral("I/O Expanders");
    const QStringList io4{io, QStringLiteral("4-bit I/O Expanders")};
    // Both models open the one TfrmXP0401 window. Because the entry is Single, choosing the other
    // model reuses that window, and its step rewrites the address label.
    add(io4, {"XP0401"}, "TfrmXP0401", Single, {addressLabel("0x82")});
    add(io4, {"XP0402"}, "TfrmXP0401", Single, {addressLabel("0x92")});

    const QStringList io8{io, QStringLiteral("8-bit I/O Expanders")};
    // ReplaceList leaves nothing selected, so selectItem(0) must follow it to select the first of
    // the two new items. address(0x40) then sets the property to match that item.
    add(io8, {"XP0801A"}, "TfrmXP0808", Single, {replaceList({"0x40", "0x42"}), selectItem(0), address(0x40)});
    // A New entry gets a fresh window on each click, and the title tells those windows apart.
    // AppendList keeps whatever the combo had selected, so selectItem(0) follows it to select the
    // first item.
    add(io8, {"XP0802"}, "TfrmXP0812", New,
        {title("XP0802 8-bit IO Expander"), hideDeviceId(), hideSoftwareReset(), appendList(A8()), selectItem(0)});
    add(io8, {"XP0802A"}, "TfrmXP0812", New,
        {title("XP0802A 8-bit IO Expander"), hideDeviceId(), hideSoftwareReset(), appendList(B8()), selectItem(0)});
    add(io8, {"XP0803", "XP0804"}, "TfrmPN00001", Single);
    add(io8, {"XP0805"}, "TfrmXP0805", New);
    // selectItem(8) needs the panel's combo to hold at least nine items. With fewer, the step only
    // logs a warning, and the address step after it still sets the property.
    add(io8, {"XP0806"}, "TfrmXP0808", Single, {selectItem(8), address(0x70)});
    add(io8, {"XP0807/A"}, "TfrmXP0808", Single, {selectItem(16), address(0xE0)});
    add(io8, {"XP0808/B"}, "TfrmXP0808", Single, {selectItem(0), address(0x40)});
    add(io8, {"XP0808A/C"}, "TfrmXP0808", Single, {selectItem(8), address(0x70)});
    add(io8, {"XP0809", "XP0810"}, "TfrmXP0809", Single);
    add(io8, {"XP0811"}, "TfrmXP0811", New);
    add(io8, {"XP0812"}, "TfrmXP0812", New, {title("XP0812 8-bit IO Expander"), appendList(Q64()), selectItem(0)});
    add(io8, {"XP0813"}, "TfrmXP0812", New, {title("XP0813 8-bit I/O Expander"), appendList(Q16a()), selectItem(0)});
    add(io8, {"XP0814"}, "TfrmXP0812", New, {title("XP0814 8-bit I/O Expander"), appendList(Q64()), selectItem(0)});
    add(io8, {"XP0814A"}, "TfrmXP0812", New, {title("XP0814A 8-bit I/O Expander"), appendList(Q62()), selectItem(0)});
    add(io8, {"XP0815A", "XP0816A", "XP0817B", "XP0817C"}, "TfrmXP0816A", Single);
    add(io8, {"XP0818"}, "TfrmXP0812", New,
        {title("XP0818 8-bit I/O Expander"), hideDeviceId(), hideSoftwareReset(), appendList(A8()), selectItem(0)});
    add(io8, {"XP0818A"}, "TfrmXP0812", New,
        {title("XP0818A 8-bit I/O Expander"), hideDeviceId(), hideSoftwareReset(), appendList(B8()), selectItem(0)});

    const QStringList io16{io, QStringLiteral("16-bit I/O Expanders")};
    // Unlike XP1611A, nothing is selected after the list is replaced, so the combo is left with no
    // current item and no address step runs.
    add(io16, {"XP1601A"}, "TfrmXP1605", Single, {replaceList({"0x40", "0x42"})});
    add(io16, {"XP1602"}, "TfrmXP1607", New,
        {title("XP1602 16-bit I/O Expander"), hideDeviceId(), hideSoftwareReset(), appendList(A8()), selectItem(0)});
    // These models share the TfrmXP1605 window with XP1601A. If XP1601A opened it first, the combo
    // still holds that entry's two-item list, and selectItem(0) selects within that list.
    add(io16, {"XP1603/A/C", "XP1604/A", "XP1604R", "XP1605/A", "XP1605A"}, "TfrmXP1605", Single,
        {selectItem(0), address(0x40)});
    add(io16, {"XP1606"}, "TfrmXP1606", New);
    add(io16, {"XP1607"}, "TfrmXP1607", New, {title("XP1607 16-bit I/O Expander"), appendList(Q64()), selectItem(0)});
    add(io16, {"XP1608"}, "TfrmXP1607", New, {title("XP1608 16-bit I/O Expander"), appendList(Q16b()), selectItem(0)});
    add(io16, {"XP1609"}, "TfrmXP1607", New, {title("XP1609 16-bit I/O Expander"), appendList(Q64()), selectItem(0)});
    add(io16, {"XP1610"}, "TfrmXP1607", New,
        {title("XP1610 16-bit I/O Expander"), appendList(A8()), selectItem(0), hideDeviceId(), hideSoftwareReset()});
    add(io16, {"XP1611A"}, "TfrmXP1614A", Single, {replaceList({"0x40", "0x42"}), selectItem(0), address(0x40)});
    add(io16, {"XP1612A", "XP1613A", "XP1614/A"}, "TfrmXP1614A", Single);

    add({io, QStringLiteral("24-bit I/O Expanders")}, {"XP2401"}, "TfrmXP2401", Single);

    const QStringList io40{io, QStringLiteral("40-bit I/O Expanders")};
    // Here the whole A8 table replaces the list, rather than a literal pair.
    add(io40, {"XP4001", "XP4002"}, "TfrmXP4003", Single, {replaceList(A8()), selectItem(0), address(0x40)});
    add(io40, {"XP4003"}, "TfrmXP4003", Single);

    // LED drivers whose Mode 2 lacks the output-enable choice and the output drive.
    const std::vector<Step> hideOutputControls{hide(QStringLiteral("cmbOUTNE")), hide(QStringLiteral("lblOUTNE")),
                                               hide(QStringLiteral("chbOUTDRV"))};
    // Concatenates step lists by value: a is a copy and b is appended to it, so shared lists such
    // as hideOutputControls are never changed.
    const auto withSteps = [](std::vector<Step> a, const std::vector<Step> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The address edit and the address it stands for always go together.
    const std::vector<Step> addressC0{addressEdit("C0"), address(0xC0)};

    const QString led = QStringLiteral("LED Blinkers and Dimmers");
    const QStringList led2{led, QStringLiteral("2-bit Blinker/Dimmer")};
    add(led2, {"LD0201 2-bit LED Dimmer with 8-bit PWM"}, "TfrmLD0201", Single);
    add(led2, {"LB0201 2-bit LED Blinker with 8-bit PWM"}, "TfrmLB0201", Single);

    const QStringList led4{led, QStringLiteral("4-bit Blinker/Dimmer")};
    add(led4, {"LD0401 4-bit LED Dimmer with 8-bit PWM"}, "TfrmLD0401", Single);
    add(led4, {"LB0401 4-bit LED Blinker with 8-bit PWM"}, "TfrmLB0401", Single);
    add(led4, {"LW0401 Low-power  4-bit LED Driver with 8-bit PWM", "LW0402  4-bit LED Driver with 8-bit PWM"},
        "TfrmLW0402", Single, {address(0xC0)});

    const QStringList led8{led, QStringLiteral("8-bit Blinker/Dimmer")};
    add(led8, {"LD0801 8-bit LED Dimmer with 8-bit PWM"}, "TfrmLD0801", Single, {selectItem(0), address(0xC0)});
    // disableList runs after selectItem(0), which leaves the combo fixed on its first item so the
    // user cannot pick another.
    add(led8, {"LB0801 8-bit LED Blinker with 8-bit PWM"}, "TfrmLB0801", Single, {selectItem(0), disableList()});
    // The steps are the title, then the three hide steps, then the address edit and the address
    // property: six steps in all for LW0802.
    add(led8, {"LW0802  8-bit 100mA 40V LED Driver with 8-bit PWM"}, "TfrmLW0801", Single,
        withSteps(withSteps({title("LW0802 8-bit FM+ LED Driver")}, hideOutputControls), addressC0));
    add(led8, {"LW0801  8-bit LED Driver with 8-bit PWM"}, "TfrmLW0801", Single,
        withSteps({title("LW0801 8-bit FM+ LED Driver")}, addressC0));

    const QStringList led16{led, QStringLiteral("16-bit Blinker/Dimmer")};
    add(led16, {"LD1601  16-bit LED Dimmer with 8-bit PWM"}, "TfrmLD1601", Single);
    add(led16, {"LB1601 16-bit LED Blinker with 8-bit PWM"}, "TfrmLB1601", Single);
    add(led16, {"LW1602  16-bit 100mA 40V LED Driver with 8-bit PWM"}, "TfrmLW1601", Single,
        withSteps(withSteps({title("LW1602 16-bit FM+ LED Driver")}, hideOutputControls), addressC0));
    add(led16, {"LW1601  16-bit LED Driver with 8-bit PWM"}, "TfrmLW1601", Single,
        withSteps({title("LW1601 16-bit FM+ LED Driver")}, addressC0));
    // The shared address pair is passed as it is when no title step is needed.
    add(led16, {"LP1601  16-channel LED Driver with 12-bit PWM"}, "TfrmLP1601", Single, addressC0);
    add(led16, {"LC1601 16-channel  Constant Current LED Driver"}, "TfrmLC1601", Single);
    add(led16, {"LC1601A 16-channel 57 mA/20 V Constant current LED driver"}, "TfrmLC1601A", Single);

    const QStringList led24{led, QStringLiteral("24-bit Blinker/Dimmer")};
    add(led24, {"LW2401  24-bit 100mA 40V LED Driver with 8-bit PWM"}, "TfrmLW2401", Single);
    add(led24, {"LC2401A 24-channel 57 mA/20 V Constant current LED driver"}, "TfrmLC2401A", Single);

    add({led, QStringLiteral("LED Driver")}, {"LS0401 LED Driver"}, "TfrmLS0401", Single);

    // Paths are compared as whole lists, so a one-segment path gets its own submenu directly under
    // the Device menu.
    add({QStringLiteral("Master Selector (2-to-1 demux)")}, {"BS0201"}, "TfrmBS0201", Single, {selectItem(0)});

    // The switch panel holds four device groups, each with its own address list and address.
    const std::vector<Step> switchGroups{
        selectItem(1, QStringLiteral("cmbAddress0")), address(0xE2, QStringLiteral("deviceAddress0")),
        selectItem(0, QStringLiteral("cmbAddress1")), address(0xE0, QStringLiteral("deviceAddress1")),
        selectItem(0, QStringLiteral("cmbAddress2")), address(0xE0, QStringLiteral("deviceAddress2")),
        selectItem(0, QStringLiteral("cmbAddress3")), address(0xE0, QStringLiteral("deviceAddress3")),
    };
    const QStringList mux{QStringLiteral("Multiplexers/Switches")};
    add(mux, {"BM0201B  2-Channel Multiplexer", "BM0202A  2-Channel Multiplexer with Interrupt Logic"}, "TfrmBM00xx",
        Single);
    // switchGroups aims each step at a numbered combo and property. Group 0 selects item 1 and
    // sets deviceAddress0 to 0xE2; groups 1 to 3 select item 0 and set 0xE0.
    add(mux, {"BW0201A  2-Channel Switch with Interrupt Logic"}, "TfrmBW0201", Single, switchGroups);
    add(mux, {"BM0401A  4-Channel Multiplexer with Interrupt Logic"}, "TfrmBM00xx", Single);
    add(mux, {"BW0401A  4-Channel Switch with Interrupt Logic", "BW0402A  4-Channel Switch"}, "TfrmBW0201", Single,
        switchGroups);
    add(mux, {"BM0801 8-Channel Multiplexer"}, "TfrmBM00xx", Single);
    add(mux, {"BW0801A 8-Channel Switch", "BW0802 Octal Bus Switch"}, "TfrmBW0201", Single, switchGroups);

    add({QStringLiteral("Non-volatile Registers")},
        {"NV0501  4-bit Multiplexed/1-Bit Latched 5-Bit", "NV0601  5-bit Multiplexed/1-Bit Latched 6-Bit",
         "NV0502  Dual 5-bit Multiplexed 1-Bit Latched", "NV0602  Quad 6-bit Multiplexed"},
        "TfrmNV0501", Single);

    add({QStringLiteral("Real Time Clocks")}, {"RT0001"}, "TfrmRT0001", Single);

    const QStringList thermal{QStringLiteral("Thermal Management")};
    add(thermal, {"TS0001A/TS0001B  Digital Temperature Sensor"}, "TfrmTS0001A", Single);
    add(thermal, {"TR0001(A)  Temperature monitor"}, "TfrmTR0001", Single);
    add(thermal, {QStringLiteral("TS0002 Fm+ Temperature Sensor with 1°C accuracy ")}, "TfrmTS0002", Single);
    add(thermal, {QStringLiteral("TS0003 Ultra low power, 1.8 V, 1°C accuracy")}, "TfrmTS0004", Single);
    add(thermal, {QStringLiteral("TR0002 1°C Digital Temperature Sensor")}, "TfrmTR0002", Single);
    add(thermal, {"TM0001B DDR Memory Module Temperature Sensor with 2kB EEPROM SPD"}, "TfrmTM0001", New,
        {disableList()});
    add(thermal, {"TM0002A DDR Memory Module Temperature Sensor without SPD"}, "TfrmTM0002", Single);

    // An empty path puts the entry directly in the Device menu. Because this row comes before the
    // SPI one, indexOf("Expert Mode") without a path finds this row.
    add({}, {"Expert Mode"}, "TfrmMessage", Single);

    const QStringList spi{QStringLiteral("SPI Devices")};
    add(spi, {"XS2201  22-bit IO Expander"}, "TfrmXS2201", Single);
    add(spi, {"Expert Mode"}, "TfrmSPIexpert", Single);
    return t;
}

// findChild searches children at any depth for a T with this object name. When none is found it
// logs the panel's class and the missing name and returns null, which every caller checks before
// use.
template <typename T>
T *control(QWidget *window, const QString &name)
{
    auto *c = window->findChild<T *>(name);
    if (!c)
        qWarning("Device menu: %s has no control %s", qPrintable(window->metaObject()->className()),
                 qPrintable(name));
    return c;
}

// Walks up from the window to the first QMdiSubWindow ancestor. Inside the MDI area that frame is
// shown, made the active subwindow and raised. A window with no such frame is shown, raised and
// activated itself.
void bringToFront(TfrmMain *main, QWidget *window)
{
    QMdiSubWindow *sub = nullptr;
    for (QWidget *p = window; p && !sub; p = p->parentWidget())
        sub = qobject_cast<QMdiSubWindow *>(p);
    if (sub) {
        // The frame is restored from minimized first, so it is visible before it becomes active.
        if (sub->isMinimized())
            sub->showNormal();
        sub->show();
        main->mdiArea()->setActiveSubWindow(sub);
        sub->raise();
    } else {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

// A function-local static, so the registry source is created on first use. Returning a reference
// lets setPanelSource replace it in place for every later caller.
PanelSource &currentSource()
{
    static PanelSource source = registryPanelSource();
    return source;
}

}  // namespace

// The table is built on the first call and kept for the program's lifetime, so every caller sees
// the same vector and row indexes stay stable.
const std::vector<Entry> &entries()
{
    static const std::vector<Entry> table = build();
    return table;
}

// Scans in menu order and returns the first match. An empty path matches any entry's path; a given
// path must equal the entry's whole path.
int indexOf(const QString &caption, const QStringList &path)
{
    const auto &t = entries();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].caption == caption && (path.isEmpty() || t[i].path == path))
            return static_cast<int>(i);
    return -1;
}

// Both lambdas call into the panel registry when they run, so classes registered after this source
// was made are still found.
PanelSource registryPanelSource()
{
    return {[](const QString &className) { return findPanelClass(className) != nullptr; },
            [](TfrmMain *main, const QString &className) { return createChildWindow(main, className); }};
}

// The current source is moved out before the new one is moved in, so the caller gets back exactly
// the source that was in effect and can restore it later.
PanelSource setPanelSource(PanelSource source)
{
    PanelSource previous = std::move(currentSource());
    currentSource() = std::move(source);
    return previous;
}

const PanelSource &panelSource() { return currentSource(); }

// A source whose exists function is empty counts as unavailable, and the empty function is never
// called.
bool available(const Entry &entry)
{
    const auto &source = panelSource();
    return source.exists && source.exists(entry.className);
}

// A New entry never looks for an existing window. A Single entry reuses one when it exists. Steps
// and EnableMenus run in both cases, so a reused window is tuned again for the model just chosen.
QWidget *open(TfrmMain *main, const Entry &entry)
{
    if (!available(entry))
        return nullptr;
    QWidget *window = nullptr;
    if (entry.opening == Opening::Single)
        window = instanceReference(entry.className);
    if (window)
        bringToFront(main, window);
    else
        window = panelSource().create(main, entry.className);
    // create may return null; then no steps run and the menus are left as they were.
    if (!window)
        return nullptr;
    applySteps(window, entry.steps);
    main->EnableMenus();
    return window;
}

// Steps run in list order and later steps see the effects of earlier ones. For example,
// ReplaceList clears the selection that a following SelectItem then sets.
void applySteps(QWidget *window, const std::vector<Step> &steps)
{
    for (const Step &s : steps) {
        switch (s.op) {
        case Step::Op::Title:
            window->setWindowTitle(s.text);
            break;
        case Step::Op::ReplaceList:
            // Signals stay blocked through the clear, the refill and the deselect, so the panel
            // never sees the combo while it is empty halfway through.
            if (auto *c = control<QComboBox>(window, s.target)) {
                const QSignalBlocker block(c);
                c->clear();
                c->addItems(s.items);
                c->setCurrentIndex(-1);
            }
            break;
        case Step::Op::AppendList:
            if (auto *c = control<QComboBox>(window, s.target)) {
                const QSignalBlocker block(c);
                // The current index is saved and restored around the append, so appending never
                // changes what is selected.
                const int current = c->currentIndex();
                c->addItems(s.items);
                c->setCurrentIndex(current);
            }
            break;
        case Step::Op::SelectItem:
            if (auto *c = control<QComboBox>(window, s.target)) {
                // An index past the end is refused with a warning and leaves the selection
                // unchanged. -1 passes this check and clears the selection.
                if (s.value >= c->count()) {
                    qWarning("Device menu: %s has no item %d", qPrintable(s.target), s.value);
                    break;
                }
                const QSignalBlocker block(c);
                c->setCurrentIndex(s.value);
            }
            break;
        case Step::Op::DisableList:
            if (auto *c = control<QComboBox>(window, s.target))
                c->setEnabled(false);
            break;
        case Step::Op::SetAddress:
            // Property names are byte strings, hence the Latin-1 conversion; the value becomes a
            // dynamic int property on the window.
            window->setProperty(s.target.toLatin1().constData(), s.value);
            break;
        case Step::Op::Hide:
            // findChildren returns every widget with this name, possibly none, which is why Hide
            // never warns.
            for (QWidget *w : window->findChildren<QWidget *>(s.target))
                w->hide();
            break;
        case Step::Op::EditText:
            if (auto *e = control<QLineEdit>(window, s.target)) {
                const QSignalBlocker block(e);
                e->setText(s.text);
            }
            break;
        case Step::Op::LabelText:
            // Labels are set without blocking signals, unlike the combos and the edit.
            if (auto *l = control<QLabel>(window, s.target))
                l->setText(s.text);
            break;
        }
    }
}

}  // namespace tarrow::catalogue
