/*
 * Implements the two I2C functions of the expander/EEPROM device, which share one State through a
 * shared_ptr. The EEPROM function uses the address counter, page latch and write-cycle timing; the
 * port function uses the port latch and external-low mask. A write fills the latch, and stop
 * stores it and starts a write cycle of kWriteCycleMs board time. During that cycle, busy makes
 * both EEPROM transfer methods refuse and count the refusal.
 */
#include "sim/models/ExpanderEeprom.h"

#include "sim/SimClock.h"

#include <algorithm>

namespace tarrow::sim {

std::vector<std::unique_ptr<I2cDevice>> ExpanderEeprom::make(const QString &model)
{
    // Both functions hold this one State, so they stay parts of the same device; the memory starts
    // erased at 0xFF.
    auto state = std::make_shared<State>();
    state->model = model;
    state->memory.fill(0xFF);
    std::vector<std::unique_ptr<I2cDevice>> functions;
    functions.push_back(std::make_unique<EepromFunction>(state));
    functions.push_back(std::make_unique<PortFunction>(state));
    return functions;
}

bool ExpanderEeprom::EepromFunction::busy() const
{
    // Without a clock, no write cycle is ever started or timed, so the EEPROM never reports busy.
    return s_->cycleStarted && clock() && clock()->nowMs() < s_->busyUntil;
}

bool ExpanderEeprom::EepromFunction::write(std::span<const uint8_t> bytes)
{
    // The latch is discarded even when the write is then refused.
    s_->latch.clear();  // a new write discards what an unfinished one latched
    if (busy()) {
        ++s_->refused;
        return false;
    }
    if (bytes.empty())
        return true;  // address only: the device is there and ready
    s_->counter = bytes[0];
    for (size_t i = 1; i < bytes.size(); ++i) {
        s_->latch.emplace_back(s_->counter, bytes[i]);
        const int page = s_->counter & ~(kPageSize - 1);
        // The counter wraps inside the 8-byte page: after 0x0F comes 0x08, since 0x0F & ~7 = 0x08
        // and 0x10 & 7 = 0.
        s_->counter = page | ((s_->counter + 1) & (kPageSize - 1));
    }
    return true;
}

bool ExpanderEeprom::EepromFunction::read(std::span<uint8_t> out)
{
    s_->latch.clear();  // a repeated start ends the write without storing
    if (busy()) {
        ++s_->refused;
        return false;
    }
    for (auto &b : out) {
        b = s_->memory[static_cast<size_t>(s_->counter)];
        s_->counter = (s_->counter + 1) % kSize;
    }
    return true;
}

void ExpanderEeprom::EepromFunction::stop()
{
    // A stop with nothing latched, such as after an address-only poll or a read, stores nothing
    // and starts no write cycle.
    if (s_->latch.empty())
        return;
    for (const auto &[address, value] : s_->latch)
        s_->memory[static_cast<size_t>(address)] = value;
    s_->latch.clear();
    ++s_->pageWrites;
    if (clock()) {
        s_->busyUntil = clock()->nowMs() + kWriteCycleMs;
        s_->cycleStarted = true;
    }
}

bool ExpanderEeprom::PortFunction::write(std::span<const uint8_t> bytes)
{
    // Every byte would set the latch in turn, so only the last one matters; an empty write leaves
    // it unchanged.
    if (!bytes.empty())
        s_->port = bytes.back();
    return true;
}

bool ExpanderEeprom::PortFunction::read(std::span<uint8_t> out)
{
    std::fill(out.begin(), out.end(), pins());
    return true;
}

}  // namespace tarrow::sim
