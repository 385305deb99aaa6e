/*
 * Models the thermal-watchdog sensors as an I2C device with four or five registers behind a
 * pointer. write, read, registerValue, alertActive and outputHigh call catchUp first, which runs
 * every conversion due since the last call, up to the last kMaxCatchUp, each at its own scheduled
 * time. convert turns the drifting or pinned ambient into the temperature word and steps the
 * over-temperature state through the fault queue and the comparator or interrupt rules; read then
 * clears an interrupt. The 8-bit and 16-bit configuration layouts share the same helpers through
 * ConfigBits.
 */
#include "sim/models/ThermalWatchdogSensor.h"

#include "sim/SimClock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarrow::sim {

namespace {

// Conversions worked off at once when the device has not been asked for a long time; the state
// after that many depends on the recent ones only.
constexpr int64_t kMaxCatchUp = 20000;

// A repeatable noise value in [-1, 1] for one conversion.
double noise(uint64_t seed)
{
    // Fixed mixing steps, so the same seed always gives the same value.
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits over 2^52 lie in [0, 2), so the result is in [-1, 1).
    return static_cast<double>(z >> 11) / static_cast<double>(1ull << 52) - 1.0;
}

// Configuration bits of the 8-bit and the 16-bit register.
struct ConfigBits {
    // Positions of the shut-down, interrupt-mode and polarity bits, and the shift of the two-bit
    // fault-queue field.
    uint16_t shutDown, interrupt, polarity;
    int faultShift;
};
// faultShift 3 reads bits 4..3 of the 8-bit register; 11 reads bits 12..11 of the 16-bit one.
constexpr ConfigBits kBits8{0x01, 0x02, 0x04, 3};
constexpr ConfigBits kBits16{0x0100, 0x0200, 0x0400, 11};
constexpr uint16_t kExtended = 0x0010;    // 13-bit temperature form
constexpr uint16_t kOneShot = 0x8000;
constexpr uint16_t kAlert = 0x0020;
constexpr uint16_t kResolution = 0x6000;  // bits 14..13 read 11

}  // namespace

ThermalWatchdogSensor::ThermalWatchdogSensor(QString model, Kind kind) : model_(std::move(model)), kind_(kind)
{
    reset();
}

void ThermalWatchdogSensor::reset()
{
    // The TS0004 starts with the resolution bits set and rate field (bits 7..6) at 2, i.e. 250 ms;
    // pinned_ and the conversion count survive a reset.
    config_ = kind_ == Kind::TS0004 ? uint16_t(0x6080) : uint16_t(0x00);
    thyst_ = 0x4B00;
    tos_ = 0x5000;
    tidle_ = 0x01;
    pointer_ = 0;
    active_ = false;
    armedForHigh_ = true;
    faultRun_ = 0;
    // The temperature reads 0 until the first conversion; setting nextConversionMs_ to now makes
    // the next catchUp run it.
    temp_ = 0;
    nextConversionMs_ = now();
}

int64_t ThermalWatchdogSensor::now() const
{
    return clock() ? clock()->nowMs() : 0;
}

int ThermalWatchdogSensor::width(int r) const
{
    // Register 1 is one byte except on the TS0004, register 4 is one byte, and every other number,
    // 0, 2 and 3 included, is two.
    switch (r) {
    case 1: return kind_ == Kind::TS0004 ? 2 : 1;
    case 4: return 1;
    default: return 2;
    }
}

bool ThermalWatchdogSensor::shutDown() const
{
    return config_ & (kind_ == Kind::TS0004 ? kBits16 : kBits8).shutDown;
}

bool ThermalWatchdogSensor::interruptMode() const
{
    return config_ & (kind_ == Kind::TS0004 ? kBits16 : kBits8).interrupt;
}

bool ThermalWatchdogSensor::polarityHigh() const
{
    return config_ & (kind_ == Kind::TS0004 ? kBits16 : kBits8).polarity;
}

int ThermalWatchdogSensor::faultQueue() const
{
    // The two-bit field picks 1, 2, 4 or 6 consecutive faults.
    static constexpr int queue[] = {1, 2, 4, 6};
    return queue[(config_ >> (kind_ == Kind::TS0004 ? kBits16 : kBits8).faultShift) & 3];
}

int ThermalWatchdogSensor::conversionPeriodMs() const
{
    switch (kind_) {
    case Kind::TS0001: return 100;
    // Tidle counts 100 ms steps: the reset value 1 gives 200 ms, 0 gives 100 ms.
    case Kind::TS0002: return 100 + 100 * tidle_;
    case Kind::TS0004: {
        static constexpr int period[] = {4000, 1000, 250, 125};
        // Bits 7..6 pick 4000, 1000, 250 or 125 ms.
        return period[(config_ >> 6) & 3];
    }
    }
    return 100;
}

