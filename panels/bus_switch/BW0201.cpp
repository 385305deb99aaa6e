/*
 * Builds the bus switch panel: four channel groups with a check box per channel.
 * TChannelGroup::addFour lays them out over a kind and a state array that last for the whole run.
 */
#include "panels/bus_switch/BW0201.h"

namespace tarrow {

TPanelKind &TfrmBW0201::kind()
{
    // The kind's address is 0xE0; its second member is value-initialised.
    static TPanelKind k{0xE0, {}};
    return k;
}

std::array<TChannelGroupState, 4> &TfrmBW0201::states()
{
    // Group 0 starts at 0xE2, the second of its four list items; the others start at 0xE0, their
    // first item.
    static std::array<TChannelGroupState, 4> s{{{0xE2, 0}, {0xE0, 0}, {0xE0, 0}, {0xE0, 0}}};
    return s;
}

TfrmBW0201::TfrmBW0201(IPanelHost *main) : TDevicePanel(main, QStringLiteral("TfrmBW0201"), kind())
{
    setWindowTitle(QStringLiteral("BW0201 / BW0401 / BW0402 / BW0801 / BW0802 Switches"));
    // None of these groups is a multiplexer, so each gets channel check boxes. Only groups 0 and 1
    // get interrupt flags, two and four of them.
    const std::array<TChannelGroupSetup, 4> setups{{
        {.index = 0, .caption = QStringLiteral("BW0201A"), .channels = 2, .interruptBits = 2, .addressItems = 4,
         .addressHint = QStringLiteral(" Select the BW0201 address")},
        {.index = 1, .caption = QStringLiteral("BW0401A"), .channels = 4, .interruptBits = 4, .addressItems = 4,
         .addressHint = QStringLiteral(" Select the BW0401 address")},
        {.index = 2, .caption = QStringLiteral("BW0402A"), .channels = 4, .addressItems = 8,
         .addressHint = QStringLiteral(" Select the BW0402 address")},
        {.index = 3, .caption = QStringLiteral("BW0801A/BW0802"), .channels = 8, .addressItems = 8,
         .addressHint = QStringLiteral(" Select the BW0801 address")},
    }};
    groups_ = TChannelGroup::addFour(this, setups, states());
}

}  // namespace tarrow
