#pragma once
// The non-volatile register devices.
//
// NvLatchedRegister (NV0501: 5 bits, NV0601: 6 bits): one latched register without a register
// number. A write's first byte is stored (bits above the register's width read as 0); a read
// returns the register. Further bytes of a write are ignored. The register powers up as 0x00.
//
// NvMuxEeprom (NV0502: two 5-bit EEPROM bytes, NV0602: four 6-bit EEPROM bytes): EEPROM byte n
// is register n; register 0xFF reads the MUX_IN pins. Our choices where the device is open:
//  - a write of a register number and data stores the data from that register on, one register
//    after the other; data for registers past the last EEPROM byte is ignored;
//  - a write of a single byte sets the register pointer for a following read (a repeated start);
//    if the transfer ends with a stop instead, the byte is a mode command: 0xF0..0xFF on the
//    NV0602 (0xF0, 0xF1, 0xF2, 0xF4, 0xF5, 0xF8, 0xF9, 0xFC, 0xFD), 0xF8, 0xFC, 0xFE, 0xFF on the
//    NV0502; other single bytes are ignored;
//  - reads return the registers from the pointer on (the pointer then moves on; 0xFF stays);
//    a register between the EEPROM bytes and 0xFF reads 0x00;
//  - EEPROM bytes are erased (all bits set within the width) at power-up; writes take no time;
//  - MUX_IN is a pin level the test sets (setMuxIn), 0x00 at power-up.

#include "sim/I2cDevice.h"

#include <optional>
#include <vector>

namespace tarrow::sim {

class NvLatchedRegister : public I2cDevice {
public:
    NvLatchedRegister(QString model, int bits);
    QString model() const override { return model_; }
    bool write(std::span<const uint8_t> bytes) override;
    bool read(std::span<uint8_t> out) override;

    uint8_t value() const { return value_; }
    int writes() const { return writes_; }

private:
    QString model_;
    uint8_t mask_;
    uint8_t value_ = 0;
    int writes_ = 0;
};

class NvMuxEeprom : public I2cDevice {
public:
    NvMuxEeprom(QString model, int eepromBytes, int bits);
    QString model() const override { return model_; }
    bool write(std::span<const uint8_t> bytes) override;
    bool read(std::span<uint8_t> out) override;
    void stop() override;

    int eepromBytes() const { return static_cast<int>(eeprom_.size()); }
    uint8_t eeprom(int n) const { return eeprom_[static_cast<size_t>(n)]; }
    void setEeprom(int n, uint8_t v) { eeprom_[static_cast<size_t>(n)] = v & mask_; }
    void setMuxIn(uint8_t v) { muxIn_ = v & mask_; }
    uint8_t muxIn() const { return muxIn_; }
    // The last mode command taken (nullopt: none since power-up).
    std::optional<uint8_t> mode() const { return mode_; }
    bool isCommand(uint8_t byte) const;

private:
    QString model_;
    uint8_t mask_;
    std::vector<uint8_t> eeprom_;
    uint8_t muxIn_ = 0;
    int pointer_ = 0;
    std::optional<uint8_t> pendingCommand_;
    std::optional<uint8_t> mode_;
};

}  // namespace tarrow::sim
