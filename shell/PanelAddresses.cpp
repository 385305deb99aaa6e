#include "shell/PanelAddresses.h"

#include "core/AddressTables.h"
#include "core/PanelRegistry.h"
#include "panels/common/DevicePanel.h"
#include "shell/Catalogue.h"
#include "shell/Main.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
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

struct Learnt {
    bool done = false;
    std::vector<std::vector<uint8_t>> byRow;
};

Learnt &learnt()
{
    static Learnt l;
    return l;
}

bool servesI2c(const catalogue::Entry &e)
{
    return !e.path.contains(QStringLiteral("SPI Devices")) && e.className != QLatin1String("TfrmMessage") &&
           e.className != QLatin1String("TfrmSPIexpert");
}

// The address property that goes with an address list: "cmbAddress2" -> "deviceAddress2".
QByteArray propertyFor(const QString &comboName)
{
    return (QStringLiteral("deviceAddress") + comboName.mid(QStringLiteral("cmbAddress").size())).toLatin1();
}

std::vector<uint8_t> offered(TDevicePanel *panel)
{
    std::vector<uint8_t> out;
    const auto combos = panel->findChildren<TAddressCombo *>();
    for (TAddressCombo *c : combos)
        for (int i = 0; i < c->count(); ++i)
            if (const auto a = c->addressAt(i))
                out.push_back(*a);
    if (out.empty())
        if (auto *edit = panel->findChild<TAddressEdit *>(QStringLiteral("edtAddress")))
            if (const auto a = edit->address())
                out.push_back(*a);
    if (out.empty())
        out.push_back(panel->deviceAddress());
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
        // A window of the class that is open shares the kind's state with the panel built here.
        auto *live = qobject_cast<TDevicePanel *>(instanceReference(className).data());
        const std::optional<uint8_t> liveAddress = live ? std::optional<uint8_t>(live->kind().address) : std::nullopt;
        std::unique_ptr<QWidget> window(cls->create(main));
        auto *panel = qobject_cast<TDevicePanel *>(window.get());
        if (panel) {
            const uint8_t before = liveAddress.value_or(panel->kind().address);
            for (size_t row : rows) {
                for (TAddressCombo *c : panel->findChildren<TAddressCombo *>())
                    c->restoreFormItems();
                catalogue::applySteps(panel, entries[row].steps);
                l.byRow[row] = offered(panel);
            }
            panel->kind().address = before;
        }
        window.reset();
    }
    l.done = true;
}

}  // namespace

void forget() { learnt() = Learnt{}; }

const std::vector<uint8_t> &addressesOf(TfrmMain *main, int row)
{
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
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return entries[static_cast<size_t>(row)].caption.trimmed().replace(blanks, QStringLiteral(" "));
}

QWidget *openAt(TfrmMain *main, int row, uint8_t address)
{
    QWidget *window = main->openDevice(row);
    if (!window)
        return nullptr;
    auto *panel = qobject_cast<TDevicePanel *>(window);
    for (TAddressCombo *c : window->findChildren<TAddressCombo *>()) {
        for (int i = 0; i < c->count(); ++i) {
            if (c->addressAt(i) == address) {
                const QSignalBlocker block(c);
                c->setCurrentIndex(i);
                window->setProperty(propertyFor(c->objectName()).constData(), address);
                return window;
            }
        }
    }
    if (panel)
        panel->setDeviceAddress(address);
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
    int chosen = rows.front();
    if (rows.size() > 1) {
        QDialog dialog(parent);
        dialog.setObjectName(QStringLiteral("dlgPanelChooser"));
        dialog.setWindowTitle(QStringLiteral("Open Panel"));
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("Panels that serve %1:").arg(addressText(address)), &dialog));
        auto *list = new QListWidget(&dialog);
        list->setObjectName(QStringLiteral("lstModels"));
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
            if (why)
                *why = QString();
            return nullptr;
        }
        chosen = rows[static_cast<size_t>(list->currentRow())];
    }
    return openAt(main, chosen, address);
}

}  // namespace tarrow::paneladdresses
