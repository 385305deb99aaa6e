/*
 * Registers the bus switch and multiplexer models in the shared model list. A table of nine rows
 * is turned into one ModelInfo each, and each row's factory lambda builds either a
 * BusMultiplexerDevice or a BusSwitchDevice with that row's channel and interrupt-bit counts. One
 * master selector entry follows, written by hand. Every entry has the same positional shape: a
 * name list, a false flag, the description, an I2cDevice factory for an instance name, and a null
 * last field.
 */
#include "sim/models/BusSwitchDevices.h"
#include "sim/models/Families.h"

namespace tarrow::sim {

void addBusSwitchModels(std::vector<ModelInfo> &models)
{
    // One table row. multiplexer picks the device class, channels and interruptBits go to its
    // constructor unchanged, and description is only the text stored with the model.
    struct Entry {
        const char *name;
        bool multiplexer;
        int channels;
        int interruptBits;
        const char *description;
    };
    static const Entry entries[] = {
        {"BW0201A", false, 2, 2, "2-channel bus switch: control bits 1-0 switch channels, interrupt inputs at bits 5-4"},
        {"BW0401A", false, 4, 4, "4-channel bus switch: control bits 3-0 switch channels, interrupt inputs at bits 7-4"},
        {"BW0402A", false, 4, 0, "4-channel bus switch: control bits 3-0 switch channels"},
        {"BW0801A", false, 8, 0, "8-channel bus switch: control bits 7-0 switch channels"},
        {"BW0802", false, 8, 0, "8-channel bus switch: control bits 7-0 switch channels"},
        {"BM0201B", true, 2, 0, "2-channel multiplexer: bit 2 enables, bit 0 selects the channel"},
        {"BM0202A", true, 2, 2,
         "2-channel multiplexer: bit 2 enables, bit 0 selects the channel, interrupt inputs at bits 5-4"},
        {"BM0401A", true, 4, 4,
         "4-channel multiplexer: bit 2 enables, bits 1-0 select the channel, interrupt inputs at bits 7-4"},
        {"BM0801", true, 8, 0, "8-channel multiplexer: bit 3 enables, bits 2-0 select the channel"},
    };
    for (const Entry &e : entries)
        models.push_back({{QString::fromLatin1(e.name)}, false, QString::fromLatin1(e.description),
                          [e](const QString &name) -> std::unique_ptr<I2cDevice> {
                              // For example, BM0401A builds BusMultiplexerDevice(name, 4, 4), and
                              // BW0402A falls through to BusSwitchDevice(name, 4, 0).
                              if (e.multiplexer)
                                  return std::make_unique<BusMultiplexerDevice>(name, e.channels, e.interruptBits);
                              return std::make_unique<BusSwitchDevice>(name, e.channels, e.interruptBits);
                          },
                          nullptr});
    // The master selector's constructor takes only a name, with no channel or interrupt counts, so
    // it does not fit the table.
    models.push_back({{QStringLiteral("BS0201")}, false,
                      QStringLiteral("2-to-1 master selector: interrupt masks (0), control with bus ownership and "
                                     "connection as complementary bit pairs (1), interrupt status, cleared on read "
                                     "(2); channel 0 is the downstream bus"),
                      [](const QString &name) { return std::make_unique<MasterSelectorDevice>(name); }, nullptr});
}

}  // namespace tarrow::sim
