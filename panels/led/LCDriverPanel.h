#pragma once
// The constant-current LED driver panels (TfrmLC1601, TfrmLC1601A, TfrmLC2401A): the PWM LED
// driver design of PwmDriverPanel.h with, per output, a PWM slider and a gain byte (IREF, raw
// hexadecimal), the common PWMALL and IREFALL, the turn-on delay OFFSET, over-temperature and LED
// error reporting, and Write All / Read All in two transfers. The member table in
// LCDriverPanel.cpp sets the three apart; LC1601A adds the "Gradation Control" tab.

#include "panels/led/PwmDriverPanel.h"

class QGroupBox;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tarrow {

struct LcMember;
class TGradationPage;

class TLCDriverPanel : public TPwmDriverPanel {
    Q_OBJECT
public:
    TLCDriverPanel(IPanelHost *main, const QString &className);
    ~TLCDriverPanel() override;

    static const LcMember &memberOf(const QString &className);
    static std::vector<uint8_t> &imageOf(const QString &className);
    static std::vector<uint8_t> startImage(const QString &className);
    // "Detected LED open-circuit condition" and the other texts of a 2-bit error code.
    static QString errorText(int code);

    // Event handlers.
    void btnWriteAllClick();
    void btnReadAllClick();
    void btnReadMode2Click();
    void btnReadErrorFlagsClick();
    void btnCLRERRClick();
    void gainChange(int reg, int value);
    void subaddressChange(int reg, uint8_t value);

protected:
    void exportRegisterData() override;
    void onPwmChange(int output, uint8_t value) override;
    void onGroupChange(int reg, uint8_t value) override;
    void onLedoutChange(int j, uint8_t value) override;
    void onMode1Click(TStateCaptionBox *box) override;
    void onMode2Click(TStateCaptionBox *box) override;

private:
    void buildForm();
    QWidget *buildOtherPage();
    QWidget *buildGainPage();
    QTableWidget *errorList(const QString &name, int first, int count);
    uint8_t mode2Value() const;
    void showMode2(uint8_t value, bool byRead);
    void showBlock1();
    void showBlock2();
    void write(int reg, uint8_t value, bool switchOff);

    const LcMember &member_;
    std::vector<QSpinBox *> spnIREF;
    QSpinBox *spnIREFALL = nullptr;
    QSpinBox *spnOffset = nullptr;
    QLabel *lblOffset = nullptr;
    ui::VerticalSlider *trbPWMALL = nullptr;
    QLabel *lblPWMALL = nullptr, *lblPWMALLPercent = nullptr;
    QGroupBox *grbMode1 = nullptr;
    QGroupBox *grbMode2 = nullptr;
    TStateCaptionBox *chbOverTemp = nullptr, *chbError = nullptr, *chbFault = nullptr, *chbEXP_EN = nullptr;
    TStateCaptionBox *chbOCH = nullptr, *chbGroupControl = nullptr;
    std::vector<QTableWidget *> lstLEDerrors;
    TGradationPage *gradation_ = nullptr;
    QPushButton *btnWriteAll = nullptr;
    QPushButton *btnReadAll = nullptr;
};

}  // namespace tarrow