uint16_t ThermalWatchdogSensor::value(int r) const
{
    switch (r) {
    case 0: return temp_;
    case 1:
        if (kind_ != Kind::TS0004)
            return config_ & 0xFF;
        // AL is not stored but shows the output level: default low polarity while inactive gives
        // !false, so AL reads 1.
        return static_cast<uint16_t>((config_ & ~kAlert) | ((polarityHigh() ? active_ : !active_) ? kAlert : 0));
    case 2: return thyst_;
    case 3: return tos_;
    case 4: return tidle_;
    }
    return 0;
}

double ThermalWatchdogSensor::ambientAt(int64_t ms) const
{
    constexpr double twoPi = 2 * std::numbers::pi;
    const double s = static_cast<double>(ms) / 1000.0;
    const int a = address() >> 1;
    // Bases step 0.08 °C per value of the low three address bits, from 22.4 to 22.96 °C.
    const double base = 22.4 + (a & 7) * 0.08;
    return base + 1.2 * std::sin(twoPi * s / 900.0 + 0.7 * a)     // the room warming and cooling
           + 0.35 * std::sin(twoPi * s / 110.0 + 1.3 * a)        // air moving over the board
           + 0.12 * std::sin(twoPi * s / 9.0 + 2.1 * a);         // the sensor's own small ripple
}

uint16_t ThermalWatchdogSensor::temperatureWord(double celsius) const
{
    auto count = [&](double lsb, int lo, int hi) {
        // Rounds half up and clamps; NaN fails c >= lo and gives the lowest count.
        const double c = std::floor(celsius / lsb + 0.5);
        if (!(c >= lo))  // also NaN
            return lo;
        return c > hi ? hi : static_cast<int>(c);
    };
    if (kind_ != Kind::TS0004)
        return static_cast<uint16_t>(count(0.125, -1024, 1023) * 32);
    if (config_ & kExtended)
        return static_cast<uint16_t>(count(0.0625, -4096, 4095) * 8 + 1);
    return static_cast<uint16_t>(count(0.0625, -2048, 2047) * 16);
}

int ThermalWatchdogSensor::thresholdCount(uint16_t word) const
{
    // The masked word is a multiple of 128, so the division is exact: TOS 0x5000 gives 160 half
    // degrees, 80 °C.
    return static_cast<int16_t>(word & 0xFF80) / 128;
}

void ThermalWatchdogSensor::convert(int64_t atMs)
{
    // The noise seed combines address and conversion time, so the same instant at the same address
    // always reads the same; a pinned value gets no noise.
    const double ambient = pinned_ ? *pinned_
                                   : ambientAt(atMs) + 0.06 * noise((uint64_t(address()) << 48) ^ uint64_t(atMs));
    temp_ = temperatureWord(ambient);
    ++conversionCount_;

    // The reading on its own grid, in units of 1/16 °C, against the thresholds on theirs.
    const auto word = static_cast<int16_t>(temp_);
    // Every form is brought to sixteenths; the shift by 3 drops the 13-bit marker bit.
    int sixteenths;
    if (kind_ != Kind::TS0004)
        sixteenths = (word >> 5) * 2;
    else
        sixteenths = (config_ & kExtended) ? (word >> 3) : (word >> 4);
    // Half degrees × 8 are sixteenths: 80.0 °C on the 11-bit form is 640 eighths, 1280 sixteenths,
    // equal to TOS 160 × 8, so it counts as at or above.
    const bool atOrAboveTos = sixteenths >= thresholdCount(tos_) * 8;
    const bool belowThyst = sixteenths < thresholdCount(thyst_) * 8;

    // Comparator mode looks for TOS while inactive and for Thyst while active; interrupt mode
    // follows armedForHigh_ whatever active_ is.
    const bool lookingForHigh = interruptMode() ? armedForHigh_ : !active_;
    const bool fault = lookingForHigh ? atOrAboveTos : belowThyst;
    // A conversion that misses the awaited threshold resets the run, so faults must be
    // consecutive.
    faultRun_ = fault ? faultRun_ + 1 : 0;
    if (faultRun_ < faultQueue())
        return;
    faultRun_ = 0;
    // Interrupt mode raises active_ on either threshold and awaits the other one next; comparator
    // mode goes active on TOS and inactive on Thyst.
    if (interruptMode()) {
        active_ = true;
        armedForHigh_ = !armedForHigh_;
    } else {
        active_ = lookingForHigh;
    }
}

