/*
 * Implements the LP1601 register machine behind its I2C interface. write() takes the first byte as
 * the pointer and records the last register of that block; each data byte goes through store(),
 * which applies the reserved, PRESCALE, MODE1 and ALL LED rules. advance() then moves the pointer
 * only while MODE1 auto-increment is set and parks it at kPastEnd after the block's end. read()
 * walks the same pointer, and dutyPercent() and frequencyHz() derive output state from the stored
 * counts.
 */
#include "sim/models/LP1601Device.h"

namespace tarrow::sim {

namespace {
constexpr int kMode1 = 0x00, kLastLed = 0x45, kAllOnL = 0xFA, kAllOffH = 0xFD, kPrescale = 0xFE;
constexpr uint8_t kAutoIncrement = 0x20, kSleep = 0x10;
// Reserved means 0x46-0xF9 and 0xFF; 0xFA-0xFE are real registers.
bool reserved(int r) { return (r > kLastLed && r < kAllOnL) || r == 0xFF; }
}  // namespace

LP1601Device::LP1601Device() : regs_(256, 0) { reset(); }

void LP1601Device::reset()
{
    std::fill(regs_.begin(), regs_.end(), 0);
    regs_[0x00] = 0x31;  // sleep, auto-increment, All Call
    regs_[0x01] = 0x04;
    regs_[0x02] = 0xE2;
    regs_[0x03] = 0xE4;
    regs_[0x04] = 0xE8;
    regs_[0x05] = 0xE0;
    for (int n = 0; n < 16; ++n)
        regs_[static_cast<size_t>(0x09 + 4 * n)] = 0x10;
    regs_[kPrescale] = 0x1E;
    pointer_ = 0;
    // Resetting last_ too keeps a read without a prior write bounded to 0x00-0x45.
    last_ = kLastLed;
}

int LP1601Device::lastOfBlock(int r)
{
    if (r <= kLastLed)
        return kLastLed;
    if (r == kAllOnL || r == kAllOnL + 1)
        return kAllOnL + 1;
    if (r == kAllOffH - 1 || r == kAllOffH)
        return kAllOffH;
    return r;  // PRESCALE and the reserved registers: one byte
}

void LP1601Device::advance()
{
    if (!(regs_[kMode1] & kAutoIncrement))
        return;
    // Once past the block's last register the pointer stays at kPastEnd, so later bytes are
    // dropped and reads give 0 until the next write sets it again.
    if (pointer_ == last_)
        pointer_ = kPastEnd;
    else if (pointer_ != kPastEnd)
        ++pointer_;
}

void LP1601Device::store(int r, uint8_t v)
{
    if (reserved(r))
        return;
    if (r == kPrescale) {
        // Writes while awake are dropped; writing 1 while asleep stores 3.
        if (regs_[kMode1] & kSleep)
            regs_[kPrescale] = std::max<uint8_t>(v, 3);
        return;
    }
    if (r == kMode1)
        v &= 0x7F;  // no restart pending
    regs_[static_cast<size_t>(r)] = v;
    // The high byte copies the held low byte and v into every output, e.g. 0xFD fills LEDn_OFF_L/H
    // at 0x08+4n and 0x09+4n.
    if (r == kAllOnL + 1 || r == kAllOffH) {
        const int first = r == kAllOffH ? 0x08 : 0x06;  // LEDn_OFF_L or LEDn_ON_L
        for (int n = 0; n < 16; ++n) {
            regs_[static_cast<size_t>(first + 4 * n)] = regs_[static_cast<size_t>(r - 1)];
            regs_[static_cast<size_t>(first + 4 * n + 1)] = v;
        }
    }
}

bool LP1601Device::write(std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        return true;
    // Every write, even a one-byte one, moves the pointer and picks its block anew.
    pointer_ = bytes[0];
    last_ = lastOfBlock(pointer_);
    for (size_t i = 1; i < bytes.size(); ++i) {
        if (pointer_ != kPastEnd)
            store(pointer_, bytes[i]);
        advance();
    }
    return true;
}

bool LP1601Device::read(std::span<uint8_t> out)
{
    for (uint8_t &b : out) {
        b = pointer_ == kPastEnd || reserved(pointer_) ? 0 : regs_[static_cast<size_t>(pointer_)];
        advance();
    }
    return true;
}

void LP1601Device::generalCall(std::span<const uint8_t> bytes)
{
    if (!bytes.empty() && bytes[0] == 0x06)
        reset();
}

double LP1601Device::dutyPercent(int n) const
{
    const int base = 0x06 + 4 * n;
    const int onH = reg(base + 1), offH = reg(base + 3);
    // Full-off is tested first, so it wins when both flags are set.
    if (offH & 0x10)
        return 0.0;
    if (onH & 0x10)
        return 100.0;
    const int on = (onH & 0x0F) << 8 | reg(base);
    const int off = (offH & 0x0F) << 8 | reg(base + 2);
    // Adding 4096 handles OFF below ON: on 4000, off 96 gives 192 steps, 4.6875 %.
    return ((off - on + 4096) % 4096) * 100.0 / 4096.0;
}

// PRESCALE 0x1E (30) gives 25e6 / (4096 × 31), about 196.9 Hz.
double LP1601Device::frequencyHz() const { return 25000000.0 / (4096.0 * (reg(kPrescale) + 1)); }

}  // namespace tarrow::sim
