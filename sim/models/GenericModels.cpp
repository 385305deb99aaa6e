/*
 * Registers the two generic I2C models: a register file built from a default RegisterFileLayout
 * and a 256-byte EEPROM.
 */
#include "sim/RegisterFileDevice.h"
#include "sim/models/Eeprom256.h"
#include "sim/models/Families.h"

namespace tarrow::sim {

void addGenericModels(std::vector<ModelInfo> &models)
{
    // Both entries leave the second field false and the last factory nullptr, so they are built
    // only through the first factory.
    models.push_back({{QStringLiteral("REGFILE")}, false,
                      QStringLiteral("generic 256-register file, pointer set by the first byte written, auto-incrementing"),
                      [](const QString &name) {
                          // The layout is used exactly as default-constructed, with no size or
                          // reset values set here.
                          return std::make_unique<RegisterFileDevice>(name, RegisterFileLayout{});
                      },
                      nullptr});
    models.push_back({{QStringLiteral("EE0256")}, false,
                      QStringLiteral("256-byte serial EEPROM: one address byte, 16-byte page writes stored at stop, sequential reads"),
                      [](const QString &name) { return std::make_unique<Eeprom256>(name); }, nullptr});
}

}  // namespace tarrow::sim
