/*
 * Drives the SPI expert window: a MessageGrid whose odd (MOSI) rows hold each message's data,
 * delay and notes and whose even (MISO) rows show what came back, next to records_, the bytes to
 * send for messages numbered from 1. Row edits, paste and file loading keep the two in step,
 * rebuilding a message's record from its MOSI data text, and RefreshGrid renumbers the rows after
 * they move. Each run is bracketed by beginRun() and endRun(), and its delays go through
 * run_.wait. ReceiveMessage sends one record through the host's SPIWriteRead and writes the reply
 * bytes into the MISO row. DataChanged is static, so every SPI expert window reads and clears the
 * same flag.
 */
#include "expert/ExpertMode.h"

#include "core/FileDialogs.h"
#include "expert/HexText.h"
#include "expert/I2cListFile.h"
#include "core/ListFileIO.h"
#include "expert/MessageGrid.h"
#include "expert/SPIMessageEditor.h"
#include "expert/SpiListFile.h"
#include "core/Messages.h"
#include "core/PanelHost.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace tarrow {

using namespace expert;

namespace {
// Status handed to the host's ErrorMessage when an opened file fails the list header check.
constexpr uint8_t kStatusNotAListFile = 72;
constexpr int kMinDataWidth = 120;  // column 2 never shrinks below this

// Message m has its MOSI row at 2m-1 and its MISO row just below; messageOf maps both back, so
// rows 5 and 6 both give message 3.
int mosiRowOf(int message) { return 2 * message - 1; }
int messageOf(int row) { return (row + 1) / 2; }
}  // namespace

TfrmSPIexpert::TfrmSPIexpert(IPanelHost *main, QWidget *parent) : TExpertWindow(main, parent)
{
    setObjectName(QStringLiteral("frmSPIexpert"));
    setWindowTitle(kTitle);
    buildMenus();
    buildControls();
    resetGrid(kInitialMessages);
    // Cleared after resetGrid; because the flag is static, this also clears it for any other SPI
    // expert window.
    DataChanged = false;
    // The current message follows clicks and the keyboard.
    auto active = [this](int row) { setRowPointer(messageOf(row)); };
    connect(grdData, &MessageGrid::currentRowNumberChanged, this, active);
    connect(grdData, &MessageGrid::rowClicked, this, active);
}

// ---------------------------------------------------------------------------------------------
// Construction

void TfrmSPIexpert::buildMenus()
{
    buildFileMenu([this] { btnNewClick(); }, QStringLiteral("Save As.."), false);
    buildEditMenu([this] {
        mnuClearMISO = menuAction(mnuEdit, QStringLiteral("Clear MISO rows"), QStringLiteral("mnuClearMISO"), QKeySequence(),
                                  [this] { mnuClearMISOClick(); });
    });
}

void TfrmSPIexpert::buildControls()
{
    buildToolBar(
        [this] { btnNewClick(); },
        [this] {
            btnClearMISO = tool(QStringLiteral("Clear MISO"), QStringLiteral("btnClearMISO"), QStringLiteral("Clear all MISO rows"),
                                [this] { mnuClearMISOClick(); });
        },
        QStringLiteral("Copy MOSI Row Data"), QStringLiteral("Paste MOSI Row Data"));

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
    const std::pair<int, QStringList> fits[] = {{colMsg, {QStringLiteral("Msg #"), QStringLiteral("64")}},
                                                {colIO, {QStringLiteral("MOSI"), QStringLiteral("MISO")}},
                                                {colDelay, {QStringLiteral("Delay"), QStringLiteral("60000")}}};
    // Each entry names a column and the texts it must show uncut.
    growColumns(fits);
    connect(grdData, &MessageGrid::rowDoubleClicked, this, [this](int) { grdDataDblClick(); });
    connect(grdData, &MessageGrid::hexKeyPressed, this, [this](int) { grdDataDblClick(); });

    buildSendBar(QStringLiteral("Active Msg. = 1"), kDefaultSequence);
    // The grid's own resize events reach eventFilter, which refits the data column.
    grdData->installEventFilter(this);
    resize(900, 460);
}

