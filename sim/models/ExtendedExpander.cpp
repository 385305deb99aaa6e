/*
 * Implements a register-level expander core shared by an I2C front end and an SPI front end. The
 * core's register map depends on its Kind: the constructor records each register group's number,
 * groups registers into banks for pointer stepping, and builds the reset values. Reads and writes
 * pass through read and write, which handle input, status, input-status and clear registers
 * specially. External levels move once per second of board time, and sample replays the steps
 * since its last call so that status and pin latches see each change. Each front end binds the
 * core to its clock and address before every use.
 */
#include "sim/models/ExtendedExpander.h"

#include "sim/SimClock.h"

#include <algorithm>

namespace tarrow::sim {

namespace {
// Rotates left by n mod 8. The & 7 on the right shift keeps n = 0 from shifting by 8; for example,
// rotl(0x81, 1) = 0x03.
uint8_t rotl(uint8_t v, int n)
{
    n &= 7;
    return static_cast<uint8_t>((v << n) | (v >> ((8 - n) & 7)));
}
}  // namespace

ExtendedExpanderCore::ExtendedExpanderCore(Kind kind) : kind_(kind)
{
    // Adds an inclusive range of count registers starting at first; the order of these calls is
    // the order next follows across banks.
    auto bank = [this](int first, int count) { banks_.emplace_back(first, first + count - 1); };
    switch (kind) {
    case Kind::Bits8:
        ports_ = 1;
        // In Bits8, each register is its own bank except the two drive registers, which share one.
        input_ = 0x00, output_ = 0x01, polarity_ = 0x02, config_ = 0x03, drive_ = 0x40, latch_ = 0x42,
        pullEnable_ = 0x43, pullSelect_ = 0x44, mask_ = 0x45, status_ = 0x46, outConfig_ = 0x4F;
        for (int r : {0x00, 0x01, 0x02, 0x03})
            bank(r, 1);
        bank(0x40, 2);
        for (int r : {0x42, 0x43, 0x44, 0x45, 0x46, 0x4F})
            bank(r, 1);
        break;
    case Kind::Bits16:
        ports_ = 2;
        input_ = 0x00, output_ = 0x02, polarity_ = 0x04, config_ = 0x06, drive_ = 0x40, latch_ = 0x44,
        pullEnable_ = 0x46, pullSelect_ = 0x48, mask_ = 0x4A, status_ = 0x4C, outConfig_ = 0x4F;
        for (int r : {0x00, 0x02, 0x04, 0x06, 0x40, 0x42, 0x44, 0x46, 0x48, 0x4A, 0x4C})
            bank(r, 2);
        bank(0x4F, 1);
        break;
    case Kind::Bits24:
    case Kind::Bits22:
        ports_ = 3;
        // Bits22 uses the Bits24 register map; pinMask trims its third port to six pins.
        input_ = 0x00, output_ = 0x04, polarity_ = 0x08, config_ = 0x0C, drive_ = 0x40, latch_ = 0x48,
        pullEnable_ = 0x4C, pullSelect_ = 0x50, mask_ = 0x54, status_ = 0x58, outConfig_ = 0x5C;
        // Only the three-port kinds assign the edge, clear, input-status, pin-configuration and
        // debounce register numbers.
        edge_ = 0x60, clear_ = 0x68, inputStatus_ = 0x6C, pinConfig_ = 0x70, debounce_ = 0x74, debounceCount_ = 0x76;
        for (int r : {0x00, 0x04, 0x08, 0x0C})
            bank(r, 3);
        bank(0x40, 6);
        for (int r : {0x48, 0x4C, 0x50, 0x54, 0x58})
            bank(r, 3);
        bank(0x5C, 1);
        bank(0x60, 6);
        for (int r : {0x68, 0x6C, 0x70})
            bank(r, 3);
        bank(0x74, 2);
        bank(0x76, 1);
        break;
    }
    // bankOf_ maps every register number to its bank index, or to -1 where there is no register;
    // exists relies on this.
    bankOf_.fill(-1);
    for (size_t b = 0; b < banks_.size(); ++b)
        for (int r = banks_[b].first; r <= banks_[b].second; ++r)
            bankOf_[static_cast<size_t>(r)] = static_cast<int>(b);
    resetValues_.fill(0x00);
    // Bits8 has two drive registers for its one port, the others two per port, e.g. six for
    // Bits24.
    const int driveRegs = kind == Kind::Bits8 ? 2 : 2 * ports_;
    // For every port, output, configuration, pull select and mask reset to FF. Every other
    // register resets to 00, apart from the drive registers set next.
    for (int p = 0; p < ports_; ++p)
        for (int r : {outputReg(p), configReg(p), pullSelect_ + p, maskReg(p)})
            resetValues_[static_cast<size_t>(r)] = 0xFF;
    for (int i = 0; i < driveRegs; ++i)
        resetValues_[static_cast<size_t>(drive_ + i)] = 0xFF;
    reset();
}

uint8_t ExtendedExpanderCore::pinMask(int port) const
{
    // The third port of Bits22 has pins 0-5 only, so an input of 0xFF reads 0x3F.
    return kind_ == Kind::Bits22 && port == 2 ? 0x3F : 0xFF;
}

bool ExtendedExpanderCore::exists(int r) const { return r >= 0 && r < 256 && bankOf_[static_cast<size_t>(r)] >= 0; }

// Gives r's port index within a group of ports_ registers spaced stride apart. It returns -1 if
// base is negative or r lies outside the group; e.g. base 0x0C, stride 1 and 3 ports give port 2
// for r = 0x0E.
int ExtendedExpanderCore::portOf(int base, int r, int stride) const
{
    if (base < 0 || r < base || r >= base + stride * ports_)
        return -1;
    return (r - base) / stride;
}

void ExtendedExpanderCore::reset()
{
    regs_ = resetValues_;
    // Clears the pin latches and forces the next sample to take a fresh baseline without reporting
    // any change.
    std::fill(std::begin(latched_), std::end(latched_), 0);
    sampled_ = false;
}

// Board time in whole seconds; with no clock it stays 0, so the walking pattern does not move.
int64_t ExtendedExpanderCore::second() const { return clock_ ? clock_->nowMs() / 1000 : 0; }

uint8_t ExtendedExpanderCore::external(int port, int64_t second) const
{
    if (pinned_[port])
        return *pinned_[port];
    // An unpinned level is a per-port seed rotated by the second mod 8, so the pattern repeats
    // every eight seconds.
    static const uint8_t portSeed[3] = {0x00, 0xC6, 0x5A};
    const uint8_t seed = static_cast<uint8_t>(0x35 ^ address_ ^ portSeed[port]);
    return rotl(seed, static_cast<int>(second % 8));
}

void ExtendedExpanderCore::setExternal(int port, std::optional<uint8_t> level)
{
    // Sampling first judges changes up to now against the old level, before the pinned value takes
    // over.
    sample();
    pinned_[port] = level;
}

void ExtendedExpanderCore::sample()
{
    const int64_t now = second();
    // The first sample only records a baseline; nothing counts as a change.
    if (!sampled_) {
        for (int p = 0; p < ports_; ++p)
            level_[p] = external(p, now);
        lastSecond_ = now;
        sampled_ = true;
        return;
    }
    // Every step since the last look (the pattern repeats after eight), then the level now.
    for (int64_t t = std::max(lastSecond_ + 1, now - 7); t <= now; ++t)
        for (int p = 0; p < ports_; ++p)
            levelsChanged(p, external(p, t));
    // When no second has passed, the loop above does not run, and this still catches a level
    // changed by setExternal.
    for (int p = 0; p < ports_; ++p)
        levelsChanged(p, external(p, now));
    lastSecond_ = now;
}

void ExtendedExpanderCore::levelsChanged(int port, uint8_t level)
{
    // Only pins configured as inputs and present on the port count as changed.
    const uint8_t changed = static_cast<uint8_t>((level ^ level_[port]) & reg(configReg(port)) & pinMask(port));
    level_[port] = level;
    if (!changed)
        return;
    uint8_t triggered = changed;
    // With edge registers, each pin's two-bit mode decides whether its change triggers. Modes 0
    // and 3 trigger on any change, 1 on rising only and 2 on falling only. For example, pin 5 uses
    // bits 3-2 of edgeReg(port) + 1.
    if (edge_ >= 0) {
        triggered = 0;
        for (int pin = 0; pin < 8; ++pin) {
            if (!(changed >> pin & 1))
                continue;
            const int mode = reg(edgeReg(port) + pin / 4) >> (2 * (pin % 4)) & 3;
            const bool rising = level >> pin & 1;
            if (mode == 0 || mode == 3 || (mode == 1 && rising) || (mode == 2 && !rising))
                triggered |= static_cast<uint8_t>(1 << pin);
        }
    }
    // Status bits are set only for unmasked pins and accumulate until an input read or a clear
    // register write removes them.
    setReg(statusReg(port), static_cast<uint8_t>(reg(statusReg(port)) | (triggered & ~reg(maskReg(port)))));
    // A latch-enabled pin keeps the level of its first change until an input read clears latched_;
    // later changes do not replace it.
    const uint8_t newly = static_cast<uint8_t>(changed & reg(latchReg(port)) & ~latched_[port]);
    latchedLevel_[port] = static_cast<uint8_t>((latchedLevel_[port] & ~newly) | (level & newly));
    latched_[port] |= newly;
}

uint8_t ExtendedExpanderCore::input(int port)
{
    sample();
    const uint8_t config = reg(configReg(port));
    // Input pins take the sampled level and output pins the output register. Latched pins are then
    // replaced by their held level, polarity inverts the result and pinMask trims it.
    uint8_t level = static_cast<uint8_t>((config & level_[port]) | (~config & reg(outputReg(port))));
    level = static_cast<uint8_t>((level & ~latched_[port]) | (latchedLevel_[port] & latched_[port]));
    level ^= reg(polarityReg(port));
    return static_cast<uint8_t>(level & pinMask(port));
}

uint8_t ExtendedExpanderCore::status(int port)
{
    sample();
    return reg(statusReg(port));
}

uint8_t ExtendedExpanderCore::read(int r)
{
    // Numbers with no register read 0xFF.
    if (!exists(r))
        return 0xFF;
    if (const int p = portOf(input_, r); p >= 0) {
        const uint8_t v = input(p);
        // Reading the input register clears the port's pin latches and status. The input-status
        // register below returns the same value without clearing either.
        latched_[p] = 0;
        setReg(statusReg(p), 0);
        return v;
    }
    if (const int p = portOf(inputStatus_, r); p >= 0)
        return input(p);
    // Clear registers always read 00.
    if (portOf(clear_, r) >= 0)
        return 0x00;
    // Sampling first makes the status include every change up to now.
    if (portOf(status_, r) >= 0)
        sample();
    return reg(r);
}

void ExtendedExpanderCore::write(int r, uint8_t v)
{
    // Input, status and input-status registers are read-only, so writes to them are dropped.
    if (!exists(r) || portOf(input_, r) >= 0 || portOf(status_, r) >= 0 || portOf(inputStatus_, r) >= 0)
        return;
    sample();  // changes up to now count under the old settings
    if (const int p = portOf(clear_, r); p >= 0) {
        // Each 1 written clears that status bit; e.g. 0x05 clears bits 2 and 0.
        setReg(statusReg(p), static_cast<uint8_t>(reg(statusReg(p)) & ~v));
        return;
    }
    setReg(r, v);
}

// Within a bank, the pointer advances; at the bank's end it returns to the bank's first register
// or, with acrossBanks, moves to the next bank's first, wrapping from the last bank to the first.
// A number with no register steps by one mod 256.
int ExtendedExpanderCore::next(int r, bool acrossBanks) const
{
    if (!exists(r))
        return (r + 1) & 0xFF;
    const int b = bankOf_[static_cast<size_t>(r)];
    const auto [first, last] = banks_[static_cast<size_t>(b)];
    if (r < last)
        return r + 1;
    if (!acrossBanks)
        return first;
    return banks_[static_cast<size_t>(b + 1) % banks_.size()].first;
}

int ExtendedExpanderCore::bankEnd(int r) const
{
    return exists(r) ? banks_[static_cast<size_t>(bankOf_[static_cast<size_t>(r)])].second : r;
}

// --- I2C ----------------------------------------------------------------------------------

ExtendedExpanderI2c::ExtendedExpanderI2c(const QString &model, ExtendedExpanderCore::Kind kind,
                                         std::optional<std::array<uint8_t, 3>> id)
    : model_(model), core_(kind), id_(id)
{
}

// The core is rebound on every access, so it always uses this device's current clock and address.
ExtendedExpanderCore &ExtendedExpanderI2c::core()
{
    core_.bind(clock(), address());
    return core_;
}

bool ExtendedExpanderI2c::write(std::span<const uint8_t> bytes)
{
    ExtendedExpanderCore &c = core();
    if (bytes.empty())
        return true;
    const uint8_t p = bytes[0];
    // Where the core has a flag, bit 7 of the register byte becomes flag_ and is stripped from the
    // pointer; otherwise the whole byte is the register number.
    flag_ = c.hasFlag() && (p & 0x80);
    pointer_ = c.hasFlag() ? (p & 0x7F) : p;
    // At most one bank's worth of bytes; the rest are ignored.
    int room = 1;
    // Because next wraps within the bank, room comes out as the bank's size wherever the pointer
    // starts; for a number with no register, it stays 1.
    for (int r = c.next(pointer_, false); c.exists(pointer_) && r != pointer_; r = c.next(r, false))
        ++room;
    // The write wraps within the bank and stops after room data bytes.
    for (size_t i = 1; i < bytes.size() && static_cast<int>(i) <= room; ++i) {
        c.write(pointer_, bytes[i]);
        pointer_ = c.next(pointer_, false);
    }
    return true;
}

bool ExtendedExpanderI2c::read(std::span<uint8_t> out)
{
    ExtendedExpanderCore &c = core();
    for (auto &b : out) {
        b = c.read(pointer_);
        // Reads wrap within the bank unless flag_ lets them step on to the next one.
        pointer_ = c.next(pointer_, flag_);
    }
    return true;
}

void ExtendedExpanderI2c::generalCall(std::span<const uint8_t> bytes)
{
    // Only a general call whose first byte is 0x06 resets the registers, pointer and flag; any
    // other is ignored.
    if (!bytes.empty() && bytes[0] == 0x06) {
        core().reset();
        pointer_ = 0;
        flag_ = false;
    }
}

// --- SPI ----------------------------------------------------------------------------------

ExtendedExpanderSpi::ExtendedExpanderSpi(const QString &model)
    : model_(model), core_(ExtendedExpanderCore::Kind::Bits22)
{
}

ExtendedExpanderCore &ExtendedExpanderSpi::core()
{
    core_.bind(clock(), address());
    return core_;
}

void ExtendedExpanderSpi::transfer(std::span<const uint8_t> mosi, std::span<uint8_t> miso)
{
    const size_t n = std::min(mosi.size(), miso.size());
    // Bits 7-1 of the first byte must match the device address, and bit 0 marks a read. A transfer
    // shorter than two bytes or meant for another address leaves miso untouched.
    if (n < 2 || (mosi[0] & 0xFE) != (address() & 0xFE))
        return;
    ExtendedExpanderCore &c = core();
    const bool reading = mosi[0] & 0x01;
    const bool across = mosi[1] & 0x80;
    // Bit 7 of the second byte allows stepping across banks, and bits 6-0 give the first register;
    // data starts at the third byte.
    int r = mosi[1] & 0x7F;
    for (size_t i = 2; i < n; ++i) {
        // The read value is ORed into miso rather than replacing what is already there.
        if (reading)
            miso[i] |= c.read(r);
        else
            c.write(r, mosi[i]);
        r = c.next(r, across);
    }
}

}  // namespace tarrow::sim
