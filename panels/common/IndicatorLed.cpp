/*
 * Paints a round lamp with an optional caption to its right. Each setter stores its value and
 * repaints. setCaption() also calls updateGeometry() because the caption's width changes
 * sizeHint(). setLit() ignores an unchanged state and keeps the accessible description in step
 * with the lamp.
 */
#include "panels/common/IndicatorLed.h"

#include <QPainter>
#include <QRadialGradient>

namespace tarrow::ui {

namespace {
constexpr int kLamp = 14;  // lamp diameter in pixels
constexpr int kSpacing = 6;
}  // namespace

IndicatorLed::IndicatorLed(const QString &caption, QWidget *parent) : QWidget(parent), caption_(caption)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Starts as "dark" to match the initial lit_ of false.
    setAccessibleDescription(QStringLiteral("dark"));
}

void IndicatorLed::setLit(bool lit)
{
    if (lit_ == lit)
        return;
    lit_ = lit;
    setAccessibleDescription(lit ? QStringLiteral("lit") : QStringLiteral("dark"));
    update();
}

void IndicatorLed::setCaption(const QString &caption)
{
    caption_ = caption;
    updateGeometry();
    update();
}

void IndicatorLed::setColour(const QColor &colour)
{
    colour_ = colour;
    update();
}

QSize IndicatorLed::sizeHint() const
{
    // The lamp takes kLamp plus 2 px for its 1 px outline. A caption adds the spacing and its text
    // width.
    const int text = caption_.isEmpty() ? 0 : kSpacing + fontMetrics().horizontalAdvance(caption_);
    return {kLamp + 2 + text, std::max(kLamp + 2, fontMetrics().height())};
}

void IndicatorLed::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF lamp(1, (height() - kLamp) / 2.0, kLamp, kLamp);
    // The centre is moved up and left by kLamp / 5 (2.8 px), with a radius of 9.8 px, to give a
    // highlight spot. Lit shades run from a lighter tone to the colour; dark shades use much
    // darker tones.
    QRadialGradient g(lamp.center() - QPointF(kLamp / 5.0, kLamp / 5.0), kLamp * 0.7);
    if (lit_) {
        g.setColorAt(0, colour_.lighter(170));
        g.setColorAt(1, colour_);
    } else {
        g.setColorAt(0, colour_.darker(250));
        g.setColorAt(1, colour_.darker(450));
    }
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(g);
    p.drawEllipse(lamp);
    if (!caption_.isEmpty()) {
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        // The caption starts after the lamp and the spacing, the same offsets that sizeHint()
        // adds.
        p.drawText(QRectF(kLamp + 2 + kSpacing, 0, width() - kLamp - 2 - kSpacing, height()),
                   Qt::AlignVCenter | Qt::AlignLeft, caption_);
    }
}

}  // namespace tarrow::ui
