#pragma once
// Basic I/O expanders (16, 8 and 4 bits): every port has four registers, Input (read only),
// Output (the output latch), Polarity (inverts input bits) and Configuration (1 = input,
// 0 = output). Register order: all Input registers, then all Output, Polarity and Configuration
// registers, one per port (16-bit: 0/1, 2/3, 4/5, 6/7; 8- and 4-bit: 0, 1, 2, 3).
//
// Behaviour the virtual devices choose:
//  - an Input bit shows the output latch for a pin configured as output and the external level
//    for an input pin, then the Polarity bit inverts it;
//  - the external level of the input pins changes slowly: it steps once a second (board time)
//    through a pattern of its own per device, unless a test pins it with setExternal();
//  - 16-bit devices take consecutive bytes into the other register of the pair (2 then 3, 3 then
//    2), so pair transfers at an even register cover both ports; 8- and 4-bit devices keep the
//    register pointer, so extra bytes go to the same register;
//  - 4-bit devices have pins 0-3 only: input bits 7-4 read 1, the other registers keep whole bytes;
//  - pointer bytes select a register modulo the register count; writes to Input are ignored.

#include "sim/RegisterFileDevice.h"

#include <optional>

namespace tarrow::sim {

class BasicExpander : public RegisterFileDevice {
public:
    struct Variant {
        int ports = 1;            // 1 or 2
        int pins = 8;             // pins per port: 8 or 4
        uint8_t outputReset = 0xFF;
        uint8_t polarityReset = 0x00;
        uint8_t configReset = 0xFF;
    };
    BasicExpander(const QString &model, const Variant &variant);

    int ports() const { return variant_.ports; }
    // Register numbers of port p.
    int inputReg(int p) const { return p; }
    int outputReg(int p) const { return variant_.ports + p; }
    int polarityReg(int p) const { return 2 * variant_.ports + p; }
    int configReg(int p) const { return 3 * variant_.ports + p; }

    // The levels driven into the pins of port p from outside (input pins only matter).
    uint8_t external(int port) const;
    void setExternal(int port, std::optional<uint8_t> level);
    // The Input register of port p as a read would return it now.
    uint8_t input(int port) const;

protected:
    uint8_t readRegister(int r) override;
    void writeRegister(int r, uint8_t v) override;
    int nextRegister(int r) const override;

private:
    Variant variant_;
    std::optional<uint8_t> pinned_[2];
};

}  // namespace tarrow::sim
