#pragma once
// One function per panel family; each appends its panel classes.

#include "core/PanelRegistry.h"

namespace tarrow {

void registerExpanderPanels(std::vector<PanelClass> &classes);     // panels/expanders/RegisterExpanders.cpp
void registerLedPanels(std::vector<PanelClass> &classes);          // panels/led/RegisterLed.cpp
void registerTemperaturePanels(std::vector<PanelClass> &classes);  // panels/temperature/RegisterTemperature.cpp
void registerClockMemoryPanels(std::vector<PanelClass> &classes);  // panels/clock_memory/RegisterClockMemory.cpp
void registerBusSwitchPanels(std::vector<PanelClass> &classes);    // panels/bus_switch/RegisterBusSwitch.cpp

}  // namespace tarrow
