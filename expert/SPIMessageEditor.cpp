/*
 * Implements the SPI message editor dialog. showForRow pins the message's MOSI row with a
 * persistent model index. FormShow fills the byte cells from the message's record and the delay
 * and note from the grid row. FormClose writes the cells back to both the grid row and the record,
 * then hides the dialog. Because the persistent index moves with inserted rows and turns invalid
 * when its row is deleted, message() follows the message, and a deleted message gives 0 and writes
 * nothing.
 */
#include "expert/SPIMessageEditor.h"

#include "expert/ExpertWidgets.h"
#include "expert/CellRowGrid.h"
#include "expert/ExpertMode.h"
#include "expert/HexText.h"
#include "expert/I2cListFile.h"
#include "expert/MessageEditor.h"
#include "expert/MessageGrid.h"
#include "expert/MessageRecords.h"
#include "expert/SpiListFile.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarrow::expert {

TfrmSPIEditor::TfrmSPIEditor(MessageGrid *grid, MessageRecords *records, QWidget *parent)
    : QDialog(parent), grid_(grid), records_(records)
{
    setObjectName(QStringLiteral("frmSPIEditor"));
    setWindowTitle(QStringLiteral("Message Editor"));
    setModal(false);

    spnBytes = new ArrowSpinBox(this);
    spnBytes->setObjectName(QStringLiteral("spnBytes"));
    spnBytes->setRange(1, kMaxBytes);
    spnBytes->setValue(1);
    connect(spnBytes, &QSpinBox::valueChanged, this, &TfrmSPIEditor::spnBytesChange);

    edtDelay = new QSpinBox(this);
    edtDelay->setObjectName(QStringLiteral("edtDelay"));
    edtDelay->setRange(0, kMaxDelayMs);

    grbMessage = new QGroupBox(QStringLiteral("Message"), this);
    grbMessage->setObjectName(QStringLiteral("grbMessage"));
    grdWrite = new CellRowGrid(CellRowGrid::Accept::HexDigits, 2, grbMessage);
    grdWrite->setObjectName(QStringLiteral("grdWrite"));
    grdWrite->setCellSize(30, 24);
    // The two rules differ only in the fill text passed to completeByteText: FF when an edit is
    // committed, 00 when an unedited cell is left.
    grdWrite->commitRule = [](const QString &cell) { return completeByteText(cell, QStringLiteral("FF")); };
    grdWrite->leaveRule = [](const QString &cell) { return completeByteText(cell, QStringLiteral("00")); };
    grdWrite->setCells(1);
    grdWrite->setCellText(0, QStringLiteral("FF"));
    auto *gl = new QVBoxLayout(grbMessage);
    gl->addWidget(grdWrite);

    edtComments = new QLineEdit(this);
    edtComments->setObjectName(QStringLiteral("edtComments"));
    edtComments->setMaxLength(kMaxNoteChars);  // what the list file keeps

    btnClose = new QPushButton(QStringLiteral("Close Editor"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    btnClose->setAutoDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &TfrmSPIEditor::FormClose);

    auto labelled = [this](const QString &caption, QWidget *w, const QString &name) {
        return expert::labelled(this, caption, w, name);
    };
    auto *top = new QHBoxLayout;
    top->addLayout(labelled(QStringLiteral("Number of Bytes"), spnBytes, QStringLiteral("lblBytes")));
    top->addLayout(labelled(QStringLiteral("Delay After Message (ms)"), edtDelay, QStringLiteral("lblDelay")));
    top->addStretch(1);

    auto *notes = expert::notesRow(this, edtComments);
    auto *bottom = expert::closeRow(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grbMessage);
    layout->addLayout(notes);
    layout->addStretch(1);
    layout->addLayout(bottom);
    resize(777, std::max(272, sizeHint().height()));
}

// Grid rows 5 and 6 are message 3: mosiRow_ holds model row 4, and 4 / 2 + 1 = 3.
int TfrmSPIEditor::message() const { return mosiRow_.isValid() ? mosiRow_.row() / 2 + 1 : 0; }

void TfrmSPIEditor::showForRow(int row)
{
    // While visible, the editor keeps its current message, and a second request only brings it
    // forward.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    if (row < 1 || row > grid_->rows())
        return;
    // A MISO row, which has an even number, maps to the MOSI row above it: row 6 gives 5, and row
    // 5 stays 5.
    const int mosi = row % 2 ? row : row - 1;
    mosiRow_ = QPersistentModelIndex(grid_->model()->index(mosi - 1, 0));
    FormShow();
    show();
    raise();
    activateWindow();
}

void TfrmSPIEditor::FormShow()
{
    const int m = message();
    const int mosi = 2 * m - 1;
    setWindowTitle(QStringLiteral("Message Editor - Msg # %1").arg(m));
    // The bytes come from the record: it is what "Send" sends.
    const Report &record = (*records_)[m];
    // The count is clamped to 48 so the cells never outnumber the editor's limit; a zero-length
    // record still shows one FF cell.
    const int n = std::min(spiMessageLength(record), kMaxBytes);
    {
        // Blocked so setting the count does not run spnBytesChange, which would fill new cells
        // with FF before the record's bytes are loaded.
        QSignalBlocker block(spnBytes);
        spnBytes->setValue(std::max(n, 1));
    }
    grdWrite->commitOpenEditor();
    grdWrite->setCells(std::max(n, 1));
    grdWrite->clearCells();
    if (n == 0)
        grdWrite->setCellText(0, QStringLiteral("FF"));
    for (int k = 0; k < n; ++k)
        grdWrite->setCellText(k, hexByte(record[static_cast<size_t>(4 + k)]));
    grdWrite->setCurrentCell(0, 0);
    // A delay text that is missing or not a decimal within 0..kMaxDelayMs shows as 0.
    edtDelay->setValue(parseDecimal(grid_->cell(mosi, TfrmSPIexpert::colDelay), kMaxDelayMs).value_or(0));
    edtComments->setText(grid_->cell(mosi, TfrmSPIexpert::colNotes));
}

void TfrmSPIEditor::spnBytesChange(int value)
{
    grdWrite->commitOpenEditor();
    const int old = grdWrite->cells();
    grdWrite->setCells(value);
    // Only cells past the old count get FF: going from 2 to 4 bytes fills cells 2 and 3, and the
    // existing cells keep their text.
    for (int k = old; k < value; ++k)
        grdWrite->setCellText(k, QStringLiteral("FF"));
}

void TfrmSPIEditor::FormClose()
{
    grdWrite->commitOpenEditor();
    const int m = message();
    const int mosi = 2 * m - 1;
    // A deleted message gives m = 0 and skips the write; the row check also skips a MOSI row past
    // the end of the grid.
    if (m >= 1 && mosi <= grid_->rows()) {
        const int n = spnBytes->value();
        QStringList cells;
        Report record{};
        // The record is built as composeSpiRecord builds it: the count in byte 3, the bytes from
        // byte 4, and every other byte 0.
        record[3] = static_cast<uint8_t>(n);
        for (int k = 0; k < n; ++k) {
            // Each cell is completed with FF before it is stored, so an emptied cell sends FF and
            // the grid shows the completed text.
            const QString cell = completeByteText(grdWrite->cellText(k), QStringLiteral("FF"));
            grdWrite->setCellText(k, cell);
            cells << cell;
            record[static_cast<size_t>(4 + k)] = parseHexByte(cell).value_or(0xFF);
        }
        // The cells are joined with commas, as in "9F,00,00", the form the list file writes and
        // composeSpiRecord reads.
        grid_->setCell(mosi, TfrmSPIexpert::colData, cells.join(QLatin1Char(',')));
        grid_->setCell(mosi, TfrmSPIexpert::colDelay, QString::number(edtDelay->value()));
        grid_->setCell(mosi, TfrmSPIexpert::colNotes, edtComments->text());
        records_->set(m, record);
    }
    hide();
}

void TfrmSPIEditor::closeEvent(QCloseEvent *event)
{
    // Only a visible editor writes its message when a close event arrives.
    if (isVisible())
        FormClose();
    event->accept();
}

// Escape ends in reject; here it writes and hides the dialog, so Escape keeps the edits just as
// "Close Editor" does.
void TfrmSPIEditor::reject() { FormClose(); }

}  // namespace tarrow::expert
