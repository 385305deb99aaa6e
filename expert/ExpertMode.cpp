#include "expert/ExpertMode.h"

#include "expert/ExpertWidgets.h"
#include "expert/FileDialogs.h"
#include "expert/HexText.h"
#include "expert/I2cListFile.h"
#include "expert/ListFileIO.h"
#include "expert/MessageGrid.h"
#include "expert/SPIMessageEditor.h"
#include "expert/SpiListFile.h"
#include "panels/common/Messages.h"
#include "shell/Main.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarrow {

using namespace expert;

namespace {
const QString kSendContinuously = QStringLiteral("Send Continuously");
const QString kStopSequencing = QStringLiteral("Stop Sequencing");
const QString kSaveFilter = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*");
const QString kOpenFilter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
constexpr uint8_t kStatusNotAListFile = 72;
constexpr int kMinDataWidth = 120;  // column 2 never shrinks below this

int mosiRowOf(int message) { return 2 * message - 1; }
int messageOf(int row) { return (row + 1) / 2; }

QString lineList(const QList<int> &lines)
{
    QStringList s;
    for (int l : lines)
        s << QString::number(l);
    return s.join(QStringLiteral(", "));
}
}  // namespace

TfrmSPIexpert::TfrmSPIexpert(TfrmMain *main, QWidget *parent) : QWidget(parent), main_(main), mainAtStart_(main)
{
    setObjectName(QStringLiteral("frmSPIexpert"));
    setWindowTitle(kTitle);
    buildMenus();
    buildControls();
    resetGrid(kInitialMessages);
    DataChanged = false;
    // The current message follows clicks and the keyboard.
    auto active = [this](int row) { setRowPointer(messageOf(row)); };
    connect(grdData, &MessageGrid::currentRowNumberChanged, this, active);
    connect(grdData, &MessageGrid::rowClicked, this, active);
    connect(&run_, &RunControl::runningChanged, this, [this](bool running) { setCommandsEnabled(!running); });
}

