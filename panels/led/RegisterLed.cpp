#include "panels/Panels.h"
#include "panels/led/LedPanel.h"
#include "panels/led/LS0401.h"

namespace tarrow {

void registerLedPanels(std::vector<PanelClass> &classes)
{
    classes.push_back({QStringLiteral("TfrmLD0201"), [](IPanelHost *m) -> QWidget * { return new TfrmLD0201(m); }});
    classes.push_back({QStringLiteral("TfrmLD0401"), [](IPanelHost *m) -> QWidget * { return new TfrmLD0401(m); }});
    classes.push_back({QStringLiteral("TfrmLD0801"), [](IPanelHost *m) -> QWidget * { return new TfrmLD0801(m); }});
    classes.push_back({QStringLiteral("TfrmLD1601"), [](IPanelHost *m) -> QWidget * { return new TfrmLD1601(m); }});
    classes.push_back({QStringLiteral("TfrmLB0201"), [](IPanelHost *m) -> QWidget * { return new TfrmLB0201(m); }});
    classes.push_back({QStringLiteral("TfrmLB0401"), [](IPanelHost *m) -> QWidget * { return new TfrmLB0401(m); }});
    classes.push_back({QStringLiteral("TfrmLB0801"), [](IPanelHost *m) -> QWidget * { return new TfrmLB0801(m); }});
    classes.push_back({QStringLiteral("TfrmLB1601"), [](IPanelHost *m) -> QWidget * { return new TfrmLB1601(m); }});
    classes.push_back({QStringLiteral("TfrmLS0401"), [](IPanelHost *m) -> QWidget * { return new TfrmLS0401(m); }});
}

}  // namespace tarrow
