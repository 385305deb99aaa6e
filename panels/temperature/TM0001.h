#pragma once
// TfrmTM0001: the memory-module temperature sensor of a module with SPD memory. A new window at
// every selection of its menu entry; all windows share the kind's address and held values.

#include "panels/temperature/MemoryModulePanel.h"

namespace tarrow {

class TfrmTM0001 : public TMemoryModulePanel {
    Q_OBJECT
public:
    explicit TfrmTM0001(IPanelHost *main);
    static Kind &kindState();
};

}  // namespace tarrow
