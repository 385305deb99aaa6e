/*
 * Binds one register's hex edit to an optional group of bit boxes. The edit holds the value and
 * the boxes mirror it. Typing reaches fieldChanged, which updates the boxes, calls onChange and
 * emits changed. A box click reaches boxClicked, which sets or clears that bit's weight in the
 * edit's value. reset and display set both from the spec or a given value.
 */
#include "panels/common/RegisterField.h"

namespace tarrow {

// Example: ("D", 3) gives D0, D1, D2; a bits value of 0 or less gives an empty list.
QStringList bitLabels(const QString &prefix, int bits)
{
    QStringList l;
    for (int b = 0; b < bits; ++b)
        l << prefix + QString::number(b);
    return l;
}

TRegisterField::TRegisterField(const TRegisterSpec &def, QWidget *parent) : QObject(parent), spec_(def)
{
    edit_ = new THexRegisterEdit(def.field, def.reg, def.resetText, def.digits, parent);
    edit_->setReadOnly(def.readOnly);
    // The bit boxes are made only when a box prefix or fixed captions are given; otherwise boxes_
    // stays null.
    if (!def.boxPrefix.isEmpty() || !def.fixedCaptions.isEmpty()) {
        TBitBoxGroup::Options o;
        o.boxPrefix = def.boxPrefix;
        o.bits = def.bits;
        o.words = def.words;
        o.fixedCaptions = def.fixedCaptions;
        o.bitLabels = def.bitLabels;
        o.displayOnly = def.readOnly;
        o.orientation = def.orientation;
        boxes_ = new TBitBoxGroup(o, parent);
        connect(boxes_, &TBitBoxGroup::clicked, this, &TRegisterField::boxClicked);
    }
    // reset runs before valueChanged is connected, so setting the initial text reaches no handler.
    reset();
    connect(edit_, &THexRegisterEdit::valueChanged, this, &TRegisterField::fieldChanged);
}

void TRegisterField::reset()
{
    edit_->resetText(spec_.resetText);
    if (!boxes_)
        return;
    // If the reset text is not hex, the boxes show the undefined caption instead of a value.
    if (const auto v = parseHex(spec_.resetText))
        boxes_->setValue(*v);
    else
        boxes_->setUndefined(spec_.undefinedCaption, spec_.grayedWhenUndefined);
}

void TRegisterField::display(int value)
{
    edit_->resetText(hexText(value, spec_.digits));
    if (boxes_)
        boxes_->setValue(value);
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
    // Example: current 0x12 with weight 4 checked gives 0x16; unchecked it gives 0x12 & ~4, which
    // is 0x12.
    edit_->showValue(checked ? (*current | weight) : (*current & ~weight));
}

}  // namespace tarrow
