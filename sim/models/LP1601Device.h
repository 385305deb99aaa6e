#pragma once
// The 16-channel 12-bit PWM LED driver (LP1601).
//
// Registers: 0x00 MODE1 (bit 7 restart, 6 external clock, 5 auto-increment, 4 sleep, 3-1 SUB1-SUB3,
// 0 ALLCALL), 0x01 MODE2 (bit 4 INVRT, 3 OCH, 2 OUTDRV, 1-0 OUTNE), 0x02-0x04 SUBADR1-3,
// 0x05 ALLCALLADR, 0x06 + 4n .. 0x09 + 4n LEDn_ON_L, LEDn_ON_H, LEDn_OFF_L, LEDn_OFF_H
// (12-bit counts, bit 4 of a high byte the full-on / full-off flag), 0xFA-0xFD ALL_LED_ON_L/H and
// ALL_LED_OFF_L/H, 0xFE PRESCALE. 0x46-0xF9 and 0xFF are reserved: writes are ignored, reads give 0.
//
// Behaviour chosen for the model:
//  - the first byte of a write sets the register pointer; with MODE1 bit 5 set the pointer moves
//    on after every data byte (the bit is looked at after the byte was stored, so a transfer that
//    sets it in MODE1 spreads its remaining bytes); without it every byte goes to the same
//    register. The pointer moves only within the block the transfer started in: 0x00-0x45, an
//    ALL LED pair (0xFA-0xFB or 0xFC-0xFD), PRESCALE alone. Bytes past the end of that block are
//    ignored and reads past it give 0 (array writes put more bytes on the bus than their count
//    of data: they do not spill into MODE1 or the next pair). Reads run from the pointer the same way.
//  - ALL LED: the low byte is held; writing the high byte sets the pair's count in every output
//    (ALL_LED_ON into every LEDn_ON, ALL_LED_OFF into every LEDn_OFF). Reads give the last bytes.
//  - PRESCALE is written only while MODE1 SLEEP (bit 4) is set; values below 3 become 3.
//  - MODE1 RESTART (bit 7) reads 0 (no restart pending in the model).
//  - the general-call software reset (0x06 to address 0x00) restores every register's reset value.
//  - The device answers its own address only; the sub-addresses and the All Call address are
//    stored, not listened to.
// Reset values: MODE1 0x31 (asleep, auto-increment on, All Call), MODE2 0x04, SUBADR1-3 0xE2, 0xE4, 0xE8, ALLCALLADR 0xE0, every
// LEDn_OFF_H 0x10 (fully off), other LED registers 0, PRESCALE 0x1E (about 200 Hz).
// Output duty: full-off wins over full-on; otherwise the output is lit from the ON count to the
// OFF count of each 4096-step cycle (0 % when they are equal).

#include "sim/I2cDevice.h"

#include <vector>

namespace tarrow::sim {

class LP1601Device : public I2cDevice {
public:
    LP1601Device();

    QString model() const override { return QStringLiteral("LP1601"); }
    bool write(std::span<const uint8_t> bytes) override;
    bool read(std::span<uint8_t> out) override;
    void generalCall(std::span<const uint8_t> bytes) override;

    uint8_t reg(int r) const { return regs_[static_cast<size_t>(r & 0xFF)]; }
    void setReg(int r, uint8_t v) { regs_[static_cast<size_t>(r & 0xFF)] = v; }
    int pointer() const { return pointer_; }
    // Duty of output n in percent of the cycle.
    double dutyPercent(int n) const;
    // Cycle frequency for the current PRESCALE (25 MHz oscillator, 4096 steps).
    double frequencyHz() const;
    void reset();

private:
    static constexpr int kPastEnd = -1;
    static int lastOfBlock(int r);
    void store(int r, uint8_t v);
    void advance();

    std::vector<uint8_t> regs_;
    int pointer_ = 0;
    int last_ = 0x45;  // last register of the block the transfer started in
};

}  // namespace tarrow::sim
