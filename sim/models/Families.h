#pragma once
// One function per device family; each appends its models to the catalogue.

#include "sim/ModelCatalogue.h"

namespace tarrow::sim {

void addGenericModels(std::vector<ModelInfo> &models);      // sim/models/GenericModels.cpp
void addExpanderModels(std::vector<ModelInfo> &models);     // sim/models/ExpanderModels.cpp
void addLedModels(std::vector<ModelInfo> &models);          // sim/models/LedModels.cpp
void addTemperatureModels(std::vector<ModelInfo> &models);  // sim/models/TemperatureModels.cpp
void addClockMemoryModels(std::vector<ModelInfo> &models);  // sim/models/ClockMemoryModels.cpp
void addBusSwitchModels(std::vector<ModelInfo> &models);    // sim/models/BusSwitchModels.cpp
void addSpiModels(std::vector<ModelInfo> &models);          // sim/models/SpiModels.cpp

}  // namespace tarrow::sim
