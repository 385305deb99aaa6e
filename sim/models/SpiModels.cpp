/*
 * Registers the one SPI model, SF0001, whose factory builds an SpiIdDevice under the given name;
 * unlike the temperature models, it sets the flag and fills the fifth field.
 */
#include "sim/models/Families.h"
#include "sim/models/SpiIdDevice.h"

namespace tarrow::sim {

void addSpiModels(std::vector<ModelInfo> &models)
{
    models.push_back({{QStringLiteral("SF0001")}, true,
                      QStringLiteral("SPI identification device: 9F,x,x clocks in 00,C2,20; 02,A,data writes and "
                                     "03,A,x,... reads a 256-byte scratchpad; other frames get no answer"),
                      nullptr, [](const QString &name) { return std::make_unique<SpiIdDevice>(name); }});
}

}  // namespace tarrow::sim
