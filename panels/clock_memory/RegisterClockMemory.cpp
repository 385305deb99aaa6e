#include "panels/Panels.h"
#include "panels/clock_memory/RT0001.h"

namespace tarrow {

void registerClockMemoryPanels(std::vector<PanelClass> &classes)
{
    classes.push_back({QStringLiteral("TfrmRT0001"), [](IPanelHost *main) -> QWidget * { return new TfrmRT0001(main); }});
}

}  // namespace tarrow
