#pragma once
// The 8-bit extended I/O expander panel: the four basic registers (0-3) and the second bank
// (drive strength 0x40/0x41 as one choice box per pin, input latch 0x42, pull-up/pull-down enable
// 0x43 and selection 0x44, interrupt mask 0x45, interrupt status 0x46, output configuration
// 0x4F), every register in a group "Register Nh" with its field, its bit boxes and its Read and
// Write buttons. All transfers are single bytes.

#include "panels/common/DevicePanel.h"

#include <map>

class QPushButton;

namespace tarrow {

class TChoiceBoxGroup;

class TfrmXP0816A : public TDevicePanel {
    Q_OBJECT
public:
    explicit TfrmXP0816A(IPanelHost *main);
    static TPanelKind &kind();

    // The Read and Write buttons' actions (reg 0x40 stands for the drive group: both registers).
    uint8_t btnReadClick(int reg);
    uint8_t btnWriteClick(int reg);
    void btnReadAllClick();
    void btnWriteAllClick();

private:
    void driveChosen(int half);

    std::map<int, TRegisterField *> reg_;
    std::map<int, QPushButton *> read_, write_;
    TChoiceBoxGroup *drive_[2] = {};
};

}  // namespace tarrow
