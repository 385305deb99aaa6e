/*
 * Fills the panel class list with the LED driver panels. Each entry pairs a class name string with
 * a factory lambda that creates that panel widget for the given host. Entries are appended to
 * whatever the vector already holds; nothing is cleared or checked for duplicates.
 */
#include "panels/Panels.h"
#include "panels/led/LedPanel.h"
#include "panels/led/LS0401.h"
#include "panels/led/LC1601.h"
#include "panels/led/LC1601A.h"
#include "panels/led/LC2401A.h"
#include "panels/led/LP1601.h"
#include "panels/led/LW0402.h"
#include "panels/led/LW0801.h"
#include "panels/led/LW1601.h"
#include "panels/led/LW2401.h"

namespace tarrow {

// Each call of a factory creates a fresh panel from the host pointer; nothing here caches or keeps
// one, and the list only grows by the seventeen entries below.
void registerLedPanels(std::vector<PanelClass> &classes)
{
    // Each line writes the name string and the constructed type side by side, so the two must be
    // kept in step. Another panel is added by one more line of the same shape; its position in the
    // list follows the order of these lines.
    classes.push_back({QStringLiteral("TfrmLD0201"), [](IPanelHost *m) -> QWidget * { return new TfrmLD0201(m); }});
    classes.push_back({QStringLiteral("TfrmLD0401"), [](IPanelHost *m) -> QWidget * { return new TfrmLD0401(m); }});
    classes.push_back({QStringLiteral("TfrmLD0801"), [](IPanelHost *m) -> QWidget * { return new TfrmLD0801(m); }});
    classes.push_back({QStringLiteral("TfrmLD1601"), [](IPanelHost *m) -> QWidget * { return new TfrmLD1601(m); }});
    classes.push_back({QStringLiteral("TfrmLB0201"), [](IPanelHost *m) -> QWidget * { return new TfrmLB0201(m); }});
    classes.push_back({QStringLiteral("TfrmLB0401"), [](IPanelHost *m) -> QWidget * { return new TfrmLB0401(m); }});
    classes.push_back({QStringLiteral("TfrmLB0801"), [](IPanelHost *m) -> QWidget * { return new TfrmLB0801(m); }});
    classes.push_back({QStringLiteral("TfrmLB1601"), [](IPanelHost *m) -> QWidget * { return new TfrmLB1601(m); }});
    classes.push_back({QStringLiteral("TfrmLS0401"), [](IPanelHost *m) -> QWidget * { return new TfrmLS0401(m); }});
    classes.push_back({QStringLiteral("TfrmLP1601"), [](IPanelHost *m) -> QWidget * { return new TfrmLP1601(m); }});
    classes.push_back({QStringLiteral("TfrmLW0402"), [](IPanelHost *m) -> QWidget * { return new TfrmLW0402(m); }});
    classes.push_back({QStringLiteral("TfrmLW0801"), [](IPanelHost *m) -> QWidget * { return new TfrmLW0801(m); }});
    classes.push_back({QStringLiteral("TfrmLW1601"), [](IPanelHost *m) -> QWidget * { return new TfrmLW1601(m); }});
    classes.push_back({QStringLiteral("TfrmLW2401"), [](IPanelHost *m) -> QWidget * { return new TfrmLW2401(m); }});
    classes.push_back({QStringLiteral("TfrmLC1601"), [](IPanelHost *m) -> QWidget * { return new TfrmLC1601(m); }});
    classes.push_back({QStringLiteral("TfrmLC1601A"), [](IPanelHost *m) -> QWidget * { return new TfrmLC1601A(m); }});
    classes.push_back({QStringLiteral("TfrmLC2401A"), [](IPanelHost *m) -> QWidget * { return new TfrmLC2401A(m); }});
}

}  // namespace tarrow
