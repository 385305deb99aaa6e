/*
 * Non-modal dialog that edits one row of the message grid. showForRow pins the row with a
 * persistent model index, and FormShow copies that row's cells into the controls. The byte count
 * spin box resizes the byte grid, filling new cells with "FF". FormClose runs from the button, the
 * close box and Escape. It completes the typed texts, writes them back to the grid, stores the
 * composed request in MessageRecords and hides the dialog. Because the index moves with inserted
 * and deleted rows, EditRow gives the current number, or 0 once the row is gone.
 */
#include "expert/MessageEditor.h"

#include "expert/ExpertWidgets.h"
#include "expert/CellRowGrid.h"
#include "expert/HexText.h"
#include "expert/MessageGrid.h"
#include "expert/MessageRecords.h"
#include "expert/Universal_III.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tarrow::expert {

namespace {
QString completeByte(const QString &text, const QString &emptyAs) { return completeByteText(text, emptyAs); }
}  // namespace

// The line edit is read-only, so the value changes only by stepping.
ArrowSpinBox::ArrowSpinBox(QWidget *parent) : QSpinBox(parent) { lineEdit()->setReadOnly(true); }

TfrmEditor::TfrmEditor(MessageGrid *grid, MessageRecords *records, QWidget *parent)
    : QDialog(parent), grid_(grid), records_(records)
{
    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(QStringLiteral("Message Editor"));
    setModal(false);
    hexKeys_ = new CharKeyFilter(kHexChars, this);

    edtAddress = new QLineEdit(QStringLiteral("A0"), this);
    edtAddress->setObjectName(QStringLiteral("edtAddress"));
    edtAddress->setMaxLength(2);
    edtAddress->setValidator(new UpperHexValidator(edtAddress));
    edtAddress->installEventFilter(hexKeys_);
    edtAddress->setFixedWidth(48);
    edtAddress->setAlignment(Qt::AlignCenter);
    connect(edtAddress, &QLineEdit::editingFinished, this, &TfrmEditor::edtAddressExit);

    cmbRW = new QComboBox(this);
    cmbRW->setObjectName(QStringLiteral("cmbRW"));
    cmbRW->addItems({QStringLiteral("Write"), QStringLiteral("Read")});

    cmbStop = new QComboBox(this);
    cmbStop->setObjectName(QStringLiteral("cmbStop"));
    cmbStop->addItems({QStringLiteral("Yes"), QStringLiteral("No")});

    spnBytes = new ArrowSpinBox(this);
    spnBytes->setObjectName(QStringLiteral("spnBytes"));
    spnBytes->setRange(1, kMaxBytes);
    spnBytes->setValue(1);
    connect(spnBytes, &QSpinBox::valueChanged, this, &TfrmEditor::spnBytesChange);

    edtDelay = new QSpinBox(this);
    edtDelay->setObjectName(QStringLiteral("edtDelay"));
    edtDelay->setRange(0, 60000);

    lblNote = new QLabel(QStringLiteral("Note: Maximum number of bytes is limited to 48"), this);
    lblNote->setObjectName(QStringLiteral("lblNote"));

    grbWrite = new QGroupBox(QStringLiteral("Write Message"), this);
    grbWrite->setObjectName(QStringLiteral("grbWrite"));
    grdWrite = new CellRowGrid(CellRowGrid::Accept::HexDigits, 2, grbWrite);
    grdWrite->setObjectName(QStringLiteral("grdWrite"));
    grdWrite->setCellSize(30, 24);
    // On leaving a cell, an empty cell becomes "00" and a single digit gets a leading "0".
    grdWrite->leaveRule = [](const QString &cell) { return completeByte(cell, QStringLiteral("00")); };
    grdWrite->setCells(1);
    grdWrite->setCellText(0, QStringLiteral("FF"));
    auto *gl = new QVBoxLayout(grbWrite);
    gl->addWidget(grdWrite);

    edtNotes = new QLineEdit(this);
    edtNotes->setObjectName(QStringLiteral("edtNotes"));

    btnOK = new QPushButton(QStringLiteral("Close Editor"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setAutoDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditor::FormClose);

    auto labelled = [this](const QString &caption, QWidget *w, const QString &name) {
        return expert::labelled(this, caption, w, name);
    };
    auto *top = new QHBoxLayout;
    top->addLayout(labelled(QStringLiteral("Address"), edtAddress, QStringLiteral("lblAddress")));
    top->addLayout(labelled(QStringLiteral("Read/Write"), cmbRW, QStringLiteral("lblRW")));
    top->addLayout(labelled(QStringLiteral("Stop?"), cmbStop, QStringLiteral("lblStop")));
    top->addLayout(labelled(QStringLiteral("Number of Bytes"), spnBytes, QStringLiteral("lblBytes")));
    top->addLayout(labelled(QStringLiteral("Delay After Message (ms)"), edtDelay, QStringLiteral("lblDelay")));
    top->addStretch(1);

    auto *notes = expert::notesRow(this, edtNotes);
    auto *bottom = expert::closeRow(btnOK);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblNote);
    layout->addWidget(grbWrite);
    layout->addLayout(notes);
    layout->addLayout(bottom);
    resize(720, sizeHint().height());
}

// The persistent index becomes invalid when its row is removed, giving 0; otherwise its 0-based
// row is made 1-based.
int TfrmEditor::EditRow() const { return row_.isValid() ? row_.row() + 1 : 0; }

void TfrmEditor::showForRow(int row)
{
    // An editor already open is not reloaded, so unsaved edits and the pinned row survive a second
    // request.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    // Out-of-range rows are ignored and nothing is shown.
    if (row < 1 || row > grid_->rows())
        return;
    row_ = QPersistentModelIndex(grid_->model()->index(row - 1, 0));
    FormShow();
    show();
    raise();
    activateWindow();
}

