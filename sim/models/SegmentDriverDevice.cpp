/*
 * Writes go through a register pointer into five registers. Reads return only the status byte,
 * which is built from the control register. litSegments works out what each digit shows from the
 * control bits and the digit's register.
 */
#include "sim/models/SegmentDriverDevice.h"

namespace tarrow::sim {

bool SegmentDriverDevice::write(std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        return true;
    pointer_ = bytes[0] & 0x07;
    for (size_t i = 1; i < bytes.size(); ++i) {
        if (pointer_ < kRegisters)
            regs_[static_cast<size_t>(pointer_)] = bytes[i];
        // The pointer stops at 6 (5 stays 6, 6 and 7 stay put), so it never grows without bound
        // and no byte lands past digit 4.
        if (pointer_ <= kRegisters)
            ++pointer_;
    }
    return true;
}

bool SegmentDriverDevice::read(std::span<uint8_t> out)
{
    for (auto &b : out)
        b = status();
    return true;
}

uint8_t SegmentDriverDevice::status() const
{
    return static_cast<uint8_t>(0x80 | ((regs_[0] & 0x08) ? 0x01 : 0x00));
}

uint8_t SegmentDriverDevice::litSegments(int digit) const
{
    if (digit < 1 || digit > 4 || currentMilliamps() == 0)
        return 0;
    const uint8_t c = regs_[0];
    const bool inMode = digit <= 2 || (c & 0x01);
    if (!inMode)
        return 0;
    if (c & 0x08)
        return 0xFF;
    // Odd digits 1 and 3 use bit 1, even digits 2 and 4 use bit 2.
    const bool pairOn = c & (digit % 2 ? 0x02 : 0x04);
    return pairOn ? regs_[static_cast<size_t>(digit)] : 0;
}

}  // namespace tarrow::sim
