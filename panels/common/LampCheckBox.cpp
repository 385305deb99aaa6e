/*
 * Draws a checkable button as a shaded round lamp followed by its caption. The lamp's diameter is
 * the font height plus 4, so the lamp grows with the text. sizeHint and paintEvent use the same
 * geometry: the lamp sits 2 px in from the left and the caption starts at lamp + 8.
 */
#include "panels/common/LampCheckBox.h"

#include <QPainter>
#include <QRadialGradient>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace tarrow {

// An invalid offColour falls back to dark grey 0x404040, so an unlit lamp is never painted with an
// invalid colour.
TLampCheckBox::TLampCheckBox(const QString &caption, const QString &objectName, QColor onColour, QColor offColour,
                             QWidget *parent)
    : QAbstractButton(parent), on_(onColour), off_(offColour.isValid() ? offColour : QColor(0x40, 0x40, 0x40))
{
    setObjectName(objectName);
    setText(caption);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TLampCheckBox::sizeHint() const
{
    const QFontMetrics fm(font());
    const int lamp = fm.height() + 4;
    // Example: with a font height of 16 the lamp is 20, and the hint is 20 + 6 + advance + 4 wide
    // and 24 high. The caption drawn at lamp + 8 therefore keeps 2 px to spare on the right.
    return {lamp + 6 + fm.horizontalAdvance(text()) + 4, lamp + 4};
}

void TLampCheckBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm(font());
    const int lamp = fm.height() + 4;
    const QRectF circle(2, (height() - lamp) / 2.0, lamp, lamp);
    QColor c = isChecked() ? on_ : off_;
    // Disabling darkens whichever colour is current, so a disabled lamp still shows whether it is
    // on or off.
    if (!isEnabled())
        c = c.darker(150);
    // The gradient's centre is moved up-left by a fifth of the lamp for a highlight. A checked
    // lamp gets a stronger highlight (170 against 120), which makes it look lit.
    QRadialGradient g(circle.center() - QPointF(lamp / 5.0, lamp / 5.0), lamp / 1.4);
    g.setColorAt(0, c.lighter(isChecked() ? 170 : 120));
    g.setColorAt(1, c.darker(isChecked() ? 110 : 130));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    p.drawEllipse(circle);
    const QRect textRect(lamp + 8, 0, width() - lamp - 8, height());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());
    if (hasFocus()) {
        QStyleOptionFocusRect opt;
        opt.initFrom(this);
        // The focus frame surrounds only the caption text, advance + 4 wide, and not the whole
        // widget.
        opt.rect = textRect.adjusted(-2, 2, 0, -2);
        opt.rect.setWidth(fm.horizontalAdvance(text()) + 4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
    }
}

}  // namespace tarrow
