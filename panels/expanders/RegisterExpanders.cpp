/*
 * Appends one PanelClass per expander form to the caller's vector, pairing the form's class name
 * with a lambda that builds that form for a given IPanelHost. Entries are appended in call order.
 * Nothing here checks for names already in the vector, so a second call appends every entry again.
 */
#include "panels/Panels.h"
#include "panels/expanders/XP0401.h"
#include "panels/expanders/XP0808.h"
#include "panels/expanders/XP0809.h"
#include "panels/expanders/XP1605.h"
#include "panels/expanders/XP0805.h"
#include "panels/expanders/XP0811.h"
#include "panels/expanders/XP0812.h"
#include "panels/expanders/XP1606.h"
#include "panels/expanders/XP1607.h"
#include "panels/expanders/XP4003.h"
#include "panels/expanders/XP0816A.h"
#include "panels/expanders/XP1614A.h"
#include "panels/expanders/XP2401.h"
#include "panels/expanders/XS2201.h"

namespace tarrow {

// Each lambda allocates the panel with new and returns it as a QWidget. The host pointer goes
// straight to the panel's constructor, and the panel takes its own kind and address setup from
// there.
void registerExpanderPanels(std::vector<PanelClass> &classes)
{
    classes.push_back({QStringLiteral("TfrmXP1605"), [](IPanelHost *m) -> QWidget * { return new TfrmXP1605(m); }});
    classes.push_back({QStringLiteral("TfrmXP0808"), [](IPanelHost *m) -> QWidget * { return new TfrmXP0808(m); }});
    classes.push_back({QStringLiteral("TfrmXP0809"), [](IPanelHost *m) -> QWidget * { return new TfrmXP0809(m); }});
    classes.push_back({QStringLiteral("TfrmXP0401"), [](IPanelHost *m) -> QWidget * { return new TfrmXP0401(m); }});
    // TfrmXP0811 and TfrmXP0808 both have the kind address 0x40 but are separate classes with
    // separate entries.
    classes.push_back({QStringLiteral("TfrmXP0811"), [](IPanelHost *m) -> QWidget * { return new TfrmXP0811(m); }});
    classes.push_back({QStringLiteral("TfrmXP1606"), [](IPanelHost *m) -> QWidget * { return new TfrmXP1606(m); }});
    classes.push_back({QStringLiteral("TfrmXP0812"), [](IPanelHost *m) -> QWidget * { return new TfrmXP0812(m); }});
    classes.push_back({QStringLiteral("TfrmXP1607"), [](IPanelHost *m) -> QWidget * { return new TfrmXP1607(m); }});
    // Where a constructor is shown (TfrmXP0805, TfrmXP0808, TfrmXP0809, TfrmXP0811, TfrmXP0401),
    // the registered name equals the class name the constructor passes to its base.
    classes.push_back({QStringLiteral("TfrmXP0805"), [](IPanelHost *m) -> QWidget * { return new TfrmXP0805(m); }});
    classes.push_back({QStringLiteral("TfrmXP4003"), [](IPanelHost *m) -> QWidget * { return new TfrmXP4003(m); }});
    classes.push_back({QStringLiteral("TfrmXP0816A"), [](IPanelHost *m) -> QWidget * { return new TfrmXP0816A(m); }});
    classes.push_back({QStringLiteral("TfrmXP1614A"), [](IPanelHost *m) -> QWidget * { return new TfrmXP1614A(m); }});
    classes.push_back({QStringLiteral("TfrmXP2401"), [](IPanelHost *m) -> QWidget * { return new TfrmXP2401(m); }});
    classes.push_back({QStringLiteral("TfrmXS2201"), [](IPanelHost *m) -> QWidget * { return new TfrmXS2201(m); }});
}

}  // namespace tarrow
