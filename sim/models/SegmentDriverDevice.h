#pragma once
// LS0401: a driver for four 8-segment LED digits on the I2C bus.
//
// Registers (register byte = register number):
//   0 control: bit 0 dynamic (multiplexed) mode, bit 1 digits 1 and 3 on, bit 2 digits 2 and 4
//     on, bit 3 all segments on (segment test), bits 6-4 segment current in 3 mA steps (0-21 mA),
//     bit 7 unused (stored, no effect);
//   1-4 segment bits of digits 1-4 (bit 0 = a ... bit 6 = g, bit 7 = decimal point; 1 = lit).
//
// Behaviour:
//  - the first byte of a write sets the register pointer (bits 2-0; 5, 6 and 7 select nothing);
//    each further byte goes to the pointer's register and the pointer moves on by one;
//  - the pointer does not wrap: bytes after digit 4 (or with a pointer of 5-7) are acknowledged
//    and ignored, so a five-register block write that carries a sixth byte leaves register 0
//    as the block's first byte set it;
//  - a read (with or without a register byte before it) returns the status byte, the same for
//    every byte read: bit 7 = 1 (the driver is ready), bit 0 = 1 while the segment test runs,
//    the other bits 0. So it reads 0x80 in normal operation and 0x81 during the test;
//  - what the digits show: static mode drives digits 1 and 2, dynamic mode all four; a digit
//    lights when its pair's bit is set; the segment test lights every segment of the digits the
//    mode drives, blanked or not; with current step 0 nothing lights.

#include "sim/I2cDevice.h"

#include <array>

namespace tarrow::sim {

class SegmentDriverDevice : public I2cDevice {
public:
    static constexpr int kRegisters = 5;

    explicit SegmentDriverDevice(QString model = QStringLiteral("LS0401")) : model_(std::move(model)) {}

    QString model() const override { return model_; }
    bool write(std::span<const uint8_t> bytes) override;
    bool read(std::span<uint8_t> out) override;

    uint8_t reg(int r) const { return regs_[static_cast<size_t>(r)]; }
    void setReg(int r, uint8_t v) { regs_[static_cast<size_t>(r)] = v; }
    uint8_t status() const;
    // The segments lit on digit 1..4 at this moment (0 when dark).
    uint8_t litSegments(int digit) const;
    // The segment current in mA.
    int currentMilliamps() const { return ((regs_[0] >> 4) & 7) * 3; }

private:
    QString model_;
    std::array<uint8_t, kRegisters> regs_{};
    int pointer_ = 0;
};

}  // namespace tarrow::sim
