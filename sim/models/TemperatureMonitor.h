#pragma once
// Remote/local temperature monitors (models TR0001, TR0001A, TR0002, and TR0002-OPEN: a TR0002
// whose remote diode is open). Each measures its own (local) temperature and that of an external
// diode (remote) and compares both with high and low limits. Settings are read under one
// register number and written under another; every register is one byte.
//
// Registers (read / write):
//   0x00 / -     local temperature, signed whole degrees (TR0002: high byte of the 11-bit form)
//   0x01 / -     remote temperature, the same
//   0x02 / -     status: 7 busy (always 0: conversions take no time here), 6 local high,
//                5 local low, 4 remote high, 3 remote low, 2 remote diode open;
//                TR0002 also 1 remote critical, 0 local critical
//   0x03 / 0x09  configuration: 7 alert masked (no pin to drive here), 6 standby;
//                TR0002 also 4 remote critical disabled, 2 local critical disabled, 0 fault
//                queue of three (stored only)
//   0x04 / 0x0A  conversion rate: 2^n / 16 Hz (TR0001 n = 0..7, TR0002 n = 0..9; larger values are
//                stored, read back and convert as the fastest rate)
//   0x05 / 0x0B  local high limit     0x06 / 0x0C  local low limit
//   0x07 / 0x0D  remote high limit    0x08 / 0x0E  remote low limit
//   -    / 0x0F  one-shot: a write (or the pointer byte alone) runs one conversion at once
//   TR0002 only:
//   0x10         remote temperature low byte (bits 7..5 eighths of a degree)
//   0x22         local temperature low byte
//   0x11, 0x12   remote offset, 11-bit form, added to every remote conversion (read and write)
//   0x13, 0x14   low bytes of the remote high and low limits (read and write)
//   0x19, 0x20   remote and local critical limits, 0x21 critical hysteresis (bits 4..0, °C)
//   0xBF         alert mode (stored only)
//   0xFE, 0xFF   manufacturer 0x7A and revision 0x02 (our own choice; TR0001 reads the same)
// Unlisted registers read 0x00; writes to them and to read registers are acknowledged and ignored.
// The pointer stays where it was set; a write takes the first data byte and ignores the rest.
//
// Formats: TR0001 limits are signed whole degrees. TR0002 remote limits and offset are 11-bit
// (signed high byte in °C, bits 7..5 of the low byte in eighths); its local limits and critical
// limits are taken as sign and magnitude (bit 7 the sign, bits 6..0 the degrees), the way its
// control panel shows them.
//
// Conversions run at the conversion rate while running, none in standby (one-shot excepted).
// Each conversion measures both temperatures and sets the status bits from them: a limit bit is
// set when a conversion is beyond the limit (high: above, low: below) and stays set until the
// status register is read; after a read it shows the latest conversion again. Critical bits set
// at or above the critical limit and clear once the temperature is below it by the hysteresis.
// An open remote diode reads 127 °C (TR0002: 127.875 °C) and sets the open bit on every
// conversion.
//
// The local temperature drifts around 27 °C; the remote diode sits on a warmer part, around
// 45 °C with a swing of about 6 °C over five minutes (both follow the board's clock).

#include "sim/I2cDevice.h"

#include <array>

namespace tarrow::sim {

class TemperatureMonitor : public I2cDevice {
public:
    enum class Kind { TR0001, TR0002 };
    TemperatureMonitor(QString model, Kind kind, bool openDiode);

    QString model() const override { return model_; }
    bool write(std::span<const uint8_t> bytes) override;
    bool read(std::span<uint8_t> out) override;

    // --- For tests ---
    // The value a read of the register gives now (conversions brought up to date first).
    uint8_t readRegister(int r);
    // Pins the local and remote temperatures (°C) from the next conversion on; nullopt drifts.
    void setTemperatures(std::optional<double> local, std::optional<double> remote);
    int64_t conversions() const { return conversions_; }
    int conversionPeriodMs() const;

private:
    void catchUp();
    void convert(int64_t atMs);
    void writeRegister(int r, uint8_t v);
    int64_t now() const;
    int quantize(double celsius) const;  // whole degrees (TR0001) or eighths (TR0002)
    uint8_t statusNow() const;

    QString model_;
    Kind kind_;
    bool open_;
    std::array<uint8_t, 256> regs_{};
    int pointer_ = 0;
    std::optional<double> pinnedLocal_, pinnedRemote_;
    int local_ = 0, remote_ = 0;  // last conversion, in the kind's units
    uint8_t current_ = 0;         // status bits of the last conversion
    uint8_t latched_ = 0;         // limit bits set since the last status read
    bool localCrit_ = false, remoteCrit_ = false;
    bool converted_ = false;
    int64_t nextConversionMs_ = 0;
    int64_t conversions_ = 0;
};

}  // namespace tarrow::sim
