#pragma once
// Small builders shared by the expert windows: menu entries and tool-bar buttons with their
// object names, hints and handlers.

#include <QKeySequence>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolBar;
class QVBoxLayout;
class QToolButton;
class QWidget;

namespace tarrow::expert {

// A menu entry named `name` that runs `handler` (in the window's context). A shortcut works while
// the window or one of its children has the focus.
QAction *menuAction(QWidget *window, QMenu *menu, const QString &caption, const QString &name, const QKeySequence &key,
                    std::function<void()> handler);

// A text-only tool-bar button named `name` with `hint` as its tool tip; it never takes the focus.
QToolButton *toolButton(QWidget *window, QToolBar *bar, const QString &caption, const QString &name, const QString &hint,
                        std::function<void()> handler);

// A caption (a label named `name`, buddy of w) above the control w, for the editors' top rows.
QVBoxLayout *labelled(QWidget *window, const QString &caption, QWidget *w, const QString &name);

// The editors' "Notes" row: a label named lblNotes, buddy of the notes edit, then the edit.
QHBoxLayout *notesRow(QWidget *window, QLineEdit *notes);

// The editors' bottom row: the close button at the right.
QHBoxLayout *closeRow(QPushButton *button);

}  // namespace tarrow::expert
