#pragma once
// Which devices sit on the virtual board, and where. A population file is plain text, one device
// per line: the model's name and its 8-bit address in hex ("XP1605 0x40"), SPI devices with a
// leading "spi" ("spi XS2201 0x40"); "#" starts a comment; blank lines are ignored. An I2C device
// may sit behind a channel of a bus switch listed on an earlier line:
// "XP0808 0x40 behind BM0801 0xE0 channel 2". A device that answers at two addresses (one per
// function) names both, in the order its model gives ("XP0803 0xB0 0x30": EEPROM function, then
// port).

#include "sim/VirtualBoard.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace tarrow::sim {

struct PopulationEntry {
    bool spi = false;
    QString model;
    uint8_t address = 0;
    std::optional<uint8_t> secondAddress;  // the second function's address, for two-address models
    int line = 0;
    // Behind a bus switch ("... behind BM0801 0xE0 channel 2"): the switch's address and the
    // channel; channel -1 for a device on the main bus.
    uint8_t switchAddress = 0;
    int channel = -1;
};

struct PopulationResult {
    std::vector<PopulationEntry> entries;
    QString error;  // "FILE:LINE: what is wrong", empty when the text is good
    bool ok() const { return error.isEmpty(); }
};

// Parses a population text; fileName is only used in messages.
PopulationResult parsePopulation(const QString &text, const QString &fileName);
// Reads and parses a population file.
PopulationResult readPopulationFile(const QString &path);
// The population of the board when none is given (the README's table).
const QString &defaultPopulationText();
std::vector<PopulationEntry> defaultPopulation();

// Builds a board from a parsed population (entries are known to be valid).
std::unique_ptr<VirtualBoard> buildBoard(const std::vector<PopulationEntry> &entries);

}  // namespace tarrow::sim
