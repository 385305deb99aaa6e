/*
 * Builds two stacked, fixed-size arrow tool buttons, up over down, and forwards their clicks as
 * upClick and downClick.
 */
#include "panels/common/UpDownButtons.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace tarrow {

TUpDownButtons::TUpDownButtons(QWidget *parent) : QWidget(parent)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto make = [this, l](Qt::ArrowType arrow, const char *name) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setArrowType(arrow);
        // While a button is held, clicked repeats, so the value keeps stepping.
        b->setAutoRepeat(true);
        b->setFixedSize(22, 14);
        // NoFocus leaves the keyboard focus in the edit beside the buttons.
        b->setFocusPolicy(Qt::NoFocus);
        l->addWidget(b);
        return b;
    };
    up_ = make(Qt::UpArrow, "Up");
    down_ = make(Qt::DownArrow, "Down");
    connect(up_, &QToolButton::clicked, this, &TUpDownButtons::upClick);
    connect(down_, &QToolButton::clicked, this, &TUpDownButtons::downClick);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

}  // namespace tarrow
