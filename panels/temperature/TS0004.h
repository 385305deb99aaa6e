#pragma once
// TS0003 (TS0004 family) ultra-low-power temperature sensor with thermal watchdog: 16-bit
// configuration with the mask rules of its selectors, 12-bit or 13-bit temperature; addresses
// 0x90..0x96 taken from the selected item's text.

#include "panels/temperature/ThermalWatchdogPanel.h"

namespace tarrow {

class TfrmTS0004 : public TThermalWatchdogPanel {
    Q_OBJECT
public:
    explicit TfrmTS0004(IPanelHost *main);
    static const Variant &variantInfo();
    static TPanelKind &kindState();
};

}  // namespace tarrow
