/*
 * A check box whose caption follows its checked state from a pair of captions. showState can
 * instead use a separate wording when the state came from a device read.
 */
#include "panels/common/StateCaptionBox.h"

namespace tarrow {

TStateCaptionBox::TStateCaptionBox(const QString &objectName, int tag, const TStateCaptions &captions, bool ticked,
                                   QWidget *parent)
    : TMarkupCheckBox(QString(), parent), captions_(captions), tag_(tag)
{
    setObjectName(objectName);
    // Runs before the toggled connection exists, so showState sets the first caption itself.
    showState(ticked);
    // clicked() is emitted after the state changed: the caption is set first, so handlers see it.
    connect(this, &QCheckBox::toggled, this, [this](bool on) { setCaption(on ? captions_.on : captions_.off); });
}

void TStateCaptionBox::setCaptions(const TStateCaptions &captions)
{
    captions_ = captions;
    setCaption(isChecked() ? captions_.on : captions_.off);
}

void TStateCaptionBox::showState(bool ticked, bool byRead)
{
    // With signals blocked, toggled does not fire, so the handler cannot overwrite the read
    // wording, and no clicked goes out.
    const QSignalBlocker block(this);
    setChecked(ticked);
    const QString &read = ticked ? captions_.onRead : captions_.offRead;
    // An empty read wording falls back to the normal caption. For example, a box ticked by a read
    // with onRead empty shows on.
    setCaption(byRead && !read.isEmpty() ? read : (ticked ? captions_.on : captions_.off));
}

}  // namespace tarrow
