/*
 * Implements the I2C expert window TfrmMessage: one grid row per message, each paired with a
 * MessageRecords entry that holds the report to send. Every row command changes the grid and the
 * records together, so record n stays with row n, and the editor writes both. Transfers go through
 * the host's I2C write and read calls inside a run bracket. Sequence and continuous runs walk
 * SequencerArray. Opening a file parses an I2C list and rebuilds the rows and records; New first
 * offers to save changed data.
 */
#include "expert/Universal_III.h"

#include "core/FileDialogs.h"
#include "expert/HexText.h"
#include "expert/I2cListFile.h"
#include "core/ListFileIO.h"
#include "expert/MessageEditor.h"
#include "expert/MessageGrid.h"
#include "core/Messages.h"
#include "core/PanelHost.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace tarrow {

using namespace expert;

namespace {
constexpr uint8_t kStatusIgnored = 11;  // a sequence goes on after this status
constexpr uint8_t kStatusNotAListFile = 72;
}  // namespace

TfrmMessage::TfrmMessage(IPanelHost *main, QWidget *parent) : TExpertWindow(main, parent)
{
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(kTitle);
    buildMenus();
    buildControls();
    resetGrid(kInitialRows);
    // Setting up the first rows does not count as a change.
    DataChanged = false;
    // The active row follows clicks and the keyboard (from here on: the form starts with "00").
    auto active = [this](int row) {
        ActiveRow = row;
        lblActiveMsg->setText(QStringLiteral("Active Msg. = %1").arg(row));
    };
    // Both signals update the same state, so the active-row label follows the keyboard and the
    // mouse alike.
    connect(grdData, &MessageGrid::currentRowNumberChanged, this, active);
    connect(grdData, &MessageGrid::rowClicked, this, active);
}

// ---------------------------------------------------------------------------------------------
// Construction

void TfrmMessage::buildMenus()
{
    buildFileMenu([this] { mnuNewClick(); }, QStringLiteral("Save"), true);
    buildEditMenu({});
}

void TfrmMessage::buildControls()
{
    buildToolBar([this] { mnuNewClick(); }, {}, QStringLiteral("Copy Row"), QStringLiteral("Paste Row"));
    toolBar->addSeparator();
    // The button has no action of its own; applyAcknowledge reads its checked state before each
    // transfer.
    btnIgnoreAck = tool(QStringLiteral("Ignore Ack"), QStringLiteral("btnIgnoreAck"), QStringLiteral("Ignore Acknowledge"), [] {});
    btnIgnoreAck->setCheckable(true);

    grdData = new MessageGrid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->setToolTip(QStringLiteral("Double-click on the desired message to edit the message"));
    grdData->setColumns({{QStringLiteral("Msg #"), 42, true},
                         {QStringLiteral("Start"), 35, true},
                         {QStringLiteral("Address"), 53, true},
                         {QStringLiteral("R/W"), 38, true},
                         {QStringLiteral("Data"), 400, false},
                         {QStringLiteral("Stop?"), 38, true},
                         {QStringLiteral("Additional Delay"), 60, true},
                         {QStringLiteral("Notes"), 182, false}},
                        4);
    grdData->setRowHeights(36, 18);
    // The widths above suit a small dialog font; columns whose captions or texts would be cut
    // in the desktop's font grow to fit them.
    const std::pair<int, QStringList> fits[] = {
        {colMsg, {QStringLiteral("Msg")}},       {colStart, {QStringLiteral("Start")}},
        {colAddress, {QStringLiteral("Address")}}, {colRW, {QStringLiteral("Write"), QStringLiteral("R/W")}},
        {colStop, {QStringLiteral("Stop?")}},    {colDelay, {QStringLiteral("Additional"), QStringLiteral("60000")}}};
    growColumns(fits);
    connect(grdData, &MessageGrid::rowDoubleClicked, this, [this](int) { grdDataDblClick(); });
    // A hex key typed on a row opens the editor, just as a double-click does.
    connect(grdData, &MessageGrid::hexKeyPressed, this, [this](int) { grdDataDblClick(); });

    buildSendBar(QStringLiteral("Active Msg. = 00"), QString());
    resize(900, 420);
}

