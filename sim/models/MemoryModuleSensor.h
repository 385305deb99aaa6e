#pragma once
// Memory-module temperature sensors (models TM0001B, TM0002A): 16-bit registers, transferred
// most significant byte first. The pointer byte selects a register; a read gives its MSB and LSB
// (and repeats them); a write takes two data bytes (MSB, LSB) and ignores any further ones, and a
// write with a single data byte changes nothing.
//
//   0x00 capability, read only: TM0001B 0x00F7, TM0002A 0x0017 (bit 0 alarm and critical trips,
//        1 high accuracy, 2 wide range, 4 fine resolution; TM0001B also 5 high voltage on A0,
//        6 SMBus time-out, 7 EVENT off in shutdown)
//   0x01 configuration, reset 0x0000: 10..9 hysteresis (stored), 8 shut-down, 7 critical trip
//        lock, 6 alarm window lock, 5 clear event (write 1; reads 0), 4 event status (read only),
//        3 event output enable, 2 critical event only, 1 event polarity (stored), 0 interrupt mode.
//        Lock bits: once set they stay set (until the board is built again); the critical lock
//        freezes register 0x04, the alarm window lock registers 0x02 and 0x03; while either is
//        set the shut-down bit cannot be changed.
//   0x02 upper, 0x03 lower, 0x04 critical alarm trip: bits 12..2 kept (bit 12 sign, 0.25 °C),
//        reset 0x0000
//   0x05 temperature, read only: 15 at or above the critical trip, 14 above the upper trip,
//        13 below the lower trip, 12..0 the temperature as a 13-bit two's complement count of
//        0.0625 °C with a resolution of 0.125 °C (bit 0 reads 0)
//   0x06 manufacturer ID 0x5154 and 0x07 device ID (TM0001B 0x0B12, TM0002A 0x0A21): our own
//        choice
//   0x22 SMBus register, reset TM0001B 0x0031, TM0002A 0x0000; writable bits TM0001B 7, 5, 4, 3, 2
//        and 0, TM0002A 7 and 0 (stored only)
//   other registers read 0x0000 and ignore writes.
//
// The trip bits compare the current temperature with the trips (no hysteresis). The event status
// (bit 4) follows the output: with the event output enabled, in comparator mode it shows the
// alarm condition (any trip bit, or only the critical one when "critical event only" is set); in
// interrupt mode it is set when the condition arises and stays set until a 1 is written to
// "clear event". In shut-down the temperature keeps its last value.
//
// The module temperature drifts around 38 °C with a swing of about 3 °C over ten minutes.

#include "sim/I2cDevice.h"

#include <array>
#include <optional>

namespace tarrow::sim {

class MemoryModuleSensor : public I2cDevice {
public:
    enum class Kind { TM0001B, TM0002A };
    MemoryModuleSensor(QString model, Kind kind);

    QString model() const override { return model_; }
    bool write(std::span<const uint8_t> bytes) override;
    bool read(std::span<uint8_t> out) override;

    // --- For tests ---
    uint16_t registerValue(int r);
    void setTemperature(std::optional<double> celsius) { pinned_ = celsius; }

private:
    void writeRegister(int r, uint16_t v);
    int temperatureCount();  // 1/16 °C
    int64_t now() const;

    QString model_;
    Kind kind_;
    std::array<uint16_t, 0x23> regs_{};
    int pointer_ = 0;
    std::optional<double> pinned_;
    int frozen_ = 0;  // the count at shut-down
    bool eventLatched_ = false;
    bool conditionBefore_ = false;
};

}  // namespace tarrow::sim
