#pragma once
// Extended I/O expanders: the four basic registers per port (Input, Output, Polarity,
// Configuration) plus a second bank from 0x40 up (output drive strength, input latch, pull-up /
// pull-down enable and selection, interrupt mask, interrupt status, output configuration) and, on
// the three-port devices, interrupt edge, interrupt clear, input status, individual pin output
// configuration and switch debounce. ExtendedExpanderCore is the register machine; the I2C and
// SPI devices below put their transport in front of it.
//
// Register maps (a "bank" is the block of registers of one function, one register per port, two
// per port for drive strength and interrupt edge):
//  - 8-bit:  0x00 input, 0x01 output, 0x02 polarity, 0x03 configuration, 0x40-0x41 drive,
//            0x42 latch, 0x43 PU/PD enable, 0x44 PU/PD select, 0x45 mask, 0x46 status, 0x4F out cfg;
//  - 16-bit: pairs 0x00/01, 0x02/03, 0x04/05, 0x06/07, drive 0x40-0x43, 0x44/45 latch,
//            0x46/47 PU/PD enable, 0x48/49 PU/PD select, 0x4A/4B mask, 0x4C/4D status, 0x4F;
//  - 24-bit (and the 22-bit SPI device): blocks of three 0x00, 0x04, 0x08, 0x0C, drive 0x40-0x45,
//            0x48 latch, 0x4C PU/PD enable, 0x50 PU/PD select, 0x54 mask, 0x58 status, 0x5C out cfg,
//            edge 0x60-0x65, 0x68 interrupt clear, 0x6C input status, 0x70 pin output config,
//            0x74-0x75 debounce enable (ports 0 and 1), 0x76 debounce count.
//
// Behaviour the virtual devices choose:
//  - an Input bit shows the output latch for an output pin and the external level for an input
//    pin, then the Polarity bit inverts it; the external level walks slowly (it steps once a
//    second of board time through a pattern of its own per device and port) unless a test pins it;
//  - an input pin whose level changes sets its interrupt status bit unless masked (mask bit 1);
//    on the three-port devices its edge setting filters the change (0 level-triggered and 3 any
//    edge: every change, 1 rising, 2 falling); a pin with its input latch bit set keeps the level
//    of its first change in the Input register until that register is read;
//  - reading a port's Input register clears that port's latched levels and interrupt status
//    (clear on read); the input status registers show the same levels without clearing anything;
//    writing 1s to an interrupt clear register clears those status bits, and it reads 00;
//  - Input, interrupt status and input status are read only; writes to them are ignored;
//    registers outside the map read FF and ignore writes;
//  - pins that a device lacks (2.6 and 2.7 of the 22-bit device) read 0 and never interrupt;
//  - the software reset (general call 0x06) and power-up restore the reset values: output FF,
//    polarity 00, configuration FF, drive FF, latch 00, PU/PD enable 00, PU/PD select FF, mask FF,
//    everything else 00.
// Pointer movement (the register byte's bit 7 is the auto-increment flag on the three-port
// devices; the 8- and 16-bit devices have none and take the whole byte as the register):
//  - I2C: the pointer advances within its bank and wraps to the bank's first register (so 16-bit
//    pair transfers toggle between the two ports); with the flag a read runs on through the
//    following banks in map order instead. A write takes at most as many bytes as its bank has
//    registers and ignores the rest, so a block write never spills into the next function's
//    registers or wraps over what it has just written;
//  - SPI (first byte: the device address, bit 0 = read; second byte: register with flag; then
//    the data written, or the bytes read clocked out): with the flag reads and writes walk the
//    whole map in order (from 0x76 back to 0x00), so one frame reads or writes every register;
//    without it the pointer wraps within the bank. A frame whose first byte names another address
//    is ignored and leaves MISO alone.

#include "sim/I2cDevice.h"
#include "sim/SpiDevice.h"

#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace tarrow::sim {

class ExtendedExpanderCore {
public:
    enum class Kind { Bits8, Bits16, Bits24, Bits22 };

    explicit ExtendedExpanderCore(Kind kind);

    Kind kind() const { return kind_; }
    int ports() const { return ports_; }
    uint8_t pinMask(int port) const;
    bool hasFlag() const { return kind_ == Kind::Bits24 || kind_ == Kind::Bits22; }

