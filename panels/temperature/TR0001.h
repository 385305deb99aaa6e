#pragma once
// TfrmTR0001: the simple remote/local temperature monitor. Whole-degree signed registers, each
// setting read under one register number and written under another; no timer.

#include "panels/common/DevicePanel.h"

class QComboBox;
class QSpinBox;

namespace tarrow {

class TPlotFeed;
class TStateBoxes;

class TfrmTR0001 : public TDevicePanel {
    Q_OBJECT
public:
    explicit TfrmTR0001(IPanelHost *main);
    static TPanelKind &kindState();

    // Reads (each shows its register on success and returns the status).
    uint8_t ReadRIT();
    uint8_t ReadRET();
    uint8_t ReadRS();
    uint8_t ReadRC();
    uint8_t ReadRCR();
    uint8_t ReadLimit(int index);  // 0 RIHL, 1 RILL, 2 REHL, 3 RELL

private:
    struct Limit {
        QString read, write, caption;  // "RIHL", "WIHL", "Int High Temp Limit="
        uint8_t readReg, writeReg;
        int initial;
        QGroupBox *group = nullptr;
        QLabel *label = nullptr;
        QSpinBox *spin = nullptr;
    };

    QGroupBox *readGroup(const QString &name, const QString &title, QWidget *content, const QString &button,
                         std::function<void()> onRead);
    uint8_t autoWriteByte(uint8_t reg, uint8_t value);
    uint8_t configByte() const;
    void chbWCClick();
    void WCRWrite();
    void spnLimitChange(int index);
    void btnOneShotClick();
    void btnReadAllClick();
    void btnWriteAllClick();

    QGroupBox *grbRIT = nullptr, *grbRET = nullptr, *grbStatus = nullptr, *grbRC = nullptr, *grbWC = nullptr,
              *grbRCR = nullptr, *grbWCR = nullptr;
    QLabel *lblTempRIT = nullptr, *lblTempRET = nullptr, *lblRCR = nullptr;
    TStateBoxes *statusBoxes = nullptr, *rcBoxes = nullptr, *wcBoxes = nullptr;
    TMarkupCheckBox *chbMask = nullptr, *chbRunStop = nullptr, *chbWCM = nullptr, *chbWCRS = nullptr;
    QComboBox *cmbWCR = nullptr;
    Limit limits_[4];

    // The live plot: both temperatures against the limits set in the panel.
    void plotSample();
    TPlotFeed *plot_ = nullptr;
};

}  // namespace tarrow