// ---------------------------------------------------------------------------------------------
// Rows

void TfrmMessage::resetGrid(int rows)
{
    grdData->setRows(0);
    // The row count is kept within 1..kMaxRows, and the records are cleared along with the rows,
    // so every row starts with an empty record.
    grdData->setRows(std::clamp(rows, 1, kMaxRows));
    records_.clearAll();
    renumber();
    grdData->setCurrentRowNumber(1);
}

void TfrmMessage::renumber()
{
    // Msg # and ST depend only on a row's position, so they are rewritten for every row after an
    // insert, delete or compact.
    for (int r = 1; r <= grdData->rows(); ++r) {
        grdData->setCell(r, colMsg, QString::number(r));
        grdData->setCell(r, colStart, QStringLiteral("ST"));
    }
}

I2cRowTexts TfrmMessage::rowTexts(int row) const
{
    I2cRowTexts t;
    t.address = grdData->cell(row, colAddress);
    t.rw = grdData->cell(row, colRW);
    t.data = grdData->cell(row, colData);
    t.stop = grdData->cell(row, colStop);
    t.delay = grdData->cell(row, colDelay);
    t.notes = grdData->cell(row, colNotes);
    return t;
}

void TfrmMessage::setRowTexts(int row, const I2cRowTexts &t)
{
    grdData->setCell(row, colAddress, t.address);
    grdData->setCell(row, colRW, t.rw);
    grdData->setCell(row, colData, t.data);
    grdData->setCell(row, colStop, t.stop);
    grdData->setCell(row, colDelay, t.delay);
    grdData->setCell(row, colNotes, t.notes);
}

void TfrmMessage::mnuInsertRowClick()
{
    if (running() || grdData->rows() >= kMaxRows)
        return;
    // The new row goes below the current one; the records shift in step so each record stays with
    // its row.
    const int at = grdData->currentRowNumber() + 1;
    grdData->insertRowAt(at);
    records_.insertEmpty(at);
    renumber();
    DataChanged = true;
}

void TfrmMessage::mnuDeleteRowClick()
{
    if (running() || grdData->rows() <= 1)
        return;
    const int row = grdData->currentRowNumber();
    // The record and the row are removed under the same number; a list of one row is never
    // emptied.
    records_.remove(row);
    grdData->removeRowAt(row);
    renumber();
    DataChanged = true;
}

void TfrmMessage::mnuClearClick()
{
    if (running())
        return;
    const int row = grdData->currentRowNumber();
    // Clears the Address through Notes columns but keeps Msg # and Start, and empties the record
    // so a sequence skips the row.
    grdData->clearCells(row, colAddress, colNotes);
    records_.clear(row);
    DataChanged = true;
}

void TfrmMessage::mnuCopyRowClick()
{
    const I2cRowTexts t = rowTexts(grdData->currentRowNumber());
    clipboard = {t.address, t.rw, t.data, t.stop, t.delay, t.notes};
}

void TfrmMessage::mnuPasteRowClick()
{
    if (running())
        return;
    const int row = grdData->currentRowNumber();
    I2cRowTexts t;
    t.address = clipboard.Address;
    t.rw = clipboard.RW;
    t.data = clipboard.DataString;
    t.stop = clipboard.Stop;
    t.delay = clipboard.DelayTime;
    t.notes = clipboard.Comments;
    setRowTexts(row, t);
    // Only texts are on the clipboard, so the record is rebuilt from them.
    Report record{};
    composeI2cRecord(t, true, record);
    records_.set(row, record);
    DataChanged = true;
}

