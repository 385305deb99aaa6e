/*
 * Adds the three bus switch panels to the class list, each as a class name paired with a factory
 * that builds that panel for the given host.
 */
#include "panels/Panels.h"
#include "panels/bus_switch/BM00xx.h"
#include "panels/bus_switch/BS0201.h"
#include "panels/bus_switch/BW0201.h"

namespace tarrow {

void registerBusSwitchPanels(std::vector<PanelClass> &classes)
{
    classes.push_back({QStringLiteral("TfrmBS0201"), [](IPanelHost *m) -> QWidget * { return new TfrmBS0201(m); }});
    classes.push_back({QStringLiteral("TfrmBW0201"), [](IPanelHost *m) -> QWidget * { return new TfrmBW0201(m); }});
    classes.push_back({QStringLiteral("TfrmBM00xx"), [](IPanelHost *m) -> QWidget * { return new TfrmBM00xx(m); }});
}

}  // namespace tarrow
