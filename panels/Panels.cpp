#include "panels/Panels.h"

namespace tarrow {

const std::vector<PanelClass> &panelClasses()
{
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

}  // namespace tarrow
