/*
 * Shows an I2C bus scan as a 16 x 16 grid in which the cell at row r, column c stands for address
 * r * 16 + c, and lists the panels that serve an answering address. One dialog exists at a time:
 * the constructor records itself in g_instance and the destructor clears it, while
 * WA_DeleteOnClose destroys a closed window so the next open() builds a new one. scanBus() runs
 * scan::run on the main window's link inside the GUI thread. Its per-probe callback fills the grid
 * and pumps events, which is how Cancel and close requests reach the loop through cancelled_.
 */
#include "shell/ScanWindow.h"

#include "board/Report.h"
#include "core/AddressTables.h"
#include "shell/Main.h"
#include "shell/PanelAddresses.h"
#include "shell/StatusPanels.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarrow {

namespace {
TfrmScanI2CBus *g_instance = nullptr;
// Two upper-case hex digits, zero-padded: 10 gives "0A", 0xE0 gives "E0".
QString hex2(int v) { return QString::number(v, 16).toUpper().rightJustified(2, QLatin1Char('0')); }
const QColor kAnswered(120, 200, 120);
// Background of non-answering cells with bit 0 set (read-form addresses); even ones stay white.
const QColor kSilent(236, 236, 236);
constexpr int kRepaintMs = 20;
}  // namespace

TfrmScanI2CBus *TfrmScanI2CBus::instance() { return g_instance; }

TfrmScanI2CBus *TfrmScanI2CBus::open(TfrmMain *main)
{
    // The constructor stores itself in g_instance, so the result of new needs no keeping here.
    if (!g_instance)
        new TfrmScanI2CBus(main);
    g_instance->show();
    g_instance->raise();
    g_instance->activateWindow();
    return g_instance;
}

