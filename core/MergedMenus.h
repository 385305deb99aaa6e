#pragma once
// A child window that brings its own menus (File, Edit) implements this; while it is the active
// child, the main window shows these menus in place of its own File menu.

#include <QList>

class QMenu;

namespace tarrow {

class IMergedMenus {
public:
    virtual ~IMergedMenus() = default;
    // The menus, in menu-bar order (typically File then Edit). They stay owned by the child.
    virtual QList<QMenu *> mergedMenus() const = 0;
};

}  // namespace tarrow
