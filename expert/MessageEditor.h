#pragma once
// The I2C message editor TfrmEditor: edits one row of the I2C message list (address, direction,
// stop condition, data bytes, delay, note). Closing it ("Close Editor", the close box or Escape)
// writes the row's cells and composes the row's 65-byte request (requests 3 and 4 of the board
// protocol) in the list's records, then hides it.
//
// The editor follows its row: rows inserted or deleted before it while it is open do not make it
// write to another message, and a row deleted while it is open is not written at all.

#include "board/Report.h"

#include <QDialog>
#include <QPersistentModelIndex>
#include <QSpinBox>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarrow::expert {

class CellRowGrid;
class CharKeyFilter;
class MessageGrid;
class MessageRecords;

// A spin box changed by its arrows only (the number cannot be typed).
class ArrowSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit ArrowSpinBox(QWidget *parent = nullptr);
};

class TfrmEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxBytes = 48;

    TfrmEditor(MessageGrid *grid, MessageRecords *records, QWidget *parent);

    // Shows the editor for a row of the list; while it is visible it only comes to the front and
    // keeps its row.
    void showForRow(int row);
    // The row being edited (1..), 0 when its row was deleted.
    int EditRow() const;

    QLineEdit *edtAddress = nullptr;
    QComboBox *cmbRW = nullptr;
    QComboBox *cmbStop = nullptr;
    ArrowSpinBox *spnBytes = nullptr;
    QSpinBox *edtDelay = nullptr;
    QLabel *lblNote = nullptr;
    QGroupBox *grbWrite = nullptr;
    CellRowGrid *grdWrite = nullptr;
    QLineEdit *edtNotes = nullptr;
    QPushButton *btnOK = nullptr;

    // Writes the row and hides the editor.
    void FormClose();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void FormShow();
    void spnBytesChange(int value);
    void edtAddressExit();

    MessageGrid *grid_;
    MessageRecords *records_;
    QPersistentModelIndex row_;
    CharKeyFilter *hexKeys_ = nullptr;
};

}  // namespace tarrow::expert
