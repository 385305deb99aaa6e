/*
 * Paints the program's artwork with QPainter: a board picture built from helper drawing routines,
 * a round logo, and the document-area widget that shows the board. boardPicture and logoPicture
 * each paint into a transparent pixmap sized in physical pixels with its device pixel ratio set,
 * so the drawing code works in logical coordinates. paintBoard draws from back to front, so later
 * parts cover earlier ones: shadow, board, holes, connector, traces, chips, LEDs, header and
 * title. TMdiBackdrop keeps one board pixmap, repaints its gradient background on each paint event
 * and draws the pixmap shrunk to fit.
 */
#include "shell/Artwork.h"

#include <QLinearGradient>
#include <algorithm>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace tarrow {

namespace {

// Logical size of the board picture; the coordinates in paintBoard assume this size.
constexpr int kPictureWidth = 560;
constexpr int kPictureHeight = 400;

const QColor kCopper(0xC8, 0xA2, 0x5A);
const QColor kBoardFill(0x2F, 0x57, 0x52);
const QColor kBoardEdge(0x7F, 0xA8, 0x9C);
const QColor kChip(0x1E, 0x23, 0x28);
const QColor kPin(0xB9, 0xC2, 0xCA);
const QColor kNameText(0xE8, 0xED, 0xF2);

// Pins are drawn before the body. Each pin is centred in an equal share of its side and sits just
// outside the body: the top and bottom rows always, the left and right rows only when fourSides is
// set.
void drawChip(QPainter &p, const QRectF &body, int pinsPerSide, bool fourSides, const QString &label)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kPin);
    const qreal pin = 3.0, len = 6.0;
    // Example: a 40-wide body with 4 pins has 10-wide slots and pin centres at 5, 15, 25 and 35
    // from its left edge; each pin's left edge is 1.5 less, because a pin is 3 wide.
    const auto along = [&](qreal start, qreal span, int i) { return start + span * (i + 0.5) / pinsPerSide - pin / 2; };
    for (int i = 0; i < pinsPerSide; ++i) {
        p.drawRect(QRectF(along(body.left(), body.width(), i), body.top() - len, pin, len));
        p.drawRect(QRectF(along(body.left(), body.width(), i), body.bottom(), pin, len));
        if (fourSides) {
            p.drawRect(QRectF(body.left() - len, along(body.top(), body.height(), i), len, pin));
            p.drawRect(QRectF(body.right(), along(body.top(), body.height(), i), len, pin));
        }
    }
    p.setBrush(kChip);
    p.setPen(QPen(QColor(0x4A, 0x52, 0x5A), 1));
    p.drawRoundedRect(body, 2, 2);
    p.setBrush(QColor(0x3A, 0x42, 0x4A));
    p.setPen(Qt::NoPen);
    // A small dot near the top-left corner of the body.
    p.drawEllipse(QPointF(body.left() + 6, body.top() + 6), 2.2, 2.2);
    // An empty label leaves the body blank and the painter's font unchanged.
    if (!label.isEmpty()) {
        QFont f = p.font();
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0xA8, 0xB2, 0xBC));
        p.drawText(body, Qt::AlignCenter, label);
    }
}

