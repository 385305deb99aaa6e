#pragma once
// External pin levels of the virtual expanders: a walking pattern of its own per device address
// and port that steps once a second (board time).

#include "sim/SimClock.h"

#include <cstdint>

namespace tarrow::sim {

inline uint8_t walkingLevel(const SimClock *clock, uint8_t address, int port)
{
    const int n = static_cast<int>((clock ? clock->nowMs() / 1000 : 0) % 8);
    const uint8_t seed = static_cast<uint8_t>(0x5C ^ address ^ (port * 0x3B));
    return static_cast<uint8_t>((seed << n) | (seed >> ((8 - n) & 7)));
}

}  // namespace tarrow::sim
