#pragma once
// A device model on the virtual board's I2C bus. The bridge firmware addresses it by its 8-bit
// address (write form) and runs one transfer as: write phase (the bytes after the address byte),
// optional read phase, then stop. A model that does not acknowledge returns false and the
// transfer ends with "address not acknowledged".

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace tarrow::sim {

class SimClock;

class I2cDevice {
public:
    virtual ~I2cDevice() = default;

    // The model name as written in a population file ("XP1605", "RT0001", ...).
    virtual QString model() const = 0;
    // Bytes written after the address byte; false NACKs the transfer.
    virtual bool write(std::span<const uint8_t> bytes) = 0;
    // Bytes read from the device; false NACKs the read address.
    virtual bool read(std::span<uint8_t> out) = 0;
    // A stop condition ends the transfer.
    virtual void stop() {}
    // Bytes sent to the general call address 0x00 (0x06 is the software reset).
    virtual void generalCall(std::span<const uint8_t> bytes) { (void)bytes; }
    // The three bytes of the device ID read through the reserved address 0xF8, if the device has one.
    virtual std::optional<std::array<uint8_t, 3>> deviceId() const { return std::nullopt; }
    // Transfers to an address that no device occupies but several may listen to (a software
    // reset address, the alert response address 0x19): address is the 8-bit address as sent.
    // A write reaches every device; true means this one acknowledged it.
    virtual bool sharedWrite(uint8_t address, std::span<const uint8_t> bytes)
    {
        (void)address;
        (void)bytes;
        return false;
    }
    // A read: the devices are asked from the lowest address up and the first that answers (true)
    // wins, as in bus arbitration.
    virtual bool sharedRead(uint8_t address, std::span<uint8_t> out)
    {
        (void)address;
        (void)out;
        return false;
    }

    // Set by the board when the device is placed on it.
    void attach(const SimClock *clock, uint8_t address) { clock_ = clock; address_ = address; }
    uint8_t address() const { return address_; }

protected:
    const SimClock *clock() const { return clock_; }

private:
    const SimClock *clock_ = nullptr;
    uint8_t address_ = 0;
};

}  // namespace tarrow::sim
