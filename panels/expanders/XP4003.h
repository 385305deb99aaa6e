#pragma once
// The 40-bit I/O expander panel (XP4001, XP4002, XP4003): five 8-bit banks of input, output,
// polarity inversion, configuration and interrupt mask registers, and the device-wide registers
// OUTCONF, ALLBNK and MODE. A strip of eight tabs selects what is shown: the device configuration,
// one of the five banks, the device ID or the alert response. Each bank has its own five fields,
// but there is one set of eight bit boxes per register kind, which always shows the selected
// bank. The device-wide registers are edited through choice boxes whose bits are collected in a
// shadow byte per register (the only copy the panel keeps; it belongs to the panel kind and is
// reset to the form's values when a window is created).
//
// Departures from the common panel behaviour: no key filter; fixed box captions; every transfer
// is a direct bus call, and a failed write never switches Auto Write off; the Auto Write box
// (btnAutoWrite) keeps its caption; leaving a field converts its text as a hexadecimal number;
// a field's change handling runs only while it has the focus and after each read of its register,
// so a read with Auto Write on writes the byte back; Read All does not suspend Auto Write.

#include "panels/common/DevicePanel.h"

#include <array>

class QComboBox;
class QStackedWidget;
class QTabBar;

namespace tarrow {

class TDeviceIdGroup;

class TfrmXP4003 : public TDevicePanel {
    Q_OBJECT
public:
    // Register kinds in the order of the groups; base = register of bank 0.
    enum Kind { IP, OP, POL, CFG, MSK, KindCount };
    static constexpr int kBanks = 5;
    static constexpr uint8_t kOUTCONF = 0x28, kALLBNK = 0x29, kMODE = 0x2A;
    static constexpr uint8_t kAlertResponseAddress = 0x19;
    static constexpr int kTabDeviceConfiguration = 0, kTabDeviceId = 6, kTabAlertResponse = 7;

    // The shadow bytes of the device-wide registers.
    struct Shadows {
        uint8_t outconf = 0xFF;
        uint8_t allbnk = 0x80;
        uint8_t mode = 0x02;
    };

    explicit TfrmXP4003(IPanelHost *main);
    static TPanelKind &kind();
    static Shadows &shadows();
    static uint8_t base(Kind k) { return static_cast<uint8_t>(8 * k); }

    // The bank the selected tab addresses (tabs 1-5), or -1.
    int selectedBank() const;
    THexRegisterEdit *field(Kind k, int bank) const { return field_[k][bank]; }

    void AdvTabSetChange(int tab);
    void BoxClick(Kind k, int weight, bool checked);  // OPClick, PIClick, IOCClick, MSKClick
    void btnReadRegisterClick(uint8_t tag);
    void btnWriteRegistersClick(uint8_t tag);
    void btnReadAllClick();
    void btnWriteAllClick();
    void OUTConfChange(int bit);
    void ALLBNKChange(int bit);
    void cmbBSELChange();
    void cmbMODEChange(int tag);
    void UpdateOUTCONF(uint8_t value);
    void UpdateALLBNK(uint8_t value);
    void UpdateMODE(uint8_t value);
    void btnSMBalertClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildBankGroup(Kind k);
    QWidget *buildDeviceConfiguration();
    QComboBox *choiceBox(const QString &name, const QStringList &items, int initial);
    // Step 3 of a field of the selected bank: boxes from the value, then the write with Auto Write on.
    void fieldChange(Kind k, int bank);
    void showBoxesOf(Kind k);
    uint8_t writeRegister(uint8_t reg, uint8_t value);
    // Reads one device-wide register into reply(); the status.
    uint8_t readByte(uint8_t reg);
    uint8_t shadowOf(uint8_t reg) const;
    // UpdateOUTCONF, UpdateALLBNK or UpdateMODE by register.
    void updateDeviceWide(uint8_t reg, uint8_t value);
    void writeShadow(uint8_t reg, uint8_t value, QLabel *label, const QString &name);
    void setAllbnkTexts(int bsel);

    QTabBar *tabs_ = nullptr;
    THexRegisterEdit *field_[KindCount][kBanks] = {};
    bool connected_[KindCount][kBanks] = {};
    QStackedWidget *fieldStack_[KindCount] = {};
    TBitBoxGroup *boxes_[KindCount] = {};
    QGroupBox *bankGroup_[KindCount] = {};
    QWidget *pnlI2C_ = nullptr;
    QWidget *banks_ = nullptr;
    QWidget *configuration_ = nullptr;
    TDeviceIdGroup *deviceId_ = nullptr;
    QGroupBox *alert_ = nullptr;
    QLabel *lblAlertResponse_ = nullptr;
    std::array<QComboBox *, 8> outconf_{};
    std::array<QComboBox *, kBanks> bank_{};  // B0-B4
    QComboBox *bsel_ = nullptr;
    std::array<QComboBox *, 4> mode_{};  // OEPOL, OCH, IOAC, SMBA
    QLabel *lblOUTCONF_ = nullptr, *lblALLBNK_ = nullptr, *lblMODE_ = nullptr;
};

}  // namespace tarrow
