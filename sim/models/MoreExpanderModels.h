#pragma once
// The bus-hold, register-less, direction/state and 40-bit expander models (sim/models/MoreExpanderModels.cpp).

#include "sim/ModelCatalogue.h"

namespace tarrow::sim {

void addMoreExpanderModels(std::vector<ModelInfo> &models);

}  // namespace tarrow::sim
