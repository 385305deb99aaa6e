// The bus-hold, register-less and direction/state expanders (and the 40-bit expander).
#include "sim/models/BusHoldExpander.h"
#include "sim/models/DirectionStateExpander.h"
#include "sim/models/Expander40.h"
#include "sim/models/LatchExpander.h"
#include "sim/models/MoreExpanderModels.h"

namespace tarrow::sim {

namespace {
// Builds a catalogue entry for the latch expanders; the factory captures the Variant by value, so
// every device built from one entry gets the same port count, ID/reset flag and part ID.
ModelInfo latch(const QStringList &names, const QString &description, LatchExpander::Variant variant)
{
    return {names, false, description,
            [variant](const QString &name) { return std::make_unique<LatchExpander>(name, variant); }, nullptr};
}
}  // namespace

// Appends the entries below, in this order, to the caller's list.
void addMoreExpanderModels(std::vector<ModelInfo> &models)
{
    // The 8-bit bus-hold expander; its factory passes 1 where the 16-bit model below passes 2.
    models.push_back({{"XP0811"}, false,
                      QStringLiteral("8-bit I/O expander with bus-hold/pull-up control: Input 0, Polarity 1, "
                                     "Pull enable 2, Pull select 3, Configuration 4, Output 5, Interrupt mask 6, "
                                     "Interrupt status 7; auto-increment flag 0x80; software reset A5 5A at 0x06"),
                      [](const QString &name) { return std::make_unique<BusHoldExpander>(name, 1); }, nullptr});
    models.push_back({{"XP1606"}, false,
                      QStringLiteral("16-bit I/O expander with bus-hold/pull-up control: the 8-bit one's registers "
                                     "as pairs 0/1 ... 14/15; auto-increment flag 0x80"),
                      [](const QString &name) { return std::make_unique<BusHoldExpander>(name, 2); }, nullptr});
    // id8 extends plain8, so the two descriptions share their text.
    const QString plain8 = QStringLiteral("8-bit register-less (quasi-bidirectional) I/O expander: a write sets the "
                                          "latch, a read returns the pins (latch AND external level)");
    const QString id8 = plain8 + QStringLiteral("; device ID and general call software reset");
    // Four names, one entry: only ports is given, and the other Variant fields keep their
    // defaults.
    models.push_back(latch({"XP0802", "XP0802A", "XP0818", "XP0818A"}, plain8, {.ports = 1}));
    // From here each model has its own entry because each carries a different partId.
    models.push_back(latch({"XP0812"}, id8, {.ports = 1, .hasIdAndReset = true, .partId = 0x081}));
    models.push_back(latch({"XP0813"}, id8, {.ports = 1, .hasIdAndReset = true, .partId = 0x082}));
    models.push_back(latch({"XP0814"}, id8, {.ports = 1, .hasIdAndReset = true, .partId = 0x083}));
    models.push_back(latch({"XP0814A"}, id8, {.ports = 1, .hasIdAndReset = true, .partId = 0x084}));
    const QString plain16 = QStringLiteral("16-bit register-less I/O expander: the bytes written and read alternate "
                                           "port 0, port 1");
    const QString id16 = plain16 + QStringLiteral("; device ID and general call software reset");
    // The same pattern for the two-port models, with part IDs 0x161 to 0x163.
    models.push_back(latch({"XP1602", "XP1610"}, plain16, {.ports = 2}));
    models.push_back(latch({"XP1607"}, id16, {.ports = 2, .hasIdAndReset = true, .partId = 0x161}));
    models.push_back(latch({"XP1608"}, id16, {.ports = 2, .hasIdAndReset = true, .partId = 0x162}));
    models.push_back(latch({"XP1609"}, id16, {.ports = 2, .hasIdAndReset = true, .partId = 0x163}));
    // The direction/state expander; the factory passes the name through.
    models.push_back({{"XP0805"}, false,
                      QStringLiteral("8-bit direction and state expander: sub-addresses 0x50 direction, 0x58 state, "
                                     "0x60 interrupt enable, 0x70 control (SReset, IOLatch)"),
                      [](const QString &name) { return std::make_unique<DirectionStateExpander>(name); }, nullptr});
    // One entry per 40-bit name, all with the same description; each pair gives the name and the
    // part number handed to Expander40.
    for (const auto &[name, partNumber] : {std::pair{"XP4001", 0x401}, {"XP4002", 0x402}, {"XP4003", 0x403}}) {
        const auto part = static_cast<uint16_t>(partNumber);  // a plain variable: lambdas capture it
        // fromLatin1 because the name is a plain C string; the factory holds its own copy of part,
        // so the value stays fixed after the loop moves on.
        models.push_back({{QString::fromLatin1(name)}, false,
                          QStringLiteral("40-bit I/O expander: banks 0-4 of Input 0x00+b, Output 0x08+b, Polarity "
                                         "0x10+b, Configuration 0x18+b, Mask 0x20+b; OUTCONF 0x28, ALLBNK 0x29, "
                                         "MODE 0x2A; auto-increment flag 0x80; alert response at 0x19 (MODE SMBA); "
                                         "device ID"),
                          [part](const QString &n) { return std::make_unique<Expander40>(n, part); },
                          nullptr});
    }
}

}  // namespace tarrow::sim
