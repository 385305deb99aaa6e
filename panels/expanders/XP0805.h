#pragma once
// The 8-bit direction and state expander: four registers addressed by the sub-address bytes
// 0x50 (I/O direction), 0x58 (I/O state), 0x60 (interrupt enable) and 0x70 (I/O control, bits 3
// and 0 only). One click, change and exit handler serves all four by the control's tag (the
// sub-address). The panel stores no device address: every transfer converts the address box's
// current text, so each window addresses its own device. Writes never switch Auto Write off.

#include "panels/common/DevicePanel.h"

namespace tarrow {

class TfrmXP0805 : public TDevicePanel {
    Q_OBJECT
public:
    static constexpr uint8_t kSubaddresses[4] = {0x50, 0x58, 0x60, 0x70};
    static constexpr uint8_t kControl = 0x70;
    static constexpr uint8_t kControlMask = 0x09;  // SReset (bit 3) and IOLatch (bit 0)

    explicit TfrmXP0805(IPanelHost *main);
    static TPanelKind &kind();

    // I2CWriteByte with the address box's address; the status is returned.
    uint8_t WriteXP0811Register(uint8_t RegisterNumber, uint8_t DataByte);
    // Sets the check group of that sub-address from the value.
    void RegisterUpdate(uint8_t RegisterNumber, int RegValue);

    void chbRegisterClick(uint8_t subaddress);
    void edtRegChange(uint8_t subaddress);
    void btnRegReadClick(uint8_t subaddress);
    void btnRegWriteClick(uint8_t subaddress);
    void btnReadAllClick();
    void btnWriteAllClick();

private:
    int index(uint8_t subaddress) const;
    // I2CReadByte into a buffer of its own; the value on status 0.
    std::optional<uint8_t> readRegisterValue(uint8_t subaddress);
    // Shows a value read: group, then field (a changed text runs the change handling).
    void showRead(uint8_t subaddress, uint8_t value);

    THexRegisterEdit *field_[4] = {};
    TBitBoxGroup *group_[4] = {};
    QPushButton *read_[4] = {};
    QPushButton *write_[4] = {};
};

}  // namespace tarrow
