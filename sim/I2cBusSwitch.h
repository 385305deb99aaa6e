#pragma once
// A device on the virtual I2C bus that connects downstream bus segments (channels) to the bus it
// sits on: the bus switches, multiplexers and the master selector. The board routes a transfer to
// a device placed behind a channel (VirtualBoard::addI2cBehind) only while that channel is on.

#include "sim/I2cDevice.h"

namespace tarrow::sim {

class I2cBusSwitch : public I2cDevice {
public:
    // Channels 0 .. channelCount() - 1.
    virtual int channelCount() const = 0;
    // Whether the channel's segment is connected to the upstream bus now.
    virtual bool channelOn(int channel) const = 0;
};

}  // namespace tarrow::sim
