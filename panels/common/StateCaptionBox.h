#pragma once
// A check box standing for one bit, whose caption names the bit's state: one caption while
// ticked, another while not, and (optionally) other wordings when the state was set from a
// device read. Captions may carry colour markup (see TMarkupCheckBox).
//
// showState() sets the box by program without emitting clicked(); the caption follows.
// A user click flips the box, sets the caption for the new state, then emits clicked().

#include "panels/common/MarkupCheckBox.h"

namespace tarrow {

struct TStateCaptions {
    QString on;          // caption while ticked
    QString off;         // caption while not ticked
    QString onRead;      // caption when ticked by a read (empty: on)
    QString offRead;     // caption when unticked by a read (empty: off)
};

class TStateCaptionBox : public TMarkupCheckBox {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
public:
    // tag: the bit weight the box stands for.
    TStateCaptionBox(const QString &objectName, int tag, const TStateCaptions &captions, bool ticked,
                     QWidget *parent = nullptr);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const TStateCaptions &captions() const { return captions_; }
    void setCaptions(const TStateCaptions &captions);

    // Sets the state by program (no clicked()), with the read wording when byRead.
    void showState(bool ticked, bool byRead = false);
    // The box's bit weight if ticked, else 0.
    int bits() const { return isChecked() ? tag_ : 0; }

private:
    TStateCaptions captions_;
    int tag_;
};

}  // namespace tarrow
