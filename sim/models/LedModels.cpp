#include "sim/models/Families.h"
#include "sim/models/LedBlinkerDevice.h"
#include "sim/models/SegmentDriverDevice.h"

namespace tarrow::sim {

void addLedModels(std::vector<ModelInfo> &models)
{
    struct Entry {
        const char *name;
        const char *description;
    };
    static const Entry entries[] = {
        {"LD0201", "2-output LED dimmer: two PWM generators (152 Hz base), selector per output, input register"},
        {"LD0401", "4-output LED dimmer: two PWM generators (152 Hz base), selector per output, input register"},
        {"LD0801", "8-output LED dimmer: two PWM generators (152 Hz base), selector per output, input register"},
        {"LD1601", "16-output LED dimmer: two PWM generators (152 Hz base), selector per output, two input registers"},
        {"LB0201", "2-output LED blinker: two PWM generators (40 Hz base), selector per output, input register"},
        {"LB0401", "4-output LED blinker: two PWM generators (40 Hz base), selector per output, input register"},
        {"LB0801", "8-output LED blinker: two PWM generators (40 Hz base), selector per output, input register"},
        {"LB1601", "16-output LED blinker: two PWM generators (40 Hz base), selector per output, two input registers"},
    };
    for (const Entry &e : entries)
        models.push_back({{QString::fromLatin1(e.name)}, false, QString::fromLatin1(e.description),
                          [](const QString &name) {
                              return std::make_unique<LedBlinkerDevice>(name, LedBlinkerDevice::kindOf(name));
                          },
                          nullptr});
    models.push_back({{QStringLiteral("LS0401")}, false,
                      QStringLiteral("driver for four 8-segment LED digits: control register (static/dynamic, digit-pair "
                                     "blanking, segment test, current in 3 mA steps), four digit registers, status byte"),
                      [](const QString &name) { return std::make_unique<SegmentDriverDevice>(name); }, nullptr});
}

}  // namespace tarrow::sim