TfrmScanI2CBus::TfrmScanI2CBus(TfrmMain *main) : QDialog(main), main_(main)
{
    g_instance = this;
    setObjectName(QStringLiteral("frmScanI2CBus"));
    setWindowTitle(QStringLiteral("Scan I2C Bus"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    chbIncludeReserved_ = new QCheckBox(QStringLiteral("Include reserved addresses"), this);
    chbIncludeReserved_->setObjectName(QStringLiteral("chbIncludeReserved"));
    chbIncludeReserved_->setToolTip(QStringLiteral("Probe 0x02..0xFE instead of 0x10..0xEE "
                                                   "(never the general call 0x00 nor the device-ID address 0xF8)"));
    btnScan_ = new QPushButton(QStringLiteral("Scan"), this);
    btnScan_->setObjectName(QStringLiteral("btnScan"));
    btnCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnCancel_->setEnabled(false);
    prgScan_ = new QProgressBar(this);
    prgScan_->setObjectName(QStringLiteral("prgScan"));
    prgScan_->setRange(0, 100);
    prgScan_->setValue(0);
    top->addWidget(chbIncludeReserved_);
    top->addStretch(1);
    top->addWidget(prgScan_, 2);
    top->addWidget(btnScan_);
    top->addWidget(btnCancel_);
    layout->addLayout(top);

    auto *middle = new QHBoxLayout;
    grdScan_ = new QTableWidget(16, 16, this);
    grdScan_->setObjectName(QStringLiteral("grdScan"));
    grdScan_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdScan_->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList columns, rows;
    for (int i = 0; i < 16; ++i) {
        columns << QString::number(i, 16).toUpper();
        rows << hex2(i * 16);
    }
    grdScan_->setHorizontalHeaderLabels(columns);
    grdScan_->setVerticalHeaderLabels(rows);
    // Every column is as wide as "MM" plus 10 pixels, enough for two hex digits or "--"; fixed
    // sections keep that width.
    const int cell = grdScan_->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 10;
    grdScan_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdScan_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdScan_->horizontalHeader()->setDefaultSectionSize(cell);
    grdScan_->verticalHeader()->setDefaultSectionSize(grdScan_->fontMetrics().height() + 6);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            grdScan_->setItem(r, c, item);
        }
    // The minimum size fits both headers and all 256 cells, so the grid never needs scrolling.
    grdScan_->setMinimumSize(grdScan_->verticalHeader()->sizeHint().width() + 16 * cell + 4,
                             grdScan_->horizontalHeader()->sizeHint().height() +
                                 16 * grdScan_->verticalHeader()->defaultSectionSize() + 4);
    middle->addWidget(grdScan_, 0);
    auto *side = new QVBoxLayout;
    auto *lblModels = new QLabel(QStringLiteral("Panels for the selected address:"), this);
    lstModels_ = new QListWidget(this);
    lstModels_->setObjectName(QStringLiteral("lstModels"));
    lstModels_->setToolTip(QStringLiteral("Double-click a model to open its panel set to this address"));
    lstModels_->setMinimumWidth(lstModels_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
    side->addWidget(lblModels);
    side->addWidget(lstModels_, 1);
    middle->addLayout(side, 1);
    layout->addLayout(middle, 1);
    lblResult_ = new QLabel(this);
    lblResult_->setObjectName(QStringLiteral("lblResult"));
    layout->addWidget(lblResult_);

    connect(btnScan_, &QPushButton::clicked, this, [this] { scanBus(); });
    connect(btnCancel_, &QPushButton::clicked, this, &TfrmScanI2CBus::cancel);
    connect(grdScan_, &QTableWidget::currentCellChanged, this,
            [this](int r, int c) { if (r >= 0 && c >= 0) selectAddress(static_cast<uint8_t>(r * 16 + c)); });
    connect(grdScan_, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        selectAddress(static_cast<uint8_t>(r * 16 + c));
        // A double-click goes straight to a panel only when exactly one model serves the address;
        // otherwise the list is left for the user to choose from.
        if (rows_.size() == 1)
            openModel(0);
    });
    connect(lstModels_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { openModel(lstModels_->row(item)); });
    showResult();
    // Learn which panels offer which addresses now, not after a scan: it builds panels out of
    // sight, and they clear the status bar's message as they go.
    paneladdresses::addressesOf(main_, 0);
}

TfrmScanI2CBus::~TfrmScanI2CBus()
{
    cancelled_ = true;
    // Cleared only if it still points here, so a newer window's entry is never unset.
    if (g_instance == this)
        g_instance = nullptr;
}

void TfrmScanI2CBus::closeEvent(QCloseEvent *event)
{
    if (scanning_) {
        // Closing stops the scan; the window goes once the probe under way has ended.
        cancelled_ = true;
        event->ignore();
        // The queued close comes back through this handler, from the event pumping inside the scan
        // callback, until scanning_ is false and the close is accepted.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    QDialog::closeEvent(event);
}

const scan::Result &TfrmScanI2CBus::scanBus()
{
    // The flag keeps a second scan from starting inside the first one's processEvents(); the
    // caller then gets result_ as it stands, emptied when the running scan began.
    if (scanning_)
        return result_;
    scanning_ = true;
    cancelled_ = false;
    btnScan_->setEnabled(false);
    chbIncludeReserved_->setEnabled(false);
    btnCancel_->setEnabled(true);
    prgScan_->setValue(0);
    lblResult_->setText(QStringLiteral("Scanning..."));
    // The grid is blanked first: showResult() on an empty result leaves every cell without text,
    // white or grey by bit 0.
    result_ = scan::Result{};
    showResult();
    QElapsedTimer sinceRepaint;
    sinceRepaint.start();
    result_ = scan::run(main_->link(), chbIncludeReserved_->isChecked(),
                        [this, &sinceRepaint](int done, int total, uint8_t address, bool answered) {
        // Progress in percent, e.g. 57 of 114 probes done gives 50.
        prgScan_->setValue(done * 100 / total);
        QTableWidgetItem *item = grdScan_->item(address / 16, address % 16);
        // Only answering cells change colour here; silent ones keep the background showResult()
        // gave them.
        item->setText(answered ? hex2(address) : QStringLiteral("--"));
        if (answered)
            item->setBackground(kAnswered);
        emit probed(done, total);
        // Repaint, and let the Cancel button be heard, a few dozen times a second: a fast board
        // is not slowed down by a repaint per probe, a slow one still shows every step.
        if (sinceRepaint.elapsed() >= kRepaintMs || done == total) {
            QCoreApplication::processEvents();
            sinceRepaint.restart();
        }
        // cancel(), closeEvent() and the destructor all feed in here through cancelled_.
        return !cancelled_;
    });
    scanning_ = false;
    btnScan_->setEnabled(true);
    chbIncludeReserved_->setEnabled(true);
    btnCancel_->setEnabled(false);
    const QString outcome = result_.outcome();
    lblResult_->setText(outcome);
    // Panel 0 gets the outcome in green when the result is ok, in red otherwise.
    main_->statusPanels()->setPanelText(0, panelMarkup(outcome, result_.ok() ? "clGreen" : "clRed"));
    main_->repaintStatus();
    // A previously selected address is listed again against the new result, which may have gained
    // or lost its answer.
    if (selected_ >= 0)
        selectAddress(static_cast<uint8_t>(selected_));
    return result_;
}

void TfrmScanI2CBus::showResult()
{
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            const auto a = static_cast<uint8_t>(r * 16 + c);
            QTableWidgetItem *item = grdScan_->item(r, c);
            const bool hit = result_.answered(a);
            // Three states per cell: answering (address text, green, tooltip), probed but silent
            // ("--"), never probed (blank).
            item->setText(hit ? hex2(a) : result_.wasProbed(a) ? QStringLiteral("--") : QString());
            item->setBackground(hit ? kAnswered : (a & 1) ? kSilent : QColor(Qt::white));
            item->setToolTip(hit ? QStringLiteral("%1 answers").arg(addressText(a)) : QString());
        }
}

void TfrmScanI2CBus::selectAddress(uint8_t address)
{
    selected_ = address;
    lstModels_->clear();
    rows_.clear();
    // The list and rows_ are emptied before this check, so a silent address shows nothing and
    // openModel() then finds no row.
    if (!result_.answered(address))
        return;
    rows_ = paneladdresses::entriesServing(main_, address);
    for (int row : rows_)
        lstModels_->addItem(paneladdresses::modelName(row));
    if (rows_.empty())
        lstModels_->addItem(QStringLiteral("(no panel serves %1)").arg(addressText(address)));
}

QWidget *TfrmScanI2CBus::openModel(int listRow)
{
    // Rejects a missing selection and rows outside rows_, returning null instead of a panel.
    if (selected_ < 0 || listRow < 0 || listRow >= static_cast<int>(rows_.size()))
        return nullptr;
    return paneladdresses::openAt(main_, rows_[static_cast<size_t>(listRow)], static_cast<uint8_t>(selected_));
}

}  // namespace tarrow
