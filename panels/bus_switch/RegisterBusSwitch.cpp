#include "panels/Panels.h"

namespace tarrow {

void registerBusSwitchPanels(std::vector<PanelClass> &classes)
{
    (void)classes;
}

}  // namespace tarrow