void ThermalWatchdogSensor::catchUp()
{
    const int64_t t = now();
    // While shut down no conversion runs and the schedule keeps moving forward, so no backlog
    // builds up.
    if (shutDown()) {
        // Conversions start again shortly after the device wakes up.
        nextConversionMs_ = t + std::min(conversionPeriodMs(), 100);
        return;
    }
    if (nextConversionMs_ > t)
        return;
    const int64_t period = conversionPeriodMs();
    // pending counts due slots including the one at nextConversionMs_: with period 100 and an hour
    // unasked it is 36001, so 16001 slots are skipped and 20000 run.
    const int64_t pending = (t - nextConversionMs_) / period + 1;
    if (pending > kMaxCatchUp)
        nextConversionMs_ += (pending - kMaxCatchUp) * period;
    // Each due slot converts in order at its own time, so fault runs and interrupt toggles replay
    // as if the device had been polled.
    while (nextConversionMs_ <= t) {
        convert(nextConversionMs_);
        nextConversionMs_ += period;
    }
}

bool ThermalWatchdogSensor::write(std::span<const uint8_t> bytes)
{
    // Conversions due before this write use the old configuration.
    catchUp();
    if (bytes.empty())
        return true;
    // A pointer beyond the registers is not acknowledged and the pointer keeps its value.
    if (bytes[0] >= registerCount())
        return false;
    pointer_ = bytes[0];
    // Data beyond the register's width is dropped.
    const auto data = bytes.subspan(1, std::min<size_t>(bytes.size() - 1, size_t(width(pointer_))));
    if (data.empty())
        return true;

    // Starts from the current value, so a one-byte write to a two-byte register changes only the
    // MSB.
    uint16_t v = value(pointer_);
    if (width(pointer_) == 1) {
        v = data[0];
    } else {
        v = static_cast<uint16_t>((data[0] << 8) | (v & 0xFF));
        if (data.size() > 1)
            v = static_cast<uint16_t>((v & 0xFF00) | data[1]);
    }

    switch (pointer_) {
    case 0:
        break;  // read only
    case 1: {
        const bool wasInterrupt = interruptMode();
        if (kind_ == Kind::TS0004) {
            const bool oneShot = v & kOneShot;
            // One-shot, AL and bits 3..0 are never stored and the resolution bits always are,
            // matching what reads return.
            config_ = static_cast<uint16_t>((v & ~(kOneShot | kAlert | 0x000F)) | kResolution);
            // The one-shot converts only in shut-down; while running it has no further effect.
            if (oneShot && shutDown())
                convert(now());
        } else {
            config_ = v;
        }
        // A mode change restarts the over-temperature state inactive and awaiting TOS.
        if (wasInterrupt != interruptMode()) {
            active_ = false;
            armedForHigh_ = true;
            faultRun_ = 0;
        }
        break;
    }
    case 2:
    case 3: {
        // The stored low bits differ by kind, but thresholdCount compares only the bits kept by
        // 0xFF80.
        const uint16_t kept = kind_ == Kind::TS0004 ? 0xFFF0 : 0xFF80;
        (pointer_ == 2 ? thyst_ : tos_) = v & kept;
        break;
    }
    case 4:
        // Reached only on the TS0002, the one kind with register 4.
        tidle_ = static_cast<uint8_t>(v);
        break;
    }
    return true;
}

bool ThermalWatchdogSensor::read(std::span<uint8_t> out)
{
    catchUp();
    const uint16_t v = value(pointer_);
    const int w = width(pointer_);
    for (size_t i = 0; i < out.size(); ++i) {
        // Two-byte registers repeat MSB, LSB, ...; a one-byte register repeats its byte.
        const int byte = static_cast<int>(i) % w;
        out[i] = w == 1 ? static_cast<uint8_t>(v) : static_cast<uint8_t>(byte == 0 ? v >> 8 : v & 0xFF);
    }
    // In interrupt mode any read clears the event after catchUp, even a read of no bytes.
    if (interruptMode())
        active_ = false;
    return true;
}

void ThermalWatchdogSensor::generalCall(std::span<const uint8_t> bytes)
{
    // Only a general call whose first byte is 0x06 resets; any other is ignored.
    if (!bytes.empty() && bytes[0] == 0x06)
        reset();
}

uint16_t ThermalWatchdogSensor::registerValue(int r)
{
    catchUp();
    // Out-of-range numbers read 0.
    return r >= 0 && r < registerCount() ? value(r) : 0;
}

bool ThermalWatchdogSensor::alertActive()
{
    // These queries bring conversions up to date but, unlike read, never clear an interrupt.
    catchUp();
    return active_;
}

bool ThermalWatchdogSensor::outputHigh()
{
    catchUp();
    return polarityHigh() ? active_ : !active_;
}

}  // namespace tarrow::sim
