/*
 * Registers the basic I/O expander families. Each family is one ModelInfo naming every part that
 * shares a register layout and reset values. The models from addMoreExpanderModels and then
 * addExtendedExpanderModels are appended after them, in that order.
 */
#include "sim/models/BasicExpander.h"
#include "sim/models/Families.h"
#include "sim/models/MoreExpanderModels.h"
#include "sim/models/ExtendedExpanderModels.h"

namespace tarrow::sim {

namespace {
// The factory captures the variant by value and passes it, with the instance name, to
// BasicExpander; the last field is left null.
ModelInfo basic(const QStringList &names, const QString &description, BasicExpander::Variant variant)
{
    return {names, false, description,
            [variant](const QString &name) { return std::make_unique<BasicExpander>(name, variant); }, nullptr};
}
}  // namespace

void addExpanderModels(std::vector<ModelInfo> &models)
{
    // Two 8-pin ports, so each register kind comes as a pair of numbers. Output and configuration
    // reset to FF, polarity to 00.
    models.push_back(basic({"XP1601A", "XP1603", "XP1603A", "XP1603C", "XP1604", "XP1604A", "XP1604R", "XP1605",
                            "XP1605A"},
                           QStringLiteral("16-bit basic I/O expander: Input 0/1, Output 2/3, Polarity 4/5, "
                                          "Configuration 6/7; pair transfers"),
                           {.ports = 2, .pins = 8, .outputReset = 0xFF, .polarityReset = 0x00, .configReset = 0xFF}));
    models.push_back(basic({"XP0801A", "XP0806", "XP0807", "XP0807A", "XP0808", "XP0808A", "XP0808B", "XP0808C"},
                           QStringLiteral("8-bit basic I/O expander: Input 0, Output 1 (FF), Polarity 2 (00), "
                                          "Configuration 3 (FF)"),
                           {.ports = 1, .pins = 8, .outputReset = 0xFF, .polarityReset = 0x00, .configReset = 0xFF}));
    // Same layout as the 8-bit group above, except that output resets to 00 and polarity to F0
    // instead of FF and 00.
    models.push_back(basic({"XP0809", "XP0810"},
                           QStringLiteral("8-bit basic I/O expander: Input 0, Output 1 (00), Polarity 2 (F0), "
                                          "Configuration 3 (FF)"),
                           {.ports = 1, .pins = 8, .outputReset = 0x00, .polarityReset = 0xF0, .configReset = 0xFF}));
    // The register numbers of the 8-bit parts with pins set to 4, so only pins 0-3 take part.
    models.push_back(basic({"XP0401", "XP0402"},
                           QStringLiteral("4-bit basic I/O expander: registers 0-3 as the 8-bit one, pins 0-3 only"),
                           {.ports = 1, .pins = 4, .outputReset = 0xFF, .polarityReset = 0x00, .configReset = 0xFF}));
    addMoreExpanderModels(models);
    addExtendedExpanderModels(models);
}

}  // namespace tarrow::sim
