/*
 * Supplies the TS0004 panel's description, its four addresses and its per-kind state to the shared
 * thermal watchdog panel base.
 */
#include "panels/temperature/TS0004.h"

namespace tarrow {

const TThermalWatchdogPanel::Variant &TfrmTS0004::variantInfo()
{
    // Constructed once, on the first call; the booleans are passed through to the base unchanged.
    static const Variant v{
        QStringLiteral("TfrmTS0004"),
        QStringLiteral("TS0003 Fm+ Temperature Sensor with 1°C accuracy "),
        {QStringLiteral("0x90"), QStringLiteral("0x92"), QStringLiteral("0x94"), QStringLiteral("0x96")},
        false,
        true,
        false,
        QStringLiteral("Please stop TS00xx temperature polling, then try closing again."),
    };
    return v;
}

TPanelKind &TfrmTS0004::kindState()
{
    // Starts at 0x90, the first listed address, and keeps its value for the program's lifetime.
    static TPanelKind state{0x90, {}};
    return state;
}

TfrmTS0004::TfrmTS0004(IPanelHost *main) : TThermalWatchdogPanel(main, variantInfo(), kindState())
{
}

}  // namespace tarrow
