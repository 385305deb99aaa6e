#include "sim/RegisterFileDevice.h"
#include "sim/models/Families.h"

namespace tarrow::sim {

void addGenericModels(std::vector<ModelInfo> &models)
{
    models.push_back({{QStringLiteral("REGFILE")}, false,
                      QStringLiteral("generic 256-register file, pointer set by the first byte written, auto-incrementing"),
                      [](const QString &name) {
                          return std::make_unique<RegisterFileDevice>(name, RegisterFileLayout{});
                      },
                      nullptr});
}

}  // namespace tarrow::sim
