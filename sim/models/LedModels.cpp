/*
 * Fills the model catalogue with the LED drivers: each entry pairs one or more model names with a
 * description and a factory that builds the device for the name it is given. The eight dimmer and
 * blinker entries come from one table and share one factory that works out the device's kind from
 * its own name. The other entries each name their device class directly, and several LW names
 * share a factory because the driver picks its register map from the name's prefix.
 */
#include "sim/models/Families.h"
#include "sim/models/LedBlinkerDevice.h"
#include "sim/models/SegmentDriverDevice.h"
#include "sim/models/LP1601Device.h"
#include "sim/models/PwmLedDriverDevice.h"

namespace tarrow::sim {

// Appends to the list it is given and never clears it, so the caller decides where these models
// sit among the others.
void addLedModels(std::vector<ModelInfo> &models)
{
    struct Entry {
        const char *name;
        const char *description;
    };
    // Names and descriptions only; every row gets the same factory below.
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
    // One catalogue entry per row, in the order of the table.
    for (const Entry &e : entries)
        models.push_back({{QString::fromLatin1(e.name)}, false, QString::fromLatin1(e.description),
                          [](const QString &name) {
                              // The lambda captures nothing: the output count, blinker flag and
                              // darkDuty all come from kindOf on the name passed in, so a name
                              // kindOf does not know yields a kind with 0 outputs.
                              return std::make_unique<LedBlinkerDevice>(name, LedBlinkerDevice::kindOf(name));
                          },
                          nullptr});
    models.push_back({{QStringLiteral("LS0401")}, false,
                      QStringLiteral("driver for four 8-segment LED digits: control register (static/dynamic, digit-pair "
                                     "blanking, segment test, current in 3 mA steps), four digit registers, status byte"),
                      [](const QString &name) { return std::make_unique<SegmentDriverDevice>(name); }, nullptr});
    // The factory ignores the name, so every device it builds is the same whatever name it is
    // asked for.
    models.push_back({{QStringLiteral("LP1601")}, false,
                      QStringLiteral("16-channel 12-bit PWM LED driver: ON/OFF counts per output, prescaler, MODE1 auto-increment"),
                      [](const QString &) { return std::make_unique<LP1601Device>(); }, nullptr});
    // Both names build the same class with the name passed on; the driver upper-cases it and picks
    // a map by prefix, so LW0401 and LW0402 get the same 4-output register map.
    models.push_back({{QStringLiteral("LW0401"), QStringLiteral("LW0402")}, false,
                      QStringLiteral("4-output LED driver with 8-bit PWM per output, group dimming/blinking, LEDOUT states; control byte bit 7 auto-increments"),
                      [](const QString &name) { return std::make_unique<PwmLedDriverDevice>(name); }, nullptr});
    models.push_back({{QStringLiteral("LW0801"), QStringLiteral("LW0802")}, false,
                      QStringLiteral("8-output LED driver with 8-bit PWM per output, group dimming/blinking, LEDOUT states"),
                      [](const QString &name) { return std::make_unique<PwmLedDriverDevice>(name); }, nullptr});
    models.push_back({{QStringLiteral("LW1601"), QStringLiteral("LW1602")}, false,
                      QStringLiteral("16-output LED driver with 8-bit PWM per output, group dimming/blinking, LEDOUT states"),
                      [](const QString &name) { return std::make_unique<PwmLedDriverDevice>(name); }, nullptr});
    // LW24 is the only LW prefix whose map has a CHASE register, placed right after GRPFREQ.
    models.push_back({{QStringLiteral("LW2401")}, false,
                      QStringLiteral("24-output LED driver with 8-bit PWM per output, group dimming/blinking, LEDOUT states, chase sequence"),
                      [](const QString &name) { return std::make_unique<PwmLedDriverDevice>(name); }, nullptr});
    // LC names are matched whole: LC1601 and LC1601A have their own maps, and any other LC name,
    // here LC2401A, takes the 24-output map.
    models.push_back({{QStringLiteral("LC1601")}, false,
                      QStringLiteral("16-channel constant-current LED driver: PWM and IREF per output, PWMALL/IREFALL, OFFSET, fault test"),
                      [](const QString &name) { return std::make_unique<PwmLedDriverDevice>(name); }, nullptr});
    models.push_back({{QStringLiteral("LC1601A")}, false,
                      QStringLiteral("16-channel constant-current LED driver with LED error flags and a gradation engine"),
                      [](const QString &name) { return std::make_unique<PwmLedDriverDevice>(name); }, nullptr});
    models.push_back({{QStringLiteral("LC2401A")}, false,
                      QStringLiteral("24-channel constant-current LED driver with LED error flags"),
                      [](const QString &name) { return std::make_unique<PwmLedDriverDevice>(name); }, nullptr});
    // The listener holds no registers; an exact two-byte write A5 5A resets every live
    // PwmLedDriverDevice whose board clock is the listener's own clock.
    models.push_back({{QStringLiteral("LEDRST")}, false,
                      QStringLiteral("software-reset address of the PWM LED drivers: A5 5A resets every LW/LC driver on the board"),
                      [](const QString &) { return std::make_unique<SoftwareResetListener>(); }, nullptr});
}

}  // namespace tarrow::sim
