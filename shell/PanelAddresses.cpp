/*
 * Answers which catalogue rows serve an I2C address, and opens one of them set to it. The first
 * query runs learn(), which builds one hidden window per available I2C panel class, replays the
 * set-up steps of each of that class's entries on it, and records the sorted, de-duplicated
 * addresses the window then offers. These go in a table indexed by catalogue row, which later
 * queries read until forget() clears it. openServing finds rows through entriesServing, lets the
 * user pick when several match, and passes the row to openAt, which opens the panel through the
 * main window and points it at the address.
 */
#include "shell/PanelAddresses.h"

#include "core/AddressTables.h"
#include "core/PanelRegistry.h"
#include "shell/Catalogue.h"
#include "shell/Main.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace tarrow::paneladdresses {

namespace {

// Cache of learnt addresses: byRow holds one vector per catalogue row, left empty for rows that
// serve no I2C address or whose class could not be built; done stops learn() from building
// everything again.
struct Learnt {
    bool done = false;
    std::vector<std::vector<uint8_t>> byRow;
};

Learnt &learnt()
{
    static Learnt l;
    return l;
}

// SPI entries (judged by catalogue path) and the two expert window classes are left out, so their
// rows never learn an address.
bool servesI2c(const catalogue::Entry &e)
{
    return !e.path.contains(QStringLiteral("SPI Devices")) && e.className != QLatin1String("TfrmMessage") &&
           e.className != QLatin1String("TfrmSPIexpert");
}

// The address property that goes with an address list: "cmbAddress2" -> "deviceAddress2".
QByteArray propertyFor(const QString &comboName)
{
    // Drops the ten characters of "cmbAddress", so a plain "cmbAddress" maps to "deviceAddress".
    return (QStringLiteral("deviceAddress") + comboName.mid(10)).toLatin1();
}

const QString kAddressList = QStringLiteral("cmbAddress");

// The address lists of a panel window (cmbAddress, cmbAddress0 ...).
QList<QComboBox *> addressLists(QWidget *window)
{
    QList<QComboBox *> lists;
    for (QComboBox *c : window->findChildren<QComboBox *>())
        if (c->objectName().startsWith(kAddressList))
            lists << c;
    return lists;
}

std::optional<uint8_t> itemAddress(const QComboBox *c, int i)
{
    // Clears the lowest bit, so an item that parses to 0x41 counts as 0x40; an item that does not
    // parse yields nothing.
    const auto a = parseAddressText(c->itemText(i));
    return a ? std::optional<uint8_t>(static_cast<uint8_t>(*a & 0xFE)) : std::nullopt;
}

std::optional<uint8_t> windowAddress(QWidget *window)
{
    bool ok = false;
    const int a = window->property("deviceAddress").toInt(&ok);
    return ok ? std::optional<uint8_t>(static_cast<uint8_t>(a)) : std::nullopt;
}

// Falls back in order: every address list item, then the address edit's text, then the
// "deviceAddress" property. The sort and unique at the end are what let entriesServing use
// binary_search.
std::vector<uint8_t> offered(QWidget *window)
{
    std::vector<uint8_t> out;
    for (QComboBox *c : addressLists(window))
        for (int i = 0; i < c->count(); ++i)
            if (const auto a = itemAddress(c, i))
                out.push_back(*a);
    if (out.empty())
        if (auto *edit = window->findChild<QLineEdit *>(QStringLiteral("edtAddress")))
            if (const auto a = parseAddressText(edit->text()))
                out.push_back(static_cast<uint8_t>(*a & 0xFE));
    if (out.empty())
        if (const auto a = windowAddress(window))
            out.push_back(*a);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void learn(TfrmMain *main)
{
    Learnt &l = learnt();
    if (l.done)
        return;
    const auto &entries = catalogue::entries();
    // Every row gets a slot, including rows skipped below, so byRow indices stay equal to
    // catalogue rows.
    l.byRow.assign(entries.size(), {});
    // One panel per class, set up in turn by each of the class's entries.
    std::map<QString, std::vector<size_t>> rowsByClass;
    for (size_t row = 0; row < entries.size(); ++row)
        if (servesI2c(entries[row]) && catalogue::available(entries[row]))
            rowsByClass[entries[row].className].push_back(row);
    for (const auto &[className, rows] : rowsByClass) {
        const PanelClass *cls = findPanelClass(className);
        if (!cls)
            continue;
        // A window of the class that is open shares its kind's device address with the panel
        // built here; it gets it back afterwards.
        QWidget *live = instanceReference(className).data();
        const std::optional<uint8_t> liveAddress = live ? windowAddress(live) : std::nullopt;
        // One window serves all of the class's rows and is deleted by the reset below; when the
        // class is unknown or creation fails, those rows stay empty.
        std::unique_ptr<QWidget> window(cls->create(main));
        if (!window)
            continue;
        // Snapshot of each address list as the fresh form had it. It is restored before each entry
        // so one entry's steps cannot leave items behind for the next. Signals are blocked so the
        // panel's change handlers do not run during the refill.
        std::map<QComboBox *, QStringList> formItems;
        for (QComboBox *c : addressLists(window.get()))
            for (int i = 0; i < c->count(); ++i)
                formItems[c] << c->itemText(i);
        for (size_t row : rows) {
            for (auto &[c, items] : formItems) {
                const QSignalBlocker block(c);
                c->clear();
                c->addItems(items);
            }
            catalogue::applySteps(window.get(), entries[row].steps);
            l.byRow[row] = offered(window.get());
        }
        window.reset();
        // Building and setting up the hidden window can change the shared "deviceAddress"
        // property, so the open window's value, read before, is written back.
        if (live && liveAddress)
            live->setProperty("deviceAddress", *liveAddress);
    }
    // Set only once every class is done, so later calls return at once until forget() resets the
    // cache.
    l.done = true;
}

}  // namespace

void forget() { learnt() = Learnt{}; }

const std::vector<uint8_t> &addressesOf(TfrmMain *main, int row)
{
    // Out-of-range rows get this shared empty vector; a reference into byRow stays valid only
    // until forget() replaces the cache.
    static const std::vector<uint8_t> none;
    learn(main);
    const auto &by = learnt().byRow;
    return row >= 0 && static_cast<size_t>(row) < by.size() ? by[static_cast<size_t>(row)] : none;
}

std::vector<int> entriesServing(TfrmMain *main, uint8_t address)
{
    learn(main);
    std::vector<int> rows;
    const auto &by = learnt().byRow;
    for (size_t row = 0; row < by.size(); ++row)
        if (std::binary_search(by[row].begin(), by[row].end(), address))
            rows.push_back(static_cast<int>(row));
    return rows;
}

QString modelName(int row)
{
    const auto &entries = catalogue::entries();
    if (row < 0 || static_cast<size_t>(row) >= entries.size())
        return QString();
    // E.g. "  XP1603   A " becomes "XP1603 A".
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return entries[static_cast<size_t>(row)].caption.trimmed().replace(blanks, QStringLiteral(" "));
}

QWidget *openAt(TfrmMain *main, int row, uint8_t address)
{
    QWidget *window = main->openDevice(row);
    if (!window)
        return nullptr;
    for (QComboBox *c : addressLists(window)) {
        for (int i = 0; i < c->count(); ++i) {
            // The item is compared with its low bit cleared, and an item that does not parse never
            // matches. The first match in any address list wins. Signals are blocked so selecting
            // it does not run the panel's own handler, so the property paired with that list is
            // set directly.
            if (itemAddress(c, i) == address) {
                const QSignalBlocker block(c);
                c->setCurrentIndex(i);
                window->setProperty(propertyFor(c->objectName()).constData(), address);
                return window;
            }
        }
    }
    // An address edit or label shows it; a fixed address is set all the same.
    window->setProperty("deviceAddress", address);
    return window;
}

QWidget *openServing(TfrmMain *main, uint8_t address, QWidget *parent, QString *why)
{
    const std::vector<int> rows = entriesServing(main, address);
    if (rows.empty()) {
        if (why)
            *why = QStringLiteral("No panel serves %1").arg(addressText(address));
        return nullptr;
    }
    // A single match opens without a dialog; several open the chooser with its first entry
    // preselected.
    int chosen = rows.front();
    if (rows.size() > 1) {
        QDialog dialog(parent);
        dialog.setObjectName(QStringLiteral("dlgPanelChooser"));
        dialog.setWindowTitle(QStringLiteral("Open Panel"));
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("Panels that serve %1:").arg(addressText(address)), &dialog));
        auto *list = new QListWidget(&dialog);
        list->setObjectName(QStringLiteral("lstModels"));
        // Items follow the order of rows, so the list's current row indexes rows directly.
        for (int row : rows)
            list->addItem(modelName(row));
        list->setCurrentRow(0);
        layout->addWidget(list);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, &dialog);
        layout->addWidget(buttons);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
        if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) {
            // An empty reason tells the caller the chooser was cancelled, unlike the message given
            // when nothing matches.
            if (why)
                *why = QString();
            return nullptr;
        }
        chosen = rows[static_cast<size_t>(list->currentRow())];
    }
    return openAt(main, chosen, address);
}

}  // namespace tarrow::paneladdresses
