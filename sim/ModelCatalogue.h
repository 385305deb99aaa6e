#pragma once
// Every device model the virtual board can carry, under every name a population file may use.
// Each device family adds its models in its own file under sim/models/ (see Families.h).

#include "sim/I2cDevice.h"
#include "sim/SpiDevice.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace tarrow::sim {

struct ModelInfo {
    QStringList names;     // model names accepted in a population file, upper case
    bool spi = false;      // on the SPI bus
    QString description;   // one line for the README and the Population window
    // Builds the device for the given name (one of names).
    std::function<std::unique_ptr<I2cDevice>(const QString &name)> makeI2c;
    std::function<std::unique_ptr<SpiDevice>(const QString &name)> makeSpi;
    // Devices that answer at two I2C addresses (one function each): builds both functions, in
    // the order of the population line's addresses; makeI2c is then unused.
    std::function<std::vector<std::unique_ptr<I2cDevice>>(const QString &name)> makeI2cFunctions{};
    int addressCount() const { return makeI2cFunctions ? 2 : 1; }
};

const std::vector<ModelInfo> &modelCatalogue();
// The model for a name (case-insensitive), or null.
const ModelInfo *findModel(const QString &name);
// All accepted names, sorted.
QStringList modelNames();

}  // namespace tarrow::sim
