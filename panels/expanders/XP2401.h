#pragma once
// The 24-bit I2C extended expander panel: the three-port register map of TExpander24Panel over
// I2C, block transfers with the auto-increment flag 0x80 in the register byte, and the tab
// "ID/Reset" with the device ID read and the general call software reset.

#include "panels/expanders/Expander24Panel.h"

class QLabel;

namespace tarrow {

class TfrmXP2401 : public TExpander24Panel {
    Q_OBJECT
public:
    explicit TfrmXP2401(IPanelHost *main);
    static TPanelKind &kind();

    void btnReadAllClick() override;
    void btnWriteAllClick() override;
    void btnReadIDClick();
    void btnSendResetClick();

protected:
    uint8_t writeBlock(int reg, Block block, std::span<const uint8_t> data) override;
    uint8_t readBlock(int reg, Block block) override;

private:
    QWidget *idResetPage();

    QLabel *id_[3] = {};
    QLabel *manufacturer_ = nullptr, *part_ = nullptr, *revision_ = nullptr;
};

}  // namespace tarrow
