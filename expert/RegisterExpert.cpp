#include "panels/Panels.h"

namespace tarrow {

void registerExpertWindows(std::vector<PanelClass> &classes)
{
    (void)classes;
}

}  // namespace tarrow
