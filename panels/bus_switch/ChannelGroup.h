#pragma once
// One device group of the bus switch and bus multiplexer panels: a device with a single control
// register, written and read without a register number. The group shows the control value, the
// channel choice (a box per channel on a switch; one channel or none on a multiplexer), the
// interrupt flags where the model has them, the device address and its own Auto Write box.
// The panels hold four of them; the address and control value belong to the panel kind
// (TChannelGroupState) and outlive the window.
//
// Object names end in the group index g: grbGroup<g>, edtControl<g>, btnWrite<g>, btnRead<g>,
// grbChannelSelect<g> with chbChannel<g>_<c> (switch) or rbChannel<g>_<i> (multiplexer, item 0 =
// "No channel"), grbInterrupts<g> with ledInterrupt<g>_<c>, cmbAddress<g> (or lblAddress<g> for a
// fixed address), chbAutoWrite<g>.

#include <QGroupBox>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QLabel;

namespace tarrow {

class TAddressCombo;
class TAutoWriteBox;
class TDevicePanel;
namespace ui {
class IndicatorLed;
class LedMatrixDisplay;
}  // namespace ui

struct TChannelGroupState {
    uint8_t address = 0xE0;
    uint8_t control = 0;
};

struct TChannelGroupSetup {
    int index = 0;                  // 0..3
    QString caption{};              // the models, "BW0201A" or "BW0801A/BW0802"
    bool multiplexer = false;       // one channel or none, selected by an enable bit and a number
    int channels = 2;               // 2, 4 or 8
    int interruptBits = 0;          // interrupt flags at bits 4.., 0 for none
    int addressItems = 0;           // items 0xE0, 0xE2, ...; 0 for a fixed address shown as text
    QString addressHint{};
    bool autoCaptionChanges = true;  // false: the Auto Write box keeps "Auto Write On"
};

class TChannelGroup : public QGroupBox {
    Q_OBJECT
public:
    static constexpr uint8_t kFirstAddress = 0xE0;

    TChannelGroup(TDevicePanel *panel, const TChannelGroupSetup &setup, TChannelGroupState &state);
    // The four groups of a panel, laid out two by two in it.
    static std::array<TChannelGroup *, 4> addFour(TDevicePanel *panel, const std::array<TChannelGroupSetup, 4> &setups,
                                                  std::array<TChannelGroupState, 4> &states);

    const TChannelGroupSetup &setup() const { return setup_; }
    TChannelGroupState &state() { return state_; }
    // The multiplexer's control value for a choice (0 = "No channel", i = channel i - 1), and the
    // choice a control value shows (-1: a channel the model lacks).
    uint8_t muxValue(int item) const;
    int muxItem(uint8_t value) const;
    // Sets the address and shows it in the list (the shell's set-up does both on its own).
    void setAddress(uint8_t address);

    // Event handlers.
    void btnWriteClick();
    void btnReadClick();
    void chbChannelClick(int weight, bool checked);
    void rbChannelClick(int item);

private:
    void showControl();
    void showChoice(uint8_t value);

    TDevicePanel *panel_;
    TChannelGroupSetup setup_;
    TChannelGroupState &state_;
    ui::LedMatrixDisplay *edtControl = nullptr;
    std::vector<QAbstractButton *> channelButtons_;
    QButtonGroup *radio_ = nullptr;
    std::vector<ui::IndicatorLed *> interrupts_;
    TAddressCombo *cmbAddress = nullptr;
    TAutoWriteBox *chbAutoWrite = nullptr;
};

}  // namespace tarrow
