#include "panels/Panels.h"
#include "panels/temperature/TS0001A.h"
#include "panels/temperature/TS0002.h"
#include "panels/temperature/TS0004.h"

namespace tarrow {

void registerTemperaturePanels(std::vector<PanelClass> &classes)
{
    classes.push_back({QStringLiteral("TfrmTS0001A"), [](IPanelHost *main) -> QWidget * { return new TfrmTS0001A(main); }});
    classes.push_back({QStringLiteral("TfrmTS0002"), [](IPanelHost *main) -> QWidget * { return new TfrmTS0002(main); }});
    classes.push_back({QStringLiteral("TfrmTS0004"), [](IPanelHost *main) -> QWidget * { return new TfrmTS0004(main); }});
}

}  // namespace tarrow
