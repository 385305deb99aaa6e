/*
 * Paints a row of 8-segment digits. Each digit's segment byte, its driven flag and the shared
 * brightness decide, segment by segment, whether it is drawn lit, as an outline or faint. The
 * geometry is laid out in fixed design units (a 60 by 100 cell plus gaps and a margin), and
 * paintEvent scales that design to the widget, keeping its aspect ratio. setSegments and
 * setDigitDriven repaint only on a real change, and out-of-range digits are rejected through
 * valid().
 */
#include "panels/common/SegmentDigitDisplay.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tarrow::ui {

namespace {

// One digit cell in design units; the painting scales it to the widget.
constexpr double kCellW = 60, kCellH = 100, kGap = 14, kMargin = 10, kCaptionH = 16;
constexpr double kBar = 9;  // bar thickness

// The outline of a bar from p to q (horizontal or vertical), pointed at both ends.
QPainterPath bar(QPointF p, QPointF q)
{
    // h is half the bar thickness: the pointed tips lie on p and q, and the bar reaches its full
    // width h in from each tip.
    const double h = kBar / 2;
    QPainterPath path;
    if (p.y() == q.y()) {
        path.moveTo(p.x(), p.y());
        path.lineTo(p.x() + h, p.y() - h);
        path.lineTo(q.x() - h, q.y() - h);
        path.lineTo(q.x(), q.y());
        path.lineTo(q.x() - h, q.y() + h);
        path.lineTo(p.x() + h, p.y() + h);
    } else {
        path.moveTo(p.x(), p.y());
        path.lineTo(p.x() + h, p.y() + h);
        path.lineTo(q.x() + h, q.y() - h);
        path.lineTo(q.x(), q.y());
        path.lineTo(q.x() - h, q.y() - h);
        path.lineTo(p.x() - h, p.y() + h);
    }
    path.closeSubpath();
    return path;
}

// The seven bars a..g of a digit whose cell starts at x0, y0, slanted slightly to the right.
std::vector<QPainterPath> bars(double x0, double y0)
{
    // l and r are the left and right bar columns, and t, m and b are the top, middle and bottom
    // rows. g pulls each bar 1.5 units back from the corners so that neighbouring bars do not
    // touch.
    const double l = x0 + 10, r = x0 + 44, t = y0 + 8, m = y0 + 46, b = y0 + 84, g = 1.5;
    std::vector<QPainterPath> out{
        bar({l + g, t}, {r - g, t}),  // a
        bar({r, t + g}, {r, m - g}),  // b
        bar({r, m + g}, {r, b - g}),  // c
        bar({l + g, b}, {r - g, b}),  // d
        bar({l, m + g}, {l, b - g}),  // e
        bar({l, t + g}, {l, m - g}),  // f
        bar({l + g, m}, {r - g, m}),  // g
    };
    // A slight italic slant, as LED digits have.
    QTransform slant;
    // The shear is taken about the cell's bottom edge, so the bottom stays put and higher points
    // lean right. The top bar, 92 units above the bottom, moves 0.08 × 92 = 7.36 units right.
    slant.translate(x0, y0 + kCellH);
    slant.shear(-0.08, 0);
    slant.translate(-x0, -(y0 + kCellH));
    for (auto &path : out)
        path = slant.map(path);
    return out;
}

}  // namespace

// The digit count is clamped to 1..16, so 0 gives one digit and 20 gives 16.
SegmentDigitDisplay::SegmentDigitDisplay(int digits, QWidget *parent)
    : QWidget(parent), digits_(static_cast<size_t>(std::clamp(digits, 1, 16)))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void SegmentDigitDisplay::setSegments(int digit, uint8_t segments)
{
    // Out-of-range digits are ignored, and an unchanged byte skips the repaint.
    if (!valid(digit) || digits_[static_cast<size_t>(digit)].segments == segments)
        return;
    digits_[static_cast<size_t>(digit)].segments = segments;
    update();
}

uint8_t SegmentDigitDisplay::segments(int digit) const
{
    // An out-of-range digit reads as 0.
    return valid(digit) ? digits_[static_cast<size_t>(digit)].segments : 0;
}

void SegmentDigitDisplay::setDigitDriven(int digit, bool driven)
{
    if (!valid(digit) || digits_[static_cast<size_t>(digit)].driven == driven)
        return;
    digits_[static_cast<size_t>(digit)].driven = driven;
    update();
}

bool SegmentDigitDisplay::digitDriven(int digit) const
{
    return valid(digit) && digits_[static_cast<size_t>(digit)].driven;
}

