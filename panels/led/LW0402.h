#pragma once
// The 4-output LED driver (LW0401, LW0402) panel: the individual-PWM LED driver design of
// LWDriverPanel.h with its member of the table.

#include "panels/led/LWDriverPanel.h"

namespace tarrow {

class TfrmLW0402 : public TLWDriverPanel {
    Q_OBJECT
public:
    explicit TfrmLW0402(IPanelHost *main) : TLWDriverPanel(main, QStringLiteral("TfrmLW0402")) {}
};

}  // namespace tarrow
