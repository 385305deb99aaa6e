/*
 * A vertical slider set up from a range and a start value, with its page step and tick spacing
 * derived from the span.
 */
#include "panels/common/VerticalSlider.h"

namespace tarrow::ui {

VerticalSlider::VerticalSlider(int minimum, int maximum, int value, QWidget *parent) : QSlider(Qt::Vertical, parent)
{
    setRange(minimum, maximum);
    setValue(value);
    const int span = std::max(1, maximum - minimum);
    setSingleStep(1);
    // A 0..255 range gives span 255, a page step of 255/16 = 15 and ticks every 256/8 = 32.
    setPageStep(std::max(1, span / 16));
    setTickPosition(QSlider::TicksBothSides);
    setTickInterval(std::max(1, (span + 1) / 8));
    setFocusPolicy(Qt::StrongFocus);
}

QSize VerticalSlider::sizeHint() const
{
    const QSize base = QSlider::sizeHint();
    // The size hint is at least 36 wide and 140 high.
    return {std::max(base.width(), 36), std::max(base.height(), 140)};
}

}  // namespace tarrow::ui
