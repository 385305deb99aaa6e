/*
 * Implements both non-volatile devices. NvLatchedRegister keeps one masked byte. NvMuxEeprom keeps
 * a pointer and a pending single-byte write: a following read treats that byte as the pointer and
 * drops it, while a stop takes it as a mode command if isCommand accepts it.
 */
#include "sim/models/NonVolatileRegisters.h"

#include <algorithm>

namespace tarrow::sim {

// 5 bits give the mask 0x1F.
NvLatchedRegister::NvLatchedRegister(QString model, int bits)
    : model_(std::move(model)), mask_(static_cast<uint8_t>((1 << bits) - 1))
{
}

bool NvLatchedRegister::write(std::span<const uint8_t> bytes)
{
    if (!bytes.empty()) {
        value_ = bytes[0] & mask_;
        // Counts write transfers that carried a byte, not bytes.
        ++writes_;
    }
    return true;
}

bool NvLatchedRegister::read(std::span<uint8_t> out)
{
    std::fill(out.begin(), out.end(), value_);
    return true;
}

// EEPROM bytes start as the mask, the erased value.
NvMuxEeprom::NvMuxEeprom(QString model, int eepromBytes, int bits)
    : model_(std::move(model)), mask_(static_cast<uint8_t>((1 << bits) - 1)),
      eeprom_(static_cast<size_t>(eepromBytes), mask_)
{
}

bool NvMuxEeprom::isCommand(uint8_t byte) const
{
    if (eeprom_.size() == 2)
        return byte == 0xF8 || byte == 0xFC || byte == 0xFE || byte == 0xFF;
    // E.g. 0xF7 fails because its two low bits are both set.
    return byte >= 0xF0 && byte != 0xF3 && (byte & 0x03) != 0x03 && byte != 0xF6 && byte != 0xFA && byte != 0xFE;
}

bool NvMuxEeprom::write(std::span<const uint8_t> bytes)
{
    pendingCommand_.reset();
    if (bytes.empty())
        return true;
    pointer_ = bytes[0];
    if (bytes.size() == 1) {
        pendingCommand_ = bytes[0];
        return true;
    }
    int r = pointer_;
    for (size_t i = 1; i < bytes.size(); ++i, ++r)
        if (r < eepromBytes())
            setEeprom(r, bytes[i]);
    return true;
}

bool NvMuxEeprom::read(std::span<uint8_t> out)
{
    pendingCommand_.reset();  // a repeated start: the byte was the register pointer
    for (auto &b : out) {
        // 0xFF does not advance, so a long read from 0xFD gives two 0x00 bytes and then MUX_IN for
        // every later byte.
        if (pointer_ == 0xFF) {
            b = muxIn_;
            continue;
        }
        b = pointer_ < eepromBytes() ? eeprom_[static_cast<size_t>(pointer_)] : 0x00;
        ++pointer_;
    }
    return true;
}

// Only a stop turns the pending byte into a mode; bytes isCommand rejects are dropped.
void NvMuxEeprom::stop()
{
    if (pendingCommand_ && isCommand(*pendingCommand_))
        mode_ = pendingCommand_;
    pendingCommand_.reset();
}

}  // namespace tarrow::sim
