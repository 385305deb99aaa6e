#include "sim/models/Families.h"

namespace tarrow::sim {

void addSpiModels(std::vector<ModelInfo> &models)
{
    (void)models;
}

}  // namespace tarrow::sim
