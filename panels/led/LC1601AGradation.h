#pragma once
// The "Gradation Control" tab of the LC1601A panel: for each of the four groups the ramp
// (up/down enable, rate), the step time (factor, cycle time), the hold times (ON/OFF enable and
// time) and the group current, then the two gradation-mode bytes as raw hexadecimal, the group of
// every output and the continuous/start bits of each group. Every change updates the register
// byte in the panel's image and hands the register to the panel's write (which writes the whole
// byte while Auto Write is ticked).

#include <QWidget>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace tarrow {

class TStateCaptionBox;

class TGradationPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFirst = 0x28;           // RAMP_RATE_GRP0
    static constexpr int kModeSel0 = 0x38, kGroupSel0 = 0x3A, kControl = 0x3E;
    // Start bytes of registers 0x28-0x3E.
    static std::vector<uint8_t> startValues();
    static QStringList holdItems();

    // image: the panel's register image (register r at index r); write(reg) is called after each change.
    TGradationPage(std::vector<uint8_t> &image, std::function<void(int reg)> write, QWidget *parent = nullptr);

    // Sets every control from the image (after a read), writing nothing.
    void showImage();

private:
    void change(int reg, uint8_t value);
    uint8_t &at(int reg) { return image_[static_cast<size_t>(reg)]; }

    std::vector<uint8_t> &image_;
    std::function<void(int)> write_;
    struct Group {
        TStateCaptionBox *rampUp, *rampDown, *holdOn, *holdOff;
        QSpinBox *rampRate, *factor, *current;
        QComboBox *cycle, *holdOnTime, *holdOffTime;
    };
    Group groups_[4] = {};
    QSpinBox *modeSel_[2] = {};
    QComboBox *groupSel_[16] = {};
    TStateCaptionBox *control_[8] = {};  // tag = bit number: SS0 0, GS0 1, SS1 2, ...
};

}  // namespace tarrow
