#pragma once
// The three bytes of a device ID read: a 12-bit manufacturer, a 9-bit part identifier and a
// 3-bit revision, packed high bits first.

#include <array>
#include <cstdint>

namespace tarrow::sim {

// The manufacturer code the virtual devices answer with.
constexpr uint16_t kVirtualManufacturer = 0x3A5;

constexpr std::array<uint8_t, 3> deviceIdBytes(uint16_t manufacturer, uint16_t part, uint8_t revision)
{
    return {static_cast<uint8_t>((manufacturer >> 4) & 0xFF),
            static_cast<uint8_t>(((manufacturer & 0x0F) << 4) | ((part >> 5) & 0x0F)),
            static_cast<uint8_t>(((part & 0x1F) << 3) | (revision & 0x07))};
}

}  // namespace tarrow::sim
