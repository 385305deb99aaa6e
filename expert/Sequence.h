#pragma once
// The sequence editor TfrmSequenceEditor: edits the run order of an expert window (the sequence
// field and the row numbers that "Send Sequence" and "Send Continuously" run through). There is
// at most one; it is created on first use, hidden (not destroyed) by "OK", and shown again for
// whichever window asks. It belongs to the window that last opened it and goes with it.
//
// A window that has a run order implements ISequenceOwner and opens the editor with
// TfrmSequenceEditor::showFor(window, owner).
//
// "OK" takes the 64 cells in order, passes over empty cells and 0, and refuses a number above 64
// with "The maximum Msg #" / "is 64 in the Sequencer" (the editor stays open and nothing
// changes); otherwise the owner gets the text ("01,03,02") and the row numbers.

#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <vector>

class QPushButton;
class QGroupBox;

namespace tarrow::expert {

class CellRowGrid;

class ISequenceOwner {
public:
    virtual ~ISequenceOwner() = default;
    virtual QString sequenceText() const = 0;
    virtual void setSequence(const QString &text, const std::vector<uint32_t> &entries) = 0;
};

class TfrmSequenceEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCells = 64;

    // Creates the editor if there is none, loads the owner's sequence and shows it.
    static TfrmSequenceEditor *showFor(QWidget *window, ISequenceOwner *owner);
    // The editor if one exists.
    static TfrmSequenceEditor *existing();

    CellRowGrid *grdSequencer = nullptr;
    QGroupBox *grbSequencer = nullptr;
    QPushButton *btnOK = nullptr;

    void btnOKClick();

private:
    explicit TfrmSequenceEditor(QWidget *window);
    void FormShow();

    QPointer<QWidget> ownerWindow_;
    ISequenceOwner *owner_ = nullptr;
};

}  // namespace tarrow::expert
