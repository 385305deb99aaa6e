#pragma once
// The 8-bit expander with bus-hold / pull-up control: eight registers (input, polarity inversion,
// bus-hold/pull-up enable, pull-up/pull-down selection, configuration, output, interrupt mask,
// interrupt status), each with a field, a bit group and Read / Write buttons. One handler per kind
// of control serves every register by the control's tag (the register number). Multi-register
// reads and Write All set the auto-increment flag 0x80 in the register byte.

#include "panels/common/DevicePanel.h"

namespace tarrow {

class TfrmXP0811 : public TDevicePanel {
    Q_OBJECT
public:
    static constexpr int kRegisters = 8;
    explicit TfrmXP0811(IPanelHost *main);
    static TPanelKind &kind();

    // Reads Count registers from RegisterNumber into the reply buffer; returns the status.
    uint8_t ReadXP0811Register(uint8_t RegisterNumber, int Count);
    uint8_t WriteXP0811Register(uint8_t RegisterNumber, uint8_t DataByte);
    // Sets the group's boxes from a value.
    void RegisterUpdate(int group, int value);

    void chbRegisterClick(int group);
    void edtRegChange(int group);
    void btnReadClick(int group);
    void btnWriteClick(int group);
    void btnReadAllClick();
    void btnWriteAllClick();
    void btnSoftwareResetClick();

private:
    // Shows a value read from the device in field and group, without the change handling.
    void showRead(int group, int value);

    THexRegisterEdit *field_[kRegisters] = {};
    TBitBoxGroup *group_[kRegisters] = {};
    QPushButton *read_[kRegisters] = {};
    QPushButton *write_[kRegisters] = {};
};

}  // namespace tarrow
