/*
 * Builds the bus multiplexer panel: four channel groups, each choosing one channel or none. The
 * groups work over a function-local kind and state array that last for the whole run.
 */
#include "panels/bus_switch/BM00xx.h"

namespace tarrow {

TPanelKind &TfrmBM00xx::kind()
{
    // The kind's address is 0xE0; its second member is value-initialised.
    static TPanelKind k{0xE0, {}};
    return k;
}

std::array<TChannelGroupState, 4> &TfrmBM00xx::states()
{
    // Empty braces give each group TChannelGroupState's defaults, address 0xE0 and control 0.
    static std::array<TChannelGroupState, 4> s{};
    return s;
}

TfrmBM00xx::TfrmBM00xx(IPanelHost *main) : TDevicePanel(main, QStringLiteral("TfrmBM00xx"), kind())
{
    setWindowTitle(QStringLiteral(" BM0201B / BM0202A / BM0401A / BM0801 I²C Multiplexers"));
    // Group 0 has no addressItems, so it shows its address as a fixed label; group 3 keeps its
    // Auto Write caption unchanged.
    const std::array<TChannelGroupSetup, 4> setups{{
        {.index = 0, .caption = QStringLiteral("BM0201B"), .multiplexer = true, .channels = 2,
         .addressHint = QStringLiteral(" Device address")},
        {.index = 1, .caption = QStringLiteral("BM0202A"), .multiplexer = true, .channels = 2, .interruptBits = 2,
         .addressItems = 8, .addressHint = QStringLiteral(" Select the BM0202 address")},
        {.index = 2, .caption = QStringLiteral("BM0401A"), .multiplexer = true, .channels = 4, .interruptBits = 4,
         .addressItems = 8, .addressHint = QStringLiteral(" Choose the BM0401 address")},
        {.index = 3, .caption = QStringLiteral("BM0801"), .multiplexer = true, .channels = 8, .addressItems = 8,
         .autoCaptionChanges = false},
    }};
    groups_ = TChannelGroup::addFour(this, setups, states());
}

}  // namespace tarrow
