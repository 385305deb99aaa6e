#pragma once
// The memory-module temperature sensor panels (TfrmTM0001, TfrmTM0002) share one design: 16-bit
// registers read and written most significant byte first; capability, configuration, the three
// alarm trip limits with coarse and fine steps, the temperature with its flag bits, the
// identification registers and the SMBus register; Read All / Write All and a cyclic
// temperature read every second. The two kinds differ in a few boxes and captions (Variant).

#include "panels/common/DevicePanel.h"
#include "panels/common/UpDownButtons.h"

class QComboBox;

namespace tarrow {

class TPlotFeed;
class TStateBoxes;

class TMemoryModulePanel : public TDevicePanel {
    Q_OBJECT
public:
    // Per panel kind: the address and reply buffer, the configuration image and the held limits.
    struct Kind {
        TPanelKind panel{0x30, {}};
        uint16_t config = 0;
        int limits[3] = {0, 0, 0};  // UBAT, LBAT, CAT in 0.0625 °C
    };
    struct Variant {
        QString className;
        QString caption;
        bool withSpd;  // TM0001: three more capability boxes, the SMBus boxes of that device
    };
    enum Limit { UBAT = 0, LBAT = 1, CAT = 2 };

    TMemoryModulePanel(IPanelHost *main, const Variant &variant, Kind &kind);

    uint8_t ReadCapability();
    uint8_t ReadCON();
    uint8_t ReadLimit(Limit limit);  // ReadUBT, ReadLBT, ReadCAT
    uint8_t ReadLocalTemp();
    uint8_t ReadID();
    uint8_t DeviceID();
    uint8_t ReadSMBus();
    uint8_t WriteCON();
    uint8_t WriteLimit(Limit limit);  // WriteUBT, WriteLBT, the critical-limit write
    uint8_t WriteSMBus();
    void UpdateCON(uint16_t value);

    int heldLimit(Limit limit) const { return kind_.limits[limit]; }
    uint16_t configImage() const { return kind_.config; }
    bool cyclicReadRunning() const { return isPolling(); }
    void tmrCyclicReadTimer();
    void setCyclicRead(bool on);

private:
    uint8_t readIntoLabel(uint8_t reg, QLabel *label, const QString &caption);
    QGroupBox *buildCapability();
    QGroupBox *buildConfiguration();
    QGroupBox *buildLimits();
    QGroupBox *buildTemperature();
    QGroupBox *buildIdentification();
    QGroupBox *buildSMBus();
    void displayLimit(Limit limit);
    void spnLimitClick(Limit limit, int delta);
    void chbConClick(int weight, bool checked);
    void cmbHENChange(int index);
    void chbSMBUSClick();
    void btnReadAllClick();
    void btnWriteAllClick();

    const Variant variant_;
    Kind &kind_;

    QGroupBox *grbCapability = nullptr, *grbConfiguration = nullptr, *grbSMBus = nullptr;
    TStateBoxes *capBoxes = nullptr, *conBoxes = nullptr, *tempBoxes = nullptr, *smbusBoxes = nullptr;
    QComboBox *cmbHEN = nullptr;
    QLabel *hexLabels_[3] = {};   // lblUBAT, lblLBAT, lblCATH
    QLabel *tempLabels_[3] = {};  // lblUBT, lblLBT, lblCAT
    QLabel *lblTemp = nullptr, *lblTempLocal = nullptr, *lblID = nullptr, *lblDeviceID = nullptr;
    QLabel *LED = nullptr;
    QPushButton *btnCyclicRead = nullptr;
    TPlotFeed *plot_ = nullptr;  // the temperature, the held trip limits, the device's trip bits
};

}  // namespace tarrow
