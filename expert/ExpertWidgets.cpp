/*
 * Builds the small Qt pieces that the expert windows assemble their menus, tool bars and editor
 * rows from, and returns each one for the caller to keep or place. Actions and buttons connect
 * their handler with the window as the context object, so the connection ends when the window is
 * destroyed. The returned layouts have no parent until the caller adds them to one.
 */
#include "expert/ExpertWidgets.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace tarrow::expert {

QAction *menuAction(QWidget *window, QMenu *menu, const QString &caption, const QString &name, const QKeySequence &key,
                    std::function<void()> handler)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        // With this context the key fires only while focus is inside this window, so several open
        // windows can bind the same key without clashing.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        window->addAction(a);  // the shortcut works while the window has the focus
    }
    QObject::connect(a, &QAction::triggered, window, std::move(handler));
    return a;
}

QToolButton *toolButton(QWidget *window, QToolBar *bar, const QString &caption, const QString &name, const QString &hint,
                        std::function<void()> handler)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    // Clicking the button leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(b);
    QObject::connect(b, &QToolButton::clicked, window, std::move(handler));
    return b;
}

QVBoxLayout *labelled(QWidget *window, const QString &caption, QWidget *w, const QString &name)
{
    auto *box = new QVBoxLayout;
    auto *l = new QLabel(caption, window);
    l->setObjectName(name);
    // The buddy lets the label's mnemonic move the focus to w.
    l->setBuddy(w);
    box->addWidget(l);
    box->addWidget(w);
    return box;
}

QHBoxLayout *notesRow(QWidget *window, QLineEdit *notes)
{
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Notes"), window);
    label->setObjectName(QStringLiteral("lblNotes"));
    label->setBuddy(notes);
    row->addWidget(label);
    // Stretch factor 1 gives the edit all the spare width in the row.
    row->addWidget(notes, 1);
    return row;
}

QHBoxLayout *closeRow(QPushButton *button)
{
    auto *row = new QHBoxLayout;
    // The stretch takes the free space at the left and pushes the button to the right edge.
    row->addStretch(1);
    row->addWidget(button);
    return row;
}

}  // namespace tarrow::expert
