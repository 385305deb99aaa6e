/*
 * Gives a QLCDNumber a fixed digit count and the instrument palette, and turns an integer into the
 * zero-padded text it shows. Each setter stores its value and calls refresh(), which rebuilds the
 * text from value, lower limit and digit count, so the setters may be called in any order.
 */
#include "panels/common/DigitDisplay.h"

#include <algorithm>

namespace tarrow::ui {

void styleInstrument(QLCDNumber *display)
{
    display->setSegmentStyle(QLCDNumber::Flat);
    display->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    display->setAutoFillBackground(true);
    QPalette p = display->palette();
    p.setColor(QPalette::Window, QColor(0x10, 0x18, 0x10));
    p.setColor(QPalette::WindowText, QColor(0x40, 0xF0, 0x40));
    p.setColor(QPalette::Light, QColor(0x40, 0xF0, 0x40));
    p.setColor(QPalette::Dark, QColor(0x20, 0x80, 0x20));
    display->setPalette(p);
}

TDigitDisplay::TDigitDisplay(int digits, QWidget *parent)
    : QLCDNumber(parent), digits_(std::clamp(digits, 1, 9))
{
    setDigitCount(digits_);
    styleInstrument(this);
    refresh();
}

void TDigitDisplay::setValue(int value)
{
    value_ = value;
    refresh();
}

void TDigitDisplay::setMinimum(int minimum)
{
    minimum_ = minimum;
    refresh();
}

void TDigitDisplay::refresh()
{
    // With digits clamped to 1..9, top is 10^digits and still fits an int. For 2 digits top is
    // 100, so 123 shows "99", and -3 with minimum 0 shows "00".
    int top = 1;
    for (int i = 0; i < digits_; ++i)
        top *= 10;
    const int shown = std::clamp(value_, minimum_, top - 1);
    text_ = QString::number(shown).rightJustified(digits_, QLatin1Char('0'));
    display(text_);
}

QSize TDigitDisplay::sizeHint() const
{
    return {16 + 20 * digits_, 36};
}

}  // namespace tarrow::ui
