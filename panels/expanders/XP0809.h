#pragma once
// The 8-bit basic I/O expander panel for XP0809 and XP0810: output 00 and polarity F0 at reset,
// Read All that reads every register whatever fails, Write All that writes directly.

#include "panels/expanders/BasicExpander8Panel.h"

namespace tarrow {

class TfrmXP0809 : public TBasicExpander8Panel {
    Q_OBJECT
public:
    explicit TfrmXP0809(IPanelHost *main);
    static TPanelKind &kind();
};

}  // namespace tarrow
