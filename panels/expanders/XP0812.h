#pragma once
// The 8-bit register-less expander panel (models XP0802, XP0802A, XP0812, XP0813, XP0814,
// XP0814A, XP0818, XP0818A; the shell sets caption, address list and hidden groups per model).

#include "panels/expanders/RegisterlessExpander.h"

namespace tarrow {

class TfrmXP0812 : public TRegisterlessExpanderPanel {
    Q_OBJECT
public:
    explicit TfrmXP0812(IPanelHost *main);
    static TPanelKind &kind();

    void btnReadClick();
    void btnWriteClick();
};

}  // namespace tarrow
