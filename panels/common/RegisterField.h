#pragma once
// One register of a panel: its hexadecimal field and, for a bit-field register, its bit box group,
// kept in step both ways.
//  - Field change (full field, by the user or by program): the boxes are set from the value (no
//    click handling runs), then onChange runs; the panel's default writes the value with
//    WriteByte while Auto Write is on.
//  - Box click: the field's value with the box's weight set or cleared is shown in the field,
//    which runs the field change above.
// Display-only registers show a read-only field and their boxes in a disabled container. A reset
// text that is not hexadecimal ("XX", "??") leaves the boxes undefined (TRegisterSpec::undefined).

#include "panels/common/BitBoxGroup.h"
#include "panels/common/HexRegisterEdit.h"

#include <QObject>
#include <functional>

namespace tarrow {

// One row of a panel's register table.
struct TRegisterSpec {
    int reg = 0;                 // register number (sub-address), the field's tag
    QString field{};               // the field's object name ("edtRegister2")
    QString resetText{};           // the form's text ("FF", "00", "XX")
    QString boxPrefix{};           // bit box names = prefix + bit ("chbReg2" -> chbReg20 …); empty: no boxes
    TBitWords words{};             // box captions for 1 / 0 (empty: fixedCaptions)
    bool readOnly = false;       // display-only field, boxes in a disabled container
    int bits = 8;                // boxes for bits 0 .. bits-1
    QStringList bitLabels{};       // label beside each box, index = bit ("2.0" … "2.7"); see bitLabels()
    QStringList fixedCaptions{};   // captions that never change, index = bit
    QString undefinedCaption = QStringLiteral("Undefined");  // boxes while the reset text is not hex
    bool grayedWhenUndefined = false;                          // undefined boxes in the third state
    int digits = 2;              // field width (4 for 16-bit fields)
    Qt::Orientation orientation = Qt::Vertical;
};

// Labels for bits 0 .. bits-1: prefix + bit number ("2." -> "2.0" … "2.7"; "I" -> "I0" …).
QStringList bitLabels(const QString &prefix, int bits = 8);

class TRegisterField : public QObject {
    Q_OBJECT
public:
    // Creates the field and the boxes as children of parent (lay them out where you like).
    TRegisterField(const TRegisterSpec &def, QWidget *parent);

    const TRegisterSpec &def() const { return spec_; }
    int reg() const { return spec_.reg; }
    THexRegisterEdit *edit() const { return edit_; }
    TBitBoxGroup *boxes() const { return boxes_; }  // null without boxes

    // The field's value (conversion error shown for a non-hex text).
    std::optional<int> value() const { return edit_->value(true); }
    // Shows a value read from the device: the field's change handling runs if the text changes.
    void show(int value) { edit_->showValue(value); }
    // Shows a value without running the change handling: the text and the boxes only (reads of
    // panels whose reads never write).
    void display(int value);
    // Back to the form's defaults, without the change handling.
    void reset();

    // Runs after a field change has set the boxes; the panel installs its write here.
    std::function<void(int value)> onChange;

signals:
    void changed(int value);

private:
    void fieldChanged(int value);
    void boxClicked(int weight, bool checked);

    TRegisterSpec spec_;
    THexRegisterEdit *edit_ = nullptr;
    TBitBoxGroup *boxes_ = nullptr;
};

}  // namespace tarrow