void TfrmMessage::mnuCompactRowsClick()
{
    if (running())
        return;
    // Walks from the last row upward so removing a row never shifts rows still to be checked; the
    // rows() > 1 test keeps one row even when all are empty.
    for (int row = grdData->rows(); row >= 1; --row) {
        if (grdData->rows() > 1 && grdData->cellsEmpty(row, colAddress, colNotes)) {
            records_.remove(row);
            grdData->removeRowAt(row);
        }
    }
    renumber();
    DataChanged = true;
}

void TfrmMessage::grdDataDblClick() { openEditor(grdData->currentRowNumber()); }

void TfrmMessage::openEditor(int row)
{
    if (running())
        return;
    // Opening the editor counts as a change whether or not anything gets edited.
    DataChanged = true;
    if (!editor_)
        editor_ = new TfrmEditor(grdData, &records_, this);
    editor_->showForRow(row);
}

// ---------------------------------------------------------------------------------------------
// Sequence

void TfrmMessage::setSequence(const QString &text, const std::vector<uint32_t> &entries)
{
    // Only a different text marks the list changed; the entries are taken either way.
    if (text != edtSequence->text())
        DataChanged = true;
    edtSequence->setText(text);
    SequencerArray = entries;
}

// ---------------------------------------------------------------------------------------------
// Sending

void TfrmMessage::applyAcknowledge(Report &record) const
{
    // With Ignore Ack checked, bit 0x04 of byte 5 is cleared, otherwise it is set; the stored
    // record itself changes, so it keeps the last setting.
    if (btnIgnoreAck->isChecked())
        record[5] &= static_cast<uint8_t>(~0x04);
    else
        record[5] |= 0x04;
}

uint8_t TfrmMessage::SendMessage(uint32_t Row)
{
    // A missing host or a row outside 1..64 returns NoHardware without a transfer.
    if (!main_ || !MessageRecords::valid(static_cast<int>(Row)))
        return Status::NoHardware;
    Report &record = records_.at(static_cast<int>(Row));
    applyAcknowledge(record);
    return main_->I2CDeviceWrite(record);
}

uint8_t TfrmMessage::ReceiveMessage(uint32_t Row)
{
    if (!main_ || !MessageRecords::valid(static_cast<int>(Row)))
        return Status::NoHardware;
    Report &record = records_.at(static_cast<int>(Row));
    // The read length comes from record byte 3, capped so the copy from kReplyData onward stays
    // inside the report.
    const int n = std::min<int>(record[3], kReportSize - kReplyData);
    applyAcknowledge(record);
    const uint8_t status = main_->I2CDeviceRead(record, reply_);
    // A nonzero call status wins over the reply's status byte, and on failure the Data cell keeps
    // its old text.
    if (reply_[kReplyStatus] != 0 || status != 0)
        return status != 0 ? status : reply_[kReplyStatus];
    // On success, the bytes read replace the row's Data cell as comma-joined hex pairs.
    grdData->setCell(static_cast<int>(Row), colData,
                     joinHexBytes(std::span<const uint8_t>(reply_.data() + kReplyData, static_cast<size_t>(n))));
    return 0;
}

bool TfrmMessage::delayOf(int row, int &ms)
{
    const QString text = grdData->cell(row, colDelay);
    bool ok = false;
    // An empty delay cell fails toInt, so a run stops at that row with the error; a negative
    // number passes and waits for nothing.
    ms = text.toInt(&ok);
    if (!ok) {
        ui::showError(this, QStringLiteral("'%1' is not a valid integer value").arg(text));
        return false;
    }
    return true;
}

