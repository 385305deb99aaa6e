/*
 * Supplies the TS0002 panel's description and per-kind state to the shared thermal watchdog panel
 * base; the address list is generated rather than written out.
 */
#include "panels/temperature/TS0002.h"

namespace tarrow {

const TThermalWatchdogPanel::Variant &TfrmTS0002::variantInfo()
{
    // The lambda runs only on the first call, so the 27 address texts are built once and shared by
    // every later caller.
    static const Variant v = [] {
        QStringList addresses;
        for (int a : {0x50, 0x52, 0x54, 0x56, 0x58, 0x5A, 0x5C, 0x5E, 0x6A, 0x6C, 0x6E, 0x90, 0x92, 0x94,
                      0x96, 0x98, 0x9A, 0x9C, 0x9E, 0xE0, 0xE2, 0xE4, 0xE6, 0xE8, 0xEA, 0xEC, 0xEE})
            addresses << QStringLiteral("0x") + QString::number(a, 16).toUpper();
        return Variant{
            QStringLiteral("TfrmTS0002"),
            QStringLiteral("TS0002 Fm+ Temperature Sensor with 1°C accuracy "),
            addresses,
            false,
            false,
            true,
            QStringLiteral("Please stop TS00xx temperature polling, then try closing again."),
        };
    }();
    return v;
}

TPanelKind &TfrmTS0002::kindState()
{
    // Starts at 0x50, the first generated address, and persists between windows because it is a
    // function-local static.
    static TPanelKind state{0x50, {}};
    return state;
}

TfrmTS0002::TfrmTS0002(IPanelHost *main) : TThermalWatchdogPanel(main, variantInfo(), kindState())
{
}

}  // namespace tarrow
