#pragma once
// The 12-bit PWM LED driver panel (LP1601): sixteen outputs, each with a 12-bit turn-on and
// turn-off count and a full-on / full-off flag, a common cycle frequency set by a prescaler, two
// mode registers, three sub-addresses and an All Call address. The panel keeps an image of
// registers 0x00-0x45 for the whole run; every change updates it and, while Auto Write is ticked,
// is written at once. Write All sends the image in two transfers, Read All reads it back in two
// (one reply carries at most 62 bytes), "Reset" sends the general-call software reset, and the
// File menu exports the register values.

#include "panels/led/LedDriverPanel.h"

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace tarrow {

class TSliderColumn;
class TStateCaptionBox;
namespace ui {
class VerticalSlider;
}

class TfrmLP1601 : public TLedDriverPanel {
    Q_OBJECT
public:
    static constexpr int kImageSize = 70;   // registers 0x00-0x45
    static constexpr int kSliders = 32;     // turn-on and turn-off slider per output
    static constexpr uint8_t kAllLedOn = 0xFA, kAllLedOff = 0xFC, kPrescale = 0xFE;

    explicit TfrmLP1601(IPanelHost *main);
    ~TfrmLP1601() override;

    static TPanelKind &kind();
    // The register image of the panel kind (one per program).
    static std::array<uint8_t, kImageSize> &image();
    // The image's values at panel creation.
    static std::array<uint8_t, kImageSize> startImage();
    // "197 Hz" for prescaler 30.
    static QString frequencyText(int prescale);

    // Event handlers.
    void trbChange(int index);            // output slider or full box index changed
    void trbPrescaleChange(int value);
    void allLedChange(bool off);          // trbAllOn / chbAll_LED_On (off = false), or the Off pair
    void mode1Click(TStateCaptionBox *box);
    void mode2Click(TStateCaptionBox *box);
    void cmbOUTNEChange(int index);
    void subaddressChange(int reg, uint8_t value);
    void btnWriteAllClick();
    void btnReadAllClick();
    void btnResetClick();

protected:
    void exportRegisterData() override;

private:
    void buildForm();
    QWidget *buildControlPage();
    void showMode1(bool byRead);
    void showMode2(bool byRead);
    // The 75 exported register values, composed from the controls.
    std::vector<led::RegisterValue> exportValues() const;

    std::array<ui::VerticalSlider *, kSliders> slider_{};
    std::array<QCheckBox *, kSliders> full_{};
    std::array<QLabel *, kSliders> caption_{};
    std::array<QLabel *, kSliders> value_{};
    std::array<QLabel *, kSliders> percent_{};

    QTabWidget *pgcPWM = nullptr;
    ui::VerticalSlider *trbPrescale = nullptr;
    QLabel *lblPrescale = nullptr;
    QLabel *lblFrequency = nullptr;
    ui::VerticalSlider *trbAll[2] = {};      // trbAllOn, trbAllOff
    QCheckBox *chbAll[2] = {};              // chbAll_LED_On, chbAll_LED_Off
    QLabel *lblAllValue[2] = {};
    QLabel *lblAllPercent[2] = {};
    std::vector<TStateCaptionBox *> mode1Boxes_;  // every MODE1 box but chbAutoIncrement
    std::vector<TStateCaptionBox *> mode2Boxes_;
    QCheckBox *chbAutoIncrement = nullptr;
    QComboBox *cmbOUTNE = nullptr;
    QGroupBox *grbMode1 = nullptr;
    QGroupBox *grbMode2 = nullptr;
    QPushButton *btnWriteAll = nullptr;
    QPushButton *btnReadAll = nullptr;
    QPushButton *btnReset = nullptr;
};

}  // namespace tarrow
