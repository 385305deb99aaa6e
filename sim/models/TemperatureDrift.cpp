/*
 * Sums three sines of the clock time in seconds: the slow swing, one of 0.3 its amplitude at 7.3
 * times its frequency, and a fixed 0.15 °C ripple every 5 s.
 */
#include "sim/models/TemperatureDrift.h"

#include <cmath>
#include <numbers>

namespace tarrow::sim {

double driftingTemperature(const Drift &d, int64_t ms)
{
    constexpr double twoPi = 2 * std::numbers::pi;
    const double s = static_cast<double>(ms) / 1000.0;
    return d.base + d.swing * std::sin(twoPi * s / d.periodS + d.phase)
           + 0.3 * d.swing * std::sin(twoPi * s / (d.periodS / 7.3) + 2 * d.phase)
           + 0.15 * std::sin(twoPi * s / 5.0 + 3 * d.phase);
}

}  // namespace tarrow::sim
