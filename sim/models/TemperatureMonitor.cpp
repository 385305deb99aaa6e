/*
 * Models the remote/local temperature monitors as an I2C device backed by a 256-byte register
 * array, with settings stored at their read numbers. Every register read first calls catchUp,
 * which runs at most one conversion, timed at the latest due slot, so time spent unasked costs
 * nothing. convert turns drifting or pinned temperatures into the kind's units and sets the
 * current_ and latched_ status bits; a status read clears latched_. Writes go through
 * writeRegister, which remaps write numbers, restarts the schedule on a rate write and runs
 * one-shots.
 */
#include "sim/models/TemperatureMonitor.h"

#include "sim/SimClock.h"
#include "sim/models/TemperatureDrift.h"

#include <algorithm>
#include <cmath>

namespace tarrow::sim {

namespace {

constexpr uint8_t kLocalHigh = 0x40, kLocalLow = 0x20, kRemoteHigh = 0x10, kRemoteLow = 0x08, kOpen = 0x04,
                  kRemoteCrit = 0x02, kLocalCrit = 0x01;
// Bits tested in the configuration register regs_[0x03].
constexpr uint8_t kStandby = 0x40, kRemoteCritOff = 0x10, kLocalCritOff = 0x04;

// Bit 7 is the sign, bits 6..0 the degrees: 0x85 gives -5, and 0x80 gives 0.
int signMagnitude(uint8_t v) { return (v & 0x80 ? -1 : 1) * (v & 0x7F); }
// Joins a signed high byte with bits 7..5 of the low byte into a count of eighths; the shift keeps
// the sign, e.g. 0x01,0x20 gives 9 (1.125 °C) and 0xFF,0xE0 gives -1.
int eighths11(uint8_t high, uint8_t low) { return static_cast<int16_t>(static_cast<uint16_t>(high << 8 | (low & 0xE0))) >> 5; }

}  // namespace

TemperatureMonitor::TemperatureMonitor(QString model, Kind kind, bool openDiode)
    : model_(std::move(model)), kind_(kind), open_(openDiode)
{
    // Reset values of the rate register 0x04 and the limits; the TR0002 also sets its critical
    // limits and hysteresis.
    if (kind_ == Kind::TR0001) {
        regs_[0x04] = 0x02;
        regs_[0x05] = 0x7F;
        regs_[0x06] = 0xC9;
        regs_[0x07] = 0x7F;
        regs_[0x08] = 0xC9;
    } else {
        regs_[0x04] = 0x08;
        regs_[0x05] = 0x46;
        regs_[0x07] = 0x46;
        regs_[0x19] = 0x55;
        regs_[0x20] = 0x55;
        regs_[0x21] = 0x0A;
    }
    // Identification bytes, set for both kinds.
    regs_[0xFE] = 0x7A;
    regs_[0xFF] = 0x02;
}

// Without a clock the time stays 0, so only the first catchUp converts.
int64_t TemperatureMonitor::now() const { return clock() ? clock()->nowMs() : 0; }

// Takes effect at the next conversion; the last reading stays until then.
void TemperatureMonitor::setTemperatures(std::optional<double> local, std::optional<double> remote)
{
    pinnedLocal_ = local;
    pinnedRemote_ = remote;
}

int TemperatureMonitor::conversionPeriodMs() const
{
    const int maxRate = kind_ == Kind::TR0001 ? 7 : 9;
    // Rates above the kind's maximum act as the maximum but stay stored: rate 2 gives 16000>>2 =
    // 4000 ms, and 12 on a TR0002 gives 16000>>9 = 31 ms.
    return 16000 >> std::min<int>(regs_[0x04] & 0x0F, maxRate);
}

// Rounds to the nearest unit and clamps to the register range: 27.06 °C is 27 on a TR0001 and
// lround(216.48) = 216 eighths on a TR0002.
int TemperatureMonitor::quantize(double celsius) const
{
    if (kind_ == Kind::TR0001)
        return std::clamp(static_cast<int>(std::lround(celsius)), -128, 127);
    return std::clamp(static_cast<int>(std::lround(celsius * 8)), -1024, 1023);
}

void TemperatureMonitor::convert(int64_t atMs)
{
    const int a = address() >> 1;
    // The local base rises 0.1 °C per step of the low three address bits and the phases differ per
    // address, so neighbouring devices read apart.
    const double local = pinnedLocal_.value_or(driftingTemperature({27.0 + (a & 7) * 0.1, 1.5, 600.0, 0.4 * a}, atMs));
    double remote = pinnedRemote_.value_or(driftingTemperature({45.0, 6.0, 300.0, 0.9 * a}, atMs));
    const bool tr2 = kind_ == Kind::TR0002;
    // The offset applies to pinned temperatures too: a pinned 50 °C with offset 0x01,0x20 converts
    // as 51.125 °C.
    if (tr2)
        remote += eighths11(regs_[0x11], regs_[0x12]) / 8.0;
    local_ = quantize(local);
    // An open diode replaces the reading, offset included, with the top of the range.
    remote_ = open_ ? (tr2 ? 1023 : 127) : quantize(remote);

    // Limits in the temperatures' units.
    const int unit = tr2 ? 8 : 1;
    // Local limits: sign-magnitude degrees scaled to eighths on the TR0002, plain signed bytes on
    // the TR0001.
    auto limit8 = [&](int r) { return tr2 ? signMagnitude(regs_[r]) * unit : static_cast<int8_t>(regs_[r]); };
    const int remoteHigh = tr2 ? eighths11(regs_[0x07], regs_[0x13]) : static_cast<int8_t>(regs_[0x07]);
    const int remoteLow = tr2 ? eighths11(regs_[0x08], regs_[0x14]) : static_cast<int8_t>(regs_[0x08]);
    uint8_t s = 0;
    if (local_ > limit8(0x05))
        s |= kLocalHigh;
    if (local_ < limit8(0x06))
        s |= kLocalLow;
    if (remote_ > remoteHigh)
        s |= kRemoteHigh;
    if (remote_ < remoteLow)
        s |= kRemoteLow;
    if (open_)
        s |= kOpen;
    if (tr2) {
        const int hyst = (regs_[0x21] & 0x1F) * unit;
        // The critical state holds between limit - hyst and limit: with a limit of 90 °C and 5 °C
        // hysteresis (720 and 40 eighths) it sets at 720, holds at 700 and clears at 679;
        // disabling it clears it at once.
        auto crit = [&](bool &state, int value, int limit, bool disabled) {
            if (disabled)
                state = false;
            else if (value >= limit)
                state = true;
            else if (value < limit - hyst)
                state = false;
        };
        crit(remoteCrit_, remote_, signMagnitude(regs_[0x19]) * unit, regs_[0x03] & kRemoteCritOff);
        crit(localCrit_, local_, signMagnitude(regs_[0x20]) * unit, regs_[0x03] & kLocalCritOff);
        s |= (remoteCrit_ ? kRemoteCrit : 0) | (localCrit_ ? kLocalCrit : 0);
    }
    current_ = s;
    // latched_ gathers bits across conversions until a status read clears it.
    latched_ |= s;
    converted_ = true;
    ++conversions_;
}

void TemperatureMonitor::catchUp()
{
    // In standby nothing converts and the schedule is left as it is.
    if (regs_[0x03] & kStandby)
        return;
    const int64_t t = now();
    if (t < nextConversionMs_ && converted_)
        return;
    const int period = conversionPeriodMs();
    // Only the latest due slot converts, not each one missed: next 4000, period 4000 and time
    // 13000 give a conversion at 12000 and the next due at 16000; the very first conversion runs
    // at the current time.
    const int64_t last = converted_ ? nextConversionMs_ + (t - nextConversionMs_) / period * period : t;
    convert(last);
    nextConversionMs_ = last + period;
}

uint8_t TemperatureMonitor::statusNow() const { return latched_ | current_; }

uint8_t TemperatureMonitor::readRegister(int r)
{
    catchUp();
    const bool tr2 = kind_ == Kind::TR0002;
    switch (r) {
    // The TR0002 left-aligns its eighths in 16 bits: 217 eighths × 32 = 0x1B20, so 0x00 reads 0x1B
    // (27) and 0x22 reads 0x20 (one eighth).
    case 0x00: return tr2 ? static_cast<uint8_t>((local_ * 32) >> 8) : static_cast<uint8_t>(local_);
    case 0x01: return tr2 ? static_cast<uint8_t>((remote_ * 32) >> 8) : static_cast<uint8_t>(remote_);
    case 0x02: return statusNow();
    case 0x22: return tr2 ? static_cast<uint8_t>((local_ * 32) & 0xE0) : 0;
    case 0x10: return tr2 ? static_cast<uint8_t>((remote_ * 32) & 0xE0) : 0;
    // r comes from the pointer byte, so it stays within the 256 entries.
    default: return regs_[static_cast<size_t>(r)];
    }
}

void TemperatureMonitor::writeRegister(int r, uint8_t v)
{
    const bool tr2 = kind_ == Kind::TR0002;
    if (r >= 0x09 && r <= 0x0E) {
        // Write numbers 0x09..0x0E land six below, e.g. 0x0A at the rate register 0x04.
        regs_[static_cast<size_t>(r - 6)] = v;
        // With the next slot set to now, the following catchUp converts and schedules on from
        // there at the new period.
        if (r == 0x0A)
            nextConversionMs_ = now();  // the new rate starts at once
        return;
    }
    if (r == 0x0F) {
        // catchUp first works off a due slot and moves the schedule on; the one-shot then converts
        // at the current time, even in standby.
        catchUp();
        convert(now());
        return;
    }
    // Only the TR0002 takes these, stored at the same number; every other write is dropped but
    // still acknowledged.
    if (tr2 && ((r >= 0x11 && r <= 0x14) || r == 0x19 || r == 0x20 || r == 0x21 || r == 0xBF))
        regs_[static_cast<size_t>(r)] = v;
}

bool TemperatureMonitor::write(std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        return true;
    pointer_ = bytes[0];
    // The pointer byte alone triggers a one-shot; with a data byte, the call below does it.
    if (pointer_ == 0x0F && bytes.size() == 1)
        writeRegister(0x0F, 0);
    if (bytes.size() > 1)
        writeRegister(pointer_, bytes[1]);  // one byte per register; any further bytes are ignored
    return true;
}

bool TemperatureMonitor::read(std::span<uint8_t> out)
{
    // The pointer does not advance, so every byte is the same register, each read after its own
    // catchUp.
    for (auto &b : out)
        b = readRegister(pointer_);
    // A read of no bytes leaves the latched bits.
    if (pointer_ == 0x02 && !out.empty())
        latched_ = 0;  // read: the limit bits show the latest conversion again
    return true;
}

}  // namespace tarrow::sim
