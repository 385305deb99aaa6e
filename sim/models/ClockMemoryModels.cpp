/*
 * Appends the clock and memory models to the model list, each as a ModelInfo holding its names, a
 * false flag, a description and factories. Most entries give a single-device factory in the fourth
 * field and leave the fifth null. The XP0803/XP0804 entry leaves both of those null. It supplies a
 * sixth field instead, which returns the device's two I2C functions from ExpanderEeprom::make.
 */
#include "sim/models/Families.h"
#include "sim/models/RT0001Device.h"
#include "sim/models/ExpanderEeprom.h"
#include "sim/models/NonVolatileRegisters.h"

namespace tarrow::sim {

void addClockMemoryModels(std::vector<ModelInfo> &models)
{
    models.push_back({{QStringLiteral("RT0001")}, false,
                      QStringLiteral("real-time clock/calendar: keeps time from the board's start, alarm, countdown timer"),
                      [](const QString &name) { return std::make_unique<RT0001Device>(name); },
                      nullptr});
    // NV0501 and NV0601 build the same NvLatchedRegister and differ only in the bit width passed
    // as the second argument.
    models.push_back({{QStringLiteral("NV0501")}, false,
                      QStringLiteral("latched 5-bit non-volatile register (read and written without a register number)"),
                      [](const QString &name) { return std::make_unique<NvLatchedRegister>(name, 5); }, nullptr});
    models.push_back({{QStringLiteral("NV0601")}, false,
                      QStringLiteral("latched 6-bit non-volatile register (read and written without a register number)"),
                      [](const QString &name) { return std::make_unique<NvLatchedRegister>(name, 6); }, nullptr});
    // NvMuxEeprom takes the register count, then the bit width: NV0502 is (2, 5) and NV0602 is (4,
    // 6).
    models.push_back({{QStringLiteral("NV0502")}, false,
                      QStringLiteral("two 5-bit EEPROM registers with MUX_OUT mode commands, MUX_IN at register 0xFF"),
                      [](const QString &name) { return std::make_unique<NvMuxEeprom>(name, 2, 5); }, nullptr});
    models.push_back({{QStringLiteral("NV0602")}, false,
                      QStringLiteral("four 6-bit EEPROM registers with MUX_OUT mode commands, MUX_IN at register 0xFF"),
                      [](const QString &name) { return std::make_unique<NvMuxEeprom>(name, 4, 6); }, nullptr});
    // Both names share this entry. Each yields one EEPROM function and one port function from
    // ExpanderEeprom::make, in that order, sharing one state.
    models.push_back({{QStringLiteral("XP0803"), QStringLiteral("XP0804")}, false,
                      QStringLiteral("8-bit I/O expander with a 256-byte EEPROM, two addresses: EEPROM, then port "
                                     "(\"XP0803 0xB0 0x30\"); 8-byte pages, 5 ms write cycle"),
                      nullptr, nullptr, [](const QString &name) { return ExpanderEeprom::make(name); }});
}

}  // namespace tarrow::sim
