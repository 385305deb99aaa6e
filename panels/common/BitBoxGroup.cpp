/*
 * Builds one box per bit into a grid inside an inner container, with the highest bit in the first
 * row or column, and keeps the boxes in boxes_ indexed by bit. value() reads the checked boxes
 * back into a number. setValue() and setUndefined() change the boxes with their signals blocked. A
 * user click recaptions its box through caption() and is re-emitted as clicked(weight, checked).
 */
#include "panels/common/BitBoxGroup.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tarrow {

TBitBoxGroup::TBitBoxGroup(const Options &options, QWidget *parent) : QWidget(parent), options_(options)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The inner container lets displayOnly disable all boxes at once while the group widget itself
    // stays enabled.
    container_ = new QWidget(this);
    outer->addWidget(container_);
    auto *grid = new QGridLayout(container_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    const int n = options_.bits;
    boxes_.resize(static_cast<size_t>(n));
    for (int bit = n - 1; bit >= 0; --bit) {
        // With 8 bits, bit 7 takes slot 0 and bit 0 takes slot 7.
        const int slot = n - 1 - bit;  // highest bit first
        auto *box = new TMarkupCheckBox(QString(), container_);
        // A name from boxNames wins for the bits it covers; otherwise prefix "chbReg2" names bit 3
        // "chbReg23".
        box->setObjectName(bit < options_.boxNames.size() ? options_.boxNames[bit]
                                                          : options_.boxPrefix + QString::number(bit));
        box->setProperty("tag", 1 << bit);
        if (options_.words.isEmpty() && bit < options_.fixedCaptions.size())
            box->setCaption(options_.fixedCaptions[bit]);
        if (!options_.words.isEmpty()) {
            // Room for the longer word, so that the layout does not move when a caption changes.
            int w = 0;
            // The box is measured with both words, so its caption is left at the zero word until
            // setValue or a click recaptions it.
            for (const QString &word : {options_.words.one, options_.words.zero}) {
                box->setCaption(word);
                w = qMax(w, box->sizeHint().width());
            }
            box->setMinimumWidth(w);
        }
        boxes_[static_cast<size_t>(bit)] = box;
        QLabel *label = nullptr;
        if (bit < options_.bitLabels.size())
            label = new QLabel(options_.bitLabels[bit], container_);
        // Vertical puts labels in column 0 and boxes in column 1, one row per slot; horizontal
        // puts labels in row 0 and boxes in row 1.
        if (options_.orientation == Qt::Vertical) {
            if (label)
                grid->addWidget(label, slot, 0);
            grid->addWidget(box, slot, 1);
        } else {
            if (label)
                grid->addWidget(label, 0, slot, Qt::AlignHCenter);
            grid->addWidget(box, 1, slot, Qt::AlignHCenter);
        }
        connect(box, &QCheckBox::clicked, this, [this, bit](bool checked) {
            caption(bit, checked);
            emit clicked(1 << bit, checked);
        });
    }
    if (options_.displayOnly)
        container_->setEnabled(false);
}

int TBitBoxGroup::value() const
{
    int v = 0;
    for (int bit = 0; bit < options_.bits; ++bit)
        if (box(bit)->checkState() == Qt::Checked)
            v |= 1 << bit;
    return v;
}

void TBitBoxGroup::caption(int bit, bool checked)
{
    if (!options_.words.isEmpty())
        box(bit)->setCaption(checked ? options_.words.one : options_.words.zero);
}

void TBitBoxGroup::setValue(int value)
{
    for (int bit = 0; bit < options_.bits; ++bit) {
        TMarkupCheckBox *b = box(bit);
        const QSignalBlocker block(b);
        const bool on = (value >> bit) & 1;
        // Clears any third state left by setUndefined before setting a plain state.
        b->setTristate(false);
        b->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        caption(bit, on);
    }
}

void TBitBoxGroup::setUndefined(const QString &caption, bool grayed)
{
    for (TMarkupCheckBox *b : boxes_) {
        const QSignalBlocker block(b);
        b->setTristate(grayed);
        b->setCheckState(grayed ? Qt::PartiallyChecked : Qt::Unchecked);
        // This overwrites every caption; setValue restores word captions, but caption() does
        // nothing for fixed-caption groups, so their fixed captions stay replaced.
        b->setCaption(caption);
    }
}

}  // namespace tarrow
