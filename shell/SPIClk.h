#pragma once
// The SPI clock dialog: one of six clocks, sent to the board as a divider of 36 MHz on "OK".

#include "shell/ClockDialog.h"

#include <array>
#include <cstdint>

class QComboBox;

namespace tarrow {

struct SpiClockChoice {
    const char *item;        // the list entry
    const char *panelText;   // status panel 5
    uint8_t divider;         // SPI clock = 36 MHz / (divider + 1)
};

inline constexpr std::array<SpiClockChoice, 6> kSpiClocks{{
    {"500 kHz", "SPI: 500 kHz", 71},
    {"1 MHz", "SPI: 1 MHz", 35},
    {"2 MHz", "SPI: 2 MHz", 17},
    {"4 MHz", "SPI: 4 MHz", 8},
    {"6 MHz", "SPI: 6 MHz", 5},
    {"12 MHz", "SPI: 12 MHz", 2},
}};

class TfrmSPIclk : public TClockDialog {
    Q_OBJECT
public:
    // The dialog that exists, or null.
    static TfrmSPIclk *instance();
    // Creates the dialog if none exists, selects the clock last confirmed (the main window's
    // SCLK), shows it and brings it to the front.
    static TfrmSPIclk *open(TfrmMain *main);

    QComboBox *cmbSPIclk = nullptr;

    void btnOKClick();

private:
    explicit TfrmSPIclk(TfrmMain *main);
};

}  // namespace tarrow
