#include "panels/common/HelpTable.h"

#include "panels/common/HelpWindow.h"

#include <QPushButton>

namespace tarrow {

void THelpTable::show(QWidget *parent, int tag) const
{
    if (tag < 0 || tag >= count())
        return;
    const THelpTopic &t = topic(tag);
    THelpWindow::showHelp(parent, t.title, t.html, t.height);
}

QPushButton *THelpTable::button(QWidget *parent, int tag) const
{
    auto *b = new QPushButton(QStringLiteral("?"), parent);
    b->setObjectName(QStringLiteral("btnHelp%1").arg(tag));
    b->setProperty("tag", tag);
    b->setAutoDefault(false);
    b->setToolTip(tag < count() ? topic(tag).title : QString());
    b->setFixedWidth(qMax(24, b->fontMetrics().horizontalAdvance(QStringLiteral("?")) + 16));
    QObject::connect(b, &QPushButton::clicked, parent, [this, parent, b] { show(parent, b->property("tag").toInt()); });
    return b;
}

}  // namespace tarrow
