#pragma once
// The LED drivers with one 8-bit PWM register per output: the individual-PWM drivers (LW0401,
// LW0402, LW0801, LW0802, LW1601, LW1602, LW2401) and the constant-current drivers (LC1601,
// LC1601A, LC2401A). One model class; the register map comes from the model name.
//
// Register maps (decimal):
//   LW 4/8/16/24 outputs: MODE1 0, MODE2 1, PWM 2.., GRPPWM, GRPFREQ, (24: CHASE 28), LEDOUT..,
//     SUBADR1-3, ALLCALLADR: 13, 18, 28 or 39 registers (GRPPWM at 6, 10, 18, 26).
//   LC1601:  LEDOUT 2-5, GRPPWM 8, GRPFREQ 9, PWM 10-25, IREF 34-49, OFFSET 58, SUBADR 59-61,
//     ALLCALLADR 62, PWMALL 66, IREFALL 67 (68 registers; the gaps are plain storage).
//   LC1601A: LEDOUT 2-5, GRPPWM 6, GRPFREQ 7, PWM 8-23, IREF 24-39, gradation 40-62, OFFSET 63,
//     SUBADR 64-66, ALLCALLADR 67, PWMALL 68, IREFALL 69, EFLAG 70-73 (74 registers).
//   LC2401A: LEDOUT 2-7, GRPPWM 8, GRPFREQ 9, PWM 10-33, IREF 34-57, OFFSET 58, SUBADR 59-61,
//     ALLCALLADR 62, PWMALL 63, IREFALL 64, EFLAG 65-70 (71 registers).
//
// Control byte (the first byte of a write): bits 6-0 the register, bit 7 the auto-increment flag.
// Without the flag every byte goes to (or comes from) the same register. With it the pointer
// moves on after each byte, within the range MODE1 bits 6-5 choose:
//   00 every register, up to the last: bytes written past it are ignored and reads past it give 0
//      (array writes put more bytes on the bus than their count of data: they must not wrap
//      into MODE1);
//   01 the PWM registers;
//   10 LW: GRPPWM-GRPFREQ; LC: MODE1 to the last IREF;
//   11 LW: the PWM registers to GRPFREQ; LC: GRPPWM to the last PWM;
// a pointer outside the chosen range just moves on by one. MODE1 bit 7 reads as the flag of the
// last control byte; writes to it are ignored. Registers past the map: writes ignored, reads 0.
//
// Behaviour chosen for the model:
//  - LEDOUT state of output k (bits 2s+1..2s of LEDOUT(k div 4)): 0 off, 1 fully on, 2 PWMk,
//    3 PWMk and the group control. Group control (MODE2 bit 5): 0 dimming, the output's level is
//    scaled by GRPPWM/256; 1 blinking, with the period (GRPFREQ+1)/24 s (LW) or
//    (GRPFREQ+1)/15.26 s (LC) on the board clock, lit for the first GRPPWM/256 of it.
//  - PWMALL (LC) sets every PWM register, IREFALL every IREF register, when a transfer addresses
//    them directly; reached by auto-increment (the tail of a block write) they are only stored.
//  - LC MODE2: bit 7 over-temperature (read only, see setOverTemperature), bit 6 on LC1601A and
//    LC2401A "LED error" (read only: set while any EFLAG bit is set), on LC1601 the fault test
//    (writing 1 starts it; it completes at once and reads 0), bit 4 CLRERR (writing 1 clears the
//    EFLAG registers; reads 0). EFLAG registers are read only; tests put faults in with setFault.
//  - Software reset: the bytes A5 5A sent to the reset address 0x06 (SoftwareResetListener,
//    model name "LEDRST") restore the reset values of every such driver on the board.
//  - Reset values: MODE1 0x91 on LW (0x89 on LC: SUB1 and All Call), MODE2 0x05 (LC1601 0x05,
//    LC1601A and LC2401A 0x01), GRPPWM 0xFF, SUBADR1-3 0xE2/0xE4/0xE8 on LW, 0xEC on LC1601 and
//    LC1601A, 0xEE on LC2401A, ALLCALLADR 0xE0, OFFSET 8 on LC, LC1601A/LC2401A LEDOUT 0xAA,
//    everything else 0 (LC1601A gradation: GRAD_GRP_SEL0-3 0x00, 0x55, 0xAA, 0xFF).
//  - The device answers its own address only; sub-addresses and All Call are stored.
//  - LW2401 CHASE (register 28) 0 stops the chase; c = 1-96 runs one lit output at a time over
//    the 24 outputs, upward for c <= 48 and downward above, stepping every ((c-1) mod 48 + 1) x
//    10 ms on the board clock; chased outputs ignore their LEDOUT state. Values above 96 act as 96.
//  - LC1601A gradation engine: see GradationState in the .cpp; in short, group n (outputs whose
//    GRAD_GRP_SEL field is n and whose GRAD_MODE_SEL bit is set) ramps its current from 0 to
//    IREF_GRPn in steps of the ramp rate (ramp-up enabled; else at once), each step lasting
//    (factor+1) x 0.5 ms or x 8 ms, holds it for the hold ON time (when enabled), ramps down the
//    same way (ramp-down enabled; else at once), holds off for the hold OFF time (when enabled),
//    then repeats (continuous) or ends (single shot: the start bit reads 0 again). Linear ramps
//    add the rate per step; with MODE2 bit 2 (exponential) each step grows the current by
//    rate/64 of itself (at least by 1). The start bit written 1 restarts the group at time 0.

