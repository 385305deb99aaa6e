/*
 * Builds the model catalogue once, on first use, by calling each family's adder in a fixed order,
 * and answers lookups over it.
 */
#include "sim/ModelCatalogue.h"

#include "sim/models/Families.h"

#include <algorithm>

namespace tarrow::sim {

const std::vector<ModelInfo> &modelCatalogue()
{
    static const std::vector<ModelInfo> models = [] {
        std::vector<ModelInfo> m;
        addGenericModels(m);
        addExpanderModels(m);
        addLedModels(m);
        addTemperatureModels(m);
        addClockMemoryModels(m);
        addBusSwitchModels(m);
        addSpiModels(m);
        return m;
    }();
    return models;
}

const ModelInfo *findModel(const QString &name)
{
    // Names are stored upper case, so the query is upper-cased; the first family that lists the
    // name wins.
    const QString upper = name.toUpper();
    for (const auto &m : modelCatalogue())
        if (m.names.contains(upper))
            return &m;
    return nullptr;
}

QStringList modelNames()
{
    QStringList names;
    for (const auto &m : modelCatalogue())
        names += m.names;
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tarrow::sim
