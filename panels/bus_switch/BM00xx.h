#pragma once
// TfrmBM00xx: the bus multiplexer panel, four independent device groups (BM0201B at the fixed
// address 0xE0, BM0202A, BM0401A, BM0801), each a TChannelGroup choosing one channel or none.

#include "panels/bus_switch/ChannelGroup.h"
#include "panels/common/DevicePanel.h"

#include <array>

namespace tarrow {

class TfrmBM00xx : public TDevicePanel {
    Q_OBJECT
public:
    explicit TfrmBM00xx(IPanelHost *main);
    static TPanelKind &kind();
    // The groups' addresses and control values, for the whole run.
    static std::array<TChannelGroupState, 4> &states();

    TChannelGroup *group(int g) const { return groups_[static_cast<size_t>(g)]; }

private:
    std::array<TChannelGroup *, 4> groups_{};
};

}  // namespace tarrow
