#pragma once
// The individual-PWM LED driver panels (TfrmLW0402, TfrmLW0801, TfrmLW1601, TfrmLW2401): one
// design, set apart by their member of the table in LWDriverPanel.cpp (outputs, register map,
// controls present, captions). A slider per output, group PWM and group frequency, an LEDOUT
// combo box per output, the Mode 1 / Mode 2 boxes, sub-addresses and All Call; every change is
// written at once while Auto Write is ticked; Write All and Read All move the whole register
// block; the software reset goes to the drivers' reset address; the 8-, 16- and 24-output panels
// export their registers; the 24-output panel sets the chase sequence.

#include "panels/led/PwmDriverPanel.h"

class QGroupBox;
class QPushButton;
class QSpinBox;

namespace tarrow {

struct LwMember;

class TLWDriverPanel : public TPwmDriverPanel {
    Q_OBJECT
public:
    TLWDriverPanel(IPanelHost *main, const QString &className);
    ~TLWDriverPanel() override;

    const LwMember &member() const { return member_; }
    static const LwMember &memberOf(const QString &className);
    // The register image of a panel kind.
    static std::vector<uint8_t> &imageOf(const QString &className);
    // The register values Write All sends (in register order) and the export composes.
    std::vector<uint8_t> writeAllBlock() const;
    std::vector<uint8_t> composedBlock() const;

    // Event handlers.
    void btnWriteAllClick();
    void btnReadAllClick();
    void btnResetClick();
    void btnSendChaseClick();
    void spnChaseChange(int value);
    void cmbOUTNEChange(int index);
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
    void resetImage();
    uint8_t mode1Value() const;
    uint8_t mode2Value() const;
    void showModeCaptions();
    void showLedoutCaption();

    const LwMember &member_;
    QGroupBox *grbMode1 = nullptr;
    QGroupBox *grbMode2 = nullptr;
    QGroupBox *grbLEDOUT = nullptr;
    QComboBox *cmbOUTNE = nullptr;
    TStateCaptionBox *chbOUTDRV = nullptr;
    QSpinBox *spnChase = nullptr;
    QPushButton *btnWriteAll = nullptr;
    QPushButton *btnReadAll = nullptr;
    QPushButton *btnReset = nullptr;
    QPushButton *btnSendChase = nullptr;
};

}  // namespace tarrow
