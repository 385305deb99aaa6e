/*
 * Implements the switch family's register behaviour. ControlRegisterSwitch holds the control byte
 * and the interrupt lines and masks writes through the subclass's storedBits. BusSwitchDevice and
 * BusMultiplexerDevice differ only in stored bits and in how channelOn reads the control byte.
 * MasterSelectorDevice has a three-register pointer, complement-pair control bits and a status
 * register that clears on read.
 */
#include "sim/models/BusSwitchDevices.h"

namespace tarrow::sim {

// --- Switches and multiplexers -----------------------------------------------------------------

ControlRegisterSwitch::ControlRegisterSwitch(QString model, int channels, int interruptBits)
    : channels_(channels), model_(std::move(model)), interruptBits_(interruptBits)
{
}

bool ControlRegisterSwitch::write(std::span<const uint8_t> bytes)
{
    // Only the last byte counts; an empty write keeps the control value.
    for (uint8_t b : bytes)
        control_ = b & storedBits();
    return true;
}

bool ControlRegisterSwitch::read(std::span<uint8_t> out)
{
    // With interruptBits 0 the mask is 0 and no line shows; with 4, channels 0-3 appear at bits
    // 4-7.
    const uint8_t lines = static_cast<uint8_t>((interrupts_ & ((1 << interruptBits_) - 1)) << 4);
    for (auto &b : out)
        b = static_cast<uint8_t>(control_ | lines);
    return true;
}

void ControlRegisterSwitch::setInterrupt(int channel, bool active)
{
    if (channel < 0 || channel >= interruptBits_)
        return;
    interrupts_ = static_cast<uint8_t>(active ? interrupts_ | (1 << channel) : interrupts_ & ~(1 << channel));
}

bool BusSwitchDevice::channelOn(int channel) const
{
    return channel >= 0 && channel < channels_ && (control() & (1 << channel));
}

uint8_t BusMultiplexerDevice::storedBits() const
{
    // The kept bits are the enable bit plus the channel field; the 2-channel field is bit 0 only.
    switch (channels_) {
    case 2: return 0x05;
    case 4: return 0x07;
    default: return 0x0F;
    }
}

int BusMultiplexerDevice::selected() const
{
    if (!(control() & enableBit()))
        return -1;
    // With 8 channels, control 0x0B has enable 0x08 set and selects channel 3.
    const int channel = control() & (enableBit() - 1);
    return channel < channels_ ? channel : -1;
}

bool BusMultiplexerDevice::channelOn(int channel) const
{
    return channel >= 0 && channel == selected();
}

// --- Master selector --------------------------------------------------------------------------

bool MasterSelectorDevice::write(std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        return true;
    pointer_ = bytes[0] & 0x03;
    for (size_t i = 1; i < bytes.size(); ++i) {
        writeRegister(pointer_, bytes[i]);
        // Pointer 3 is never left, so every later byte goes nowhere and reads return 0.
        if (pointer_ < 3)
            pointer_ = (pointer_ + 1) % 3;
    }
    return true;
}

bool MasterSelectorDevice::read(std::span<uint8_t> out)
{
    for (auto &b : out) {
        b = readRegister(pointer_);
        if (pointer_ < 3)
            pointer_ = (pointer_ + 1) % 3;
    }
    return true;
}

void MasterSelectorDevice::writeRegister(int r, uint8_t v)
{
    // State changes only for a complementary pair; both bits set or both clear leaves it as it
    // was.
    auto pair = [v](uint8_t on, uint8_t off, bool &state) {
        if ((v & on) && !(v & off))
            state = true;
        else if (!(v & on) && (v & off))
            state = false;
    };
    switch (r) {
    case 0: masks_ = v; break;
    case 1: {
        pair(kMyBus, kNMyBus, owned_);
        const bool wasConnected = connected_;
        pair(kBusOn, kNBusOn, connected_);
        // BUSOK is set only on a change from disconnected to connected, not on repeated connects.
        if (connected_ && !wasConnected)
            status_ |= kStBusOk;
        if (v & kBusInit)
            status_ |= kStBusInit;
        if ((v & kTestOn) && !(v & kNTestOn))
            status_ |= kStMyTest;
        break;
    }
    default: break;  // register 2 is read-only; 3 selects nothing
    }
}

uint8_t MasterSelectorDevice::reg(int r)
{
    switch (r) {
    case 0: return masks_;
    case 1: return static_cast<uint8_t>((owned_ ? kMyBus : kNMyBus) | (connected_ ? kBusOn : kNBusOn));
    case 2: return status_;
    default: return 0;
    }
}

uint8_t MasterSelectorDevice::readRegister(int r)
{
    const uint8_t v = reg(r);
    // The value is taken before clearing, so this read still returns the bits, and reg() can look
    // at them without clearing.
    if (r == 2)
        status_ = 0;
    return v;
}

}  // namespace tarrow::sim
