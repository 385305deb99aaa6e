#pragma once
// The extended I/O expander models (8-, 16- and 24-bit on I2C, 22-bit on SPI); see
// ExtendedExpander.h for their behaviour. Appended to the expander family by ExpanderModels.cpp.

#include "sim/ModelCatalogue.h"

#include <array>
#include <cstdint>

namespace tarrow::sim {

namespace ExtendedExpanderModels {
// The XP2401's device ID bytes: manufacturer 0x00B, part 0x108, revision 1.
inline constexpr std::array<uint8_t, 3> kXP2401Id{0x00, 0xB8, 0x41};
}  // namespace ExtendedExpanderModels

void addExtendedExpanderModels(std::vector<ModelInfo> &models);

}  // namespace tarrow::sim