void TfrmSPIexpert::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitDataColumn();
}

// For example, a 900-pixel grid with a 46-pixel delay column and a 181-pixel notes column gives
// 900 - 46 - 181 - 100 = 573; a grid so narrow that this falls below 120 gets 120.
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
    // With 8 messages, 0 becomes 1 and 12 becomes 8; a grid with no message still gives 1.
    RowPointer = std::clamp(message, 1, std::max(1, messages()));
    lblActiveMsg->setText(QStringLiteral("Active Msg. = %1").arg(RowPointer));
}

void TfrmSPIexpert::resetGrid(int messageCount)
{
    // Emptying the grid first drops every old cell. The count is clamped to 1..kMaxMessages, so at
    // least one row pair is made.
    grdData->setRows(0);
    grdData->setRows(2 * std::clamp(messageCount, 1, kMaxMessages));
    records_.clearAll();
    RefreshGrid();
    grdData->setCurrentRowNumber(1);
    setRowPointer(1);
}

void TfrmSPIexpert::RefreshGrid()
{
    // Rewrites the number and I/O captions of every row pair, so the numbering follows inserts and
    // deletes; only MOSI rows carry a number and the olive colour.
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
    // The new message goes after the current one: with row 4 (message 2) current, it becomes
    // message 3 at row 5. The second insert at the same row pushes the first one down, giving the
    // new MOSI and MISO rows, and insertEmpty shifts the records the same way.
    const int at = messageOf(grdData->currentRowNumber()) + 1;
    grdData->insertRowAt(mosiRowOf(at));
    grdData->insertRowAt(mosiRowOf(at));
    records_.insertEmpty(at);
    RefreshGrid();
    DataChanged = true;
}

void TfrmSPIexpert::mnuDeleteRowClick()
{
    // Deletes the active message (RowPointer), not the current row, and never the only one left.
    // The MISO row goes first because it sits below, so removing it leaves the MOSI row's index
    // unchanged.
    if (running() || messages() < 2)
        return;
    const int m = std::clamp(RowPointer, 1, messages());
    records_.remove(m);
    grdData->removeRowAt(mosiRowOf(m) + 1);
    grdData->removeRowAt(mosiRowOf(m));
    // Stays on the same number, or moves to the new last message when the last one was deleted.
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
    // Clears the data, delay and notes columns of whichever row is current.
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
    // Copies from the current row, so a MISO row's received bytes can be copied too.
    const SpiRowTexts t = rowTexts(grdData->currentRowNumber());
    clipboard = {t.data, t.delay, t.notes};
    DataChanged = true;
}

void TfrmSPIexpert::mnuPasteRowClick()
{
    if (running())
        return;
    // Pasting always fills the MOSI row of the current message, even when its MISO row is current,
    // and the record is rebuilt from the pasted data text.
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
    // Walks from the last message down so that a removal never shifts a message still to be
    // checked. A message counts as empty when its MOSI row's data, delay and notes are all empty,
    // whatever its MISO row holds, and one message is always kept.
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
    // One editor serves the window; the QPointer turns null if that editor is destroyed, and a new
    // one is then made.
    if (!editor_)
        editor_ = new TfrmSPIEditor(grdData, &records_, this);
    editor_->showForRow(row);
}

// ---------------------------------------------------------------------------------------------
// Sequence

void TfrmSPIexpert::setSequence(const QString &text, const std::vector<uint32_t> &)
{
    // The entries are not used; only the text is kept, and the list counts as changed only when
    // that text differs.
    if (text != edtSequence->text())
        DataChanged = true;
    edtSequence->setText(text);
}

bool TfrmSPIexpert::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grdData && event->type() == QEvent::Resize)
        fitDataColumn();
    return TExpertWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Sending

