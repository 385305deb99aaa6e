#pragma once
// The 16-bit basic I/O expander panel: two ports, each with Input, Output, Polarity and
// Configuration registers (0/1, 2/3, 4/5, 6/7), read and written one at a time or in pairs.

#include "panels/common/DevicePanel.h"

namespace tarrow {

class TfrmXP1605 : public TDevicePanel {
    Q_OBJECT
public:
    explicit TfrmXP1605(IPanelHost *main);
    static TPanelKind &kind();
    // The address list of the form; item i -> kAddresses[i].
    static const std::vector<uint8_t> &addressTable();

    void btnReadInputsClick();
    void btnReadAllClick();
    void btnWriteAllClick();

private:
    TRegisterField *reg_[8] = {};
};

}  // namespace tarrow
