#include "sim/models/Eeprom256.h"

namespace tarrow::sim {

Eeprom256::Eeprom256(QString model) : model_(std::move(model)) { memory_.fill(0xFF); }

bool Eeprom256::write(std::span<const uint8_t> bytes)
{
    // A new write discards what an unfinished one latched.
    latch_.clear();
    if (bytes.empty())
        return true;  // address only: the device is there
    counter_ = bytes[0];
    for (size_t i = 1; i < bytes.size(); ++i) {
        latch_.emplace_back(counter_, bytes[i]);
        const int page = counter_ & ~(kPageSize - 1);
        counter_ = page | ((counter_ + 1) & (kPageSize - 1));
    }
    return true;
}

bool Eeprom256::read(std::span<uint8_t> out)
{
    latch_.clear();  // a repeated start ends the write without storing
    for (auto &b : out) {
        b = memory_[static_cast<size_t>(counter_)];
        counter_ = (counter_ + 1) % kSize;
    }
    return true;
}

void Eeprom256::stop()
{
    for (const auto &[address, value] : latch_)
        memory_[static_cast<size_t>(address)] = value;
    latch_.clear();
}

}  // namespace tarrow::sim
