/*
 * Implements the 40-bit expander with regs_ indexed by register number. Input registers are not
 * stored but computed on each read. write takes the pointer and auto-increment flag from the first
 * byte and stores the rest; read returns registers and acknowledges the input banks it reads;
 * sharedRead answers the alert response. acknowledged_ holds each bank's input as last read, and
 * interruptPending compares live inputs against it, so the order of reads decides when an
 * interrupt clears.
 */
#include "sim/models/Expander40.h"

#include "sim/models/DeviceIdBytes.h"
#include "sim/models/WalkingLevels.h"

namespace tarrow::sim {

Expander40::Expander40(QString model, uint16_t partId)
    : model_(std::move(model)), regs_(kRegisters, 0), id_(deviceIdBytes(kVirtualManufacturer, partId, 0))
{
    // Configuration and mask reset to FF, so every pin starts as an input with its interrupt
    // masked.
    for (int b = 0; b < kBanks; ++b) {
        regs_[static_cast<size_t>(kConfig + b)] = 0xFF;
        regs_[static_cast<size_t>(kMask + b)] = 0xFF;
    }
    regs_[kOutconf] = 0xFF;
    regs_[kAllbnk] = 0x80;
    regs_[kMode] = 0x02;
    // Seeding acknowledged_ with the power-up inputs means no interrupt is pending until a level
    // changes.
    for (int b = 0; b < kBanks; ++b)
        acknowledged_[b] = input(b);
}

// Below 0x28, each group of eight numbers holds five used registers, so r & 7 must be under 5. For
// example, 0x0D & 7 = 5, which makes 0x0D unused. 0x28-0x2A are used one each.
bool Expander40::used(int r) { return r >= kOutconf ? r < kRegisters : (r & 7) < kBanks; }

uint8_t Expander40::external(int bank) const
{
    return pinned_[bank] ? *pinned_[bank] : walkingLevel(clock(), address(), bank);
}

uint8_t Expander40::input(int bank) const
{
    const uint8_t config = regs_[static_cast<size_t>(kConfig + bank)];
    const uint8_t level =
        static_cast<uint8_t>((config & external(bank)) | (~config & regs_[static_cast<size_t>(kOutput + bank)]));
    return level ^ regs_[static_cast<size_t>(kPolarity + bank)];
}

uint8_t Expander40::reg(int r) const
{
    if (r < 0 || r >= kRegisters || !used(r))
        return 0;
    // Numbers below kOutput are input registers, computed from the pins rather than taken from
    // regs_.
    return r < kOutput ? input(r) : regs_[static_cast<size_t>(r)];
}

void Expander40::setReg(int r, uint8_t v)
{
    // Writes to input registers or unused numbers change nothing.
    if (r >= kOutput && r < kRegisters && used(r))
        regs_[static_cast<size_t>(r)] = v;
}

bool Expander40::interruptPending() const
{
    for (int b = 0; b < kBanks; ++b) {
        // Only input pins whose mask bit is 0 can raise an interrupt.
        const uint8_t watched = regs_[static_cast<size_t>(kConfig + b)] & ~regs_[static_cast<size_t>(kMask + b)];
        if ((input(b) ^ acknowledged_[b]) & watched)
            return true;
    }
    return false;
}

uint8_t Expander40::readAt(int r)
{
    const uint8_t v = reg(r);
    // Reading an input register acknowledges its bank, ending that bank's pending interrupt.
    if (r < kBanks)
        acknowledged_[r] = v;
    return v;
}

bool Expander40::write(std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        return true;
    // Values 0x2B-0x3F wrap by the modulo, e.g. 0x2C becomes 0x01.
    pointer_ = (bytes[0] & 0x3F) % kRegisters;
    increment_ = bytes[0] & 0x80;
    for (size_t i = 1; i < bytes.size(); ++i) {
        setReg(pointer_, bytes[i]);
        if (increment_)
            pointer_ = (pointer_ + 1) % kRegisters;
    }
    return true;
}

bool Expander40::read(std::span<uint8_t> out)
{
    for (auto &b : out) {
        b = readAt(pointer_);
        if (increment_)
            pointer_ = (pointer_ + 1) % kRegisters;
    }
    return true;
}

bool Expander40::sharedRead(uint8_t address, std::span<uint8_t> out)
{
    // Masking bit 0 lets both 0x18 and 0x19 match. The device answers only with SMBA set and an
    // interrupt pending.
    if ((address & 0xFE) != (kAlertResponseAddress & 0xFE) || !(regs_[kMode] & kSmbAlertBit) || !interruptPending())
        return false;
    for (auto &b : out)
        b = this->address();
    // Acknowledging every bank means a repeated alert read returns false until an input changes
    // again.
    for (int b = 0; b < kBanks; ++b)
        acknowledged_[b] = input(b);
    return true;
}

}  // namespace tarrow::sim
