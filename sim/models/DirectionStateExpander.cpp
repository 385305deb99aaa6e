/*
 * Implements the four-register direction and state expander. slot maps a sub-address to an index
 * in regs_. write stores the pointer and at most one data byte, and read repeats the pointed
 * register's value for every byte asked. Only the state register's read value depends on the clock
 * and address, through the external level.
 */
#include "sim/models/DirectionStateExpander.h"

#include "sim/models/WalkingLevels.h"

namespace tarrow::sim {

DirectionStateExpander::DirectionStateExpander(QString model) : model_(std::move(model)) { reset(); }

void DirectionStateExpander::reset()
{
    regs_[slot(kDirection)] = 0xFF;
    regs_[slot(kState)] = 0x00;
    regs_[slot(kInterruptEnable)] = 0xFF;
    regs_[slot(kControl)] = 0x00;
}

// Any sub-address other than the four gives -1: write then refuses the byte, and reg returns 0.
int DirectionStateExpander::slot(uint8_t subaddress)
{
    switch (subaddress) {
    case kDirection: return 0;
    case kState: return 1;
    case kInterruptEnable: return 2;
    case kControl: return 3;
    default: return -1;
    }
}

uint8_t DirectionStateExpander::reg(uint8_t subaddress) const
{
    const int s = slot(subaddress);
    return s < 0 ? 0 : regs_[s];
}

uint8_t DirectionStateExpander::external() const { return pinned_ ? *pinned_ : walkingLevel(clock(), address(), 0); }

uint8_t DirectionStateExpander::readValue(uint8_t subaddress) const
{
    if (subaddress != kState)
        return reg(subaddress);
    const uint8_t dir = reg(kDirection);
    // A 1 in direction marks an input pin. For example, direction 0xF0, external 0xAA and latch
    // 0x0F give 0xA0 | 0x0F = 0xAF.
    return static_cast<uint8_t>((dir & external()) | (~dir & reg(kState)));
}

bool DirectionStateExpander::write(std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        return true;
    // An unknown sub-address is refused before pointer_ changes, so later reads keep the last
    // valid register.
    if (slot(bytes[0]) < 0)
        return false;
    pointer_ = bytes[0];
    if (bytes.size() < 2)
        return true;
    const uint8_t v = bytes[1];
    if (pointer_ == kControl) {
        // With bit 3 set, reset also zeroes control itself; otherwise only bit 0 is kept, e.g.
        // 0x05 stores 0x01.
        if (v & 0x08)
            reset();
        else
            regs_[slot(kControl)] = v & 0x01;
        return true;
    }
    regs_[slot(pointer_)] = v;
    return true;
}

bool DirectionStateExpander::read(std::span<uint8_t> out)
{
    for (auto &b : out)
        b = readValue(pointer_);
    return true;
}

}  // namespace tarrow::sim
