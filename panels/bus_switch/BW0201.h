#pragma once
// TfrmBW0201: the bus switch panel, four independent device groups (BW0201A, BW0401A, BW0402A,
// BW0801A/BW0802), each a TChannelGroup with channel boxes. The shell sets each group's address
// through "cmbAddress0".."cmbAddress3" and the properties "deviceAddress0".."deviceAddress3".

#include "panels/bus_switch/ChannelGroup.h"
#include "panels/common/DevicePanel.h"

#include <array>

namespace tarrow {

class TfrmBW0201 : public TDevicePanel {
    Q_OBJECT
    Q_PROPERTY(int deviceAddress0 READ deviceAddress0 WRITE setDeviceAddress0)
    Q_PROPERTY(int deviceAddress1 READ deviceAddress1 WRITE setDeviceAddress1)
    Q_PROPERTY(int deviceAddress2 READ deviceAddress2 WRITE setDeviceAddress2)
    Q_PROPERTY(int deviceAddress3 READ deviceAddress3 WRITE setDeviceAddress3)
public:
    explicit TfrmBW0201(IPanelHost *main);
    static TPanelKind &kind();
    // The groups' addresses and control values, for the whole run.
    static std::array<TChannelGroupState, 4> &states();

    TChannelGroup *group(int g) const { return groups_[static_cast<size_t>(g)]; }

    int deviceAddress0() const { return states()[0].address; }
    int deviceAddress1() const { return states()[1].address; }
    int deviceAddress2() const { return states()[2].address; }
    int deviceAddress3() const { return states()[3].address; }
    void setDeviceAddress0(int a) { groups_[0]->setAddress(static_cast<uint8_t>(a)); }
    void setDeviceAddress1(int a) { groups_[1]->setAddress(static_cast<uint8_t>(a)); }
    void setDeviceAddress2(int a) { groups_[2]->setAddress(static_cast<uint8_t>(a)); }
    void setDeviceAddress3(int a) { groups_[3]->setAddress(static_cast<uint8_t>(a)); }

private:
    std::array<TChannelGroup *, 4> groups_{};
};

}  // namespace tarrow
