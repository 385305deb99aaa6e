#pragma once
// The 40-bit I/O expander (XP4001, XP4002, XP4003): five 8-bit banks b = 0-4 with input (0x00+b,
// read only), output (0x08+b), polarity inversion (0x10+b), I/O configuration (0x18+b, 1 = input)
// and interrupt mask (0x20+b, 1 = masked) registers, and the device-wide OUTCONF (0x28), ALLBNK
// (0x29) and MODE (0x2A). Reset: output 00, polarity 00, configuration FF, mask FF, OUTCONF FF,
// ALLBNK 80, MODE 02.
//
// Behaviour the virtual device chooses:
//  - the register byte's bits 5-0 select the register, bit 7 is the auto-increment flag: with it
//    the pointer advances after every byte through 0x00-0x2A and wraps to 0x00; without it, it
//    stays; the unused numbers (0x05-0x07, 0x0D-0x0F, ...) read 00 and ignore writes;
//  - an input bit is the external level for an input pin and the output latch for an output pin,
//    inverted where the polarity bit is 1; the external levels step through a walking pattern
//    unless a test pins them (setExternal);
//  - an interrupt is pending while an unmasked input pin differs from the level of the last read
//    of its input register; reading the input register acknowledges that bank;
//  - with MODE bit 4 (SMBA) set, a pending interrupt makes the device answer the alert response
//    read at 0x19 with its own address (write form), which acknowledges every bank; without SMBA
//    or without an interrupt it does not answer;
//  - OUTCONF, ALLBNK and the other MODE bits are stored only;
//  - it answers the device ID read through 0xF8.

#include "sim/I2cDevice.h"

#include <vector>

namespace tarrow::sim {

class Expander40 : public I2cDevice {
public:
    static constexpr int kBanks = 5;
    static constexpr int kInput = 0x00, kOutput = 0x08, kPolarity = 0x10, kConfig = 0x18, kMask = 0x20;
    static constexpr int kOutconf = 0x28, kAllbnk = 0x29, kMode = 0x2A;
    static constexpr uint8_t kAlertResponseAddress = 0x19;
    static constexpr uint8_t kSmbAlertBit = 0x10;

    Expander40(QString model, uint16_t partId);

    QString model() const override { return model_; }
    bool write(std::span<const uint8_t> bytes) override;
    bool read(std::span<uint8_t> out) override;
    bool sharedRead(uint8_t address, std::span<uint8_t> out) override;
    std::optional<std::array<uint8_t, 3>> deviceId() const override { return id_; }

    // Register r as a read returns it now (inputs computed).
    uint8_t reg(int r) const;
    void setReg(int r, uint8_t v);
    uint8_t external(int bank) const;
    void setExternal(int bank, std::optional<uint8_t> level) { pinned_[bank] = level; }
    bool interruptPending() const;
    void setDeviceId(const std::array<uint8_t, 3> &id) { id_ = id; }

private:
    static constexpr int kRegisters = 0x2B;
    static bool used(int r);
    uint8_t input(int bank) const;
    uint8_t readAt(int r);

    QString model_;
    std::vector<uint8_t> regs_;
    uint8_t acknowledged_[kBanks] = {};
    std::optional<uint8_t> pinned_[kBanks];
    std::array<uint8_t, 3> id_{};
    int pointer_ = 0;
    bool increment_ = false;
};

}  // namespace tarrow::sim