void TfrmEditor::FormShow()
{
    const int row = EditRow();
    setWindowTitle(QStringLiteral("Message Editor - Msg # %1").arg(row));
    const QString address = grid_->cell(row, TfrmMessage::colAddress);
    // Empty cells fall back to the editor's defaults: address "A0", Write, and (below) Yes and
    // delay 0.
    edtAddress->setText(address.isEmpty() ? QStringLiteral("A0") : address);
    const QString rw = grid_->cell(row, TfrmMessage::colRW);
    cmbRW->setCurrentIndex(rw == QLatin1String("Write") || rw.isEmpty() ? 0 : 1);

    const QString data = grid_->cell(row, TfrmMessage::colData);
    // "00,12,34" has length 8, so (8+1) div 3 = 3 bytes; the count is capped at 48, and an empty
    // row still shows one cell.
    const int n = std::clamp(dataByteCount(data), 0, kMaxBytes);
    {
        // Blocked so spnBytesChange does not append "FF" cells before the cells are loaded from
        // the data.
        QSignalBlocker block(spnBytes);
        spnBytes->setValue(std::max(n, 1));
    }
    grdWrite->commitOpenEditor();
    grdWrite->setCells(std::max(n, 1));
    grdWrite->clearCells();
    if (n == 0)
        grdWrite->setCellText(0, QStringLiteral("FF"));
    // Cell k takes characters 3k and 3k+1; for "00,12,34", k = 2 gives "34".
    for (int k = 0; k < n; ++k)
        grdWrite->setCellText(k, data.mid(3 * k, 2));
    grdWrite->setCurrentCell(0, 0);

    const QString stop = grid_->cell(row, TfrmMessage::colStop);
    cmbStop->setCurrentIndex(stop == QLatin1String("Yes") || stop.isEmpty() ? 0 : 1);
    // A delay cell that is empty or not a number within 0..60000 shows as 0.
    edtDelay->setValue(parseDecimal(grid_->cell(row, TfrmMessage::colDelay), 60000).value_or(0));
    edtNotes->setText(grid_->cell(row, TfrmMessage::colNotes));
}

void TfrmEditor::spnBytesChange(int value)
{
    grdWrite->commitOpenEditor();
    // Growing appends "FF" cells only after the old last one; cells that already existed keep
    // their text.
    const int old = grdWrite->cells();
    grdWrite->setCells(value);
    for (int k = old; k < value; ++k)
        grdWrite->setCellText(k, QStringLiteral("FF"));
}

void TfrmEditor::edtAddressExit()
{
    // An empty address becomes "A0" and "5" becomes "05"; setText runs only on a real change.
    const QString completed = completeByte(edtAddress->text(), QStringLiteral("A0"));
    if (completed != edtAddress->text())
        edtAddress->setText(completed);
}

void TfrmEditor::FormClose()
{
    // Closing can happen mid-edit, so the open cell and the address are completed first, and the
    // texts read below are final.
    grdWrite->commitOpenEditor();
    edtAddressExit();
    const int row = EditRow();
    // A deleted row (0) is not written, but the dialog is still hidden.
    if (row >= 1 && row <= grid_->rows()) {
        const int n = spnBytes->value();
        QStringList cells;
        Report record{};
        for (int k = 0; k < n; ++k) {
            // Each cell is completed (empty to "FF") and written back. A text that still does not
            // parse gives 0xFF in the record.
            const QString cell = completeByte(grdWrite->cellText(k), QStringLiteral("FF"));
            grdWrite->setCellText(k, cell);
            cells << cell;
            record[static_cast<size_t>(7 + k)] = parseHexByte(cell).value_or(0xFF);
        }
        const bool read = cmbRW->currentText() == QLatin1String("Read");
        const bool stop = cmbStop->currentText() == QLatin1String("Yes");
        record[0] = 0;
        // This is the same byte layout as composeI2cRecord, except that bit 0 of the address
        // always follows the direction. A Write row with "A1" is stored as 0xA0.
        record[1] = static_cast<uint8_t>(n + 6);
        record[2] = read ? RequestCode::I2CReadMessage : RequestCode::I2CWriteMessage;
        record[3] = static_cast<uint8_t>(n);
        record[4] = 0;
        record[5] = stop ? 15 : 13;
        uint8_t address = parseHexByte(edtAddress->text()).value_or(0xA0);
        address = read ? (address | 0x01) : (address & 0xFE);
        record[6] = address;

        grid_->setCell(row, TfrmMessage::colRW, cmbRW->currentText());
        grid_->setCell(row, TfrmMessage::colData, cells.join(QLatin1Char(',')));
        grid_->setCell(row, TfrmMessage::colStop, cmbStop->currentText());
        grid_->setCell(row, TfrmMessage::colDelay, QString::number(edtDelay->value()));
        grid_->setCell(row, TfrmMessage::colNotes, edtNotes->text());
        // The address cell is written last, with the adjusted byte, so the grid shows what the
        // record holds.
        records_->set(row, record);
        grid_->setCell(row, TfrmMessage::colAddress, hexByte(address));
    }
    hide();
}

void TfrmEditor::closeEvent(QCloseEvent *event)
{
    // Writes only while the dialog is shown, so a close of an already hidden editor writes
    // nothing.
    if (isVisible())
        FormClose();
    event->accept();
}

// Escape saves the row like the close button instead of discarding the edits.
void TfrmEditor::reject() { FormClose(); }

}  // namespace tarrow::expert
