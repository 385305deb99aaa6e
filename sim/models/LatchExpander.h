#pragma once
// Register-less (quasi-bidirectional) I/O expanders, 8-bit and 16-bit: a write sets the port
// latches (first byte port 0, second port 1, and so on alternating), a read returns the pin
// levels (port 0, port 1, alternating). A pin whose latch is 1 is weakly pulled high and reads
// the external level; a pin written 0 is driven low and reads 0. Latches start at FF.
//
// Behaviour the virtual devices choose:
//  - every transfer starts at port 0; an empty write (an address probe) is acknowledged;
//  - the external level steps through a walking pattern unless a test pins it (setExternal);
//  - models with a device ID answer the ID read through 0xF8 and take the general call software
//    reset (0x06), which sets the latches back to FF; the others ignore both.

#include "sim/I2cDevice.h"
#include "sim/models/DeviceIdBytes.h"

namespace tarrow::sim {

class LatchExpander : public I2cDevice {
public:
    struct Variant {
        int ports = 1;
        bool hasIdAndReset = false;
        uint16_t partId = 0;  // 9 bits
        uint8_t revision = 0;  // 3 bits
    };

    LatchExpander(QString model, const Variant &variant);

    QString model() const override { return model_; }
    bool write(std::span<const uint8_t> bytes) override;
    bool read(std::span<uint8_t> out) override;
    void generalCall(std::span<const uint8_t> bytes) override;
    std::optional<std::array<uint8_t, 3>> deviceId() const override;

    uint8_t latch(int port) const { return latch_[port]; }
    uint8_t external(int port) const;
    void setExternal(int port, std::optional<uint8_t> level) { pinned_[port] = level; }
    // The pin levels of a port as a read returns them.
    uint8_t pins(int port) const { return latch_[port] & external(port); }

private:
    QString model_;
    Variant variant_;
    uint8_t latch_[2] = {0xFF, 0xFF};
    std::optional<uint8_t> pinned_[2];
};

}  // namespace tarrow::sim
