#pragma once
// What the two bus clock dialogs share: a small window that stays on top, opens centred on the
// screen, has no close box and no other way out than its "OK" button, and is not modal.

#include <QDialog>

class QPushButton;

namespace tarrow {

class TfrmMain;

class TClockDialog : public QDialog {
    Q_OBJECT
public:
    QPushButton *btnOK = nullptr;

protected:
    TClockDialog(TfrmMain *main, const QString &title);

    // Shows the dialog (centred the first time) and brings it to the front.
    void bringUp();
    // Hides the dialog and deletes it once control returns to the event loop.
    void release();

    void reject() override;  // Escape does not dismiss it
    // Refuses the window system's close requests; a close by the program releases the dialog.
    void closeEvent(QCloseEvent *event) override;

    TfrmMain *main_;

private:
    bool placed_ = false;
    bool releasing_ = false;
};

}  // namespace tarrow