// Needs at least one point, since first() and last() are taken. Draws a copper polyline with round
// joins and ends it in a pad at the last point.
void drawTrace(QPainter &p, const QList<QPointF> &points)
{
    QPainterPath path(points.first());
    for (int i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kCopper, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setBrush(kCopper);
    p.setPen(Qt::NoPen);
    p.drawEllipse(points.last(), 3.2, 3.2);
}

void paintBoard(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    // Inside the 560x400 picture this leaves 70 pixels on each side and room for the title below
    // the board's bottom edge at 270.
    const QRectF board(70, 20, 420, 250);

    // Shadow, then the board with its edge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    // The shadow is the board's shape moved by (6, 8) and drawn first, so the board covers all of
    // it except a fringe at the lower right.
    p.drawRoundedRect(board.translated(6, 8), 16, 16);
    QLinearGradient fill(board.topLeft(), board.bottomRight());
    fill.setColorAt(0, kBoardFill.lighter(115));
    fill.setColorAt(1, kBoardFill.darker(115));
    p.setBrush(fill);
    p.setPen(QPen(kBoardEdge, 2.5));
    p.drawRoundedRect(board, 16, 16);

    // Mounting holes.
    for (QPointF c : {board.topLeft() + QPointF(18, 18), board.topRight() + QPointF(-18, 18),
                      board.bottomLeft() + QPointF(18, -18), board.bottomRight() + QPointF(-18, -18)}) {
        p.setBrush(kCopper);
        p.setPen(Qt::NoPen);
        p.drawEllipse(c, 8, 8);
        p.setBrush(QColor(0x3B, 0x47, 0x53));
        p.drawEllipse(c, 4.5, 4.5);
    }

    // USB connector on the left edge.
    const QRectF usb(board.left() - 18, board.center().y() - 20, 42, 40);
    // The connector starts 18 pixels left of the board and is 42 wide, so it overhangs the edge
    // and reaches 24 pixels onto the board, centred vertically.
    QLinearGradient metal(usb.topLeft(), usb.bottomLeft());
    metal.setColorAt(0, QColor(0xE4, 0xE8, 0xEC));
    metal.setColorAt(1, QColor(0x9A, 0xA4, 0xAE));
    p.setBrush(metal);
    p.setPen(QPen(QColor(0x5E, 0x68, 0x72), 1.2));
    p.drawRoundedRect(usb, 3, 3);
    p.setBrush(QColor(0x40, 0x48, 0x50));
    p.drawRect(QRectF(usb.left() + 5, usb.top() + 12, 14, 16));

    // Traces from the bridge to the devices and the headers (drawn under the parts).
    const QRectF bridge(board.left() + 70, board.center().y() - 32, 64, 64);
    // Shared start of the right-hand traces, 6 pixels right of the bridge. The bridge spans x 140
    // to 204 and is centred at y 145, so out is (210, 145).
    const QPointF out(bridge.right() + 6, bridge.center().y());
    // Traces are drawn before the chips, so the chips hide the trace ends that lie under them.
    drawTrace(p, {usb.topRight() + QPointF(0, 10), QPointF(bridge.left() - 14, usb.top() + 10)});
    drawTrace(p, {usb.bottomRight() - QPointF(0, 10), QPointF(bridge.left() - 14, usb.bottom() - 10)});
    drawTrace(p, {out - QPointF(0, 18), QPointF(out.x() + 40, out.y() - 18), QPointF(out.x() + 70, board.top() + 62)});
    drawTrace(p, {out - QPointF(0, 6), QPointF(out.x() + 110, out.y() - 6), QPointF(out.x() + 150, board.top() + 62)});
    drawTrace(p, {out + QPointF(0, 6), QPointF(out.x() + 190, out.y() + 6), QPointF(out.x() + 230, board.top() + 62)});
    drawTrace(p, {out + QPointF(0, 18), QPointF(out.x() + 60, out.y() + 18), QPointF(out.x() + 90, board.bottom() - 78)});
    drawTrace(p, {QPointF(bridge.center().x(), bridge.bottom() + 6), QPointF(bridge.center().x(), board.bottom() - 40)});

    // The bridge microcontroller and the devices on its buses.
    drawChip(p, bridge, 8, true, QStringLiteral("BRIDGE"));
    // The three bus chips sit 80 pixels apart, starting 52 right of out, near where the upper
    // traces from out end.
    drawChip(p, QRectF(out.x() + 52, board.top() + 26, 40, 26), 4, false, QStringLiteral("I2C"));
    drawChip(p, QRectF(out.x() + 132, board.top() + 26, 40, 26), 4, false, QStringLiteral("I2C"));
    drawChip(p, QRectF(out.x() + 212, board.top() + 26, 40, 26), 4, false, QStringLiteral("I2C"));
    drawChip(p, QRectF(out.x() + 70, board.bottom() - 80, 44, 30), 4, false, QStringLiteral("SPI"));

    // LED row.
    const QColor leds[] = {QColor(0xE8, 0x4A, 0x3C), QColor(0xF2, 0xC1, 0x3A), QColor(0x5C, 0xD0, 0x6A),
                           QColor(0x4A, 0x9C, 0xE8)};
    for (int i = 0; i < 4; ++i) {
        const QPointF c(out.x() + 170 + i * 26, board.bottom() - 50);
        // The glow fades to the LED's own colour at zero alpha at radius 11, so its edge blends
        // into the board.
        QRadialGradient glow(c, 11);
        glow.setColorAt(0, leds[i].lighter(140));
        glow.setColorAt(0.45, leds[i]);
        glow.setColorAt(1, QColor(leds[i].red(), leds[i].green(), leds[i].blue(), 0));
        p.setBrush(glow);
        p.setPen(Qt::NoPen);
        p.drawEllipse(c, 11, 11);
        p.setBrush(leds[i]);
        p.setPen(QPen(leds[i].darker(150), 1));
        p.drawEllipse(c, 4.5, 4.5);
    }

    // Pin header along the bottom edge.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 12; ++i) {
            // Two rows of 12 pads on a 14-pixel pitch, 12 pixels apart vertically; each pad is a
            // dark 9x9 square with a copper centre inset by 2.5.
            const QRectF pad(board.left() + 150 + i * 14, board.bottom() - 30 + row * 12, 9, 9);
            p.setBrush(QColor(0x22, 0x26, 0x2A));
            p.setPen(Qt::NoPen);
            p.drawRect(pad);
            p.setBrush(kCopper);
            p.drawRect(pad.adjusted(2.5, 2.5, -2.5, -2.5));
        }

    // The program's name under the board.
    QFont title = p.font();
    title.setPixelSize(30);
    title.setBold(true);
    title.setLetterSpacing(QFont::PercentageSpacing, 104);
    p.setFont(title);
    // The title band runs from 300 to 340, 30 below the board, and the subtitle follows from 344
    // to 368, inside the 400-high picture.
    const QRectF nameBox(0, board.bottom() + 30, kPictureWidth, 40);
    p.setPen(QColor(0, 0, 0, 90));
    // A translucent copy moved by (2, 2) is drawn first, so it reads as a shadow under the text.
    p.drawText(nameBox.translated(2, 2), Qt::AlignCenter, QStringLiteral("Tarrow Evaluation Board"));
    p.setPen(kNameText);
    p.drawText(nameBox, Qt::AlignCenter, QStringLiteral("Tarrow Evaluation Board"));
    QFont sub = p.font();
    sub.setPixelSize(14);
    sub.setBold(false);
    sub.setLetterSpacing(QFont::PercentageSpacing, 120);
    p.setFont(sub);
    p.setPen(QColor(0xB4, 0xC0, 0xCC));
    p.drawText(QRectF(0, nameBox.bottom() + 4, kPictureWidth, 24), Qt::AlignCenter,
               QStringLiteral("I²C  ·  SPI  ·  USB HID bridge"));
}

}  // namespace

