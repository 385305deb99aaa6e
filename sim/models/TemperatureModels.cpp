#include "sim/models/Families.h"

namespace tarrow::sim {

void addTemperatureModels(std::vector<ModelInfo> &models)
{
    (void)models;
}

}  // namespace tarrow::sim
