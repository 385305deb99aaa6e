#pragma once
// Helpers for panels whose register groups sit on tabbed pages (pgcRegisters): the page that
// holds a control is brought to the front before the test types into it or clicks it, as a user
// would have to.

#include "PanelFixture.h"

#include <QPushButton>
#include <QTabWidget>

namespace tarrow::test {

inline void showTabOf(QWidget *panel, QWidget *control)
{
    auto *tabs = panel->findChild<QTabWidget *>(QStringLiteral("pgcRegisters"));
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(control))
            tabs->setCurrentIndex(i);
    QCoreApplication::processEvents();
}

// The field, on its page.
inline QLineEdit *fieldOnPage(QWidget *panel, const char *name)
{
    auto *e = child<QLineEdit>(panel, QString::fromLatin1(name));
    showTabOf(panel, e);
    return e;
}

// Clicks the button, on its page.
inline void clickOnPage(QWidget *panel, const char *name)
{
    auto *b = child<QAbstractButton>(panel, QString::fromLatin1(name));
    showTabOf(panel, b);
    QTest::mouseClick(b, Qt::LeftButton);
}

}  // namespace tarrow::test
