#pragma once
// The 16-output constant-current LED driver with gradation engine (LC1601A) panel: the constant-current LED driver design
// of LCDriverPanel.h with its member of the table.

#include "panels/led/LCDriverPanel.h"

namespace tarrow {

class TfrmLC1601A : public TLCDriverPanel {
    Q_OBJECT
public:
    explicit TfrmLC1601A(IPanelHost *main) : TLCDriverPanel(main, QStringLiteral("TfrmLC1601A")) {}
};

}  // namespace tarrow
