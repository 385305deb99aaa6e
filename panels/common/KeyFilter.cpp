#include "panels/common/KeyFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tarrow {

TKeyFilter::TKeyFilter(QWidget *panel) : QObject(panel), panel_(panel)
{
    // Installed on the application so that it sees a key before any control of the panel,
    // including controls created after the panel and popups of its combo boxes.
    qApp->installEventFilter(this);
}

TKeyFilter::~TKeyFilter()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool TKeyFilter::allowed(QChar c)
{
    const char16_t u = c.unicode();
    return u == 8 || u == 9 || u == 13 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
}

bool TKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !panel_ || !watched->isWidgetType())
        return false;
    // Only controls inside this panel.
    bool inside = false;
    for (QObject *o = watched; o; o = o->parent())
        if (o == panel_) {
            inside = true;
            break;
        }
    if (!inside)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;  // a shortcut, not a typed character
    const QString text = key->text();
    if (text.isEmpty() || key->key() == Qt::Key_Delete)
        return false;  // navigation, editing and function keys type nothing
    for (QChar c : text)
        if (!allowed(c))
            return true;  // discarded
    return false;
}

}  // namespace tarrow
