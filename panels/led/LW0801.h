#pragma once
// The 8-output LED driver (LW0801, LW0802) panel: the individual-PWM LED driver design of
// LWDriverPanel.h with its member of the table.

#include "panels/led/LWDriverPanel.h"

namespace tarrow {

class TfrmLW0801 : public TLWDriverPanel {
    Q_OBJECT
public:
    explicit TfrmLW0801(IPanelHost *main) : TLWDriverPanel(main, QStringLiteral("TfrmLW0801")) {}
};

}  // namespace tarrow
