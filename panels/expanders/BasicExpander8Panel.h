#pragma once
// What the 8-bit and 4-bit basic expander panels share (TfrmXP0808, TfrmXP0809, TfrmXP0401):
// one port with Input (0), Output (1), Polarity (2) and Configuration (3), each register in a
// group "Register N" with its field, its bit boxes and its Read (and Write) button. The panels
// differ in their initial texts, their address control and their Read All / Write All rules,
// which they give in a Setup.

#include "panels/common/DevicePanel.h"

class QPushButton;

namespace tarrow {

class TBasicExpander8Panel : public TDevicePanel {
    Q_OBJECT
public:
    struct Setup {
        QString title;
        int bits = 8;                       // boxes per register (4 on the 4-bit panel)
        QString resetTexts[4];              // edtRead, edtOutput, edtPolarity, edtConfig
        bool grayedUndefined = false;       // undefined input boxes in the third state
        bool readAllStopsOnFailure = true;  // else every Read button's action runs
        bool writeAllDirect = false;        // I2CWriteByte directly: no Auto Write switch-off
    };

    TBasicExpander8Panel(IPanelHost *main, const QString &className, TPanelKind &kind, const Setup &setup);

    // The Read and Write buttons' actions (each disconnects its own click handling meanwhile).
    void btnReadClick(int reg);
    void btnWriteClick(int reg);
    void btnReadAllClick();
    void btnWriteAllClick();

    TRegisterField *field(int reg) const { return reg_[reg]; }
    QPushButton *readButton(int reg) const { return read_[reg]; }
    QPushButton *writeButton(int reg) const { return write_[reg]; }

protected:
    // Lays out the form with the address control (in its group) in the top row.
    void layOut(QWidget *addressControl);

private:
    Setup setup_;
    TRegisterField *reg_[4] = {};
    QPushButton *read_[4] = {};
    QPushButton *write_[4] = {};
};

}  // namespace tarrow
