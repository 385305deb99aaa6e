#pragma once
// The SPI message editor TfrmSPIEditor: edits one message of the SPI expert window (the bytes to
// send, the delay after the message and a note). It opens on the message of the current grid
// row (a MISO row edits its own message), takes the bytes from the message's record, and when it
// closes ("Close Editor", the close box or Escape) writes the MOSI row and the record, then hides.
//
// Cells: an edit that ends (return, moving on, clicking elsewhere) completes the cell (an emptied
// cell becomes FF, one digit gets a leading 0); moving on from a cell that was not edited makes
// an empty one 00. Like the I2C editor it follows its message when rows are inserted or deleted
// while it is open, and writes nothing when its message was deleted.

#include "board/Report.h"

#include <QDialog>
#include <QPersistentModelIndex>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tarrow::expert {

class ArrowSpinBox;
class CellRowGrid;
class MessageGrid;
class MessageRecords;

class TfrmSPIEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxBytes = 48;

    TfrmSPIEditor(MessageGrid *grid, MessageRecords *records, QWidget *parent);

    // Shows the editor for the message of a grid row (1..); while it is visible it only comes to
    // the front and keeps its message.
    void showForRow(int row);
    // The message being edited (1..), 0 when it was deleted.
    int message() const;

    QGroupBox *grbMessage = nullptr;
    CellRowGrid *grdWrite = nullptr;
    ArrowSpinBox *spnBytes = nullptr;
    QSpinBox *edtDelay = nullptr;
    QLineEdit *edtComments = nullptr;
    QPushButton *btnClose = nullptr;

    // Writes the message and hides the editor.
    void FormClose();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void FormShow();
    void spnBytesChange(int value);

    MessageGrid *grid_;
    MessageRecords *records_;
    QPersistentModelIndex mosiRow_;
};

}  // namespace tarrow::expert
