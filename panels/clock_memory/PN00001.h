#pragma once
// The expander-with-EEPROM panel (XP0803, XP0804): the device's two functions answer at two
// addresses. An EEPROM editor (16 x 16 grid, byte and whole-memory read, write and verify, fill
// value, page write time) and an I/O expander section (one port byte with eight lamps). The grid
// is saved to and opened from a data file (panels/clock_memory/PN00001File.h).
//
// Whole-memory write, read and verify show their progress in the status bar, keep the window
// repainting and can be cancelled with "Cancel"; while one runs, the panel's other controls are
// disabled and closing it cancels the run first.

#include "core/MergedMenus.h"
#include "panels/clock_memory/PN00001File.h"
#include "panels/common/DevicePanel.h"

#include <array>
#include <optional>

class QAction;
class QMenu;
class QSpinBox;
class QTableWidget;

namespace tarrow {

class TLampCheckBox;

class TfrmPN00001 : public TDevicePanel, public IMergedMenus {
    Q_OBJECT
public:
    explicit TfrmPN00001(IPanelHost *main);
    ~TfrmPN00001() override;

    // The EEPROM address is the kind's device address (0xB0 at program start).
    static TPanelKind &kind();
    // The rest of the kind's state, kept for the whole run.
    struct KindState {
        uint8_t ioAddress = 0x30;
        int writeTime = 10;
        pnfile::MemImage fileImage{};
    };
    static KindState &state();

    static QString defaultCaption() { return QStringLiteral("XP0803 / XP0804 System Maintenance and Control Devices"); }

    QList<QMenu *> mergedMenus() const override;

    bool changed() const { return changed_; }
    QString fileName() const { return path_; }
    bool running() const { return running_; }
    // Asks a running whole-memory operation to stop after its current transfer.
    void cancelRun() { cancel_ = true; }
    // Cell text of EEPROM byte address (0..255).
    QString cellText(int address) const;
    int wordAddress() const { return (activeRow_ - 1) * 16 + (activeColumn_ - 1); }

    // File menu commands (also for tests); a save returns whether the file was written.
    void mnuOpenClick();
    bool mnuSaveClick();
    bool mnuSaveAsClick();

protected:
    void FormActivate() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildEeprom();
    QWidget *buildIo();

    void setCellText(int address, const QString &text);
    // The 256 grid bytes; nullopt (conversion error shown) when a cell is not hexadecimal.
    std::optional<std::array<uint8_t, 256>> gridImage();
    void cellActivated(int row, int column);

    void edtAddressChange(int value);
    void edtIOAddressExit();
    void edtPresetExit();
    void spnCycleTimeChange(int value);

    void btnReadOneClick();
    void btnWriteOneClick();
    void btnReadClick();
    void btnWriteClick();
    void btnVerifyClick();
    void btnSetClick();

    void btnWriteIOClick();
    void btnReadIOClick();
    void edtIOChange(int value);
    void chbPortChange(int weight, bool lit);
    void showLamps(int value);

    // Whole-memory runs: progress in the status bar, the other controls disabled.
    void beginRun(int maximum);
    void stepRun();
    void endRun();
    void setRunControls(bool running);
    // Waits ms milliseconds while the window keeps repainting; returns early when cancelled.
    void waitMs(int ms);
    void setStatus(const QString &text, const char *colour);

    bool saveTo(const QString &path);
    QString saveDialogTitle() const;

    QTableWidget *stgMemory = nullptr;
    QLabel *lblWord = nullptr;
    QSpinBox *spnCycleTime = nullptr;
    THexRegisterEdit *edtAddress = nullptr;
    THexRegisterEdit *edtPreset = nullptr;
    THexRegisterEdit *edtIOAddress = nullptr;
    THexRegisterEdit *edtIO = nullptr;
    QPushButton *btnRead = nullptr, *btnWriteOne = nullptr, *btnWrite = nullptr, *btnVerify = nullptr,
                *btnReadOne = nullptr, *btnSet = nullptr, *btnCancel = nullptr, *btnWriteIO = nullptr,
                *btnReadIO = nullptr;
    std::array<TLampCheckBox *, 8> chbP{};
    TLampCheckBox *chbAuto = nullptr;
    QWidget *grbEEPROM = nullptr;
    QWidget *grbIO = nullptr;
    QMenu *mnuFile = nullptr;
    QAction *mnuOpen = nullptr, *mnuSave = nullptr, *mnuSaveAs = nullptr;

    int activeRow_ = 1;
    int activeColumn_ = 1;
    bool changed_ = false;
    bool saved_ = false;  // a save happened: the save dialog has its second title
    QString path_;        // the file last opened or saved
    bool running_ = false;
    bool cancel_ = false;
    bool closeAfterRun_ = false;
};

}  // namespace tarrow
