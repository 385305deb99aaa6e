/*
 * Implements the register-less latch expander: writes fill the port latches in turn, reads return
 * each port's latch ANDed with its external level, and the device ID and general-call reset exist
 * only when the variant enables them.
 */
#include "sim/models/LatchExpander.h"

#include "sim/models/WalkingLevels.h"

namespace tarrow::sim {

LatchExpander::LatchExpander(QString model, const Variant &variant) : model_(std::move(model)), variant_(variant) {}

uint8_t LatchExpander::external(int port) const
{
    // A pinned level overrides the walking level derived from the board clock and bus address.
    return pinned_[port] ? *pinned_[port] : walkingLevel(clock(), address(), port);
}

bool LatchExpander::write(std::span<const uint8_t> bytes)
{
    // With two ports, byte 2 lands on port 0 again and overwrites byte 0's value.
    for (size_t i = 0; i < bytes.size(); ++i)
        latch_[i % static_cast<size_t>(variant_.ports)] = bytes[i];
    return true;
}

bool LatchExpander::read(std::span<uint8_t> out)
{
    // Reads cycle the ports the same way, starting at port 0 each transfer.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = pins(static_cast<int>(i % static_cast<size_t>(variant_.ports)));
    return true;
}

void LatchExpander::generalCall(std::span<const uint8_t> bytes)
{
    if (variant_.hasIdAndReset && !bytes.empty() && bytes[0] == 0x06)
        latch_[0] = latch_[1] = 0xFF;
}

std::optional<std::array<uint8_t, 3>> LatchExpander::deviceId() const
{
    if (!variant_.hasIdAndReset)
        return std::nullopt;
    return deviceIdBytes(kVirtualManufacturer, variant_.partId, variant_.revision);
}

}  // namespace tarrow::sim
