/*
 * Registers the extended I/O expander models in the catalogue: three I2C entries built through a
 * shared helper and one SPI entry written out in full. Each entry carries its names, a description
 * and a factory that builds an ExtendedExpanderI2c or ExtendedExpanderSpi for the requested name.
 */
#include "sim/models/ExtendedExpanderModels.h"

#include "sim/models/ExtendedExpander.h"

namespace tarrow::sim {

namespace {
using Kind = ExtendedExpanderCore::Kind;

// The factory captures kind and id by value, so every name in one entry builds a device with the
// same register map and ID; the last factory slot stays nullptr.
ModelInfo i2c(const QStringList &names, const QString &description, Kind kind,
              std::optional<std::array<uint8_t, 3>> id = std::nullopt)
{
    return {names, false, description,
            [kind, id](const QString &name) { return std::make_unique<ExtendedExpanderI2c>(name, kind, id); }, nullptr};
}
}  // namespace

void addExtendedExpanderModels(std::vector<ModelInfo> &models)
{
    models.push_back(i2c({"XP1611A", "XP1612A", "XP1613A", "XP1614A"},
                         QStringLiteral("16-bit extended I/O expander: basic pairs 0-7, drive 40-43, latch 44/45, "
                                        "PU/PD 46-49, mask 4A/4B, status 4C/4D, output config 4F"),
                         Kind::Bits16));
    models.push_back(i2c({"XP0815A", "XP0816A", "XP0817B", "XP0817C"},
                         QStringLiteral("8-bit extended I/O expander: basic 0-3, drive 40/41, latch 42, PU/PD 43/44, "
                                        "mask 45, status 46, output config 4F"),
                         Kind::Bits8));
    // Only this entry passes an ID; the other I2C entries take the helper's default nullopt.
    models.push_back(i2c({"XP2401"},
                         QStringLiteral("24-bit extended I/O expander: blocks of three from 00 to 76, auto-increment "
                                        "flag 0x80, device ID, software reset"),
                         Kind::Bits24, ExtendedExpanderModels::kXP2401Id));
    // Written out because the helper only fills the first factory: here the second field is true,
    // the first factory is nullptr and the second builds the SPI device.
    models.push_back({{QStringLiteral("XS2201")}, true,
                      QStringLiteral("22-bit SPI extended I/O expander: frames address (bit 0 = read), register "
                                     "(0x80 = auto-increment through the map), data"),
                      nullptr, [](const QString &name) { return std::make_unique<ExtendedExpanderSpi>(name); }});
}

}  // namespace tarrow::sim