QPixmap boardPicture(qreal devicePixelRatio)
{
    // Physical size is logical size times the ratio: at ratio 2 the pixmap is 1120x800, while
    // painting still uses 560x400 coordinates.
    QPixmap pm(QSize(kPictureWidth, kPictureHeight) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's contents are undefined, so it is cleared to transparent before painting.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paintBoard(p);
    return pm;
}

QPixmap logoPicture(int size, qreal devicePixelRatio)
{
    QPixmap pm(QSize(size, size) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The logo is designed on a 64-unit square and scaled to the requested size; size 72 gives a
    // factor of 1.125.
    p.scale(size / 64.0, size / 64.0);

    // A slate disc with a copper ring ...
    QRadialGradient disc(QPointF(26, 22), 44);
    disc.setColorAt(0, QColor(0x6A, 0x7E, 0x92));
    disc.setColorAt(1, QColor(0x2C, 0x3A, 0x48));
    p.setBrush(disc);
    p.setPen(QPen(kCopper, 3));
    // Radius 29 plus half of the 3-wide pen reaches 30.5 from the centre, which stays inside the
    // 32-unit half width.
    p.drawEllipse(QPointF(32, 32), 29, 29);

    // ... and a "T" drawn as two board traces ending in pads.
    p.setPen(QPen(QColor(0xF0, 0xF3, 0xF6), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(17, 19), QPointF(47, 19));
    p.drawLine(QPointF(32, 19), QPointF(32, 44));
    p.setPen(Qt::NoPen);
    p.setBrush(kCopper);
    // The pads are drawn after the lines, so they cover the line ends. The stem ends at 44, but
    // its round cap reaches 47, where the bottom pad sits.
    for (QPointF c : {QPointF(17, 19), QPointF(47, 19), QPointF(32, 47)})
        p.drawEllipse(c, 4.5, 4.5);
    p.setBrush(QColor(0x2C, 0x3A, 0x48));
    // A dark dot in the middle of each pad.
    for (QPointF c : {QPointF(17, 19), QPointF(47, 19), QPointF(32, 47)})
        p.drawEllipse(c, 1.8, 1.8);
    return pm;
}

TMdiBackdrop::TMdiBackdrop(QWidget *parent) : QMdiArea(parent)
{
    // Background brush for the area; paintEvent covers the repainted part of the viewport with its
    // own gradient.
    setBackground(QColor(0x3E, 0x4A, 0x56));
}

void TMdiBackdrop::paintEvent(QPaintEvent *event)
{
    // Paints on the viewport, which is where a scroll area draws its contents.
    QPainter p(viewport());
    const QRect r = viewport()->rect();
    QLinearGradient bg(r.topLeft(), r.bottomLeft());
    bg.setColorAt(0, QColor(0x4A, 0x58, 0x66));
    bg.setColorAt(1, QColor(0x33, 0x3E, 0x49));
    p.fillRect(event->rect(), bg);

    const qreal dpr = viewport()->devicePixelRatioF();
    // The picture is made on the first paint and made again only when the viewport's pixel ratio
    // changes, for example after the window moves to a screen with another ratio.
    if (picture_.isNull() || !qFuzzyCompare(picture_.devicePixelRatio(), dpr))
        picture_ = boardPicture(dpr);
    const QSizeF size = picture_.deviceIndependentSize();
    // Shrink the picture (never enlarge it) when the area is small.
    const qreal scale = std::min({1.0, r.width() * 0.9 / size.width(), r.height() * 0.9 / size.height()});
    // An empty viewport gives a scale of 0, and then nothing is drawn.
    if (scale <= 0)
        return;
    const QSizeF shown = size * scale;
    // QRect::center counts the inclusive right edge and rounds down, so half a pixel is added to
    // bring the picture's centre closer to the true middle.
    const QRectF target(r.center().x() - shown.width() / 2 + 0.5, r.center().y() - shown.height() / 2 + 0.5,
                        shown.width(), shown.height());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The source rectangle is in physical pixels, so the whole pixmap fills the target at any
    // ratio.
    p.drawPixmap(target, picture_, QRectF(QPointF(0, 0), picture_.size()));
}

}  // namespace tarrow
