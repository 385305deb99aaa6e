#pragma once
// The LED dimmer and blinker panels (TfrmLD0201 ... TfrmLB1601): one design, set apart by their
// member of the table in LedMembers.h. Two PWM generators set with sliders, a four-position
// switch per output, every register shown on an LED-matrix display.

#include "panels/common/DevicePanel.h"
#include "panels/led/LedMembers.h"

#include <vector>

class QLabel;
class QPushButton;

namespace tarrow {

class IPanelHost;
namespace ui {
class FourPositionSwitch;
class LedMatrixDisplay;
class VerticalSlider;
}

class TLedPanel : public TDevicePanel {
    Q_OBJECT
public:
    TLedPanel(IPanelHost *main, const QString &className);
    ~TLedPanel() override;

    const led::LedMember &member() const { return member_; }
    // The device address and reply buffer of a panel kind.
    static TPanelKind &kindOf(const led::LedMember &member);

    // Event handlers.
    void trbPeriodChange(int generator, int value);
    void trbDCChange(int generator, int value);
    void vswLEDChange(int output, int code);
    void btnWriteAllClick();
    void btnReadInputClick();
    void btnReadAllClick();

private:
    void buildForm();
    void writeSelected(int reg, uint8_t value);
    void showRegister(int reg, uint8_t value);

    const led::LedMember &member_;

    QPushButton *btnWriteAll = nullptr;
    QPushButton *btnReadInput = nullptr;
    QPushButton *btnReadAll = nullptr;
    ui::VerticalSlider *trbPeriod[2] = {};
    ui::VerticalSlider *trbDC[2] = {};
    QLabel *stcPeriod[2] = {};
    QLabel *stcFreq[2] = {};
    QLabel *stcDC[2] = {};
    std::vector<ui::FourPositionSwitch *> vswLED;
    std::vector<QWidget *> lblLED;
    std::vector<ui::LedMatrixDisplay *> edtReg;
};

// The eight panel classes.
class TfrmLD0201 : public TLedPanel {
    Q_OBJECT
public:
    explicit TfrmLD0201(IPanelHost *main) : TLedPanel(main, QStringLiteral("TfrmLD0201")) {}
};
class TfrmLD0401 : public TLedPanel {
    Q_OBJECT
public:
    explicit TfrmLD0401(IPanelHost *main) : TLedPanel(main, QStringLiteral("TfrmLD0401")) {}
};
class TfrmLD0801 : public TLedPanel {
    Q_OBJECT
public:
    explicit TfrmLD0801(IPanelHost *main) : TLedPanel(main, QStringLiteral("TfrmLD0801")) {}
};
class TfrmLD1601 : public TLedPanel {
    Q_OBJECT
public:
    explicit TfrmLD1601(IPanelHost *main) : TLedPanel(main, QStringLiteral("TfrmLD1601")) {}
};
class TfrmLB0201 : public TLedPanel {
    Q_OBJECT
public:
    explicit TfrmLB0201(IPanelHost *main) : TLedPanel(main, QStringLiteral("TfrmLB0201")) {}
};
class TfrmLB0401 : public TLedPanel {
    Q_OBJECT
public:
    explicit TfrmLB0401(IPanelHost *main) : TLedPanel(main, QStringLiteral("TfrmLB0401")) {}
};
class TfrmLB0801 : public TLedPanel {
    Q_OBJECT
public:
    explicit TfrmLB0801(IPanelHost *main) : TLedPanel(main, QStringLiteral("TfrmLB0801")) {}
};
class TfrmLB1601 : public TLedPanel {
    Q_OBJECT
public:
    explicit TfrmLB1601(IPanelHost *main) : TLedPanel(main, QStringLiteral("TfrmLB1601")) {}
};

}  // namespace tarrow
