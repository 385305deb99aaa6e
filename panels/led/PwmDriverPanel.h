#pragma once
// What the individual-PWM (LW...) and constant-current (LC...) LED driver panels share: the
// register image of the panel kind, the output sliders created at run time (eight per tab), the
// group PWM and group frequency sliders, the LEDOUT combo boxes, the Mode 1 boxes with their
// auto-increment text, and the single-byte write of a change while Auto Write is ticked.
// A panel class states its register numbers in a PwmDriverMap and adds its own controls.

#include "panels/common/StateCaptionBox.h"
#include "panels/led/LedDriverPanel.h"

#include <vector>

class QComboBox;
class QLabel;
class QTabWidget;

namespace tarrow {

namespace ui {
class VerticalSlider;
}

// Register numbers of one panel kind (-1 where the device has no such register).
struct PwmDriverMap {
    int outputs = 0;
    int registers = 0;
    int pwm0 = -1, grppwm = -1, grpfreq = -1, chase = -1, ledout0 = -1, subadr1 = -1;
    int iref0 = -1, offset = -1, pwmall = -1, irefall = -1, eflag0 = -1, gradation0 = -1;
    int ledouts() const { return (outputs + 3) / 4; }
};

class TPwmDriverPanel : public TLedDriverPanel {
    Q_OBJECT
public:
    // "Auto-Increment:  All registers" and the other texts for MODE1 bits 7-5 after a read.
    static QString autoIncrementText(uint8_t mode1, bool wideVariant = false);
    // Percentage of an 8-bit value, 2 decimals, followed by suffix ("%" or " %").
    static QString percentText(int value, const QString &suffix);
    static QString hexValueText(int value) { return QStringLiteral("0x") + hexText(value); }

    // The item texts of an output's LEDOUT combo box.
    static QStringList ledoutItems(int output, bool longTexts);

protected:
    TPwmDriverPanel(IPanelHost *main, const QString &className, TPanelKind &kind, const PwmDriverMap &map,
                    std::vector<uint8_t> &image);

    const PwmDriverMap &map() const { return map_; }
    std::vector<uint8_t> &image() { return image_; }
    const std::vector<uint8_t> &image() const { return image_; }

    // Writes a change while Auto Write is ticked; switchOff: a failed write unticks Auto Write.
    void autoWriteByte(int reg, uint8_t value, bool switchOff);

    // Output sliders trbDC0..n-1 (0-255) with value texts lblValue<k> ("0x00") and percentage
    // texts lblPercent<k>, in pages of eight. Each change stores PWMk in the image, updates the
    // texts and calls onPwmChange(k, value).
    QList<QWidget *> createOutputSliders(const QString &percentSuffix, int captionStart = 0);
    std::vector<ui::VerticalSlider *> trbDC;
    std::vector<QLabel *> lblValue, lblPercent;

    // trbGRPPWM (start 255) and trbGRPFREQ (start 0) with their texts; groupPeriodPerSecond
    // gives the period text (GRPFREQ + 1) / that value.
    QList<QWidget *> createGroupSliders(double groupPeriodPerSecond);
    ui::VerticalSlider *trbGRPPWM = nullptr, *trbGRPFREQ = nullptr;
    QLabel *lblGRPPWM = nullptr, *lblGRPPWMPercent = nullptr, *lblGRPFREQ = nullptr, *lblGRPFREQPeriod = nullptr;
    double groupPerSecond_ = 24.0;

    // cmbLED0.. with the LEDOUT items; a change recomputes the LEDOUT byte of its four outputs
    // into the image and calls onLedoutChange(j, byte).
    std::vector<QComboBox *> createLedoutCombos(bool longTexts, int startItem);
    std::vector<QComboBox *> cmbLED;
    uint8_t ledoutFromCombos(int j) const;
    void showLedout(int j, uint8_t value);  // sets the four combo boxes without writing

    // The Mode 1 boxes chbSleep, chbSUB1-3, chbAllCall (tags = bit weights) and the text
    // lblAutoIncrement; a click calls onMode1Click(box).
    QList<QWidget *> createMode1Boxes(uint8_t mode1, const TStateCaptions &sleepCaptions, const QString &sleepStart);
    std::vector<TStateCaptionBox *> mode1Boxes;
    QLabel *lblAutoIncrement = nullptr;
    int mode1Bits() const;
    void showMode1(uint8_t mode1, bool byRead);

    // A TStateCaptionBox for a MODE2 bit; a click calls onMode2Click(box).
    TStateCaptionBox *mode2Box(const char *name, int bit, const TStateCaptions &captions, bool ticked);
    std::vector<TStateCaptionBox *> mode2Boxes;

    // The whole page layout of slider pages: tabs of eight sliders.
    void addSliderTabs(QTabWidget *tabs, const QList<QWidget *> &columns, const QStringList &titles);

    virtual void onPwmChange(int output, uint8_t value) = 0;
    virtual void onGroupChange(int reg, uint8_t value) = 0;
    virtual void onLedoutChange(int j, uint8_t value) = 0;
    virtual void onMode1Click(TStateCaptionBox *box) = 0;
    virtual void onMode2Click(TStateCaptionBox *box) = 0;

private:
    PwmDriverMap map_;
    std::vector<uint8_t> &image_;
};

}  // namespace tarrow
