/*
 * Models LED blinker and LED driver parts on a RegisterFileDevice. kindOf() parses the model name
 * into an output count and flags, and layoutFor() turns those into the register file. Reads of the
 * input registers are computed live from the selector registers and the two PWM generators at the
 * board clock's time, while every other register is left to the register file.
 */
#include "sim/models/LedBlinkerDevice.h"

#include "sim/SimClock.h"

namespace tarrow::sim {

LedBlinkerDevice::Kind LedBlinkerDevice::kindOf(const QString &model)
{
    const QString m = model.toUpper();
    const bool blinker = m.startsWith(QLatin1String("LB"));
    // Names must be LB or LD, a two-digit count of 2, 4, 8 or 16, and end in 01, six characters in
    // all: LB0801 gives 8 outputs as a blinker, anything else zero outputs.
    if (!blinker && !m.startsWith(QLatin1String("LD")))
        return {0, false, false};
    const int outputs = m.mid(2, 2).toInt();
    if (m.size() != 6 || !m.endsWith(QLatin1String("01"))
        || (outputs != 2 && outputs != 4 && outputs != 8 && outputs != 16))
        return {0, false, false};
    // darkDuty is set only on blinkers with fewer than 16 outputs.
    return {outputs, blinker, blinker && outputs != 16};
}

RegisterFileLayout LedBlinkerDevice::layoutFor(Kind kind)
{
    RegisterFileLayout l;
    const bool wide = kind.outputs == 16;
    // Two bits per output, four outputs per selector byte, rounded up: 2 outputs still take one
    // selector.
    const int selectors = (kind.outputs + 3) / 4;
    const int firstSelector = wide ? 6 : 5;
    // 8 outputs give selectors 5-6 and size 7; 16 outputs give 6-9 and size 10.
    l.size = firstSelector + selectors;
    l.increment = RegisterFileLayout::Increment::WithFlag;
    l.autoIncrementFlag = 0x10;
    l.pointerMask = 0x0F;
    l.resetValues.assign(static_cast<size_t>(l.size), 0);
    // Each generator has a prescale byte followed by a duty byte; duty resets to 0x80.
    const int psc0 = wide ? 2 : 1;
    const uint8_t prescale = kind.blinker ? 0xFF : 0x00;
    l.resetValues[static_cast<size_t>(psc0)] = prescale;
    l.resetValues[static_cast<size_t>(psc0 + 1)] = 0x80;
    l.resetValues[static_cast<size_t>(psc0 + 2)] = prescale;
    l.resetValues[static_cast<size_t>(psc0 + 3)] = 0x80;
    for (int i = 0; i < selectors; ++i)
        l.resetValues[static_cast<size_t>(firstSelector + i)] = kind.blinker ? 0x55 : 0x00;
    l.readOnly = wide ? std::vector<int>{0, 1} : std::vector<int>{0};
    return l;
}

LedBlinkerDevice::LedBlinkerDevice(const QString &model, Kind kind)
    : RegisterFileDevice(model.toUpper(), layoutFor(kind)), kind_(kind)
{
}

bool LedBlinkerDevice::generatorLit(int generator, int64_t ms) const
{
    const int64_t psc = reg(prescaler(generator));
    const int64_t duty = reg(prescaler(generator) + 1);
    // Position in the period as a fraction (ms * F mod span) / span, compared with duty / 256
    // without rounding.
    const int64_t span = (psc + 1) * 1000;
    // Negative times count as 0; phase runs through one period of span, and firstPart holds while
    // phase / span < duty / 256, so duty 0x80 covers the first half.
    const int64_t phase = (ms < 0 ? 0 : ms) * baseRate() % span;
    const bool firstPart = phase * 256 < duty * span;
    return kind_.darkDuty ? !firstPart : firstPart;
}

bool LedBlinkerDevice::outputLit(int n, int64_t ms) const
{
    if (n < 0 || n >= kind_.outputs)
        return false;
    // Output n sits at bits 2*(n%4) of selector n/4: output 5 uses bits 2-3 of the second
    // selector.
    const int code = (reg(firstSelector() + n / 4) >> (2 * (n % 4))) & 3;
    switch (code) {
    // Codes 0 and 1 give opposite levels on blinkers and drivers; codes 2 and 3 follow generators
    // 0 and 1.
    case 0: return kind_.blinker;
    case 1: return !kind_.blinker;
    default: return generatorLit(code - 2, ms);
    }
}

uint8_t LedBlinkerDevice::readRegister(int r)
{
    if (r >= inputRegisters())
        return RegisterFileDevice::readRegister(r);
    // Without a clock the time stays 0.
    const int64_t ms = clock() ? clock()->nowMs() : 0;
    uint8_t pins = 0;
    // Input register r covers outputs 8r to 8r+7; outputs past the count read 0.
    for (int bit = 0; bit < 8; ++bit)
        if (outputLit(8 * r + bit, ms))
            pins |= static_cast<uint8_t>(1u << bit);
    return pins;
}

}  // namespace tarrow::sim
