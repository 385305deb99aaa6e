#include "panels/Panels.h"

namespace tarrow {

void registerTemperaturePanels(std::vector<PanelClass> &classes)
{
    (void)classes;
}

}  // namespace tarrow
