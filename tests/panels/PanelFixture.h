#pragma once
// Helpers for panel tests: open a panel on the test board's main window, find its controls, type
// into fields the way a user does, and describe the I2C transfers the board received compactly.

#include "support/TestBoard.h"

#include "core/PanelRegistry.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

namespace tarrow::test {

// "40 W 06 0F" for a write of 0x0F to register 6 of 0x40, "40 R 02 #2" for a two-byte read at
// register 2; other requests as "rq N". A write lists the bytes the bridge puts on the bus after
// the address: byte 1 - 6 of them (an array write counts one more there than in byte 3).
inline QStringList transfers(const std::vector<Report> &requests)
{
    QStringList out;
    auto hex = [](int v) { return QString::number(v, 16).toUpper().rightJustified(2, QLatin1Char('0')); };
    for (const Report &rq : requests) {
        if (rq[2] != 5) {
            out << QStringLiteral("rq %1").arg(rq[2]);
            continue;
        }
        const int w = rq[1] - 6, r = rq[4];
        QString s = hex(rq[6]);
        if (r == 0) {
            s += QStringLiteral(" W");
            for (int i = 0; i < w; ++i)
                s += QLatin1Char(' ') + hex(rq[static_cast<size_t>(7 + i)]);
        } else {
            s += QStringLiteral(" R");
            for (int i = 0; i < w; ++i)
                s += QLatin1Char(' ') + hex(rq[static_cast<size_t>(7 + i)]);
            s += QStringLiteral(" #%1").arg(r);
        }
        out << s;
    }
    return out;
}

// The main window shown and active, so that focus moves like on a desktop.
inline void showMain(TestBoard &tb)
{
    tb.main().show();
    QVERIFY(QTest::qWaitForWindowActive(&tb.main()));
}

inline QWidget *openPanel(TestBoard &tb, const QString &className)
{
    QWidget *w = createChildWindow(&tb.main(), className);
    tb.main().EnableMenus();
    QCoreApplication::processEvents();
    return w;
}

template <class T = QWidget>
T *child(QWidget *panel, const QString &name)
{
    T *w = panel->findChild<T *>(name);
    if (!w)
        qWarning("no control %s", qPrintable(name));
    return w;
}

// Clicks into the field, selects everything and types text (an empty text deletes it), leaving
// the focus in the field.
inline void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

// Moves the focus to another control, as the Tab key would.
inline void leave(QWidget *panel, QWidget *to = nullptr)
{
    if (!to)
        to = panel->findChild<QAbstractButton *>(QStringLiteral("btnReadAll"));
    to->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

inline void closeWindowOf(QWidget *panel)
{
    for (QObject *o = panel->parent(); o; o = o->parent())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(o)) {
            sub->close();
            break;
        }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace tarrow::test
