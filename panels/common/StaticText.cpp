/*
 * Creates the sunken, centred value label. Without a given minimum width, it is sized to "WW" plus
 * 12 for frame and padding.
 */
#include "panels/common/StaticText.h"

#include <QLabel>

namespace tarrow {

QLabel *staticText(const QString &objectName, const QString &text, int minimumWidth)
{
    auto *l = new QLabel(text);
    l->setObjectName(objectName);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(minimumWidth > 0 ? minimumWidth : l->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 12);
    return l;
}

}  // namespace tarrow
