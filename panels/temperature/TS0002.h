#pragma once
// TS0002 Fast-mode Plus temperature sensor with thermal watchdog: 8-bit configuration, 11-bit
// temperature and the idle-time register 4; 27 addresses taken from the selected item's text.

#include "panels/temperature/ThermalWatchdogPanel.h"

namespace tarrow {

class TfrmTS0002 : public TThermalWatchdogPanel {
    Q_OBJECT
public:
    explicit TfrmTS0002(IPanelHost *main);
    static const Variant &variantInfo();
    static TPanelKind &kindState();
};

}  // namespace tarrow
