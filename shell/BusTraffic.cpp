/*
 * Provides a dockable window that lists the link's request and reply exchanges. Rows are recorded
 * into a TrafficModel and shown through a TrafficFilter proxy, which narrows them by device
 * address and to errors only. Selected rows can be copied, and the shown rows can be exported as
 * trace text or CSV. Recording follows visibility and the Pause button: updateRecording registers
 * an observer with the link only while the window is shown and not paused, and removes it
 * otherwise and on destruction. Double-clicking a row asks the main window to open the panel
 * serving that row's device address.
 */
#include "shell/BusTraffic.h"

#include "core/AddressTables.h"
#include "core/ListFileIO.h"
#include "core/Messages.h"
#include "shell/Main.h"
#include "shell/PanelAddresses.h"
#include "shell/StatusPanels.h"
#include "tools/TrafficDecoder.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace tarrow {

TfrmBusTraffic::TfrmBusTraffic(TfrmMain *main) : QDockWidget(QStringLiteral("Bus Traffic"), main), main_(main)
{
    setObjectName(QStringLiteral("frmBusTraffic"));
    // The view only ever sees the filter; rows are mapped back to model rows wherever records or
    // texts are read.
    model_ = new traffic::TrafficModel(traffic::Ring::kDefaultCapacity, this);
    filter_ = new traffic::TrafficFilter(this);
    filter_->setSourceModel(model_);

    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *bar = new QHBoxLayout;
    btnPause_ = new QPushButton(QStringLiteral("Pause"), body);
    btnPause_->setObjectName(QStringLiteral("btnPause"));
    btnPause_->setCheckable(true);
    auto *btnClear = new QPushButton(QStringLiteral("Clear"), body);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    auto *lblAddress = new QLabel(QStringLiteral("Address:"), body);
    edtAddressFilter_ = new QLineEdit(body);
    edtAddressFilter_->setObjectName(QStringLiteral("edtAddressFilter"));
    edtAddressFilter_->setPlaceholderText(QStringLiteral("all"));
    // Four characters, enough for a prefixed byte such as 0xA0.
    edtAddressFilter_->setMaxLength(4);
    edtAddressFilter_->setFixedWidth(edtAddressFilter_->fontMetrics().horizontalAdvance(QStringLiteral("0x00__")) + 12);
    edtAddressFilter_->setToolTip(QStringLiteral("Show the I2C exchanges of one 8-bit address only (hex, e.g. A0)"));
    lblAddress->setBuddy(edtAddressFilter_);
    chbErrorsOnly_ = new QCheckBox(QStringLiteral("Errors only"), body);
    chbErrorsOnly_->setObjectName(QStringLiteral("chbErrorsOnly"));
    auto *btnCopy = new QPushButton(QStringLiteral("Copy"), body);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    auto *btnExport = new QPushButton(QStringLiteral("Export..."), body);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    lblRows_ = new QLabel(body);
    lblRows_->setObjectName(QStringLiteral("lblRows"));
    bar->addWidget(btnPause_);
    bar->addWidget(btnClear);
    bar->addSpacing(12);
    bar->addWidget(lblAddress);
    bar->addWidget(edtAddressFilter_);
    bar->addWidget(chbErrorsOnly_);
    bar->addSpacing(12);
    bar->addWidget(btnCopy);
    bar->addWidget(btnExport);
    bar->addStretch(1);
    bar->addWidget(lblRows_);
    layout->addLayout(bar);

    view_ = new QTableView(body);
    view_->setObjectName(QStringLiteral("grdTraffic"));
    view_->setModel(filter_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->setAlternatingRowColors(true);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view_->horizontalHeader()->setStretchLastSection(true);
    const int digit = view_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Column widths are counted in digit widths of the current font.
    view_->setColumnWidth(traffic::TrafficModel::Time, digit * 10);
    view_->setColumnWidth(traffic::TrafficModel::Request, digit * 40);
    view_->setColumnWidth(traffic::TrafficModel::Status, digit * 26);
    layout->addWidget(view_);
    setWidget(body);
    setMinimumHeight(160);


    // Pause is a toggle, and its checked state, read in updateRecording, decides whether exchanges
    // are recorded.
    connect(btnPause_, &QPushButton::toggled, this, [this](bool on) {
        btnPause_->setText(on ? QStringLiteral("Resume") : QStringLiteral("Pause"));
        updateRecording();
    });
    connect(btnClear, &QPushButton::clicked, this, [this] {
        model_->clear();
        updateCount();
    });
    connect(edtAddressFilter_, &QLineEdit::textChanged, this, &TfrmBusTraffic::applyAddressFilter);
    connect(chbErrorsOnly_, &QCheckBox::toggled, this, [this](bool on) {
        filter_->setErrorsOnly(on);
        updateCount();
    });
    connect(btnCopy, &QPushButton::clicked, this, &TfrmBusTraffic::copySelection);
    connect(btnExport, &QPushButton::clicked, this, &TfrmBusTraffic::exportDialog);
    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { openPanelFor(i.row()); });
    // New rows follow at the bottom while the view is scrolled to the end.
    QScrollBar *scroll = view_->verticalScrollBar();
    // Decided before the insert, while the scroll maximum is still the old one; being within one
    // step of the bottom counts as following.
    connect(filter_, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this, scroll] { follow_ = scroll->value() >= scroll->maximum() - 1; });
    connect(filter_, &QAbstractItemModel::rowsInserted, this, [this] {
        // A user who has scrolled up to read older rows is left where they are.
        if (follow_)
            view_->scrollToBottom();
        updateCount();
    });
    // Removals, such as those from Clear, refresh the count too.
    connect(filter_, &QAbstractItemModel::rowsRemoved, this, &TfrmBusTraffic::updateCount);
    // Sets the label for the empty model.
    updateCount();
}

