#pragma once
// Choice boxes that each stand for a 2-bit field of one register value (drive strength, interrupt
// edge): box j shows bits 2j+1..2j as its item index. The group is keyed by its register: every
// box carries the register number in its "tag" property and its field index in "pin", so one
// handler can serve the groups of all registers of a panel.
//
// setValue() sets the boxes by program and never counts as a choice; a choice by the user emits
// chosen(j, item). value() composes the register value from all boxes.

#include <QStringList>
#include <QWidget>
#include <vector>

class QComboBox;

namespace tarrow {

class TChoiceBoxGroup : public QWidget {
    Q_OBJECT
public:
    struct Options {
        int tag = 0;               // register number, the "tag" of every box
        QStringList names{};       // object names, index = field j (the count of boxes)
        QStringList labels{};      // a caption beside each box, index = j (or none)
        QStringList items{};       // the choices; item index = field value
        int fieldBits = 2;         // bits per field
        bool highestFirst = true;  // box of the highest field at the top
    };

    explicit TChoiceBoxGroup(const Options &options, QWidget *parent = nullptr);

    // The drive-strength choices of the expanders: "0.25", "0.50", "0.75", "1.00" (field 0 to 3).
    static const QStringList &driveStrengthItems();

    int tag() const { return options_.tag; }
    int count() const { return static_cast<int>(boxes_.size()); }
    QComboBox *box(int j) const { return boxes_[static_cast<size_t>(j)]; }
    // The value the boxes compose (box j's index in bits fieldBits*(j+1)-1 .. fieldBits*j).
    int value() const;
    // The value with field j replaced by item.
    int withField(int value, int j, int item) const;
    // Sets every box from the value without counting as a choice.
    void setValue(int value);

signals:
    // The user chose item in box j.
    void chosen(int j, int item);

private:
    Options options_;
    std::vector<QComboBox *> boxes_;
};

}  // namespace tarrow
