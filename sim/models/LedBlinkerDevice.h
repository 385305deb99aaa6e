#pragma once
// The LED dimmers (LD0201, LD0401, LD0801, LD1601) and blinkers (LB0201, LB0401, LB0801,
// LB1601): two PWM generators and a 2-bit selector per output.
//
// Registers, 2- and 4-output models: 0 INPUT, 1 PSC0, 2 PWM0, 3 PSC1, 4 PWM1, 5 LS0;
// 8-output models add 6 LS1; 16-output models: 0 INPUT0, 1 INPUT1, 2 PSC0, 3 PWM0, 4 PSC1,
// 5 PWM1, 6-9 LS0-LS3.
//
// The control byte written ahead of the data holds the register number in bits 3-0 and the
// auto-increment flag in bit 4 (0x10); bits 7-5 are ignored. With the flag the pointer moves on
// after each byte and wraps from the last register to register 0; without it every byte of the
// transfer goes to (or comes from) the same register. A register number beyond the last register
// is taken modulo the register count. Writes to the input registers are ignored.
//
// Output n is selected by bits 2s+1..2s (s = n mod 4) of LS(n div 4):
//   code 0: off on dimmers, on on blinkers; code 1: on on dimmers, off on blinkers;
//   code 2: follows PWM0; code 3: follows PWM1.
// Generator g runs with the period (PSCg + 1) / F seconds, F = 152 on dimmers and 40 on
// blinkers, counted from the board's start (the SimClock). It lights its outputs for the first
// PWMg / 256 of each period; on LB0201, LB0401 and LB0801 the duty byte counts the dark part
// instead, so those light for the last (256 - PWMg) / 256 of each period.
// An input bit reads 1 while its output is lit and 0 while it is dark, sampled when the input
// register is read. Pins of outputs the model lacks read 0.
//
// Reset state: PSC0 and PSC1 0x00 on dimmers and 0xFF on blinkers, PWM0 and PWM1 0x80, every
// selector at "off" (0x00 on dimmers, 0x55 on blinkers).

#include "sim/RegisterFileDevice.h"

namespace tarrow::sim {

class LedBlinkerDevice : public RegisterFileDevice {
public:
    struct Kind {
        int outputs;          // 2, 4, 8 or 16
        bool blinker;         // selector codes 0/1 swapped, base rate 40 instead of 152
        bool darkDuty;        // the duty byte counts the dark part of the period
    };
    // The kind of a model name ("LD0801", ...); outputs 0 for an unknown name.
    static Kind kindOf(const QString &model);

    LedBlinkerDevice(const QString &model, Kind kind);

    const Kind &kind() const { return kind_; }
    int baseRate() const { return kind_.blinker ? 40 : 152; }
    // Register numbers of this model.
    int firstSelector() const { return kind_.outputs == 16 ? 6 : 5; }
    int prescaler(int generator) const { return (kind_.outputs == 16 ? 2 : 1) + 2 * generator; }
    int inputRegisters() const { return kind_.outputs == 16 ? 2 : 1; }
    // Whether output n is lit at the board time ms.
    bool outputLit(int n, int64_t ms) const;

protected:
    uint8_t readRegister(int r) override;

private:
    static RegisterFileLayout layoutFor(Kind kind);
    bool generatorLit(int generator, int64_t ms) const;

    Kind kind_;
};

}  // namespace tarrow::sim
