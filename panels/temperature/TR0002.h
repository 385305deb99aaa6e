#pragma once
// TfrmTR0002: the remote/local temperature monitor with 11-bit temperatures and remote
// setpoints, a remote offset, critical limits with hysteresis, an alert mode, identification
// registers and a cyclic read every 1250 ms. Settings are read under one register number and
// written under another.

#include "panels/common/DevicePanel.h"

class QComboBox;

namespace tarrow {

class THexSpinBox;
class TPlotFeed;
class TStateBoxes;

class TfrmTR0002 : public TDevicePanel {
    Q_OBJECT
public:
    explicit TfrmTR0002(IPanelHost *main);
    static TPanelKind &kindState();
    // The configuration image, per panel kind (0x00 at program start, kept between windows).
    static uint8_t &configImage();

    uint8_t ReadLocalTemp();
    uint8_t ReadRemoteTemp();
    uint8_t ReadStatus();
    uint8_t ReadCON();
    uint8_t ReadCR();
    uint8_t ReadLocalLimits();
    uint8_t ReadRemoteLimits();
    uint8_t ReadRTO();
    uint8_t ReadID();
    void UpdateCON(uint8_t value);

    // The cyclic read: running or not, and one tick of its timer.
    bool cyclicReadRunning() const { return isPolling(); }
    void tmrCyclicReadTimer();
    void setCyclicRead(bool on);

private:
    struct Pair;
    THexSpinBox *spin(const QString &name, int maximum, int step, int value);
    QWidget *labelled(const QString &caption, QWidget *w);
    uint8_t readTemperature(uint8_t highReg, uint8_t lowReg, QLabel *high, QLabel *low, QLabel *text,
                            const QString &prefix, const QString &caption);
    uint8_t readPairInto(uint8_t highReg, uint8_t lowReg, THexSpinBox *high, THexSpinBox *low);
    uint8_t readByteInto(uint8_t reg, THexSpinBox *spin);
    uint8_t autoWriteByte(uint8_t reg, uint8_t value);
    // Auto Write of a byte pair: the second only when the first succeeded.
    void autoWritePair(uint8_t reg1, int value1, uint8_t reg2, int value2);
    uint8_t writePair(uint8_t reg1, uint8_t value1, uint8_t reg2, uint8_t value2);
    void showLocalLimits();
    void showRemoteLimits();
    void showRTO();
    void showCritical();
    void showTH();
    void showAlertMode();
    void selectRate(int value);

    void chbConClick(int weight, bool checked);
    void cmbCRChange();
    void spnRHSChange();
    void spnRLSChange();
    void spnRTOChange();
    void chbAlertModeClick();
    void btnCyclicReadClick();
    void btnWriteAllClick();

    QGroupBox *grbStatus = nullptr, *grbCON = nullptr;
    QLabel *lblLTHB = nullptr, *lblLTLB = nullptr, *lblTempLocal = nullptr;
    QLabel *lblRTHB = nullptr, *lblRTLB = nullptr, *lblTempRET = nullptr;
    QLabel *lblLHS = nullptr, *lblLLS = nullptr, *lblRHS = nullptr, *lblRLS = nullptr, *lblRTO = nullptr;
    QLabel *lblRCS = nullptr, *lblLCS = nullptr, *lblTH = nullptr, *lblID = nullptr, *lblRDR = nullptr;
    TStateBoxes *statusBoxes = nullptr, *conBoxes = nullptr;
    QComboBox *cmbCR = nullptr;
    THexSpinBox *spnLHS = nullptr, *spnLLS = nullptr, *spnRHSHB = nullptr, *spnRHSLB = nullptr;
    THexSpinBox *spnRLSHB = nullptr, *spnRLSLB = nullptr, *spnRTOHB = nullptr, *spnRTOLB = nullptr;
    THexSpinBox *spnRCS = nullptr, *spnLCS = nullptr, *spnTH = nullptr;
    TMarkupCheckBox *chbAlertMode = nullptr;
    QPushButton *btnCyclicRead = nullptr;

    // The live plot: both temperatures against the setpoints and critical limits in the panel.
    void plotSample();
    TPlotFeed *plot_ = nullptr;
};

}  // namespace tarrow
