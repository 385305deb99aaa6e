/*
 * Draws a vertical slot with four detent marks and a lever, and maps clicks, drags, wheel steps
 * and keys to a position 0..3. Every input goes through setPosition(), which clamps the value and
 * ignores an unchanged one before it repaints and emits positionChanged(). A drag within one
 * detent therefore emits nothing. The geometry comes only from kMargin and kPitch: detentY()
 * places the marks and the lever, positionAt() inverts that for the mouse, and sizeHint() gives
 * exactly enough height for the four rows.
 */
#include "panels/common/FourPositionSwitch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QWheelEvent>

namespace tarrow::ui {

FourPositionSwitch::FourPositionSwitch(QWidget *parent) : QWidget(parent)
{
    // Strong focus lets the switch take focus by tab and by click, which keyPressEvent and the
    // focus rectangle in paintEvent need.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void FourPositionSwitch::setPosition(int position)
{
    position = std::clamp(position, 0, kPositions - 1);
    if (position == position_)
        return;
    position_ = position;
    update();
    emit positionChanged(position_);
}

int FourPositionSwitch::detentY(int position) const
{
    // Centre of the row: position 2 gives 4 + 40 + 10 = 54.
    return kMargin + kPitch * position + kPitch / 2;
}

QSize FourPositionSwitch::sizeHint() const
{
    // 2 * 4 + 4 * 20 = 88, so the four rows fill the space between the two margins exactly.
    return {34, 2 * kMargin + kPositions * kPitch};
}

int FourPositionSwitch::positionAt(int y) const
{
    // Integer division picks the row: y = 30 gives 26 / 20 = 1. Points in the margins clamp to the
    // end rows, so y = 90 gives 4, which becomes 3.
    return std::clamp((y - kMargin) / kPitch, 0, kPositions - 1);
}

void FourPositionSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette &pal = palette();
    const bool enabled = isEnabled();

    // Detent marks on both sides of the slot.
    p.setPen(QPen(pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText), 1));
    for (int i = 0; i < kPositions; ++i) {
        const int y = detentY(i);
        p.drawLine(1, y, 5, y);
        p.drawLine(width() - 6, y, width() - 2, y);
    }

    // The slot.
    const int slotW = 10;
    const QRectF slot((width() - slotW) / 2.0, kMargin + 2, slotW, kPositions * kPitch - 4);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    p.setBrush(QColor(0x3A, 0x3A, 0x3A));
    p.drawRoundedRect(slot, 4, 4);

    // The lever.
    const QRectF lever(8, detentY(position_) - 7, width() - 16, 14);
    QLinearGradient g(lever.topLeft(), lever.bottomLeft());
    const QColor face = enabled ? QColor(0xE8, 0xE8, 0xE8) : QColor(0xB8, 0xB8, 0xB8);
    g.setColorAt(0, face.lighter(110));
    g.setColorAt(1, face.darker(130));
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    p.setBrush(g);
    p.drawRoundedRect(lever, 3, 3);
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.drawLine(QPointF(lever.left() + 3, lever.center().y()), QPointF(lever.right() - 3, lever.center().y()));

    if (hasFocus()) {
        QStyleOptionFocusRect opt;
        opt.initFrom(this);
        // The focus frame surrounds the lever, 2 px larger on each side, so it moves with the
        // position.
        opt.rect = lever.toAlignedRect().adjusted(-2, -2, 2, 2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
    }
}

void FourPositionSwitch::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setPosition(positionAt(event->position().toPoint().y()));
    else
        QWidget::mousePressEvent(event);
}

void FourPositionSwitch::mouseMoveEvent(QMouseEvent *event)
{
    // buttons() gives the buttons held during the move; button() would be NoButton for a move
    // event.
    if (event->buttons() & Qt::LeftButton)
        setPosition(positionAt(event->position().toPoint().y()));
    else
        QWidget::mouseMoveEvent(event);
}

void FourPositionSwitch::wheelEvent(QWheelEvent *event)
{
    const int dy = event->angleDelta().y();
    if (dy == 0) {
        event->ignore();
        return;
    }
    // A positive delta (wheel turned away from the user) moves the lever up toward 0.
    // setPosition() stops it at either end.
    setPosition(position_ + (dy > 0 ? -1 : 1));
    event->accept();
}

void FourPositionSwitch::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up: case Qt::Key_Left: setPosition(position_ - 1); break;
    case Qt::Key_Down: case Qt::Key_Right: setPosition(position_ + 1); break;
    case Qt::Key_Home: case Qt::Key_PageUp: setPosition(0); break;
    case Qt::Key_End: case Qt::Key_PageDown: setPosition(kPositions - 1); break;
    // Other keys go to the base class and return before accept(), so they can still propagate.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

}  // namespace tarrow::ui
