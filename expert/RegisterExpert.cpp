/*
 * Adds both expert windows to the panel class list, each paired by class name with a factory that
 * builds the window for the given host.
 */
#include "expert/ExpertMode.h"
#include "expert/Universal_III.h"
#include "core/PanelRegistry.h"

namespace tarrow {

void registerExpertWindows(std::vector<PanelClass> &classes)
{
    classes.push_back({QStringLiteral("TfrmMessage"), [](IPanelHost *main) -> QWidget * { return new TfrmMessage(main); }});
    classes.push_back({QStringLiteral("TfrmSPIexpert"), [](IPanelHost *main) -> QWidget * { return new TfrmSPIexpert(main); }});
}

}  // namespace tarrow