TfrmSPIexpert::~TfrmSPIexpert()
{
    // When the main window itself is going (it is no longer the instance then), it must not be
    // touched.
    TfrmMain *m = TfrmMain::instance();
    if (m && m == mainAtStart_) {
        m->ResetWarning();
        QTimer::singleShot(0, m, [m] {
            if (m->MDIChildCount() < 1)
                m->DisableMenus();
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Construction

void TfrmSPIexpert::buildMenus()
{
    auto action = [this](QMenu *menu, const QString &caption, const QString &name, const QKeySequence &key,
                         std::function<void()> handler) {
        return expert::menuAction(this, menu, caption, name, key, std::move(handler));
    };
    mnuFile = new QMenu(QStringLiteral("&File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuNew = action(mnuFile, QStringLiteral("New"), QStringLiteral("mnuNew"), QKeySequence(), [this] { btnNewClick(); });
    mnuOpen = action(mnuFile, QStringLiteral("Open"), QStringLiteral("mnuOpen"), QKeySequence(), [this] { mnuOpenClick(); });
    mnuSave = action(mnuFile, QStringLiteral("Save As.."), QStringLiteral("mnuSave"), QKeySequence(), [this] { mnuSaveClick(); });
    mnuFile->addSeparator();
    mnuClose = action(mnuFile, QStringLiteral("Close"), QStringLiteral("mnuClose"), QKeySequence(), [this] { mnuCloseClick(); });
    mnuCloseAll = action(mnuFile, QStringLiteral("Close All"), QStringLiteral("mnuCloseAll"), QKeySequence(),
                         [this] { mnuCloseAllClick(); });
    mnuFile->addSeparator();
    mnuExit = action(mnuFile, QStringLiteral("Exit"), QStringLiteral("mnuExit"), QKeySequence(), [this] { mnuExitClick(); });

    mnuEdit = new QMenu(QStringLiteral("&Edit"), this);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuInsertRow = action(mnuEdit, QStringLiteral("Insert Row"), QStringLiteral("mnuInsertRow"),
                          QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { mnuInsertRowClick(); });
    mnuDeleteRow = action(mnuEdit, QStringLiteral("Delete Row"), QStringLiteral("mnuDeleteRow"),
                          QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { mnuDeleteRowClick(); });
    mnuClear = action(mnuEdit, QStringLiteral("Clear current message"), QStringLiteral("mnuClear"),
                      QKeySequence(Qt::SHIFT | Qt::Key_Delete), [this] { mnuClearClick(); });
    mnuClearMISO = action(mnuEdit, QStringLiteral("Clear MISO rows"), QStringLiteral("mnuClearMISO"), QKeySequence(),
                          [this] { mnuClearMISOClick(); });
    mnuCopyRow = action(mnuEdit, QStringLiteral("Copy Row"), QStringLiteral("mnuCopyRow"),
                        QKeySequence(Qt::CTRL | Qt::Key_C), [this] { mnuCopyRowClick(); });
    mnuPasteRow = action(mnuEdit, QStringLiteral("Paste Row"), QStringLiteral("mnuPasteRow"),
                         QKeySequence(Qt::CTRL | Qt::Key_V), [this] { mnuPasteRowClick(); });
    mnuCompactRows = action(mnuEdit, QStringLiteral("Compact Rows"), QStringLiteral("mnuCompactRows"), QKeySequence(),
                            [this] { mnuCompactRowsClick(); });
}

void TfrmSPIexpert::buildControls()
{
    toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto tool = [this](const QString &caption, const QString &name, const QString &hint, std::function<void()> handler) {
        return expert::toolButton(this, toolBar, caption, name, hint, std::move(handler));
    };
    btnNew = tool(QStringLiteral("New"), QStringLiteral("btnNew"), QStringLiteral("Open blank page"), [this] { btnNewClick(); });
    btnOpen = tool(QStringLiteral("Open"), QStringLiteral("btnOpen"), QStringLiteral("Open File"), [this] { mnuOpenClick(); });
    btnSave = tool(QStringLiteral("Save"), QStringLiteral("btnSave"), QStringLiteral("Save As.."), [this] { mnuSaveClick(); });
    btnClose = tool(QStringLiteral("Close"), QStringLiteral("btnClose"), QStringLiteral("Close Expert Mode"), [this] { mnuCloseClick(); });
    toolBar->addSeparator();
    btnAddRow = tool(QStringLiteral("Add Row"), QStringLiteral("btnAddRow"), QStringLiteral("Insert Row"),
                     [this] { mnuInsertRowClick(); });
    btnDelete = tool(QStringLiteral("Delete"), QStringLiteral("btnDelete"), QStringLiteral("Delete Row"),
                     [this] { mnuDeleteRowClick(); });
    btnClear = tool(QStringLiteral("Clear"), QStringLiteral("btnClear"), QStringLiteral("Clear current message (current row)"),
                    [this] { mnuClearClick(); });
    btnClearMISO = tool(QStringLiteral("Clear MISO"), QStringLiteral("btnClearMISO"), QStringLiteral("Clear all MISO rows"),
                        [this] { mnuClearMISOClick(); });
    btnCopy = tool(QStringLiteral("Copy"), QStringLiteral("btnCopy"), QStringLiteral("Copy MOSI Row Data"), [this] { mnuCopyRowClick(); });
    btnPaste = tool(QStringLiteral("Paste"), QStringLiteral("btnPaste"), QStringLiteral("Paste MOSI Row Data"),
                    [this] { mnuPasteRowClick(); });
    btnCompress = tool(QStringLiteral("Compress"), QStringLiteral("btnCompress"), QStringLiteral("Compress Data"),
                       [this] { mnuCompactRowsClick(); });

    grdData = new MessageGrid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->setToolTip(QStringLiteral("Double-click on the desired message to edit the message"));
    grdData->setColumns({{QStringLiteral("Msg #"), 36, true},
                         {QStringLiteral("I/O"), 36, true},
                         {QStringLiteral("Data"), 481, false},
                         {QStringLiteral("Delay"), 46, true},
                         {QStringLiteral("Notes"), 181, false}},
                        2);
    grdData->setRowHeights(grdData->fontMetrics().height() + 10, 18);
    // The widths above suit a small dialog font; narrow columns whose captions or texts would be
    // cut in the desktop's font grow to fit them.
    const QFontMetrics cellFont(grdData->font()), headerFont(grdData->horizontalHeader()->font());
    const std::pair<int, QStringList> fits[] = {{colMsg, {QStringLiteral("Msg #"), QStringLiteral("64")}},
                                                {colIO, {QStringLiteral("MOSI"), QStringLiteral("MISO")}},
                                                {colDelay, {QStringLiteral("Delay"), QStringLiteral("60000")}}};
    for (const auto &[col, texts] : fits) {
        int width = grdData->columnWidth(col);
        for (const QString &t : texts)
            width = std::max({width, cellFont.horizontalAdvance(t) + 12, headerFont.horizontalAdvance(t) + 12});
        grdData->setColumnWidth(col, width);
    }
    connect(grdData, &MessageGrid::rowDoubleClicked, this, [this](int) { grdDataDblClick(); });
    connect(grdData, &MessageGrid::hexKeyPressed, this, [this](int) { grdDataDblClick(); });

    auto button = [this](const QString &caption, const QString &name, const QString &hint) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(hint);
        return b;
    };
    btnSendMessage = button(QStringLiteral("Send Message"), QStringLiteral("btnSendMessage"), QStringLiteral("Send Active Message"));
    btnSendAll = button(QStringLiteral("Send All"), QStringLiteral("btnSendAll"), QStringLiteral("Send all messages once"));
    btnSendSequence = button(QStringLiteral("Send Sequence"), QStringLiteral("btnSendSequence"),
                             QStringLiteral("Send a sequence of messages"));
    btnSendContinuously = button(kSendContinuously, QStringLiteral("btnSendContinuously"),
                                 QStringLiteral("Send all messages, defined in sequence, continuously"));
    btnSendContinuously->setMinimumWidth(
        std::max(btnSendContinuously->sizeHint().width(), btnSendContinuously->fontMetrics().horizontalAdvance(kStopSequencing) + 24));
    connect(btnSendContinuously, &QPushButton::clicked, this, &TfrmSPIexpert::btnSendContinuouslyClick);
    Enable();

    lblActiveMsg = new QLabel(QStringLiteral("Active Msg. = 1"), this);
    lblActiveMsg->setObjectName(QStringLiteral("lblActiveMsg"));
    lblActiveMsg->setMinimumWidth(lblActiveMsg->fontMetrics().horizontalAdvance(QStringLiteral("Active Msg. = 000")) + 8);
    lblProgress = new QLabel(QStringLiteral("Idle"), this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setMinimumWidth(lblProgress->fontMetrics().horizontalAdvance(QStringLiteral("Sending Msg # 000")) + 8);
    edtSequence = new QLineEdit(kDefaultSequence, this);
    edtSequence->setObjectName(QStringLiteral("edtSequence"));
    edtSequence->setReadOnly(true);
    edtSequence->setMaxLength(192);
    edtSequence->setToolTip(QStringLiteral(" Double-click to edit the sequence"));
    edtSequence->installEventFilter(this);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnSendMessage);
    bottom->addWidget(btnSendAll);
    bottom->addWidget(btnSendSequence);
    bottom->addWidget(btnSendContinuously);
    bottom->addSpacing(12);
    bottom->addWidget(lblActiveMsg);
    bottom->addWidget(lblProgress);
    bottom->addWidget(edtSequence, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->addWidget(toolBar);
    layout->addWidget(grdData, 1);
    layout->addLayout(bottom);
    grdData->installEventFilter(this);
    resize(900, 460);
}

QList<QMenu *> TfrmSPIexpert::mergedMenus() const { return {mnuFile, mnuEdit}; }

void TfrmSPIexpert::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitDataColumn();
}

void TfrmSPIexpert::fitDataColumn()
{
    // Column 2 takes what columns 3 and 4 and a margin of 100 pixels leave.
    const int width = grdData->width() - grdData->columnWidth(colDelay) - grdData->columnWidth(colNotes) - 100;
    grdData->setColumnWidth(colData, std::max(width, kMinDataWidth));
}

// ---------------------------------------------------------------------------------------------
// Rows

int TfrmSPIexpert::messages() const { return grdData->rows() / 2; }

void TfrmSPIexpert::setRowPointer(int message)
{
    RowPointer = std::clamp(message, 1, std::max(1, messages()));
    lblActiveMsg->setText(QStringLiteral("Active Msg. = %1").arg(RowPointer));
}

void TfrmSPIexpert::resetGrid(int messageCount)
{
    grdData->setRows(0);
    grdData->setRows(2 * std::clamp(messageCount, 1, kMaxMessages));
    records_.clearAll();
    RefreshGrid();
    grdData->setCurrentRowNumber(1);
    setRowPointer(1);
}

void TfrmSPIexpert::RefreshGrid()
{
    for (int m = 1; m <= messages(); ++m) {
        grdData->setCell(mosiRowOf(m), colMsg, QString::number(m));
        grdData->setCell(mosiRowOf(m), colIO, QStringLiteral("MOSI"));
        grdData->setCellColour(mosiRowOf(m), colIO, kOlive);
        grdData->setCell(mosiRowOf(m) + 1, colMsg, QString());
        grdData->setCell(mosiRowOf(m) + 1, colIO, QStringLiteral("MISO"));
    }
}

SpiRowTexts TfrmSPIexpert::rowTexts(int row) const
{
    return {grdData->cell(row, colData), grdData->cell(row, colDelay), grdData->cell(row, colNotes)};
}

void TfrmSPIexpert::setRowTexts(int row, const SpiRowTexts &t)
{
    grdData->setCell(row, colData, t.data);
    grdData->setCell(row, colDelay, t.delay);
    grdData->setCell(row, colNotes, t.notes);
}

void TfrmSPIexpert::mnuInsertRowClick()
{
    if (running() || messages() >= kInsertLimit)
        return;
    const int at = messageOf(grdData->currentRowNumber()) + 1;
    grdData->insertRowAt(mosiRowOf(at));
    grdData->insertRowAt(mosiRowOf(at));
    records_.insertEmpty(at);
    RefreshGrid();
    DataChanged = true;
}

void TfrmSPIexpert::mnuDeleteRowClick()
{
    if (running() || messages() < 2)
        return;
    const int m = std::clamp(RowPointer, 1, messages());
    records_.remove(m);
    grdData->removeRowAt(mosiRowOf(m) + 1);
    grdData->removeRowAt(mosiRowOf(m));
    const int now = std::min(m, messages());
    grdData->setCurrentRowNumber(mosiRowOf(now));
    setRowPointer(now);
    RefreshGrid();
    DataChanged = true;
}

void TfrmSPIexpert::mnuClearClick()
{
    if (running())
        return;
    const int row = grdData->currentRowNumber();
    grdData->clearCells(row, colData, colNotes);
    // The record is what the MOSI row holds; clearing a MISO row leaves it.
    if (row % 2)
        records_.clear(messageOf(row));
    DataChanged = true;
}

void TfrmSPIexpert::mnuClearMISOClick()
{
    if (running())
        return;
    for (int m = 1; m <= messages(); ++m)
        grdData->clearCells(mosiRowOf(m) + 1, colData, colNotes);
    DataChanged = true;
}

void TfrmSPIexpert::mnuCopyRowClick()
{
    const SpiRowTexts t = rowTexts(grdData->currentRowNumber());
    clipboard = {t.data, t.delay, t.notes};
    DataChanged = true;
}

void TfrmSPIexpert::mnuPasteRowClick()
{
    if (running())
        return;
    const int m = messageOf(grdData->currentRowNumber());
    setRowTexts(mosiRowOf(m), {clipboard.DataString, clipboard.DelayTime, clipboard.Comments});
    Report record{};
    composeSpiRecord(clipboard.DataString, record);  // data that do not fit give no message
    records_.set(m, record);
    DataChanged = true;
}

void TfrmSPIexpert::mnuCompactRowsClick()
{
    if (running())
        return;
    for (int m = messages(); m >= 1; --m) {
        if (messages() > 1 && grdData->cellsEmpty(mosiRowOf(m), colData, colNotes)) {
            records_.remove(m);
            grdData->removeRowAt(mosiRowOf(m) + 1);
            grdData->removeRowAt(mosiRowOf(m));
        }
    }
    grdData->setCurrentRowNumber(1);
    setRowPointer(1);
    RefreshGrid();
    DataChanged = true;
}

void TfrmSPIexpert::grdDataDblClick() { openEditor(grdData->currentRowNumber()); }

void TfrmSPIexpert::openEditor(int row)
{
    if (running())
        return;
    DataChanged = true;
    if (!editor_)
        editor_ = new TfrmSPIEditor(grdData, &records_, this);
    editor_->showForRow(row);
}

// ---------------------------------------------------------------------------------------------
// Sequence

QString TfrmSPIexpert::sequenceText() const { return edtSequence->text(); }

void TfrmSPIexpert::setSequence(const QString &text, const std::vector<uint32_t> &)
{
    if (text != edtSequence->text())
        DataChanged = true;
    edtSequence->setText(text);
}

void TfrmSPIexpert::edtSequenceDblClick()
{
    if (running())
        return;
    TfrmSequenceEditor::showFor(this, this);
}

bool TfrmSPIexpert::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtSequence && event->type() == QEvent::MouseButtonDblClick) {
        edtSequenceDblClick();
        return true;
    }
    if (watched == grdData && event->type() == QEvent::Resize)
        fitDataColumn();
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Sending

uint8_t TfrmSPIexpert::ReceiveMessage(int Row)
{
    if (!main_ || !MessageRecords::valid(Row))
        return Status::NoHardware;
    const Report &record = records_[Row];
    const int n = spiMessageLength(record);
    // The bytes to send start at byte 4; one more than N goes along, as the request carries it.
    const uint8_t status = main_->SPIWriteRead(static_cast<uint16_t>(n), std::span<const uint8_t>(record).subspan(4), reply_);
    // Only a transfer that went through clocked anything in.
    if (status == 0 && reply_[kReplyStatus] == 0 && Row <= messages())
        grdData->setCell(mosiRowOf(Row) + 1, colData,
                         joinHexBytes(std::span<const uint8_t>(reply_.data() + kReplyData,
                                                               static_cast<size_t>(std::min(n, kReportSize - kReplyData)))));
    return status;
}

void TfrmSPIexpert::Disable()
{
    disconnect(sendMessageConn_);
    disconnect(sendAllConn_);
    disconnect(sendSequenceConn_);
    for (QPushButton *b : {btnSendMessage, btnSendAll, btnSendSequence})
        b->setEnabled(false);
}

void TfrmSPIexpert::Enable()
{
    Disable();  // never twice connected
    sendMessageConn_ = connect(btnSendMessage, &QPushButton::clicked, this, &TfrmSPIexpert::btnSendMessageClick);
    sendAllConn_ = connect(btnSendAll, &QPushButton::clicked, this, &TfrmSPIexpert::btnSendAllClick);
    sendSequenceConn_ = connect(btnSendSequence, &QPushButton::clicked, this, &TfrmSPIexpert::btnSendSequenceClick);
    for (QPushButton *b : {btnSendMessage, btnSendAll, btnSendSequence})
        b->setEnabled(true);
}

bool TfrmSPIexpert::beginRun()
{
    if (!run_.begin())
        return false;
    Disable();
    return true;
}

void TfrmSPIexpert::endRun()
{
    Enable();
    run_.end();
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        QTimer::singleShot(0, this, &TfrmSPIexpert::mnuCloseClick);
    }
}

void TfrmSPIexpert::setCommandsEnabled(bool on)
{
    for (QAction *a : {mnuNew, mnuOpen, mnuSave, mnuInsertRow, mnuDeleteRow, mnuClear, mnuClearMISO, mnuPasteRow, mnuCompactRows})
        a->setEnabled(on);
    for (QToolButton *b : {btnNew, btnOpen, btnSave, btnAddRow, btnDelete, btnClear, btnClearMISO, btnPaste, btnCompress})
        b->setEnabled(on);
    btnSendContinuously->setEnabled(on || btnSendContinuously->text() == kStopSequencing);
}

void TfrmSPIexpert::showProgress(const QString &text)
{
    if (lblProgress->text() != text) {
        lblProgress->setText(text);
        lblProgress->repaint();
    }
}

bool TfrmSPIexpert::delayOf(int message, int &ms)
{
    const QString text = grdData->cell(mosiRowOf(message), colDelay);
    ms = 0;
    if (text.isEmpty())
        return true;
    bool ok = false;
    ms = text.toInt(&ok);
    if (!ok || ms < 0) {
        ui::showError(this, QStringLiteral("'%1' is not a valid integer value").arg(text));
        return false;
    }
    return true;
}

void TfrmSPIexpert::btnSendMessageClick()
{
    if (spiMessageLength(records_[RowPointer]) == 0 || !beginRun())
        return;
    ReceiveMessage(RowPointer);
    endRun();
}

void TfrmSPIexpert::btnSendAllClick()
{
    if (!beginRun())
        return;
    uint8_t status = 0;
    bool all = true;
    for (int m = 1; m <= messages(); ++m) {
        if (spiMessageLength(records_[m]) == 0)
            continue;
        status = ReceiveMessage(m);
        if (status != 0) {
            all = false;
            break;
        }
        int ms = 0;
        if (!delayOf(m, ms)) {
            all = false;
            break;
        }
        if (ms > 0) {
            showProgress(QStringLiteral("Sent Msg # %1").arg(m));
            if (!run_.wait(ms)) {
                all = false;
                break;
            }
        }
    }
    if (all)
        showProgress(QStringLiteral("Done"));
    if (main_)
        main_->ErrorMessage(status);
    endRun();
}

TfrmSPIexpert::Pass TfrmSPIexpert::sequencePass()
{
    Pass pass;
    // Re-read each pass: the sequence may change between passes of a continuous run.
    for (uint32_t entry : sequenceEntries(edtSequence->text())) {
        const int m = static_cast<int>(entry);
        if (!MessageRecords::valid(m))
            continue;
        if (m <= messages() && spiMessageLength(records_[m]) > 0) {
            pass.status = ReceiveMessage(m);
            pass.ranAny = true;
            if (pass.status != 0) {
                pass.failed = true;
                return pass;
            }
            int ms = 0;
            if (!delayOf(m, ms)) {
                pass.failed = true;
                return pass;
            }
            if (ms > 0 && !run_.wait(ms)) {
                pass.stopped = true;
                return pass;
            }
        }
        showProgress(QStringLiteral("Sending Msg # %1").arg(m));
        if (run_.stopRequested()) {
            pass.stopped = true;
            return pass;
        }
    }
    return pass;
}

void TfrmSPIexpert::btnSendSequenceClick()
{
    if (!beginRun())
        return;
    sequencePass();
    endRun();
}

void TfrmSPIexpert::btnSendContinuouslyClick()
{
    if (btnSendContinuously->text() == kSendContinuously) {
        if (running())
            return;
        btnSendContinuously->setText(kStopSequencing);
        btnSendContinuously->repaint();
        ContinuousSequence();
    } else {
        btnSendContinuously->setText(kSendContinuously);
        run_.requestStop();
    }
}

void TfrmSPIexpert::ContinuousSequence()
{
    if (!beginRun())
        return;
    btnSendContinuously->setEnabled(true);
    while (btnSendContinuously->text() == kStopSequencing) {
        const Pass pass = sequencePass();
        if (pass.failed || pass.stopped || run_.stopRequested())
            break;
        run_.letInputThrough(!pass.ranAny);
    }
    btnSendContinuously->setText(kSendContinuously);
    endRun();
}

// ---------------------------------------------------------------------------------------------
// Files

bool TfrmSPIexpert::mnuSaveClick()
{
    if (running())
        return false;
    const QString path = files::chooseFile(
        this, {files::FileDialogRequest::Kind::Save, QStringLiteral("Save As"), kSaveFilter, QStringLiteral("txt"), path_});
    if (path.isEmpty())
        return false;
    QList<SpiRowTexts> rows;
    for (int r = 1; r <= grdData->rows(); ++r)
        rows << rowTexts(r);
    QString error;
    if (!listfile::writeListFile(path, formatSpiList(rows, edtSequence->text()), &error)) {
        ui::showError(this, QStringLiteral("Could not save %1: %2\nThe list was not saved; the file is unchanged.")
                                .arg(QFileInfo(path).fileName(), error));
        return false;
    }
    DataChanged = false;
    path_ = path;
    setWindowTitle(QFileInfo(path).fileName());
    return true;
}

void TfrmSPIexpert::mnuOpenClick()
{
    if (running())
        return;
    if (DataChanged && ui::ask(this, QStringLiteral("Save changes?"), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        if (!mnuSaveClick())
            return;  // not saved: the list stays
    }
    const QString path = files::chooseFile(this, {files::FileDialogRequest::Kind::Open, QStringLiteral("Open data file"),
                                                  kOpenFilter, QStringLiteral("txt"), path_});
    if (path.isEmpty())
        return;
    const QString name = QFileInfo(path).fileName();
    const listfile::ReadResult file = listfile::readListFile(path);
    if (!file.ok) {
        ui::showError(this, file.error);
        return;
    }
    const SpiListParse list = parseSpiList(file.lines);
    if (!list.headerOk) {
        if (main_)
            main_->ErrorMessage(kStatusNotAListFile);
        ui::showError(this, QStringLiteral("%1 is not an SPI message list: its first line is not \"%2\". Nothing was loaded.")
                                .arg(name, kSpiFileHeader));
        return;
    }

    if (editor_)
        editor_->hide();  // its message is about to go
    setWindowTitle(name);
    path_ = path;
    grdData->setRows(0);
    grdData->setRows(std::max<int>(2, static_cast<int>(list.rows.size())));
    records_.clearAll();
    for (int i = 0; i < list.rows.size(); ++i) {
        const int row = i + 1;
        setRowTexts(row, list.rows[i]);
        if (row % 2) {
            Report record{};
            composeSpiRecord(list.rows[i].data, record);  // data that do not fit give no message
            records_.set(messageOf(row), record);
        }
    }
    RefreshGrid();
    grdData->setCurrentRowNumber(1);
    setRowPointer(1);
    if (list.sequenceRead)
        edtSequence->setText(list.sequence);
    DataChanged = false;

    using P = SpiListParse::Problem;
    const std::pair<P, QString> texts[] = {
        {P::TooMany, QStringLiteral("Not loaded, because a list holds at most %1 messages: line %2.").arg(kMaxSpiMessages)},
        {P::TooLong, QStringLiteral("Shown but not sent, because a message holds at most %1 bytes: line %2.").arg(kMaxSpiBytes)},
        {P::BadData,
         QStringLiteral("Shown but not sent, because the data are not two-digit hexadecimal bytes separated by commas: line %1.")},
        {P::BadDelay,
         QStringLiteral("The delay is not a number of milliseconds from 0 to %1 (a run stops there): line %2.").arg(kMaxDelayMs)},
        {P::BadSequence, QStringLiteral("Not loaded, because the sequence is not two-digit message numbers separated by "
                                        "commas: line %1.")},
    };
    QStringList problems;
    for (const auto &[problem, text] : texts) {
        const QList<int> lines = list.lines(problem);
        if (!lines.isEmpty())
            problems << text.arg(lineList(lines));
    }
    if (!problems.isEmpty())
        ui::showError(this, name + QStringLiteral(":\n") + problems.join(QLatin1Char('\n')));
}

void TfrmSPIexpert::btnNewClick()
{
    if (running())
        return;
    const bool wasChanged = DataChanged;
    bool keepChanged = false;
    if (DataChanged) {
        const auto answer = ui::ask(this, QStringLiteral("Save changes?"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes && !mnuSaveClick())
            return;  // not saved: the list stays
        keepChanged = answer == QMessageBox::No;
    }
    if (editor_)
        editor_->hide();
    resetGrid(kInitialMessages);
    DataChanged = keepChanged;
    if (!wasChanged) {
        setWindowTitle(kTitle);
        path_.clear();
    }
}

// ---------------------------------------------------------------------------------------------
// Closing

void TfrmSPIexpert::closeEvent(QCloseEvent *event)
{
    if (running()) {
        // The run is on the stack below us: stop it and close once it has ended.
        closeAfterRun_ = true;
        if (btnSendContinuously->text() == kStopSequencing)
            btnSendContinuously->setText(kSendContinuously);
        run_.requestStop();
        event->ignore();
        return;
    }
    if (DataChanged) {
        const auto answer = ui::ask(this, QStringLiteral("Save changes?"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !mnuSaveClick())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void TfrmSPIexpert::mnuCloseClick()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void TfrmSPIexpert::mnuCloseAllClick()
{
    if (!main_)
        return;
    const auto list = main_->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)->close();
    main_->ResetWarning();
    if (main_->MDIChildCount() < 1)
        main_->DisableMenus();
}

void TfrmSPIexpert::mnuExitClick()
{
    if (main_)
        main_->close();
}

}  // namespace tarrow
