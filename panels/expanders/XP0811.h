#pragma once
// The 8-bit expander with bus-hold / pull-up control: eight registers (input, polarity inversion,
// bus-hold/pull-up enable, pull-up/pull-down selection, configuration, output, interrupt mask,
// interrupt status), one column each (see TBusHoldPanel). Multi-register reads and Write All set
// the auto-increment flag 0x80 in the register byte; Write All is one transfer of registers 1-7.

#include "panels/expanders/BusHoldPanel.h"

namespace tarrow {

class TfrmXP0811 : public TBusHoldPanel {
    Q_OBJECT
public:
    static constexpr int kRegisters = kGroups;
    explicit TfrmXP0811(IPanelHost *main);
    static TPanelKind &kind();

    // Reads Count registers from RegisterNumber into the reply buffer; returns the status.
    uint8_t ReadXP0811Register(uint8_t RegisterNumber, int Count);
    uint8_t WriteXP0811Register(uint8_t RegisterNumber, uint8_t DataByte);
    // Sets the group's boxes from a value.
    void RegisterUpdate(int group, int value);

    void chbRegisterClick(int group) override;
    void edtRegChange(int group) override;
    void btnReadClick(int group) override;
    void btnWriteClick(int group) override;
    void btnReadAllClick() override;
    void btnWriteAllClick() override;
    void btnSoftwareResetClick();

private:
    // Shows a value read from the device in field and group, without the change handling.
    void showRead(int group, int value);
};

}  // namespace tarrow
