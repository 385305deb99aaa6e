/*
 * Stores a device's registers and a pointer. A write's first byte sets the pointer and, per the
 * layout, whether it advances; later bytes fill registers, and reads return registers from the
 * pointer on. The pointer outlives each transfer, so a pointer-only write followed by a read reads
 * from that register.
 */
#include "sim/RegisterFileDevice.h"

#include <algorithm>

namespace tarrow::sim {

RegisterFileDevice::RegisterFileDevice(QString model, RegisterFileLayout layout)
    : model_(std::move(model)), layout_(std::move(layout))
{
    // A size of at least 1 keeps the modulo in write() and nextRegister() from dividing by zero.
    if (layout_.size < 1)
        layout_.size = 1;
    reset();
}

void RegisterFileDevice::reset()
{
    regs_.assign(static_cast<size_t>(layout_.size), 0);
    for (size_t i = 0; i < layout_.resetValues.size() && i < regs_.size(); ++i)
        regs_[i] = layout_.resetValues[i];
    pointer_ = 0;
    increment_ = layout_.increment == RegisterFileLayout::Increment::Always;
}

void RegisterFileDevice::writeRegister(int r, uint8_t v)
{
    if (std::find(layout_.readOnly.begin(), layout_.readOnly.end(), r) == layout_.readOnly.end())
        regs_[static_cast<size_t>(r)] = v;
}

void RegisterFileDevice::advance()
{
    if (increment_)
        pointer_ = nextRegister(pointer_);
}

bool RegisterFileDevice::write(std::span<const uint8_t> bytes)
{
    // An empty write is acknowledged and leaves the pointer and the increment mode as they were.
    if (bytes.empty())
        return true;
    const uint8_t p = bytes[0];
    // Example: mask 0x7F, size 32 and pointer byte 0x85 give register 5.
    pointer_ = (p & layout_.pointerMask) % layout_.size;
    switch (layout_.increment) {
    case RegisterFileLayout::Increment::Always: increment_ = true; break;
    case RegisterFileLayout::Increment::Never: increment_ = false; break;
    case RegisterFileLayout::Increment::WithFlag: increment_ = (p & layout_.autoIncrementFlag) != 0; break;
    }
    for (size_t i = 1; i < bytes.size(); ++i) {
        writeRegister(pointer_, bytes[i]);
        advance();
    }
    return true;
}

bool RegisterFileDevice::read(std::span<uint8_t> out)
{
    for (auto &b : out) {
        b = readRegister(pointer_);
        advance();
    }
    return true;
}

}  // namespace tarrow::sim
