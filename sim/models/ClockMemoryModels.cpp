#include "sim/models/Families.h"
#include "sim/models/RT0001Device.h"

namespace tarrow::sim {

void addClockMemoryModels(std::vector<ModelInfo> &models)
{
    models.push_back({{QStringLiteral("RT0001")}, false,
                      QStringLiteral("real-time clock/calendar: keeps time from the board's start, alarm, countdown timer"),
                      [](const QString &name) { return std::make_unique<RT0001Device>(name); },
                      nullptr});
}

}  // namespace tarrow::sim
