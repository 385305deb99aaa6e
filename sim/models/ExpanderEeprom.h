#pragma once
// XP0803 / XP0804: an 8-bit I/O expander and a 256-byte EEPROM in one device that answers at two
// addresses, one per function. A population file names both, the EEPROM function first:
// "XP0803 0xB0 0x30". ExpanderEeprom::make builds the two functions sharing one device state.
//
// EEPROM function:
//  - one word-address byte: the first byte of a write sets the address counter;
//  - page writes: the following bytes go into an 8-byte page latch; the counter wraps inside the
//    page, so a write running past the page end starts again at the page's first byte;
//  - the latched bytes are stored when the transfer ends with a stop, and storing takes
//    kWriteCycleMs of board time (sim/SimClock.h); until then the function acknowledges nothing
//    (writes, reads and address-only polls all fail), as a real EEPROM does while it programs;
//  - a transfer that ends without a stop (a repeated start to read) stores nothing but keeps the
//    address, which is how a random read sets its address;
//  - sequential reads return the bytes from the counter on, wrapping from 0xFF to 0x00;
//  - erased bytes read 0xFF (the whole memory at power-up).
//
// I/O function (quasi-bidirectional 8-bit port):
//  - each written byte sets the port latch (the last byte of a write wins); a 1 lets the pin be
//    pulled high weakly, so it can serve as an input; a 0 drives it low;
//  - a read returns the pin levels: the latch, with the pins that something outside drives low
//    (setExternalLow, a test's stand-in for a button) reading 0;
//  - the latch is 0xFF at power-up.

#include "sim/I2cDevice.h"

#include <array>
#include <memory>
#include <vector>

namespace tarrow::sim {

class ExpanderEeprom {
public:
    static constexpr int kSize = 256;
    static constexpr int kPageSize = 8;
    static constexpr int kWriteCycleMs = 5;

    struct State {
        QString model;
        std::array<uint8_t, kSize> memory{};
        int counter = 0;
        std::vector<std::pair<int, uint8_t>> latch;  // (address, value), stored at stop
        int64_t busyUntil = 0;                       // board time when the write cycle ends
        bool cycleStarted = false;
        uint8_t port = 0xFF;
        uint8_t externalLow = 0x00;
        int pageWrites = 0;
        int refused = 0;  // transfers not acknowledged during a write cycle
    };

    class EepromFunction : public I2cDevice {
    public:
        explicit EepromFunction(std::shared_ptr<State> s) : s_(std::move(s)) {}
        QString model() const override { return s_->model; }
        bool write(std::span<const uint8_t> bytes) override;
        bool read(std::span<uint8_t> out) override;
        void stop() override;

        uint8_t byteAt(int address) const { return s_->memory[static_cast<size_t>(address & 0xFF)]; }
        void setByteAt(int address, uint8_t value) { s_->memory[static_cast<size_t>(address & 0xFF)] = value; }
        bool busy() const;
        int pageWrites() const { return s_->pageWrites; }
        int refused() const { return s_->refused; }
        State &state() { return *s_; }

    private:
        std::shared_ptr<State> s_;
    };

    class PortFunction : public I2cDevice {
    public:
        explicit PortFunction(std::shared_ptr<State> s) : s_(std::move(s)) {}
        QString model() const override { return s_->model; }
        bool write(std::span<const uint8_t> bytes) override;
        bool read(std::span<uint8_t> out) override;

        uint8_t latch() const { return s_->port; }
        uint8_t pins() const { return s_->port & static_cast<uint8_t>(~s_->externalLow); }
        void setExternalLow(uint8_t mask) { s_->externalLow = mask; }

    private:
        std::shared_ptr<State> s_;
    };

    // The two functions of one device: EEPROM first, then the port.
    static std::vector<std::unique_ptr<I2cDevice>> make(const QString &model);
};

}  // namespace tarrow::sim
