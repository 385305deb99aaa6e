#include "sim/models/Families.h"

namespace tarrow::sim {

void addExpanderModels(std::vector<ModelInfo> &models)
{
    (void)models;
}

}  // namespace tarrow::sim
