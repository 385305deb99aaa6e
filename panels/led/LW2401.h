#pragma once
// The 24-output LED driver with chase sequence (LW2401) panel: the individual-PWM LED driver design of
// LWDriverPanel.h with its member of the table.

#include "panels/led/LWDriverPanel.h"

namespace tarrow {

class TfrmLW2401 : public TLWDriverPanel {
    Q_OBJECT
public:
    explicit TfrmLW2401(IPanelHost *main) : TLWDriverPanel(main, QStringLiteral("TfrmLW2401")) {}
};

}  // namespace tarrow
