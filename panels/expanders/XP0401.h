#pragma once
// The 4-bit basic I/O expander panel for XP0401 and XP0402. It has no address choice: the
// address text lblAddress ("0x82", or "0x92" for XP0402) is converted at every transfer.

#include "panels/expanders/BasicExpander8Panel.h"

namespace tarrow {

class TfrmXP0401 : public TBasicExpander8Panel {
    Q_OBJECT
public:
    explicit TfrmXP0401(IPanelHost *main);
    static TPanelKind &kind();
};

}  // namespace tarrow
