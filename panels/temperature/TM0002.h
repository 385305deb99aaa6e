#pragma once
// TfrmTM0002: the memory-module temperature sensor without SPD memory. One window.

#include "panels/temperature/MemoryModulePanel.h"

namespace tarrow {

class TfrmTM0002 : public TMemoryModulePanel {
    Q_OBJECT
public:
    explicit TfrmTM0002(IPanelHost *main);
    static Kind &kindState();
};

}  // namespace tarrow
