#include "panels/Panels.h"

namespace tarrow {

void registerExpanderPanels(std::vector<PanelClass> &classes)
{
    (void)classes;
}

}  // namespace tarrow
