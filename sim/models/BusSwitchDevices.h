#pragma once
// The bus switch family on the virtual I2C bus. All of them are I2cBusSwitch devices: devices a
// population file places behind one of their channels answer only while that channel is on.
//
// BusSwitchDevice (BW0201A, BW0401A, BW0402A, BW0801A, BW0802): one control register, written
// and read without a register number.
//  - every byte written becomes the control value; the low bits switch channels 0..n-1 on (any
//    combination; 2, 4 or 8 channels); bits above the channels are ignored on write;
//  - a read returns the channel bits, and on the models with interrupt logic (BW0201A: bits 4-5,
//    BW0401A: bits 4-7) the interrupt inputs of the channels (1 = the segment's interrupt line
//    is active). Nothing drives those lines on the virtual board, so they read 0 unless a test
//    raises them; they are not latched;
//  - power-up: all channels off.
//
// BusMultiplexerDevice (BM0201B, BM0202A, BM0401A, BM0801): one control register, written and
// read without a register number; an enable bit and a channel number select one channel or none.
//  - 2- and 4-channel models: bit 2 enables, bits 1-0 select the channel (the 2-channel models
//    keep bit 0 only, bit 1 reads 0); 8-channel model: bit 3 enables, bits 2-0 select;
//  - at most one channel is on: the selected one while the enable bit is set;
//  - a read returns the stored control bits, and on BM0202A (bits 4-5) and BM0401A (bits 4-7) the
//    channels' interrupt inputs, as on the switches;
//  - power-up: 0 (no channel).
//
// MasterSelectorDevice (BS0201): a 2-to-1 master selector seen from one of its two upstream
// masters (the board; the other master is absent). Three registers with a register number; the
// first byte of a write sets the pointer (bits 1-0; 3 selects nothing: writes ignored, reads 0),
// the pointer moves on after each byte and wraps from 2 to 0.
//  - register 0, interrupt enable masks: stored (all eight bits); the interrupt output is not
//    modelled;
//  - register 1, control: the bit pairs take effect only when written as complements, which
//    guards against stray writes: MYBUS=1/NMYBUS=0 takes the downstream bus for this master,
//    MYBUS=0/NMYBUS=1 gives it up; BUSON=1/NBUSON=0 connects it, BUSON=0/NBUSON=1 disconnects
//    it; other combinations leave the state. TESTON=1/NTESTON=0 raises the test interrupt
//    (MYTEST, status bit 6). BUSINIT=1 runs the downstream bus initialisation, which ends at
//    once and sets status bit 1. A read shows the state: MYBUS or NMYBUS, BUSON or NBUSON, the
//    other bits 0 (power-up: 0x0A);
//  - register 2, interrupt status (read-only): bit 0 INTIN (the interrupt input, idle: 0),
//    bit 1 BUSINIT (initialisation done), bit 2 BUSOK (the downstream bus was connected),
//    bit 3 BUSLOST (the downstream bus was lost: only when the other master takes it, so never
//    here), bit 6 MYTEST, bit 7 NMYTEST (a test from the other master: never here). Reading
//    register 2 clears its bits;
//  - channel 0 (the downstream bus) is on while this master owns it and it is connected.

#include "sim/I2cBusSwitch.h"

#include <array>

namespace tarrow::sim {

// What the switches and multiplexers share: one control register without a register number, the
// channels' interrupt inputs read at bits 4 and up.
class ControlRegisterSwitch : public I2cBusSwitch {
public:
    // channels: 2, 4 or 8; interruptBits: 0, 2 or 4 (at bits 4 and up).
    ControlRegisterSwitch(QString model, int channels, int interruptBits);

    QString model() const override { return model_; }
    bool write(std::span<const uint8_t> bytes) override;
    bool read(std::span<uint8_t> out) override;
    int channelCount() const override { return channels_; }

    uint8_t control() const { return control_; }
    // Raises or drops a channel's interrupt input (models with interrupt logic only).
    void setInterrupt(int channel, bool active);

protected:
    // The bits of a written byte the model keeps.
    virtual uint8_t storedBits() const = 0;
    int channels_;

private:
    QString model_;
    int interruptBits_;
    uint8_t control_ = 0;
    uint8_t interrupts_ = 0;  // bit n = channel n's line
};

class BusSwitchDevice : public ControlRegisterSwitch {
public:
    using ControlRegisterSwitch::ControlRegisterSwitch;
    bool channelOn(int channel) const override;

protected:
    uint8_t storedBits() const override { return static_cast<uint8_t>((1 << channels_) - 1); }
};

class BusMultiplexerDevice : public ControlRegisterSwitch {
public:
    using ControlRegisterSwitch::ControlRegisterSwitch;
    bool channelOn(int channel) const override;
    // The channel on now, or -1.
    int selected() const;

protected:
    uint8_t storedBits() const override;

private:
    uint8_t enableBit() const { return channels_ == 8 ? 0x08 : 0x04; }
};

class MasterSelectorDevice : public I2cBusSwitch {
public:
    // Control bits.
    static constexpr uint8_t kMyBus = 0x01, kNMyBus = 0x02, kBusOn = 0x04, kNBusOn = 0x08, kBusInit = 0x10,
                             kTestOn = 0x40, kNTestOn = 0x80;
    // Status bits.
    static constexpr uint8_t kStIntIn = 0x01, kStBusInit = 0x02, kStBusOk = 0x04, kStBusLost = 0x08,
                             kStMyTest = 0x40, kStNMyTest = 0x80;

    explicit MasterSelectorDevice(QString model = QStringLiteral("BS0201")) : model_(std::move(model)) {}

    QString model() const override { return model_; }
    bool write(std::span<const uint8_t> bytes) override;
    bool read(std::span<uint8_t> out) override;
    int channelCount() const override { return 1; }
    bool channelOn(int channel) const override { return channel == 0 && owned_ && connected_; }

    uint8_t reg(int r);  // as a read would see it (register 2 without clearing)
    bool owned() const { return owned_; }
    bool connected() const { return connected_; }

private:
    void writeRegister(int r, uint8_t v);
    uint8_t readRegister(int r);

    QString model_;
    int pointer_ = 0;
    uint8_t masks_ = 0;
    uint8_t status_ = 0;
    bool owned_ = false;
    bool connected_ = false;
};

}  // namespace tarrow::sim
