#pragma once
// A picture of a row of 8-segment LED digits (seven bars and a decimal point) on a dark face, as
// a segment driver's board shows them. Each digit takes one segment byte: bit 0 = a (top), 1 = b
// (upper right), 2 = c (lower right), 3 = d (bottom), 4 = e (lower left), 5 = f (upper left),
// 6 = g (middle), 7 = the decimal point.
//
// A segment is drawn in one of three ways:
//  - lit: its bit is set, its digit is driven and the brightness is above 0; the colour's
//    strength follows the brightness;
//  - set but dark: its bit is set but its digit is not driven (blanked) or the brightness is 0;
//    drawn as an outline in the lit colour, so the picture still follows the register;
//  - off: a faint shape.
// Display only.

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace tarrow::ui {

class SegmentDigitDisplay : public QWidget {
    Q_OBJECT
public:
    explicit SegmentDigitDisplay(int digits = 4, QWidget *parent = nullptr);

    int digits() const { return static_cast<int>(digits_.size()); }
    void setSegments(int digit, uint8_t segments);
    uint8_t segments(int digit) const;
    // Whether the digit is driven (blanked digits show their set segments dark).
    void setDigitDriven(int digit, bool driven);
    bool digitDriven(int digit) const;
    // Brightness 0 (dark) to 1 (full).
    void setBrightness(double brightness);
    double brightness() const { return brightness_; }
    // What the user sees: bit s set when segment s of the digit is lit.
    uint8_t litSegments(int digit) const;
    // A caption under each digit ("1", "2", ...), empty for none.
    void setCaptions(const QStringList &captions);

    void setLitColour(const QColor &colour);
    QColor litColour() const { return lit_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Digit {
        uint8_t segments = 0;
        bool driven = true;
    };
    bool valid(int digit) const { return digit >= 0 && digit < digits(); }
    std::vector<Digit> digits_;
    QStringList captions_;
    double brightness_ = 1.0;
    QColor lit_{0xFF, 0x30, 0x20};
};

}  // namespace tarrow::ui
