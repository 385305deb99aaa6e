#include "panels/Panels.h"
#include "panels/expanders/XP1605.h"

namespace tarrow {

void registerExpanderPanels(std::vector<PanelClass> &classes)
{
    classes.push_back({QStringLiteral("TfrmXP1605"), [](TfrmMain *m) -> QWidget * { return new TfrmXP1605(m); }});
}

}  // namespace tarrow
