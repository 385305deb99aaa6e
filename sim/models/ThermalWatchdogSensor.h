#pragma once
// Digital temperature sensors with a thermal watchdog (models TS0001A/TS0001B, TS0002,
// TS0003/TS0004): a temperature register, a configuration register, an over-temperature
// shut-down threshold (TOS), a hysteresis threshold (Thyst) and, on the TS0002, an idle-time
// register.
//
// Registers (the pointer byte selects one; a pointer beyond the device's registers is not
// acknowledged):
//   0 Temp    2 bytes, most significant first, read only (writes are acknowledged and ignored)
//   1 Config  1 byte (TS0001A/B, TS0002) or 2 bytes (TS0003/TS0004)
//   2 Thyst   2 bytes, reset 0x4B00 (75 °C)
//   3 TOS     2 bytes, reset 0x5000 (80 °C)
//   4 Tidle   1 byte, TS0002 only, reset 0x01 (100 ms)
// The pointer stays where it was set: reads repeat the register's bytes (MSB, LSB, MSB, ...),
// bytes written beyond the register's width are ignored, and a write that stops after the first
// byte of a 2-byte register changes that byte only.
//
// Temperature forms:
//   11-bit (TS0001A/B, TS0002): count of 0.125 °C in bits 15..5, bits 4..0 read 0.
//   12-bit (TS0003/TS0004): count of 0.0625 °C in bits 15..4, bits 3..0 read 0.
//   13-bit (TS0003/TS0004 with configuration bit 4 set): count of 0.0625 °C in bits 15..3,
//     bit 0 reads 1 to mark the extended form.
// The thresholds are always compared on the 0.5 °C grid the control program writes (the
// register word with its low 7 bits cleared, divided by 128), whatever the temperature form.
//
// The temperature register holds the result of the last conversion. Conversions run every
// 100 ms (TS0001A/B), every 100 ms plus Tidle x 100 ms (TS0002), or at the rate of the
// configuration bits CR1/CR0 (0.25, 1, 4, 8 Hz; TS0003/TS0004). In shut-down no conversions
// run and the register keeps its value; on the TS0003/TS0004 writing the configuration with
// bit 15 (one-shot) set while shut down runs one conversion at once; bit 15 always reads 0.
//
// The ambient temperature follows the board's clock: a few slow, overlapping swings around room
// temperature (22-23 °C, slightly different per address), plus a sensor noise of about a twentieth
// of a degree, so that a polling panel sees the value move by one step every second or two.
// Everything is a function of the clock time, so a frozen clock gives repeatable readings. Tests
// can pin the temperature instead.
//
// Over-temperature state (OS output, the ALERT bit of the TS0003/TS0004):
//   comparator mode: goes active once the temperature has been at or above TOS for as many
//     consecutive conversions as the fault queue asks (1, 2, 4 or 6), and inactive once it has
//     been below Thyst for as many;
//   interrupt mode: goes active when that happens for TOS, and is cleared by the next read of
//     any register; after that it goes active again when the temperature has fallen below Thyst
//     (again cleared by a read), and so on alternately.
// The output's level follows the polarity bit (active low by default). The TS0003/TS0004 shows
// that level in its read-only configuration bit 5 (AL), so AL reads 1 while all is well.
// Configuration bits 14..13 of the TS0003/TS0004 read 11 (12-bit converter) and bits 3..0 read 0.
// A general call reset (0x06) brings every register back to its reset value.

#include "sim/I2cDevice.h"

#include <optional>

namespace tarrow::sim {

class ThermalWatchdogSensor : public I2cDevice {
public:
    enum class Kind { TS0001, TS0002, TS0004 };

    ThermalWatchdogSensor(QString model, Kind kind);

    QString model() const override { return model_; }
    bool write(std::span<const uint8_t> bytes) override;
    bool read(std::span<uint8_t> out) override;
    void generalCall(std::span<const uint8_t> bytes) override;

    Kind kind() const { return kind_; }
    void reset();

    // --- For tests and the models' own users ---
    // The register's current value (conversions brought up to date first).
    uint16_t registerValue(int r);
    // Pins the ambient temperature (°C) from the next conversion on; nullopt resumes the drift.
    void setTemperature(std::optional<double> celsius) { pinned_ = celsius; }
    // The drifting ambient temperature at a clock time, without noise.
    double ambientAt(int64_t ms) const;
    // Over-temperature state and the level of the OS / ALERT output.
    bool alertActive();
    bool outputHigh();
    // Time between conversions in the current configuration.
    int conversionPeriodMs() const;
    // Number of conversions run so far.
    int64_t conversions() const { return conversionCount_; }

private:
    int registerCount() const { return kind_ == Kind::TS0002 ? 5 : 4; }
    int width(int r) const;
    uint16_t value(int r) const;
    void setByte(int r, int index, uint8_t v);
    void catchUp();
    void convert(int64_t atMs);
    uint16_t temperatureWord(double celsius) const;
    int thresholdCount(uint16_t word) const;
    bool shutDown() const;
    bool interruptMode() const;
    bool polarityHigh() const;
    int faultQueue() const;
    int64_t now() const;

    QString model_;
    Kind kind_;
    uint16_t temp_ = 0;
    uint16_t config_ = 0;
    uint16_t thyst_ = 0;
    uint16_t tos_ = 0;
    uint8_t tidle_ = 0;
    int pointer_ = 0;
    std::optional<double> pinned_;

    int64_t nextConversionMs_ = 0;
    int64_t conversionCount_ = 0;
    bool active_ = false;
    bool armedForHigh_ = true;  // interrupt mode: waiting for TOS (true) or for Thyst (false)
    int faultRun_ = 0;
};

}  // namespace tarrow::sim
