#include "sim/models/Families.h"

namespace tarrow::sim {

void addClockMemoryModels(std::vector<ModelInfo> &models)
{
    (void)models;
}

}  // namespace tarrow::sim
