/*
 * Implements the Auto Write box and its suspension guard. The caption, and optionally the colour,
 * follow the state through showState. Each change made by program blocks the box's signals, so
 * handlers connected to its state changes do not run.
 */
#include "panels/common/AutoWriteBox.h"

#include <QSignalBlocker>

namespace tarrow {

TAutoWriteBox::TAutoWriteBox(QWidget *parent, const QString &objectName, bool captionChanges, bool checked)
    : QCheckBox(onCaption(), parent), captionChanges_(captionChanges)
{
    setObjectName(objectName);
    setChecked(checked);
    connect(this, &QCheckBox::clicked, this, &TAutoWriteBox::chbAutoWriteClick);
}

void TAutoWriteBox::chbAutoWriteClick(bool checked)
{
    if (captionChanges_)
        showState(checked);
}

void TAutoWriteBox::setCaptions(const QString &on, const QString &off, bool coloured)
{
    on_ = on;
    off_ = off;
    coloured_ = coloured;
    // Re-shows at once so the new caption matches the current state.
    showState(isChecked());
}

void TAutoWriteBox::showState(bool on)
{
    setText(on ? on_ : off_);
    if (coloured_) {
        QPalette p = palette();
        // Only the text colour changes: dark green while on, red while off.
        p.setColor(QPalette::WindowText, on ? QColor(0x00, 0x80, 0x00) : QColor(0xFF, 0x00, 0x00));
        setPalette(p);
    }
}

void TAutoWriteBox::switchOff() { setOn(false); }

void TAutoWriteBox::setOn(bool on)
{
    // Blocking signals keeps setChecked from reaching state-change handlers; the caption is then
    // set directly.
    const QSignalBlocker block(this);
    setChecked(on);
    if (captionChanges_)
        showState(on);
}

TAutoWriteSuspension::TAutoWriteSuspension(TAutoWriteBox *box) : box_(box)
{
    if (box_) {
        was_ = box_->isChecked();
        // The guard changes only the check state, not the caption. The destructor restores the
        // remembered state under the same blocking.
        const QSignalBlocker block(box_);
        box_->setChecked(false);
    }
}

TAutoWriteSuspension::~TAutoWriteSuspension()
{
    if (box_) {
        const QSignalBlocker block(box_);
        box_->setChecked(was_);
    }
}

}  // namespace tarrow
