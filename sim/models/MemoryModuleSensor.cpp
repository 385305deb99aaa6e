/*
 * Models the temperature sensor behind the bus interface: write stores the pointer and, with two
 * data bytes, hands the value to writeRegister, and read sends the pointed register as MSB, LSB,
 * repeated. Reads of the configuration or temperature register recompute the temperature and trip
 * flags, and only they update the edge detector that latches interrupt-mode events, so an event
 * latches only if one such read sees the condition newly true.
 */
#include "sim/models/MemoryModuleSensor.h"

#include "sim/SimClock.h"
#include "sim/models/TemperatureDrift.h"

#include <algorithm>
#include <cmath>

namespace tarrow::sim {

namespace {

// Configuration register bits.
constexpr uint16_t kShutdown = 0x0100, kCritLock = 0x0080, kWindowLock = 0x0040, kClearEvent = 0x0020,
                   kEventStatus = 0x0010, kEventEnable = 0x0008, kCritOnly = 0x0004, kInterrupt = 0x0001;
// Trip flags, bits 15..13 of the temperature register.
constexpr uint16_t kACT = 0x8000, kAAW = 0x4000, kBAW = 0x2000;

// A 13-bit two's complement field (bits 12..0) as a number.
int signed13(uint16_t v) { return (v & 0x1000) ? static_cast<int>(v & 0x1FFF) - 0x2000 : (v & 0x1FFF); }

}  // namespace

// Registers not set here start at 0 from the value-initialised array.
MemoryModuleSensor::MemoryModuleSensor(QString model, Kind kind) : model_(std::move(model)), kind_(kind)
{
    const bool b = kind_ == Kind::TM0001B;
    regs_[0x00] = b ? 0x00F7 : 0x0017;
    regs_[0x06] = 0x5154;
    regs_[0x07] = b ? 0x0B12 : 0x0A21;
    regs_[0x22] = b ? 0x0031 : 0x0000;
}

// Without a clock the drift is evaluated at time 0.
int64_t MemoryModuleSensor::now() const { return clock() ? clock()->nowMs() : 0; }

int MemoryModuleSensor::temperatureCount()
{
    // In shut-down the count stored by the last live call is returned unchanged.
    if (regs_[0x01] & kShutdown)
        return frozen_;
    const int a = address() >> 1;
    // A temperature pinned with setTemperature replaces the drift; otherwise the first drift value
    // is 38 °C plus 0.2 °C per step of the low three bits of address() >> 1.
    const double c = pinned_.value_or(driftingTemperature({38.0 + (a & 7) * 0.2, 3.0, 600.0, 0.5 * a}, now()));
    // 0.125 °C resolution, within the 13-bit range.
    frozen_ = std::clamp(static_cast<int>(std::lround(c * 8)) * 2, -4096, 4094);
    // Example: 38.2 °C gives lround(305.6) = 306 eighths, doubled to 612 sixteenths (38.25 °C);
    // the doubling keeps bit 0 clear.
    return frozen_;
}

uint16_t MemoryModuleSensor::registerValue(int r)
{
    if (r < 0 || r >= static_cast<int>(regs_.size()))
        return 0;
    if (r == 0x05 || r == 0x01) {
        const int t = temperatureCount();
        // Trips keep bits 1..0 clear and compare as signed 13-bit counts in the same 1/16 °C
        // units; a critical trip of 0x1FFC is -4, so any count from -4 up sets bit 15.
        const uint16_t flags = static_cast<uint16_t>((t >= signed13(regs_[0x04]) ? kACT : 0) |
                                                     (t > signed13(regs_[0x02]) ? kAAW : 0) |
                                                     (t < signed13(regs_[0x03]) ? kBAW : 0));
        const uint16_t config = regs_[0x01];
        const bool condition = (config & kCritOnly) ? (flags & kACT) : flags != 0;
        // Only the rising edge latches, so a condition that stays true does not latch again after
        // clear event.
        if (condition && !conditionBefore_)
            eventLatched_ = true;
        conditionBefore_ = condition;
        // Masking to 13 bits stores negative counts as two's complement, e.g. -4 becomes 0x1FFC.
        if (r == 0x05)
            return static_cast<uint16_t>(flags | (static_cast<uint16_t>(t) & 0x1FFF));
        // The status needs the event output enabled; interrupt mode shows the latch, comparator
        // mode the current condition.
        const bool asserted = (config & kEventEnable) && ((config & kInterrupt) ? eventLatched_ : condition);
        return static_cast<uint16_t>((config & ~(kClearEvent | kEventStatus)) | (asserted ? kEventStatus : 0));
    }
    return regs_[static_cast<size_t>(r)];
}

void MemoryModuleSensor::writeRegister(int r, uint16_t v)
{
    uint16_t &config = regs_[0x01];
    switch (r) {
    // Clear event acts first, even when the locks keep the rest of the register from changing.
    case 0x01: {
        if (v & kClearEvent)
            eventLatched_ = false;
        // Bits 15..11 of the written value are dropped along with the status bit.
        uint16_t next = v & 0x07EF;  // bits 10..0 without the event status
        next &= ~kClearEvent;
        next |= config & (kCritLock | kWindowLock);  // locks stay set
        // While either lock is set, the stored shut-down bit replaces the written one.
        if (config & (kCritLock | kWindowLock))
            next = static_cast<uint16_t>((next & ~kShutdown) | (config & kShutdown));
        // Reading the temperature on entry to shut-down sets frozen_ to the value the register
        // then keeps.
        if ((next & kShutdown) && !(config & kShutdown))
            temperatureCount();  // the last value before the converter stops
        config = next;
        return;
    }
    // Bits 1..0 and 15..13 of a trip are dropped.
    case 0x02:
    case 0x03:
        if (!(config & kWindowLock))
            regs_[static_cast<size_t>(r)] = v & 0x1FFC;
        return;
    case 0x04:
        if (!(config & kCritLock))
            regs_[0x04] = v & 0x1FFC;
        return;
    case 0x22:
        regs_[0x22] = v & (kind_ == Kind::TM0001B ? 0x00BD : 0x0081);
        return;
    // Read-only and unlisted registers end here unchanged.
    default: return;
    }
}

bool MemoryModuleSensor::write(std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        return true;
    pointer_ = bytes[0];
    // A pointer with one data byte stores nothing; bytes after the second data byte are ignored.
    if (bytes.size() >= 3)
        writeRegister(pointer_, static_cast<uint16_t>(bytes[1] << 8 | bytes[2]));
    return true;
}

bool MemoryModuleSensor::read(std::span<uint8_t> out)
{
    // The register is sampled once per read transfer, so every repeated pair shows the same value.
    const uint16_t v = registerValue(pointer_);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint8_t>(i % 2 == 0 ? v >> 8 : v & 0xFF);
    return true;
}

}  // namespace tarrow::sim
