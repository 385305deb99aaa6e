#pragma once
// The 16-bit register-less expander panel (models XP1602, XP1607, XP1608, XP1609, XP1610; the
// shell sets caption, address list and hidden groups per model). A two-byte port write is
// WritePorts: I2CWriteByte with port 0 in the sub-address byte and port 1 in the data byte.

#include "panels/expanders/RegisterlessExpander.h"

namespace tarrow {

class TfrmXP1607 : public TRegisterlessExpanderPanel {
    Q_OBJECT
public:
    explicit TfrmXP1607(IPanelHost *main);
    static TPanelKind &kind();

    uint8_t WritePorts(uint8_t port0, uint8_t port1);
    void btnReadPort0Click();
    void btnReadPortsClick();
    void btnWritePort0Click();
    void btnWritePortsClick();
};

}  // namespace tarrow
