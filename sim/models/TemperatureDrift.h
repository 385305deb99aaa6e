#pragma once
// A temperature that drifts with the board's clock: a slow swing, a faster, smaller one on top,
// and a small ripple, all plain functions of the clock time (a frozen clock gives a repeatable
// reading). Shared by the temperature monitor and memory-module sensor models.

#include <cstdint>

namespace tarrow::sim {

struct Drift {
    double base;     // °C
    double swing;    // amplitude of the slow swing, °C
    double periodS;  // period of the slow swing, s
    double phase;    // radians, to tell devices at different addresses apart
};

double driftingTemperature(const Drift &drift, int64_t ms);

}  // namespace tarrow::sim
