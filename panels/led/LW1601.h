#pragma once
// The 16-output LED driver (LW1601, LW1602) panel: the individual-PWM LED driver design of
// LWDriverPanel.h with its member of the table.

#include "panels/led/LWDriverPanel.h"

namespace tarrow {

class TfrmLW1601 : public TLWDriverPanel {
    Q_OBJECT
public:
    explicit TfrmLW1601(IPanelHost *main) : TLWDriverPanel(main, QStringLiteral("TfrmLW1601")) {}
};

}  // namespace tarrow