void TfrmMessage::btnSendMessageClick()
{
    const int row = grdData->currentRowNumber();
    // A row without an address is not sent, and the click does nothing when beginRun refuses.
    if (grdData->cell(row, colAddress).isEmpty() || !beginRun())
        return;
    // The R/W cell decides the direction: only the text "Write" writes, and any other text reads.
    const uint8_t status = grdData->cell(row, colRW) == QLatin1String("Write") ? SendMessage(static_cast<uint32_t>(row))
                                                                               : ReceiveMessage(static_cast<uint32_t>(row));
    // A transfer refused for want of a board shows nothing by itself.
    if (main_)
        main_->ErrorMessage(status);
    endRun();
}

void TfrmMessage::btnSendAllClick()
{
    if (!beginRun())
        return;
    uint8_t status = 0;
    bool all = true;
    // Rows with empty Data are skipped. The first nonzero status, bad delay, or stop during a wait
    // ends the loop without "Done".
    for (int row = 1; row <= grdData->rows(); ++row) {
        if (grdData->cell(row, colData).isEmpty())
            continue;
        showProgress(QStringLiteral("Sending Msg# %1").arg(row));
        status = grdData->cell(row, colRW) == QLatin1String("Write") ? SendMessage(static_cast<uint32_t>(row))
                                                                     : ReceiveMessage(static_cast<uint32_t>(row));
        if (status != 0) {
            all = false;
            break;
        }
        int ms = 0;
        if (!delayOf(row, ms) || (ms > 0 && !run_.wait(ms))) {
            all = false;
            break;
        }
    }
    if (all)
        showProgress(QStringLiteral("Done"));
    // The last status is reported either way; it is 0 after a full run, and also after a delay
    // failure that follows a successful transfer.
    if (main_)
        main_->ErrorMessage(status);
    endRun();
}

TfrmMessage::Pass TfrmMessage::sequencePass()
{
    Pass pass;
    // (text size + 1) / 3 gives 3 for "01,03,02"; the pass runs only as many entries as both the
    // text and SequencerArray hold.
    const size_t entries = static_cast<size_t>((edtSequence->text().size() + 1) / 3);
    for (size_t j = 0; j < entries && j < SequencerArray.size(); ++j) {
        const int row = static_cast<int>(SequencerArray[j]);
        showProgress(QStringLiteral("Sending Msg # %1").arg(row));
        // Entries past 64, past the grid or naming an empty record are skipped without a transfer.
        if (!MessageRecords::valid(row) || row > grdData->rows() || MessageRecords::isEmpty(records_[row]))
            continue;
        // In a sequence, byte 2 of the record decides the direction instead of the R/W cell: only
        // I2CWriteMessage writes.
        pass.status = records_[row][2] == RequestCode::I2CWriteMessage ? SendMessage(static_cast<uint32_t>(row))
                                                                       : ReceiveMessage(static_cast<uint32_t>(row));
        pass.ranAny = true;
        // Any nonzero status other than kStatusIgnored ends the pass as failed and keeps that
        // status for the caller.
        if (pass.status != 0 && pass.status != kStatusIgnored) {
            pass.failed = true;
            return pass;
        }
        int ms = 0;
        if (!delayOf(row, ms)) {
            pass.failed = true;
            return pass;
        }
        if (ms > 0 && !run_.wait(ms)) {
            pass.stopped = true;
            return pass;
        }
        // Checked even when there is no delay, so an entry with a zero delay still ends the pass
        // on a stop request.
        if (run_.stopRequested()) {
            pass.stopped = true;
            return pass;
        }
    }
    return pass;
}

void TfrmMessage::btnSendSequenceClick()
{
    if (!beginRun())
        return;
    const Pass pass = sequencePass();
    // A status is reported only when something was sent; a sequence that sent nothing just shows
    // "Done".
    if (pass.ranAny && main_)
        main_->ErrorMessage(pass.status);
    showProgress(QStringLiteral("Done"));
    endRun();
}

