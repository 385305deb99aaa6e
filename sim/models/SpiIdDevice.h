#pragma once
// SF0001: a small SPI device for the SPI expert window: it answers an identification command and
// keeps a 256-byte scratchpad that frames write and read. It takes no select byte (the address in
// the population only places it on the bus); it acts on the first byte of every frame, the
// command, and leaves MISO alone (low) for commands it does not know.
//
// Frames (MOSI bytes in order; MISO is what the device drives in the same clock slots):
//   9F, x, x, ...        identification: nothing during the command byte, then C2, 20; later
//                        bytes read 00. So 9F,00,00 clocks in 00,C2,20.
//   02, A, d0, d1, ...   write: d0 goes to scratchpad byte A, d1 to A+1, ... (wrapping from FF
//                        to 00); MISO stays 00.
//   03, A, x, x, ...     read: 00 during the command and address bytes, then scratchpad bytes
//                        A, A+1, ... (wrapping from FF to 00).
// The scratchpad starts as all FF. Any other first byte: the device stays silent, whatever
// follows (it does not answer frames meant for other devices on the bus).

#include "sim/SpiDevice.h"

#include <array>

namespace tarrow::sim {

class SpiIdDevice : public SpiDevice {
public:
    static constexpr uint8_t kReadId = 0x9F;
    static constexpr uint8_t kWrite = 0x02;
    static constexpr uint8_t kRead = 0x03;
    static constexpr std::array<uint8_t, 2> kIdentifier{0xC2, 0x20};

    explicit SpiIdDevice(QString name = QStringLiteral("SF0001")) : name_(std::move(name)) { memory_.fill(0xFF); }

    QString model() const override { return name_; }
    void transfer(std::span<const uint8_t> mosi, std::span<uint8_t> miso) override;

    uint8_t byteAt(uint8_t address) const { return memory_[address]; }
    void setByteAt(uint8_t address, uint8_t value) { memory_[address] = value; }

private:
    QString name_;
    std::array<uint8_t, 256> memory_{};
};

}  // namespace tarrow::sim
