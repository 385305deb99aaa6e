#pragma once
// TS0001A/TS0001B digital temperature sensor with thermal watchdog: 8-bit configuration,
// 11-bit temperature, addresses 0x90..0x9E by index.

#include "panels/temperature/ThermalWatchdogPanel.h"

namespace tarrow {

class TfrmTS0001A : public TThermalWatchdogPanel {
    Q_OBJECT
public:
    explicit TfrmTS0001A(IPanelHost *main);
    static const Variant &variantInfo();
    static TPanelKind &kindState();
};

}  // namespace tarrow
