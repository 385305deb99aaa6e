#pragma once
// The 8-bit direction and state expander: four registers selected by the sub-address byte,
// 0x50 I/O direction (1 = input), 0x58 I/O state, 0x60 interrupt enable (1 = disabled), 0x70 I/O
// control (bit 3 SReset, bit 0 IOLatch).
//
// Behaviour the virtual device chooses:
//  - reset values: direction FF (all inputs), state latch 00, interrupt enable FF, control 00;
//  - a write of I/O state sets the output latch; a read of it returns the latch for output pins
//    and the external level (walking pattern unless pinned by setExternal) for input pins;
//  - I/O control keeps bit 0 only; writing bit 3 (SReset) resets every register and reads back 0;
//  - a sub-address byte that names no register is not acknowledged; a read without a preceding
//    sub-address reads the register addressed last (0x50 after power-up);
//  - bytes after the first data byte of a write are ignored.

#include "sim/I2cDevice.h"

namespace tarrow::sim {

class DirectionStateExpander : public I2cDevice {
public:
    static constexpr uint8_t kDirection = 0x50, kState = 0x58, kInterruptEnable = 0x60, kControl = 0x70;

    explicit DirectionStateExpander(QString model);

    QString model() const override { return model_; }
    bool write(std::span<const uint8_t> bytes) override;
    bool read(std::span<uint8_t> out) override;

    // A register's stored value (the state register as the latch).
    uint8_t reg(uint8_t subaddress) const;
    uint8_t external() const;
    void setExternal(std::optional<uint8_t> level) { pinned_ = level; }
    void reset();

private:
    static int slot(uint8_t subaddress);
    uint8_t readValue(uint8_t subaddress) const;

    QString model_;
    uint8_t regs_[4] = {};
    uint8_t pointer_ = kDirection;
    std::optional<uint8_t> pinned_;
};

}  // namespace tarrow::sim
