/*
 * Lays out one combo box per field name, each with the same items, tagged with the register number
 * and its field index, and with a buddy label where one is given. value(), withField() and
 * setValue() pack and unpack fields of fieldBits bits, with box j at shift fieldBits*j.
 */
#include "panels/common/ChoiceBoxGroup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace tarrow {

TChoiceBoxGroup::TChoiceBoxGroup(const Options &options, QWidget *parent) : QWidget(parent), options_(options)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    const int n = static_cast<int>(options_.names.size());
    boxes_.resize(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        // With four boxes and highestFirst, box 3 sits in row 0 and box 0 in row 3.
        const int row = options_.highestFirst ? n - 1 - j : j;
        auto *box = new QComboBox(this);
        box->setObjectName(options_.names[j]);
        box->addItems(options_.items);
        box->setProperty("tag", options_.tag);
        box->setProperty("pin", j);
        // The signal is connected only after this, so neither addItems nor this reset to no
        // selection is reported.
        box->setCurrentIndex(-1);
        boxes_[static_cast<size_t>(j)] = box;
        if (j < options_.labels.size()) {
            auto *label = new QLabel(options_.labels[j], this);
            label->setObjectName(QStringLiteral("lbl") + options_.names[j]);
            label->setBuddy(box);
            grid->addWidget(label, row, 0);
        }
        grid->addWidget(box, row, 1);
        // currentIndexChanged also fires for changes made by program, which is why setValue blocks
        // signals; the check drops a cleared box (-1).
        connect(box, &QComboBox::currentIndexChanged, this, [this, j](int item) {
            if (item >= 0)
                emit chosen(j, item);
        });
    }
}

const QStringList &TChoiceBoxGroup::driveStrengthItems()
{
    static const QStringList items{QStringLiteral("0.25"), QStringLiteral("0.50"), QStringLiteral("0.75"),
                                   QStringLiteral("1.00")};
    return items;
}

int TChoiceBoxGroup::value() const
{
    int v = 0;
    for (int j = 0; j < count(); ++j)
        v |= qMax(0, box(j)->currentIndex()) << (options_.fieldBits * j);
    return v;
}

int TChoiceBoxGroup::withField(int value, int j, int item) const
{
    const int mask = (1 << options_.fieldBits) - 1;
    const int shift = options_.fieldBits * j;
    // Value 13 with j 1 and item 0 gives mask 3, shift 2, and 13 & ~12 = 1. Masking the item keeps
    // it from spilling into neighbouring fields.
    return (value & ~(mask << shift)) | ((item & mask) << shift);
}

void TChoiceBoxGroup::setValue(int value)
{
    const int mask = (1 << options_.fieldBits) - 1;
    for (int j = 0; j < count(); ++j) {
        const QSignalBlocker block(box(j));
        // Bits above the last field are ignored.
        box(j)->setCurrentIndex((value >> (options_.fieldBits * j)) & mask);
    }
}

}  // namespace tarrow
