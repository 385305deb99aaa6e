#pragma once
// The 24-output constant-current LED driver (LC2401A) panel: the constant-current LED driver design
// of LCDriverPanel.h with its member of the table.

#include "panels/led/LCDriverPanel.h"

namespace tarrow {

class TfrmLC2401A : public TLCDriverPanel {
    Q_OBJECT
public:
    explicit TfrmLC2401A(IPanelHost *main) : TLCDriverPanel(main, QStringLiteral("TfrmLC2401A")) {}
};

}  // namespace tarrow