    // Register numbers of port p (-1 where the device has no such register).
    int inputReg(int p) const { return input_ + p; }
    int outputReg(int p) const { return output_ + p; }
    int polarityReg(int p) const { return polarity_ + p; }
    int configReg(int p) const { return config_ + p; }
    int latchReg(int p) const { return latch_ + p; }
    int maskReg(int p) const { return mask_ + p; }
    int statusReg(int p) const { return status_ + p; }
    int edgeReg(int p) const { return edge_ < 0 ? -1 : edge_ + 2 * p; }
    int clearReg(int p) const { return clear_ < 0 ? -1 : clear_ + p; }
    int inputStatusReg(int p) const { return inputStatus_ < 0 ? -1 : inputStatus_ + p; }

    // Register access as the bus sees it (reads have their side effects).
    uint8_t read(int r);
    void write(int r, uint8_t v);
    void reset();

    // The register the pointer moves to after r: within r's bank (wrapping), or with the flag on
    // through the whole map. bankEnd(r) is the last register of r's bank.
    int next(int r, bool acrossBanks) const;
    int bankEnd(int r) const;
    bool exists(int r) const;

    // For tests and the devices: the stored byte (no side effects), the Input register as a read
    // would return it now, the external level of a port, pinning it (nullopt: walk again).
    uint8_t reg(int r) const { return regs_[static_cast<size_t>(r & 0xFF)]; }
    void setReg(int r, uint8_t v) { regs_[static_cast<size_t>(r & 0xFF)] = v; }
    uint8_t input(int port);
    uint8_t status(int port);
    uint8_t external(int port, int64_t second) const;
    void setExternal(int port, std::optional<uint8_t> level);

    // The board's clock and the device's address (the seed of its walking pattern).
    void bind(const SimClock *clock, uint8_t address)
    {
        if (clock == clock_ && address == address_)
            return;
        clock_ = clock;
        address_ = address;
        sampled_ = false;
    }

private:
    void sample();
    void levelsChanged(int port, uint8_t level);
    int64_t second() const;
    int portOf(int base, int r, int stride = 1) const;

    Kind kind_;
    int ports_ = 1;
    int input_ = 0, output_ = 0, polarity_ = 0, config_ = 0, drive_ = 0, latch_ = 0, pullEnable_ = 0,
        pullSelect_ = 0, mask_ = 0, status_ = 0, outConfig_ = 0;
    int edge_ = -1, clear_ = -1, inputStatus_ = -1, pinConfig_ = -1, debounce_ = -1, debounceCount_ = -1;
    std::vector<std::pair<int, int>> banks_;  // first and last register of each bank, map order
    std::array<uint8_t, 256> resetValues_{};
    std::array<uint8_t, 256> regs_{};
    std::array<int, 256> bankOf_{};           // bank index per register, -1 outside the map

    const SimClock *clock_ = nullptr;
    uint8_t address_ = 0;
    bool sampled_ = false;
    int64_t lastSecond_ = 0;
    uint8_t level_[3] = {};                   // external levels last seen
    uint8_t latched_[3] = {};                 // pins holding a latched level
    uint8_t latchedLevel_[3] = {};
    std::optional<uint8_t> pinned_[3];
};

// The 8-, 16- and 24-bit devices on the I2C bus.
class ExtendedExpanderI2c : public I2cDevice {
public:
    ExtendedExpanderI2c(const QString &model, ExtendedExpanderCore::Kind kind,
                        std::optional<std::array<uint8_t, 3>> id = std::nullopt);

    QString model() const override { return model_; }
    bool write(std::span<const uint8_t> bytes) override;
    bool read(std::span<uint8_t> out) override;
    void generalCall(std::span<const uint8_t> bytes) override;
    std::optional<std::array<uint8_t, 3>> deviceId() const override { return id_; }

    ExtendedExpanderCore &core();
    int pointer() const { return pointer_; }

private:
    QString model_;
    ExtendedExpanderCore core_;
    std::optional<std::array<uint8_t, 3>> id_;
    int pointer_ = 0;
    bool flag_ = false;
};

// The 22-bit device on the SPI bus, addressed by the first byte of its frames.
class ExtendedExpanderSpi : public SpiDevice {
public:
    explicit ExtendedExpanderSpi(const QString &model);

    QString model() const override { return model_; }
    void transfer(std::span<const uint8_t> mosi, std::span<uint8_t> miso) override;

    ExtendedExpanderCore &core();

private:
    QString model_;
    ExtendedExpanderCore core_;
};

}  // namespace tarrow::sim
