#pragma once
// One check box per bit of a register (or of a 16-bit value), each carrying its bit weight in its
// "tag" property. The captions either name the bit's state (two words, e.g. "High"/"Low", the
// box checked when the bit is 1) or are fixed ("O0.7"). A label may stand beside each box
// ("2.7", "I7"). Display-only groups keep their boxes in a disabled container.
//
// setValue() sets the boxes by program and never runs the click handling; a click by the user
// re-captions the box and emits clicked(weight, checked).

#include "panels/common/MarkupCheckBox.h"

#include <QStringList>
#include <QWidget>
#include <vector>

namespace tarrow {

// The captions of a bit box for 1 and for 0.
struct TBitWords {
    QString one{};
    QString zero{};
    bool isEmpty() const { return one.isEmpty() && zero.isEmpty(); }
};

namespace words {
inline const TBitWords HighLow{QStringLiteral("High"), QStringLiteral("Low")};
inline const TBitWords Inverted{QStringLiteral("Inverted"), QStringLiteral("Not Inverted")};
inline const TBitWords InputOutput{QStringLiteral("Input"), QStringLiteral("Output")};
}  // namespace words

class TBitBoxGroup : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString boxPrefix{};           // box names: prefix + bit number ("chbReg2" -> chbReg20 ... chbReg27)
        QStringList boxNames{};        // or one name per bit (index = bit), overriding boxPrefix
        int bits = 8;                 // bits 0 .. bits-1, weight 1 << bit
        TBitWords words{};             // captions by state; empty for fixed captions
        QStringList fixedCaptions{};   // with empty words: one caption per bit (index = bit)
        QStringList bitLabels{};       // a label beside each box (index = bit), or none
        bool displayOnly = false;     // boxes in a disabled container
        Qt::Orientation orientation = Qt::Vertical;  // highest bit first (top, or left)
    };

    explicit TBitBoxGroup(const Options &options, QWidget *parent = nullptr);

    int bits() const { return options_.bits; }
    TMarkupCheckBox *box(int bit) const { return boxes_[static_cast<size_t>(bit)]; }
    QWidget *container() const { return container_; }

    // The value the boxes show (checked = 1).
    int value() const;
    // Sets every box from the value, captioned by its state; no click handling runs.
    void setValue(int value);
    // Shows every box in an undefined state: the caption, unchecked or grayed (third state).
    void setUndefined(const QString &caption, bool grayed);

signals:
    // The user clicked a box; it is already captioned for its new state.
    void clicked(int weight, bool checked);

private:
    void caption(int bit, bool checked);

    Options options_;
    QWidget *container_ = nullptr;
    std::vector<TMarkupCheckBox *> boxes_;
};

}  // namespace tarrow
