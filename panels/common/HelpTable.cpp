/*
 * Holds the help topics by tag and builds "?" buttons that open the matching topic in THelpWindow.
 */
#include "panels/common/HelpTable.h"

#include "panels/common/HelpWindow.h"

#include <QToolButton>

namespace tarrow {

void THelpTable::show(QWidget *parent, int tag) const
{
    if (tag < 0 || tag >= count())
        return;
    const THelpTopic &t = topic(tag);
    THelpWindow::showHelp(parent, t.title, t.html, t.height);
}

QToolButton *THelpTable::button(QWidget *parent, int tag) const
{
    auto *b = new QToolButton(parent);
    b->setText(QStringLiteral("?"));
    b->setObjectName(QStringLiteral("btnHelp%1").arg(tag));
    b->setProperty("tag", tag);
    b->setToolTip(tag < count() ? topic(tag).title : QString());
    b->setMinimumWidth(28);
    // The tag is read back from the "tag" property at click time. Using parent as the context
    // object ends the connection when parent is destroyed.
    QObject::connect(b, &QToolButton::clicked, parent, [this, parent, b] { show(parent, b->property("tag").toInt()); });
    return b;
}

}  // namespace tarrow
