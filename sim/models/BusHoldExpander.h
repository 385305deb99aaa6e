#pragma once
// I/O expanders with bus-hold / pull-up control, 8-bit (one port, registers 0-7) and 16-bit (two
// ports, register pairs 2t / 2t+1, registers 0-15). Register kinds, in this order: input (read
// only), polarity inversion, bus-hold/pull-up enable (bits 1-0 only), pull-up/pull-down
// selection, configuration (1 = input), output, interrupt mask (1 = masked), interrupt status
// (read only). Reset values 00 00 00 FF FF 00 FF 00 per port.
//
// Behaviour the virtual devices choose:
//  - the register byte selects register (byte & 0x7F) modulo the register count; bit 7 is the
//    auto-increment flag;
//  - with the flag the pointer advances after every byte and wraps at the last register;
//    without it, a write covers the addressed register only (16-bit: the addressed register and
//    then its pair partner), and further bytes are ignored;
//  - reads without the flag: the 8-bit device keeps its pointer, the 16-bit one advances (so a
//    read at an even register returns the pair, and a read of 16 at 0 returns every register);
//  - an input bit is the external level for an input pin and the output latch for an output pin,
//    inverted where the polarity bit is 1; the external level steps through a walking pattern
//    unless a test pins it with setExternal(); pull-up settings are stored only;
//  - interrupt status: the unmasked input pins whose level differs from the last read of their
//    input register; reading the input register clears it;
//  - writes to the read-only registers are ignored;
//  - the software reset address 0x06 with the bytes A5 5A restores the reset values.

#include "sim/I2cDevice.h"

#include <vector>

namespace tarrow::sim {

class BusHoldExpander : public I2cDevice {
public:
    enum Kind { Input, Polarity, Enable, PullSelect, Config, Output, Mask, Status };
    static constexpr uint8_t kAutoIncrement = 0x80;
    static constexpr uint8_t kSoftwareResetAddress = 0x06;

    BusHoldExpander(QString model, int ports);

    QString model() const override { return model_; }
    bool write(std::span<const uint8_t> bytes) override;
    bool read(std::span<uint8_t> out) override;
    bool sharedWrite(uint8_t address, std::span<const uint8_t> bytes) override;

    int ports() const { return ports_; }
    int registerCount() const { return 8 * ports_; }
    // Register number of a kind for a port.
    int regOf(Kind kind, int port) const { return kind * ports_ + port; }
    // Stored value of register r (input and status as a read would return them now).
    uint8_t reg(int r) const;
    void setReg(int r, uint8_t v) { regs_[static_cast<size_t>(r)] = v; }
    uint8_t external(int port) const;
    void setExternal(int port, std::optional<uint8_t> level) { pinned_[port] = level; }
    void reset();

private:
    uint8_t input(int port) const;
    uint8_t readAt(int r);
    void writeAt(int r, uint8_t v);

    QString model_;
    int ports_;
    std::vector<uint8_t> regs_;
    uint8_t lastInput_[2] = {};
    std::optional<uint8_t> pinned_[2];
    int pointer_ = 0;
    bool increment_ = false;
};

}  // namespace tarrow::sim
