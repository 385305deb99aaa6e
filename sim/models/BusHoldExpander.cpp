/*
 * Simulates the bus-hold expander with its own register array, pointer and auto-increment flag
 * rather than a shared register file. Input and interrupt status are computed on each access from
 * configuration, output latch, polarity, mask and the external level. Reading an Input register
 * over the bus sets the reference that status compares against. A write to the software reset
 * address restores everything through reset().
 */
#include "sim/models/BusHoldExpander.h"

#include "sim/models/WalkingLevels.h"

namespace tarrow::sim {

BusHoldExpander::BusHoldExpander(QString model, int ports) : model_(std::move(model)), ports_(ports) { reset(); }

void BusHoldExpander::reset()
{
    static constexpr uint8_t kReset[8] = {0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0x00};
    regs_.assign(static_cast<size_t>(registerCount()), 0);
    for (int k = 0; k < 8; ++k)
        for (int p = 0; p < ports_; ++p)
            regs_[static_cast<size_t>(regOf(Kind(k), p))] = kReset[k];
    // Taking the current inputs as last read makes interrupt status start at 0 after reset.
    for (int p = 0; p < ports_; ++p)
        lastInput_[p] = input(p);
    pointer_ = 0;
    increment_ = false;
}

uint8_t BusHoldExpander::external(int port) const
{
    return pinned_[port] ? *pinned_[port] : walkingLevel(clock(), address(), port);
}

uint8_t BusHoldExpander::input(int port) const
{
    const uint8_t config = regs_[static_cast<size_t>(regOf(Config, port))];
    const uint8_t latch = regs_[static_cast<size_t>(regOf(Output, port))];
    const uint8_t level = static_cast<uint8_t>((config & external(port)) | (~config & latch));
    return level ^ regs_[static_cast<size_t>(regOf(Polarity, port))];
}

uint8_t BusHoldExpander::reg(int r) const
{
    const int port = r % ports_;
    // The register number divided by the port count gives the kind, and the remainder gives the
    // port; 16-bit register 13 is kind 6 (Mask), port 1.
    switch (r / ports_) {
    case Input: return input(port);
    case Status: {
        const uint8_t config = regs_[static_cast<size_t>(regOf(Config, port))];
        const uint8_t mask = regs_[static_cast<size_t>(regOf(Mask, port))];
        // Config 0xFF, mask 0x0F and an input changed from 0x00 to 0x81 give 0x80; the low change
        // is masked.
        return static_cast<uint8_t>((input(port) ^ lastInput_[port]) & config & ~mask);
    }
    default: return regs_[static_cast<size_t>(r)];
    }
}

uint8_t BusHoldExpander::readAt(int r)
{
    const uint8_t v = reg(r);
    // Only a bus read of an Input register moves the reference and so clears that port's status;
    // reg() alone does not.
    if (r / ports_ == Input)
        lastInput_[r % ports_] = v;
    return v;
}

void BusHoldExpander::writeAt(int r, uint8_t v)
{
    switch (r / ports_) {
    case Input:
    case Status: return;
    case Enable: regs_[static_cast<size_t>(r)] = v & 0x03; return;
    default: regs_[static_cast<size_t>(r)] = v;
    }
}

bool BusHoldExpander::write(std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        return true;
    pointer_ = (bytes[0] & 0x7F) % registerCount();
    increment_ = bytes[0] & kAutoIncrement;
    // Without the flag, covered allows one data byte per port: an 8-bit write stores one byte, and
    // a 16-bit write stores the addressed register, then its partner through pointer ^= 1.
    const size_t covered = increment_ ? bytes.size() - 1 : static_cast<size_t>(ports_);
    for (size_t i = 1; i < bytes.size() && i <= covered; ++i) {
        writeAt(pointer_, bytes[i]);
        if (increment_)
            pointer_ = (pointer_ + 1) % registerCount();
        else if (ports_ == 2)
            pointer_ ^= 1;
    }
    return true;
}

bool BusHoldExpander::read(std::span<uint8_t> out)
{
    for (auto &b : out) {
        b = readAt(pointer_);
        // Reads without the flag step the 16-bit pointer by one and wrap at the last register
        // instead of toggling within the pair.
        if (increment_ || ports_ == 2)
            pointer_ = (pointer_ + 1) % registerCount();
    }
    return true;
}

bool BusHoldExpander::sharedWrite(uint8_t address, std::span<const uint8_t> bytes)
{
    // Bit 0 of the address is ignored, so 0x06 and 0x07 both reach the device. Returning true
    // reports taking part even when the bytes are not A5 5A.
    if ((address & 0xFE) != kSoftwareResetAddress)
        return false;
    if (bytes.size() >= 2 && bytes[0] == 0xA5 && bytes[1] == 0x5A)
        reset();
    return true;
}

}  // namespace tarrow::sim
