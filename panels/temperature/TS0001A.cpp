/*
 * Supplies the TS0001A panel's fixed description and its per-kind state, and hands both to the
 * shared thermal watchdog panel base in the constructor.
 */
#include "panels/temperature/TS0001A.h"

namespace tarrow {

const TThermalWatchdogPanel::Variant &TfrmTS0001A::variantInfo()
{
    // Built once, on the first call, and then returned by reference for the rest of the program;
    // the eight addresses are the even values 0x90 to 0x9E.
    static const Variant v{
        QStringLiteral("TfrmTS0001A"),
        QStringLiteral("TS0001A/TS0001B Digital Temperature and Thermal Watchdog"),
        {QStringLiteral("0x90"), QStringLiteral("0x92"), QStringLiteral("0x94"), QStringLiteral("0x96"),
         QStringLiteral("0x98"), QStringLiteral("0x9A"), QStringLiteral("0x9C"), QStringLiteral("0x9E")},
        true,
        false,
        false,
        QStringLiteral("Please stop TS0001A temperature polling, then try closing again."),
    };
    return v;
}

TPanelKind &TfrmTS0001A::kindState()
{
    // As a function-local static, this starts at 0x90, the first listed address, and keeps its
    // value across every window of this kind.
    static TPanelKind state{0x90, {}};
    return state;
}

TfrmTS0001A::TfrmTS0001A(IPanelHost *main) : TThermalWatchdogPanel(main, variantInfo(), kindState())
{
}

}  // namespace tarrow
