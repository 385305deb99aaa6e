#pragma once
// The 16-output constant-current LED driver (LC1601) panel: the constant-current LED driver design
// of LCDriverPanel.h with its member of the table.

#include "panels/led/LCDriverPanel.h"

namespace tarrow {

class TfrmLC1601 : public TLCDriverPanel {
    Q_OBJECT
public:
    explicit TfrmLC1601(IPanelHost *main) : TLCDriverPanel(main, QStringLiteral("TfrmLC1601")) {}
};

}  // namespace tarrow
