/*
 * Models the basic expander on top of the register file: layoutFor turns a variant into the
 * register layout, and the overrides compute each Input register at read time from configuration,
 * output latch, polarity and the external level. Writes to Input are dropped, and the pointer step
 * depends on the port count.
 */
#include "sim/models/BasicExpander.h"

#include "sim/SimClock.h"

namespace tarrow::sim {

namespace {
// Four registers per port in kind order. A 2-port layout (8 registers) auto-increments and a
// 1-port layout (4) keeps its pointer. Input registers are read-only and reset to 0xFF.
RegisterFileLayout layoutFor(const BasicExpander::Variant &v)
{
    RegisterFileLayout l;
    l.size = 4 * v.ports;
    l.increment = v.ports == 2 ? RegisterFileLayout::Increment::Always : RegisterFileLayout::Increment::Never;
    l.resetValues.assign(static_cast<size_t>(l.size), 0);
    for (int p = 0; p < v.ports; ++p) {
        l.resetValues[static_cast<size_t>(p)] = 0xFF;
        l.resetValues[static_cast<size_t>(v.ports + p)] = v.outputReset;
        l.resetValues[static_cast<size_t>(2 * v.ports + p)] = v.polarityReset;
        l.resetValues[static_cast<size_t>(3 * v.ports + p)] = v.configReset;
        l.readOnly.push_back(p);
    }
    return l;
}

uint8_t rotl(uint8_t v, int n)
{
    // Masking n and (8 - n) to 0..7 keeps both shifts below 8, so n = 0 returns v unchanged;
    // rotl(0x81, 1) gives 0x03.
    n &= 7;
    return static_cast<uint8_t>((v << n) | (v >> ((8 - n) & 7)));
}
}  // namespace

BasicExpander::BasicExpander(const QString &model, const Variant &variant)
    : RegisterFileDevice(model, layoutFor(variant)), variant_(variant)
{
}

uint8_t BasicExpander::external(int port) const
{
    if (pinned_[port])
        return *pinned_[port];
    // Without a clock the pattern stays on its first step.
    const int64_t seconds = clock() ? clock()->nowMs() / 1000 : 0;
    // A walking pattern, different per device address and port.
    const uint8_t seed = static_cast<uint8_t>(0x35 ^ address() ^ (port ? 0xC6 : 0x00));
    return rotl(seed, static_cast<int>(seconds % 8));
}

void BasicExpander::setExternal(int port, std::optional<uint8_t> level) { pinned_[port] = level; }

uint8_t BasicExpander::input(int port) const
{
    const uint8_t config = reg(configReg(port));
    const uint8_t latch = reg(outputReg(port));
    // Configuration 1 picks the external bit and 0 the latch: config 0x0F, external 0xAA, latch
    // 0x55 gives 0x5A before polarity.
    uint8_t level = static_cast<uint8_t>((config & external(port)) | (~config & latch));
    level ^= reg(polarityReg(port));
    if (variant_.pins == 4)
        level = static_cast<uint8_t>(0xF0 | (level & 0x0F));
    return level;
}

uint8_t BasicExpander::readRegister(int r)
{
    if (r < variant_.ports)
        return input(r);
    return RegisterFileDevice::readRegister(r);
}

void BasicExpander::writeRegister(int r, uint8_t v)
{
    if (r < variant_.ports)
        return;  // Input is read only
    RegisterFileDevice::writeRegister(r, v);
}

int BasicExpander::nextRegister(int r) const
{
    // Two-port devices toggle within the pair, so register 3 is followed by 2; one-port devices
    // repeat the same register.
    return variant_.ports == 2 ? (r ^ 1) : r;
}

}  // namespace tarrow::sim