void TfrmMessage::ContinuousSequence()
{
    if (!beginRun())
        return;
    // The button stays enabled so it can be clicked to stop; the loop runs only while its caption
    // reads kStopSequencing.
    btnSendContinuously->setEnabled(true);
    while (btnSendContinuously->text() == kStopSequencing) {
        const Pass pass = sequencePass();
        if (pass.failed) {
            btnSendContinuously->setText(kSendContinuously);
            if (main_)
                main_->ErrorMessage(pass.status);
            break;
        }
        if (pass.stopped || run_.stopRequested())
            break;
        // A pass that sent nothing waits for the next event instead of spinning; otherwise pending
        // input is handled before the next pass.
        run_.letInputThrough(!pass.ranAny);
    }
    btnSendContinuously->setText(kSendContinuously);
    endRun();
}

// ---------------------------------------------------------------------------------------------
// Files

QStringList TfrmMessage::listLines() const
{
    QList<I2cRowTexts> rows;
    for (int r = 1; r <= grdData->rows(); ++r)
        rows << rowTexts(r);
    return formatI2cList(rows, edtSequence->text());
}

void TfrmMessage::mnuOpenClick()
{
    QString path;
    QStringList lines;
    if (!readListToOpen(path, lines))
        return;
    const QString name = QFileInfo(path).fileName();
    const I2cListParse list = parseI2cList(lines);
    // A wrong header loads nothing, and the grid, records, title and path stay as they were.
    if (!list.headerOk) {
        if (main_)
            main_->ErrorMessage(kStatusNotAListFile);
        ui::showError(this, QStringLiteral("%1 is not an I2C message list: its first line is not \"%2\". Nothing was loaded.")
                                .arg(name, kI2cFileHeader));
        return;
    }

    if (editor_)
        editor_->hide();  // its row is about to go
    setWindowTitle(name);
    path_ = path;
    grdData->setRows(0);
    // At least one row remains even for a list with no rows.
    grdData->setRows(std::max<int>(1, static_cast<int>(list.rows.size())));
    records_.clearAll();
    for (int i = 0; i < list.rows.size(); ++i) {
        const int row = i + 1;
        setRowTexts(row, list.rows[i]);
        Report record{};
        composeI2cRecord(list.rows[i], false, record);
        records_.set(row, record);
    }
    renumber();
    grdData->setCurrentRowNumber(1);
    edtSequence->setText(list.sequence);
    // SequencerArray is rebuilt from the loaded text so sequence runs follow it, and the fresh
    // list counts as unchanged.
    SequencerArray = sequenceEntries(list.sequence);
    DataChanged = false;

    // All problems are gathered into one error box, shown after the rows that could be loaded are
    // in place.
    QStringList problems;
    if (list.errorLine)
        problems << QStringLiteral("Loading stopped at line %1: %2. The rows before it (%3) were loaded.")
                        .arg(list.errorLine)
                        .arg(list.error)
                        .arg(list.rows.size());
    if (!list.overLimitLines.isEmpty())
        problems << QStringLiteral("Not loaded, because a list holds at most %1 messages: line %2.")
                        .arg(kMaxMessages)
                        .arg(lineList(list.overLimitLines));
    if (!list.overLongLines.isEmpty())
        problems << QStringLiteral("Not loaded, because a message holds at most %1 data bytes: line %2.")
                        .arg(kMaxEditorBytes)
                        .arg(lineList(list.overLongLines));
    if (!problems.isEmpty())
        ui::showError(this, name + QStringLiteral(":\n") + problems.join(QLatin1Char('\n')));
}

void TfrmMessage::mnuNewClick()
{
    if (running())
        return;
    if (DataChanged) {
        // Cancel, or a save that returns false, leaves the list untouched; No discards the
        // changes.
        const auto answer = ui::ask(this, QStringLiteral("Save changes?"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes) {
            if (!mnuSaveClick())
                return;
            DataChanged = false;
        }
    }
    if (editor_)
        editor_->hide();
    setWindowTitle(kTitle);
    path_.clear();
    resetGrid(kInitialRows);
}

}  // namespace tarrow
