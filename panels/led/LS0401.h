#pragma once
// TfrmLS0401: the LED segment driver panel. Four digits of eight segments, each segment set with
// a box; a control register with static/dynamic mode, digit-pair blanking, segment test and the
// segment current in 3 mA steps; every change written at once while Auto Write is on; Write All
// of the five registers in one transfer; the device's status byte read with a plain one-byte read.
// A picture of the four digits shows what the board shows.

#include "panels/common/DevicePanel.h"

#include <array>

class QGroupBox;
class QPushButton;

namespace tarrow {

class IPanelHost;
namespace ui {
class IndicatorLed;
class LedMatrixDisplay;
class SegmentDigitDisplay;
class TDigitDisplay;
class VerticalSlider;
}  // namespace ui

class TfrmLS0401 : public TDevicePanel {
    Q_OBJECT
public:
    // Control register bits.
    static constexpr uint8_t kDynamic = 0x01, kDigits13 = 0x02, kDigits24 = 0x04, kTest = 0x08;
    static constexpr int kCurrentStepMilliamps = 3;

    explicit TfrmLS0401(IPanelHost *main);
    static TPanelKind &kind();

    // Event handlers.
    void chbSegmentClick(int digit, int tag, bool checked);  // digit 1..4, tag = bit 0..7
    void chbControlClick(int tag, bool checked);
    void trbBrightChange(int position);
    void btnWriteAllClick();
    void btnReadStatusClick();

    // Shadows: 0 control, 1..4 digits.
    uint8_t shadow(int reg) const { return shadows_[static_cast<size_t>(reg)]; }

protected:
    void FormActivate() override;

private:
    void autoWrite(int reg);
    void showRegister(int reg);
    void showControl();
    void refreshPicture();

    std::array<uint8_t, 5> shadows_{};
    int lastChanged_ = 0;

    std::array<QGroupBox *, 4> grbDigit{};
    std::array<ui::LedMatrixDisplay *, 5> display_{};  // edtControl, edtDigit1 .. edtDigit4
    ui::VerticalSlider *trbBright = nullptr;
    ui::TDigitDisplay *ledCurrent = nullptr;
    ui::IndicatorLed *ledStatus = nullptr;
    ui::SegmentDigitDisplay *picture_ = nullptr;
    QPushButton *btnWriteAll = nullptr;
    QPushButton *btnReadStatus = nullptr;
};

}  // namespace tarrow
