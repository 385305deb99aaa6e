#include "panels/Panels.h"
#include "panels/clock_memory/RT0001.h"
#include "panels/clock_memory/NV0501.h"
#include "panels/clock_memory/PN00001.h"

namespace tarrow {

// Adds the three clock/memory panels to the shell's class list, each under its form's class name
// with a factory that builds the panel for the given host.
void registerClockMemoryPanels(std::vector<PanelClass> &classes)
{
    classes.push_back({QStringLiteral("TfrmRT0001"), [](IPanelHost *main) -> QWidget * { return new TfrmRT0001(main); }});
    classes.push_back({QStringLiteral("TfrmNV0501"), [](IPanelHost *main) -> QWidget * { return new TfrmNV0501(main); }});
    classes.push_back({QStringLiteral("TfrmPN00001"), [](IPanelHost *main) -> QWidget * { return new TfrmPN00001(main); }});
}

}  // namespace tarrow
