/*
 * Adds the seven temperature panel classes to the panel list. Each entry pairs a class name with a
 * factory that builds a new panel for the given host.
 */
#include "panels/Panels.h"
#include "panels/temperature/TS0001A.h"
#include "panels/temperature/TS0002.h"
#include "panels/temperature/TS0004.h"
#include "panels/temperature/TM0001.h"
#include "panels/temperature/TM0002.h"
#include "panels/temperature/TR0001.h"
#include "panels/temperature/TR0002.h"

namespace tarrow {

// Entries are appended in the order written here, after whatever the list already holds. Each
// factory passes the host pointer straight to the panel's constructor.
void registerTemperaturePanels(std::vector<PanelClass> &classes)
{
    classes.push_back({QStringLiteral("TfrmTS0001A"), [](IPanelHost *main) -> QWidget * { return new TfrmTS0001A(main); }});
    classes.push_back({QStringLiteral("TfrmTS0002"), [](IPanelHost *main) -> QWidget * { return new TfrmTS0002(main); }});
    classes.push_back({QStringLiteral("TfrmTS0004"), [](IPanelHost *main) -> QWidget * { return new TfrmTS0004(main); }});
    classes.push_back({QStringLiteral("TfrmTR0001"), [](IPanelHost *main) -> QWidget * { return new TfrmTR0001(main); }});
    classes.push_back({QStringLiteral("TfrmTR0002"), [](IPanelHost *main) -> QWidget * { return new TfrmTR0002(main); }});
    classes.push_back({QStringLiteral("TfrmTM0001"), [](IPanelHost *main) -> QWidget * { return new TfrmTM0001(main); }});
    classes.push_back({QStringLiteral("TfrmTM0002"), [](IPanelHost *main) -> QWidget * { return new TfrmTM0002(main); }});
}

}  // namespace tarrow