void TfrmBusTraffic::setVisible(bool visible)
{
    // Visibility reaches updateRecording through setVisible and through the show and hide events,
    // so the observer follows the window whichever way it is shown or hidden.
    QDockWidget::setVisible(visible);
    updateRecording();
}

void TfrmBusTraffic::showEvent(QShowEvent *event)
{
    QDockWidget::showEvent(event);
    updateRecording();
}

void TfrmBusTraffic::hideEvent(QHideEvent *event)
{
    QDockWidget::hideEvent(event);
    updateRecording();
}

TfrmBusTraffic::~TfrmBusTraffic()
{
    // Removes the observer, so the link never calls into a destroyed window.
    if (observer_)
        main_->link().removeExchangeObserver(observer_);
}

void TfrmBusTraffic::updateRecording()
{
    // Recording costs one copy per exchange; while the window is hidden or paused it is not
    // even asked.
    recording_ = !isHidden() && !btnPause_->isChecked();
    // observer_ holds the link's handle, with 0 meaning none, so the observer is added once and
    // removed once however often this runs.
    if (recording_ && !observer_)
        observer_ = main_->link().addExchangeObserver(
            [this](const Report &rq, const Report &rp, bool written, bool replied) { model_->record(rq, rp, written, replied); });
    else if (!recording_ && observer_) {
        main_->link().removeExchangeObserver(observer_);
        observer_ = 0;
    }
}

void TfrmBusTraffic::applyAddressFilter()
{
    // Empty text clears the address filter, so all rows are shown.
    const QString text = edtAddressFilter_->text().trimmed();
    std::optional<uint8_t> address;
    bool bad = false;
    if (!text.isEmpty()) {
        address = parseAddressText(text);
        bad = !address;
        // The read bit is masked off, so an odd address such as A1 selects the same rows as A0.
        if (address)
            address = static_cast<uint8_t>(*address & 0xFE);
    }
    edtAddressFilter_->setStyleSheet(bad ? QStringLiteral("color: red") : QString());
    // Text that does not parse turns red and leaves the previous filter in place.
    if (!bad)
        filter_->setAddress(address);
    updateCount();
}

void TfrmBusTraffic::updateCount()
{
    const int shown = filter_->rowCount();
    const int all = model_->rowCount();
    // E.g. "12 exchanges" when no rows are filtered out, "3 of 12 exchanges" otherwise.
    lblRows_->setText(shown == all ? QStringLiteral("%1 exchanges").arg(all)
                                   : QStringLiteral("%1 of %2 exchanges").arg(shown).arg(all));
}

QList<int> TfrmBusTraffic::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &i : view_->selectionModel()->selectedRows())
        rows << filter_->mapToSource(i).row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<int> TfrmBusTraffic::shownRows() const
{
    QList<int> rows;
    const int n = filter_->rowCount();
    rows.reserve(n);
    for (int r = 0; r < n; ++r)
        rows << filter_->mapToSource(filter_->index(r, 0)).row();
    return rows;
}

void TfrmBusTraffic::copySelection()
{
    QStringList lines;
    for (int row : selectedRows())
        lines << model_->rowTexts(row).join(QLatin1Char('\t'));
    if (!lines.isEmpty())
        QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

bool TfrmBusTraffic::exportTo(const QString &path, QString *error) const
{
    const QList<int> rows = shownRows();
    // The extension alone picks the format, ignoring case: "log.CSV" is written as CSV, and any
    // other name as trace text.
    const bool csv = path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
    return listfile::writeFileSafely(path, csv ? model_->csvText(rows) : model_->traceText(rows), error);
}

void TfrmBusTraffic::exportDialog()
{
    model_->flush();
    QString selected;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export Bus Traffic"), QString(),
                                                QStringLiteral("Trace text (*.txt);;CSV (*.csv)"), &selected);
    if (path.isEmpty())
        return;
    // A name without an extension gets one from the chosen filter, so "log" with the CSV filter
    // becomes "log.csv".
    if (!path.contains(QLatin1Char('.'), Qt::CaseSensitive) || QFileInfo(path).suffix().isEmpty())
        path += selected.startsWith(QStringLiteral("CSV")) ? QStringLiteral(".csv") : QStringLiteral(".txt");
    QString error;
    if (!exportTo(path, &error))
        ui::showError(this, QStringLiteral("Could not export to %1: %2").arg(path, error));
}

void TfrmBusTraffic::openPanelFor(int shownRow)
{
    // Maps the double-clicked shown row to its model record; if there is no record, nothing opens.
    const traffic::Record *r = model_->recordAt(filter_->mapToSource(filter_->index(shownRow, 0)).row());
    if (!r)
        return;
    const auto address = traffic::deviceAddress(r->request);
    // An exchange whose request yields no device address opens nothing.
    if (!address)
        return;
    QString why;
    // A failure is reported on the status panel only when a reason was given.
    if (!paneladdresses::openServing(main_, *address, this, &why) && !why.isEmpty())
        main_->statusPanels()->showHint(why);
}

}  // namespace tarrow
