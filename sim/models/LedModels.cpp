#include "sim/models/Families.h"
#include "sim/models/LedBlinkerDevice.h"
#include "sim/models/LP1601Device.h"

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
    models.push_back({{QStringLiteral("LP1601")}, false,
                      QStringLiteral("16-channel 12-bit PWM LED driver: ON/OFF counts per output, prescaler, MODE1 auto-increment"),
                      [](const QString &) { return std::make_unique<LP1601Device>(); }, nullptr});
}

}  // namespace tarrow::sim
