#include "sim/models/Families.h"

namespace tarrow::sim {

void addBusSwitchModels(std::vector<ModelInfo> &models)
{
    (void)models;
}

}  // namespace tarrow::sim