#include "sim/I2cDevice.h"

#include <QString>
#include <array>
#include <vector>

namespace tarrow::sim {

class PwmLedDriverDevice;

// The reset address 0x06: "A5 5A" resets every PWM LED driver on the same board.
class SoftwareResetListener : public I2cDevice {
public:
    QString model() const override { return QStringLiteral("LEDRST"); }
    bool write(std::span<const uint8_t> bytes) override;
    bool read(std::span<uint8_t>) override { return false; }
};

class PwmLedDriverDevice : public I2cDevice {
public:
    struct Map {
        bool constantCurrent = false;
        int outputs = 0, registers = 0;
        int pwm0 = -1, grppwm = -1, grpfreq = -1, chase = -1, ledout0 = -1, subadr1 = -1, allcall = -1;
        int iref0 = -1, offset = -1, pwmall = -1, irefall = -1, eflag0 = -1, gradation0 = -1;
        bool faultTest = false;  // LC1601's MODE2 bit 6
        std::vector<uint8_t> resetValues;
    };
    // The map of a model name ("LW0801", "LC1601A"); registers 0 for an unknown one.
    static Map mapFor(const QString &model);
    static const QStringList &modelNames();

    explicit PwmLedDriverDevice(const QString &model);
    ~PwmLedDriverDevice() override;

    QString model() const override { return model_; }
    bool write(std::span<const uint8_t> bytes) override;
    bool read(std::span<uint8_t> out) override;

    const Map &map() const { return map_; }
    uint8_t reg(int r) const;  // as a read would give it now
    void setReg(int r, uint8_t v) { regs_[static_cast<size_t>(r)] = v; }
    int pointer() const { return pointer_; }
    void reset();

    // Test hooks: an LED fault code (1 short, 2 open) for output k, the over-temperature flag.
    void setFault(int output, int code);
    void setOverTemperature(bool on) { overTemp_ = on; }

    // Level of output k now, 0.0-1.0 (LEDOUT, PWM, group control, chase).
    double outputLevel(int output) const;
    // The output the chase lights now, or -1 (LW2401 only).
    int chasePosition() const;
    // LC1601A: the gradation current of group n now (0 when the group does not run) and whether
    // the group is running.
    int gradationCurrent(int group) const;
    bool gradationRunning(int group) const;

private:
    friend class SoftwareResetListener;
    static std::vector<PwmLedDriverDevice *> &all();
    const SimClock *boardClock() const { return clock(); }
    void store(int r, uint8_t v, bool addressed);
    void advance();
    int64_t now() const;
    int64_t cycleLengthMs(int group) const;

    QString model_;
    Map map_;
    std::vector<uint8_t> regs_;
    int pointer_ = 0;
    bool increment_ = false;
    bool overTemp_ = false;
    std::array<int64_t, 4> gradStart_{};  // board time each group was started
};

}  // namespace tarrow::sim
