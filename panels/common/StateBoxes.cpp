/*
 * Builds one check box per given bit in an inner container, keeps each caption matching its box's
 * state, and converts between the boxes and a register value. Program updates block the boxes'
 * signals. A user click leaves the third state, re-captions the box and emits clicked with the
 * bit's weight.
 */
#include "panels/common/StateBoxes.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tarrow {

TStateBoxes::TStateBoxes(const std::vector<Bit> &bits, bool coloured, bool displayOnly, QWidget *parent)
    : QWidget(parent), bits_(bits), coloured_(coloured)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    container_ = new QWidget(this);
    container_->setObjectName(QStringLiteral("pnlBoxes"));
    outer->addWidget(container_);
    auto *l = new QVBoxLayout(container_);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    for (size_t i = 0; i < bits_.size(); ++i) {
        auto *b = new TMarkupCheckBox(QString(), container_);
        b->setObjectName(bits_[i].name);
        // The tag property holds the bit weight.
        b->setProperty("tag", bits_[i].weight);
        boxes_.push_back(b);
        l->addWidget(b);
        caption(static_cast<int>(i), false);
        connect(b, &QCheckBox::clicked, this, [this, i, b](bool checked) {
            // After setUndefined, the first click drops the third state, so the box then toggles
            // only between ticked and not.
            b->setTristate(false);
            caption(static_cast<int>(i), checked);
            emit clicked(bits_[i].weight, checked);
        });
    }
    container_->setEnabled(!displayOnly);
}

void TStateBoxes::caption(int i, bool on)
{
    const Bit &bit = bits_[static_cast<size_t>(i)];
    const QString &text = on ? bit.words.one : bit.words.zero;
    // In coloured mode the caption is wrapped in font markup, red for 1 and green for 0. The text
    // is escaped so that its own markup characters show literally.
    if (!coloured_)
        box(i)->setCaption(text);
    else
        box(i)->setCaption(QStringLiteral("<FONT color=\"%1\">%2</FONT>")
                               .arg(on ? QStringLiteral("clRed") : QStringLiteral("clGreen"), text.toHtmlEscaped()));
}

int TStateBoxes::value() const
{
    int v = 0;
    // Only fully ticked boxes count, so after setUndefined the value is 0. With boxes of weight
    // 0x80 and 0x01 both ticked, the value is 0x81.
    for (size_t i = 0; i < bits_.size(); ++i)
        if (boxes_[i]->checkState() == Qt::Checked)
            v |= bits_[i].weight;
    return v;
}

void TStateBoxes::setValue(int value)
{
    for (int i = 0; i < count(); ++i) {
        // A box is on if any bit of its weight is set in value: weight 0x80 is on for 0xC0.
        const bool on = value & bits_[static_cast<size_t>(i)].weight;
        const QSignalBlocker block(box(i));
        box(i)->setTristate(false);
        box(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        caption(i, on);
    }
}

void TStateBoxes::setUndefined()
{
    for (int i = 0; i < count(); ++i) {
        // Blocks the box's signals, so handlers do not see program updates.
        const QSignalBlocker block(box(i));
        box(i)->setTristate(true);
        box(i)->setCheckState(Qt::PartiallyChecked);
        caption(i, false);
    }
}

}  // namespace tarrow
