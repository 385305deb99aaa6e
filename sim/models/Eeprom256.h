#pragma once
// EE0256: a 256-byte serial EEPROM on the I2C bus, the device the expert mode's examples talk to
// (write at A0, read at A1).
//
// Behaviour:
//  - one word-address byte: the first byte of a write sets the address counter;
//  - page writes: following bytes go into a 16-byte page latch; the counter wraps inside the
//    page, so a write running past the page end starts again at the page's first byte;
//  - the latched bytes are stored when the transfer ends with a stop; a transfer that ends
//    otherwise (a repeated start to read, another write) stores nothing but keeps the address,
//    which is how a random read sets its address;
//  - sequential reads: reads return the bytes from the counter on, wrapping from 0xFF to 0x00;
//  - erased bytes read 0xFF; the write cycle takes no time (the device never refuses to
//    acknowledge while storing).

#include "sim/I2cDevice.h"

#include <array>
#include <vector>

namespace tarrow::sim {

class Eeprom256 : public I2cDevice {
public:
    static constexpr int kSize = 256;
    static constexpr int kPageSize = 16;

    explicit Eeprom256(QString model = QStringLiteral("EE0256"));

    QString model() const override { return model_; }
    bool write(std::span<const uint8_t> bytes) override;
    bool read(std::span<uint8_t> out) override;
    void stop() override;

    // Direct access for tests.
    uint8_t byteAt(int address) const { return memory_[static_cast<size_t>(address & 0xFF)]; }
    void setByteAt(int address, uint8_t value) { memory_[static_cast<size_t>(address & 0xFF)] = value; }
    int addressCounter() const { return counter_; }

private:
    QString model_;
    std::array<uint8_t, kSize> memory_{};
    int counter_ = 0;
    // Bytes written in the transfer in progress, as (address, value), stored at stop.
    std::vector<std::pair<int, uint8_t>> latch_;
};

}  // namespace tarrow::sim
