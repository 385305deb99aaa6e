#include "sim/models/Families.h"
#include "sim/models/ThermalWatchdogSensor.h"

namespace tarrow::sim {

namespace {

ModelInfo watchdogSensor(QStringList names, ThermalWatchdogSensor::Kind kind, QString description)
{
    return {std::move(names), false, std::move(description),
            [kind](const QString &name) { return std::make_unique<ThermalWatchdogSensor>(name, kind); }, nullptr};
}

}  // namespace

void addTemperatureModels(std::vector<ModelInfo> &models)
{
    using Kind = ThermalWatchdogSensor::Kind;
    models.push_back(watchdogSensor(
        {QStringLiteral("TS0001A"), QStringLiteral("TS0001B")}, Kind::TS0001,
        QStringLiteral("temperature sensor with thermal watchdog: 11-bit temperature drifting around room "
                       "temperature, 8-bit configuration, Thyst and TOS with an over-temperature output")));
    models.push_back(watchdogSensor(
        {QStringLiteral("TS0002")}, Kind::TS0002,
        QStringLiteral("as TS0001A, plus an idle-time register (4) that spaces the conversions")));
    models.push_back(watchdogSensor(
        {QStringLiteral("TS0003"), QStringLiteral("TS0004")}, Kind::TS0004,
        QStringLiteral("temperature sensor with thermal watchdog: 12-bit or 13-bit temperature, 16-bit "
                       "configuration with conversion rate, one-shot and ALERT bit")));
}

}  // namespace tarrow::sim
