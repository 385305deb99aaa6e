#include "panels/Panels.h"

namespace tarrow {

void registerClockMemoryPanels(std::vector<PanelClass> &classes)
{
    (void)classes;
}

}  // namespace tarrow
