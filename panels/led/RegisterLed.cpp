#include "panels/Panels.h"

namespace tarrow {

void registerLedPanels(std::vector<PanelClass> &classes)
{
    (void)classes;
}

}  // namespace tarrow
