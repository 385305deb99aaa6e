#include "sim/models/Families.h"

namespace tarrow::sim {

void addLedModels(std::vector<ModelInfo> &models)
{
    (void)models;
}

}  // namespace tarrow::sim
