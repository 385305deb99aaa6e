#pragma once
// The I2C clock dialog: the clock in kHz, sent to the board on "OK".

#include "shell/ClockDialog.h"

class QCheckBox;
class QFrame;
class QSpinBox;

namespace tarrow {

class TfrmBitrate : public TClockDialog {
    Q_OBJECT
public:
    // The dialog that exists, or null.
    static TfrmBitrate *instance();
    // Creates the dialog if none exists (showing the clock last sent), shows it and brings it to the
    // front. An existing dialog keeps the value being edited.
    static TfrmBitrate *open(TfrmMain *main);

    QFrame *pnlClock = nullptr;
    QSpinBox *spnClock = nullptr;
    QCheckBox *chbDrive = nullptr;

    void btnOKClick();

private:
    explicit TfrmBitrate(TfrmMain *main);
};

}  // namespace tarrow
