#pragma once
// The 8-bit basic I/O expander panel for XP0801A, XP0806, XP0807/A, XP0808/B and XP0808A/C.

#include "panels/expanders/BasicExpander8Panel.h"

namespace tarrow {

class TfrmXP0808 : public TBasicExpander8Panel {
    Q_OBJECT
public:
    explicit TfrmXP0808(IPanelHost *main);
    static TPanelKind &kind();
    // "0x40" … "0x4E", "0x70" … "0x7E", "0xE0" … "0xE6".
    static QStringList addressItems();
};

}  // namespace tarrow
