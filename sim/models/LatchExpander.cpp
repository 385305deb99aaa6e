#include "sim/models/LatchExpander.h"

#include "sim/models/WalkingLevels.h"

namespace tarrow::sim {

LatchExpander::LatchExpander(QString model, const Variant &variant) : model_(std::move(model)), variant_(variant) {}

uint8_t LatchExpander::external(int port) const
{
    return pinned_[port] ? *pinned_[port] : walkingLevel(clock(), address(), port);
}

bool LatchExpander::write(std::span<const uint8_t> bytes)
{
    for (size_t i = 0; i < bytes.size(); ++i)
        latch_[i % static_cast<size_t>(variant_.ports)] = bytes[i];
    return true;
}

bool LatchExpander::read(std::span<uint8_t> out)
{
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
    const uint16_t part = variant_.partId & 0x1FF;
    return std::array<uint8_t, 3>{static_cast<uint8_t>(kManufacturer >> 4),
                                  static_cast<uint8_t>(((kManufacturer & 0x0F) << 4) | (part >> 5)),
                                  static_cast<uint8_t>(((part & 0x1F) << 3) | (variant_.revision & 0x07))};
}

}  // namespace tarrow::sim
