/*
 * Builds the panel class list once from the family register functions and looks a class up by
 * name. It opens a class as a maximised sub-window of the host's MDI area, deleted on close. A
 * guarded pointer per class name records the last window opened, and it becomes null once that
 * window is deleted.
 */
#include "panels/Panels.h"

#include "core/PanelHost.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <map>

namespace tarrow {

const std::vector<PanelClass> &panelClasses()
{
    // Runs on the first call only, and call order fixes list order; findPanelClass returns the
    // first match, so an earlier family wins a repeated name.
    static const std::vector<PanelClass> classes = [] {
        std::vector<PanelClass> c;
        registerExpanderPanels(c);
        registerLedPanels(c);
        registerTemperaturePanels(c);
        registerClockMemoryPanels(c);
        registerBusSwitchPanels(c);
        registerExpertWindows(c);
        return c;
    }();
    return classes;
}

const PanelClass *findPanelClass(const QString &className)
{
    for (const auto &c : panelClasses())
        if (c.className == className)
            return &c;
    return nullptr;
}

QPointer<QWidget> &instanceReference(const QString &className)
{
    static std::map<QString, QPointer<QWidget>> references;
    // operator[] inserts an empty pointer for a new name, and map nodes never move, so the
    // returned reference stays valid.
    return references[className];
}

QWidget *createChildWindow(IPanelHost *main, const QString &className)
{
    const PanelClass *cls = findPanelClass(className);
    if (!cls)
        return nullptr;
    QWidget *window = cls->create(main);
    QMdiSubWindow *sub = main->mdiArea()->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_DeleteOnClose);
    instanceReference(className) = window;
    sub->showMaximized();
    return window;
}

}  // namespace tarrow
