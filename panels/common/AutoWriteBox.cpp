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
        setText(checked ? onCaption() : offCaption());
}

void TAutoWriteBox::switchOff() { setOn(false); }

void TAutoWriteBox::setOn(bool on)
{
    const QSignalBlocker block(this);
    setChecked(on);
    if (captionChanges_)
        setText(on ? onCaption() : offCaption());
}

TAutoWriteSuspension::TAutoWriteSuspension(TAutoWriteBox *box) : box_(box)
{
    if (box_) {
        was_ = box_->isChecked();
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
