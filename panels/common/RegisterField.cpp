#include "panels/common/RegisterField.h"

namespace tarrow {

QStringList bitLabels(const QString &prefix, int bits)
{
    QStringList l;
    for (int b = 0; b < bits; ++b)
        l << prefix + QString::number(b);
    return l;
}

TRegisterField::TRegisterField(const TRegisterSpec &spec, QWidget *parent) : QObject(parent), spec_(spec)
{
    edit_ = new THexRegisterEdit(spec.field, spec.reg, spec.resetText, spec.digits, parent);
    edit_->setReadOnly(spec.readOnly);
    if (!spec.boxPrefix.isEmpty() || !spec.fixedCaptions.isEmpty()) {
        TBitBoxGroup::Options o;
        o.boxPrefix = spec.boxPrefix;
        o.bits = spec.bits;
        o.words = spec.words;
        o.fixedCaptions = spec.fixedCaptions;
        o.bitLabels = spec.bitLabels;
        o.displayOnly = spec.readOnly;
        o.orientation = spec.orientation;
        boxes_ = new TBitBoxGroup(o, parent);
        connect(boxes_, &TBitBoxGroup::clicked, this, &TRegisterField::boxClicked);
    }
    reset();
    connect(edit_, &THexRegisterEdit::valueChanged, this, &TRegisterField::fieldChanged);
}

void TRegisterField::reset()
{
    edit_->resetText(spec_.resetText);
    if (!boxes_)
        return;
    if (const auto v = parseHex(spec_.resetText))
        boxes_->setValue(*v);
    else
        boxes_->setUndefined(spec_.undefinedCaption, spec_.grayedWhenUndefined);
}

void TRegisterField::fieldChanged(int value)
{
    if (boxes_)
        boxes_->setValue(value);
    if (onChange)
        onChange(value);
    emit changed(value);
}

void TRegisterField::boxClicked(int weight, bool checked)
{
    const auto current = value();
    if (!current) {
        // The field holds no value to change (the error has been shown): the box goes back.
        if (const auto v = parseHex(edit_->text()))
            boxes_->setValue(*v);
        else
            boxes_->setValue(checked ? boxes_->value() & ~weight : boxes_->value() | weight);
        return;
    }
    edit_->showValue(checked ? (*current | weight) : (*current & ~weight));
}

}  // namespace tarrow
