#pragma once
// The base of the bus-hold expander panels (TfrmXP0811: 8-bit registers; TfrmXP1606: 16-bit
// register pairs). Eight register groups, each a column of caption, field(s), one bit group
// chbRegister<t> of captioned boxes (port 1 first), a Read and (groups 1-7) a Write button; every
// control carries the group number as its tag and one handler per kind of control serves all
// groups. Group 0 (input) is display only; group 2 holds two bits per port; groups 3, 4 and 6
// start at FF. Writes never switch Auto Write off.

#include "panels/common/DevicePanel.h"

class QGridLayout;

namespace tarrow {

class TBusHoldPanel : public TDevicePanel {
    Q_OBJECT
public:
    static constexpr int kGroups = 8;
    static constexpr int kEnableGroup = 2;

    // ports 1: fields edtReg<t>, completed on exit; ports 2: fields edtReg<t>_<port>, converted on exit.
    TBusHoldPanel(IPanelHost *main, const QString &className, TPanelKind &kind, int ports);

    int ports() const { return ports_; }
    THexRegisterEdit *field(int group, int port = 0) const { return field_[group][port]; }
    TBitBoxGroup *bitGroup(int group) const { return group_[group]; }

    virtual void chbRegisterClick(int group) = 0;
    virtual void edtRegChange(int group) = 0;
    virtual void btnReadClick(int group) = 0;
    virtual void btnWriteClick(int group) = 0;
    virtual void btnReadAllClick() = 0;
    virtual void btnWriteAllClick() = 0;

protected:
    QPushButton *readButton(int group) const { return read_[group]; }
    QPushButton *writeButton(int group) const { return write_[group]; }
    // Lays the panel out: the address box's group, Auto Write, Read All, Write All and the
    // extra widgets in the top row, the register groups below in a group box with this caption.
    void layOut(const QString &registersCaption, const QList<QWidget *> &extraTop = {});

private:
    int ports_;
    THexRegisterEdit *field_[kGroups][2] = {};
    TBitBoxGroup *group_[kGroups] = {};
    QPushButton *read_[kGroups] = {};
    QPushButton *write_[kGroups] = {};
    QGridLayout *grid_ = nullptr;
};

}  // namespace tarrow
