#pragma once
// Check boxes for chosen bits of a register, each with its own object name, bit weight (tag) and
// its own pair of captions for 1 and 0; optionally coloured red for 1 and green for 0 through the
// caption markup. setValue() sets them by program without their click handling; a user's click
// re-captions the box and emits clicked(weight, checked). Display-only sets sit in a disabled
// container.

#include "panels/common/BitBoxGroup.h"

#include <vector>

namespace tarrow {

class TStateBoxes : public QWidget {
    Q_OBJECT
public:
    struct Bit {
        QString name;      // "chbBUSY"
        int weight;        // 0x80
        TBitWords words;   // captions for 1 and for 0
    };
    TStateBoxes(const std::vector<Bit> &bits, bool coloured, bool displayOnly, QWidget *parent = nullptr);

    TMarkupCheckBox *box(int i) const { return boxes_[static_cast<size_t>(i)]; }
    int count() const { return static_cast<int>(boxes_.size()); }
    QWidget *container() const { return container_; }
    // The bits of the ticked boxes.
    int value() const;
    void setValue(int value);
    // Every box in the third state with its caption for 0 (before the first read).
    void setUndefined();

signals:
    void clicked(int weight, bool checked);

private:
    void caption(int i, bool on);

    std::vector<Bit> bits_;
    std::vector<TMarkupCheckBox *> boxes_;
    QWidget *container_;
    bool coloured_;
};

}  // namespace tarrow
