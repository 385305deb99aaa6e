#pragma once
// A device model on the virtual board's SPI bus. Every frame reaches every SPI device (one chip
// select for the bus); a device that does not recognise a frame leaves MISO alone. MISO idles
// low, and what several devices drive is ORed.

#include <QString>
#include <cstdint>
#include <span>

namespace tarrow::sim {

class SimClock;

class SpiDevice {
public:
    virtual ~SpiDevice() = default;
    virtual QString model() const = 0;
    // One full-duplex frame: mosi.size() == miso.size(); OR what the device drives into miso.
    virtual void transfer(std::span<const uint8_t> mosi, std::span<uint8_t> miso) = 0;

    void attach(const SimClock *clock, uint8_t address) { clock_ = clock; address_ = address; }
    // The device's select byte as given in the population (some devices take the first byte of
    // a frame as their address, others ignore it).
    uint8_t address() const { return address_; }

protected:
    const SimClock *clock() const { return clock_; }

private:
    const SimClock *clock_ = nullptr;
    uint8_t address_ = 0;
};

}  // namespace tarrow::sim