void SegmentDigitDisplay::setBrightness(double brightness)
{
    brightness_ = std::clamp(brightness, 0.0, 1.0);
    update();
}

uint8_t SegmentDigitDisplay::litSegments(int digit) const
{
    // Returns 0 for a blanked digit or at zero brightness. paintEvent then draws that digit's set
    // segments as outlines.
    if (!valid(digit) || !digits_[static_cast<size_t>(digit)].driven || brightness_ <= 0.0)
        return 0;
    return digits_[static_cast<size_t>(digit)].segments;
}

void SegmentDigitDisplay::setCaptions(const QStringList &captions)
{
    captions_ = captions;
    // Captions change the height hint by kCaptionH, so the layout has to be told.
    updateGeometry();
    update();
}

void SegmentDigitDisplay::setLitColour(const QColor &colour)
{
    lit_ = colour;
    update();
}

QSize SegmentDigitDisplay::sizeHint() const
{
    // With 4 digits the width is 2×10 + 4×60 + 3×14 = 302. The height is 2×10 + 100 = 120, or 136
    // with captions.
    const double w = 2 * kMargin + digits() * kCellW + (digits() - 1) * kGap;
    const double h = 2 * kMargin + kCellH + (captions_.isEmpty() ? 0 : kCaptionH);
    return {static_cast<int>(w), static_cast<int>(h)};
}

QSize SegmentDigitDisplay::minimumSizeHint() const
{
    return sizeHint() / 2;
}

void SegmentDigitDisplay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.setBrush(QColor(0x10, 0x10, 0x10));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);

    const QSize hint = sizeHint();
    // The scale is uniform, taken from the tighter of the two ratios. A 604×120 widget with a
    // 302×120 hint scales by 1, then shifts (604−302)/2 = 151 right to centre the digits.
    const double scale = std::min(width() / double(hint.width()), height() / double(hint.height()));
    p.translate((width() - hint.width() * scale) / 2, (height() - hint.height() * scale) / 2);
    p.scale(scale, scale);

    QColor faint = lit_;
    faint.setAlpha(30);
    // Lit segments from a dim to a full glow as the brightness rises.
    QColor bright = lit_;
    // Fill alpha runs from 0.35 just above brightness 0 up to 1.0 at full brightness. The glow
    // pen's alpha is 0.25 × brightness.
    bright.setAlphaF(0.35 + 0.65 * brightness_);
    QColor glow = lit_;
    glow.setAlphaF(0.25 * brightness_);

    for (int d = 0; d < digits(); ++d) {
        // Cells step by kCellW + kGap = 74, so digit 2 starts at x = 10 + 2×74 = 158.
        const double x0 = kMargin + d * (kCellW + kGap), y0 = kMargin;
        const uint8_t set = digits_[static_cast<size_t>(d)].segments;
        const uint8_t lit = litSegments(d);
        const auto shapes = bars(x0, y0);
        // The decimal point sits right of bar c at the bottom row's height. It is built after the
        // slant, so it is not sheared.
        const QPointF dp(x0 + 52, y0 + 84);
        // Bits 0..6 pick bars a..g from shapes, and bit 7 is the point.
        for (int s = 0; s < 8; ++s) {
            const bool isLit = lit & (1 << s), isSet = set & (1 << s);
            QPainterPath shape;
            if (s < 7) {
                shape = shapes[static_cast<size_t>(s)];
            } else {
                shape.addEllipse(dp, kBar * 0.6, kBar * 0.6);
            }
            // Lit wins over set. A lit segment gets a wide translucent pen as a glow plus a full
            // fill, a set-but-dark one only a thin outline, and an off one a faint fill (alpha
            // 30).
            if (isLit) {
                p.setPen(QPen(glow, 5));
                p.setBrush(bright);
            } else if (isSet) {
                p.setPen(QPen(lit_, 1.6));
                p.setBrush(Qt::NoBrush);
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(faint);
            }
            p.drawPath(shape);
        }
        // Only digits that have a caption get one, and captions beyond the digit count are never
        // drawn.
        if (d < captions_.size()) {
            p.setPen(QColor(0xB0, 0xB0, 0xB0));
            p.setBrush(Qt::NoBrush);
            QFont f = font();
            f.setPixelSize(11);
            p.setFont(f);
            p.drawText(QRectF(x0, y0 + kCellH - 4, kCellW - 8, kCaptionH), Qt::AlignCenter,
                       captions_[d]);
        }
    }
}

}  // namespace tarrow::ui
