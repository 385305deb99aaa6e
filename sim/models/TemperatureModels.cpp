/*
 * Registers the I2C temperature models: three thermal-watchdog entries built by watchdogSensor,
 * then the remote/local monitors and memory-module sensors from addTemperatureMonitorModels,
 * appended in that order. Each entry holds its names, a false flag, a description and a factory in
 * the fourth field, with the fifth null. Each factory call builds a new device of a fixed kind and
 * passes it the name it is given, which the watchdog and monitor models return as model().
 */
#include "sim/models/Families.h"
#include "sim/models/ThermalWatchdogSensor.h"

namespace tarrow::sim {

namespace {

// Kind is captured by value, so every device built from this entry gets it, whichever of the names
// is used.
ModelInfo watchdogSensor(QStringList names, ThermalWatchdogSensor::Kind kind, QString description)
{
    return {std::move(names), false, std::move(description),
            [kind](const QString &name) { return std::make_unique<ThermalWatchdogSensor>(name, kind); }, nullptr};
}

}  // namespace

// Declared here because its definition follows the second block of includes further down.
void addTemperatureMonitorModels(std::vector<ModelInfo> &models);  // below

void addTemperatureModels(std::vector<ModelInfo> &models)
{
    using Kind = ThermalWatchdogSensor::Kind;
    // Both names build the same TS0001 kind.
    models.push_back(watchdogSensor(
        {QStringLiteral("TS0001A"), QStringLiteral("TS0001B")}, Kind::TS0001,
        QStringLiteral("temperature sensor with thermal watchdog: 11-bit temperature drifting around room "
                       "temperature, 8-bit configuration, Thyst and TOS with an over-temperature output")));
    // The only entry with the TS0002 kind, the one with register 4.
    models.push_back(watchdogSensor(
        {QStringLiteral("TS0002")}, Kind::TS0002,
        QStringLiteral("as TS0001A, plus an idle-time register (4) that spaces the conversions")));
    // TS0003 and TS0004 both map to Kind::TS0004; the 12- or 13-bit form is chosen by the
    // configuration bit, not by the name.
    models.push_back(watchdogSensor(
        {QStringLiteral("TS0003"), QStringLiteral("TS0004")}, Kind::TS0004,
        QStringLiteral("temperature sensor with thermal watchdog: 12-bit or 13-bit temperature, 16-bit "
                       "configuration with conversion rate, one-shot and ALERT bit")));
    addTemperatureMonitorModels(models);
}

}  // namespace tarrow::sim

// Remote/local temperature monitors and memory-module temperature sensors.
#include "sim/models/MemoryModuleSensor.h"
#include "sim/models/TemperatureMonitor.h"

namespace tarrow::sim {

void addTemperatureMonitorModels(std::vector<ModelInfo> &models)
{
    using M = TemperatureMonitor::Kind;
    // monitor returns a factory capturing the kind and the open-diode flag; each entry gets its
    // own.
    auto monitor = [](M kind, bool open) {
        return [kind, open](const QString &name) { return std::make_unique<TemperatureMonitor>(name, kind, open); };
    };
    // TR0001 and TR0001A share the whole-degree kind.
    models.push_back({{QStringLiteral("TR0001"), QStringLiteral("TR0001A")}, false,
                      QStringLiteral("remote/local temperature monitor: whole-degree local and remote temperatures "
                                     "drifting, limits, status bits, conversion rate, one-shot"),
                      monitor(M::TR0001, false), nullptr});
    models.push_back({{QStringLiteral("TR0002")}, false,
                      QStringLiteral("remote/local temperature monitor with 11-bit temperatures, remote offset, "
                                     "critical limits with hysteresis and identification registers"),
                      monitor(M::TR0002, false), nullptr});
    // Same kind as TR0002, but open from construction, so its remote reading and open bit never
    // change.
    models.push_back({{QStringLiteral("TR0002-OPEN")}, false,
                      QStringLiteral("a TR0002 whose remote diode is open (remote reads 127.875 °C, open bit set)"),
                      monitor(M::TR0002, true), nullptr});
    using S = MemoryModuleSensor::Kind;
    // Memory-module sensors are built through plain lambdas with the kind fixed inline.
    models.push_back({{QStringLiteral("TM0001B")}, false,
                      QStringLiteral("memory-module temperature sensor: 16-bit temperature with alarm bits against "
                                     "three trip limits, configuration with lock bits, SMBus register"),
                      [](const QString &name) { return std::make_unique<MemoryModuleSensor>(name, S::TM0001B); }, nullptr});
    models.push_back({{QStringLiteral("TM0002A")}, false,
                      QStringLiteral("memory-module temperature sensor as TM0001B, fewer capability and SMBus bits"),
                      [](const QString &name) { return std::make_unique<MemoryModuleSensor>(name, S::TM0002A); }, nullptr});
}

}  // namespace tarrow::sim