uint8_t TfrmSPIexpert::ReceiveMessage(int Row)
{
    // A message number outside the record range, or no host, gives NoHardware without sending.
    if (!main_ || !MessageRecords::valid(Row))
        return Status::NoHardware;
    const Report &record = records_[Row];
    // The MISO row is written only when the returned status and the reply's own status byte are
    // both zero, and the message has a row in the grid (records run to 64 while the grid may hold
    // fewer). At most kReportSize - kReplyData bytes are shown, so the copy stays inside the
    // reply.
    const int n = spiMessageLength(record);
    // The bytes to send start at byte 4; one more than N goes along, as the request carries it.
    const uint8_t status = main_->SPIWriteRead(static_cast<uint16_t>(n), std::span<const uint8_t>(record).subspan(4), reply_);
    // Only a transfer that went through clocked anything in.
    if (status == 0 && reply_[kReplyStatus] == 0 && Row <= messages())
        grdData->setCell(mosiRowOf(Row) + 1, colData,
                         joinHexBytes(std::span<const uint8_t>(reply_.data() + kReplyData,
                                                               static_cast<size_t>(std::min(n, kReportSize - kReplyData)))));
    // The status is returned whether or not the row was written.
    return status;
}

void TfrmSPIexpert::setCommandsEnabled(bool on)
{
    TExpertWindow::setCommandsEnabled(on);
    mnuClearMISO->setEnabled(on);
    btnClearMISO->setEnabled(on);
}

bool TfrmSPIexpert::delayOf(int message, int &ms)
{
    const QString text = grdData->cell(mosiRowOf(message), colDelay);
    // An empty cell means no delay; text that is not a number, or is negative, shows an error and
    // ends the caller's run.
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
    // A message with no bytes is skipped before any run begins.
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
    // Empty messages are skipped along with their delay. The loop ends at the first nonzero
    // status, bad delay, or wait that returns false; 'Done' shows only when none of these
    // happened.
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
    // The host gets the last status, which is 0 when every message went through.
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
        // Numbers outside the record range are skipped silently. A valid number with no grid row
        // or no bytes sends nothing, but its progress text still shows and a stop request is still
        // checked.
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
        // The progress text follows the message and its delay, and the stop check follows each
        // entry.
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
    // The pass's result is not used here; ReceiveMessage has already written each reply.
    sequencePass();
    endRun();
}

void TfrmSPIexpert::ContinuousSequence()
{
    if (!beginRun())
        return;
    // Enabled so the Stop click can end the run; the loop goes on as long as the button still
    // reads kStopSequencing.
    btnSendContinuously->setEnabled(true);
    while (btnSendContinuously->text() == kStopSequencing) {
        const Pass pass = sequencePass();
        if (pass.failed || pass.stopped || run_.stopRequested())
            break;
        // Called with true only for a pass that sent no message, and so waited no delay.
        run_.letInputThrough(!pass.ranAny);
    }
    // Whatever ended the loop, the button returns to its send caption.
    btnSendContinuously->setText(kSendContinuously);
    endRun();
}

// ---------------------------------------------------------------------------------------------
// Files

QStringList TfrmSPIexpert::listLines() const
{
    QList<SpiRowTexts> rows;
    // Both rows of each pair are written, so the MISO data is saved along with the MOSI data.
    for (int r = 1; r <= grdData->rows(); ++r)
        rows << rowTexts(r);
    return formatSpiList(rows, edtSequence->text());
}

void TfrmSPIexpert::mnuOpenClick()
{
    QString path;
    QStringList lines;
    if (!readListToOpen(path, lines))
        return;
    const QString name = QFileInfo(path).fileName();
    const SpiListParse list = parseSpiList(lines);
    // A file without the header loads nothing and leaves the current list as it was.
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
    // At least two rows are made, and only odd (MOSI) rows build a record, from their data text.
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
    // A file without a sequence keeps the one shown.
    if (list.sequenceRead)
        edtSequence->setText(list.sequence);
    DataChanged = false;

    using P = SpiListParse::Problem;
    // Texts that take a count have it filled here, so the line list fills the placeholder left
    // when each problem is reported, for example '%2' for TooMany and '%1' for BadData.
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
    // Cancel, or Yes with a failed save, leaves the list as it is. After No, DataChanged stays set
    // on the new list. Title and path reset only when the list had no unsaved changes at the
    // start.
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

}  // namespace tarrow
