#pragma once
// The 16-bit level-translating expander with bus-hold / pull-up control: eight register pairs
// (group t = registers 2t, port 0, and 2t+1, port 1), each with two fields, one bit group of
// sixteen boxes (port 1 first) and Read / Write buttons that move the pair in one transfer (see
// TBusHoldPanel). Write All is one transfer of registers 2-15 with the auto-increment flag.

#include "panels/expanders/BusHoldPanel.h"

#include <array>
#include <optional>

namespace tarrow {

class TfrmXP1606 : public TBusHoldPanel {
    Q_OBJECT
public:
    explicit TfrmXP1606(IPanelHost *main);
    static TPanelKind &kind();

    // I2CReadArray at RegisterNumber with NumBytes = Count; returns the status (reply byte 2).
    uint8_t ReadRegister(uint8_t RegisterNumber, int Count);
    // I2CWriteArray at RegisterNumber with NumBytes = Count.
    uint8_t WriteRegisters(uint8_t RegisterNumber, int Count, std::span<const uint8_t> data);
    // Sets the group's boxes from a 16-bit value (port 1 in the high byte).
    void RegisterUpdate(int group, int value);

    void chbRegisterClick(int group) override;
    void edtRegChange(int group) override;
    void btnReadClick(int group) override;
    void btnWriteClick(int group) override;
    void btnReadAllClick() override;
    void btnWriteAllClick() override;

private:
    // Both fields of the group converted; nullopt when one is not a full hexadecimal byte.
    std::optional<std::array<uint8_t, 2>> pair(int group, bool reportError);
    void setFieldsQuietly(int group, int port0, int port1);
};

}  // namespace tarrow
