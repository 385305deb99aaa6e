#pragma once
// An instrument-style numeric display: a fixed number of seven-segment digits (two for a day or
// month, four for a year) showing an integer with leading zeros. Values are shown as they are,
// also when they lie outside the quantity's natural range (a day 45 shows "45"); only the lower
// limit and what the digits can hold bound them.

#include <QLCDNumber>

namespace tarrow::ui {

class TDigitDisplay : public QLCDNumber {
    Q_OBJECT
public:
    explicit TDigitDisplay(int digits = 2, QWidget *parent = nullptr);

    void setValue(int value);
    int value() const { return value_; }
    // Values below the lower limit show the limit (0 unless set).
    void setMinimum(int minimum);
    int minimum() const { return minimum_; }
    // The digits shown, e.g. "05" or "2024".
    QString text() const { return text_; }

    QSize sizeHint() const override;

private:
    void refresh();

    int digits_;
    int value_ = 0;
    int minimum_ = 0;
    QString text_;
};

// Gives a display the panel's instrument look: light segments on a dark face.
void styleInstrument(QLCDNumber *display);

}  // namespace tarrow::ui
