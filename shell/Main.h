#pragma once
// The main window: the multiple-document parent, owner of the board connection and its status
// bar, and the bus interface every child window calls.

#include "board/BoardLink.h"
#include "core/PanelHost.h"

#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <memory>

class QMdiArea;
class QAction;

namespace tarrow {

class TStatusPanels;
class TAboutBox;
namespace sim { class VirtualHid; }

class TfrmMain : public QMainWindow, public IPanelHost {
    Q_OBJECT
public:
    // Takes the HID controller (real or virtual) and starts following device changes.
    explicit TfrmMain(std::unique_ptr<HidController> controller, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The main window of the running program (the one last created), or null.
    static TfrmMain *instance();

    BoardLink &link() { return *link_; }
    QMdiArea *mdiArea() const override { return mdiArea_; }
    TStatusPanels *statusPanels() const { return status_; }
    QProgressBar *progressBar() const override;
    void repaintStatus() override;
    void showStatusText(const QString &markup) override;
    QWidget *hostWidget() override { return this; }
    // The virtual board's HID side when the program runs on it, else null.
    sim::VirtualHid *virtualHid() const { return virtualHid_; }

    // --- Bus interface (see BoardLink) ---
    uint8_t I2CWrite(uint8_t a, uint8_t d) override { return link_->I2CWrite(a, d); }
    uint8_t I2CWriteByte(uint8_t a, uint8_t s, uint8_t d) override { return link_->I2CWriteByte(a, s, d); }
    uint8_t I2CWriteArray(uint8_t a, uint8_t s, uint16_t n, std::span<const uint8_t> data) override { return link_->I2CWriteArray(a, s, n, data); }
    void I2CRead(uint8_t a, Report &in) override { link_->I2CRead(a, in); }
    void I2CReadCount(uint8_t a, uint8_t c, Report &in) override { link_->I2CReadCount(a, c, in); }
    void I2CReadByte(uint8_t a, uint8_t s, Report &in) override { link_->I2CReadByte(a, s, in); }
    void I2CReadArray(uint8_t a, uint8_t s, int n, Report &in) override { link_->I2CReadArray(a, s, n, in); }
    uint8_t I2CDeviceWrite(const Report &out) override { return link_->I2CDeviceWrite(out); }
    uint8_t I2CDeviceRead(const Report &out, Report &in) override { return link_->I2CDeviceRead(out, in); }
    uint8_t SPIWriteArray(uint16_t t, uint16_t r, std::span<const uint8_t> data, Report &in) override { return link_->SPIWriteArray(t, r, data, in); }
    uint8_t SPIWriteRead(uint16_t t, std::span<const uint8_t> data, Report &in) override { return link_->SPIWriteRead(t, data, in); }
    void HID_UpdateClock(uint32_t khz, bool drive) { link_->HID_UpdateClock(khz, drive); }
    uint8_t HID_SPI_SCLK(uint8_t div, uint8_t mode) { return link_->HID_SPI_SCLK(div, mode); }
    void ErrorMessage(uint8_t status) override { link_->ErrorMessage(status); }

    // --- Window menu and status ---
    void EnableMenus() override;
    void DisableMenus() override;
    void ResetWarning() override;
    int MDIChildCount() const override;

    // Index of the SPI clock last chosen (1 = 1 MHz).
    int SCLK = 1;

    // --- Menu commands (child windows with their own File menu call these too) ---
    // Closes the active child window; disables the window entries when none is left.
    void mnuCloseClick() override;
    // Closes every child window, the last created first, then disables the window entries.
    void mnuCloseAllClick() override;
    // Closes every child window, the last created first, then the main window (ending the program).
    void mnuExitClick() override;
    // The Device menu entry of catalogue row `row` (see shell/Catalogue.h), and opening it.
    QAction *deviceAction(int row) const { return deviceActions_.value(row); }
    QWidget *openDevice(int row);
    // Enables the Device menu entries whose panel class exists, disables the others.
    void refreshDeviceMenu();
    // The bus clock dialogs (Options menu, status panels 4 and 5).
    void openI2CClockDialog();
    void openSPIClockDialog();
    // The About box: created if none exists; mnuAboutClick shows it modally.
    TAboutBox *aboutBox();
    void mnuAboutClick();

signals:
    // A status panel was clicked while a board is attached.
    void statusPanelClicked(int panel);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void buildMenus();
    void buildDeviceMenu();
    void onConnectionChanged(bool attached);
    // Closes the child windows, the last created first; stops at one that refuses. True when
    // none is left.
    bool closeAllChildren();
    // Shows the active child's own menus in place of the File menu (see IMergedMenus).
    void updateMergedMenus();

    std::unique_ptr<BoardLink> link_;
    sim::VirtualHid *virtualHid_ = nullptr;
    QMdiArea *mdiArea_ = nullptr;
    TStatusPanels *status_ = nullptr;
    QList<QAction *> deviceActions_;
    QList<QPointer<QMenu>> merged_;

public:
    // Menu entries other parts of the shell and the tests reach by name.
    QMenu *mnuFile = nullptr;
    QMenu *mnuDevice = nullptr;
    QMenu *mnuOptions = nullptr;
    QMenu *mnuWindow = nullptr;
    QMenu *mnuHelp = nullptr;
    QMenu *mnuVirtualBoard = nullptr;
    QAction *mnuClose = nullptr;
    QAction *mnuCloseAll = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnuCascade = nullptr;
    QAction *mnuTile = nullptr;
    QAction *mnuMinimizeAll = nullptr;
    QAction *mnuI2CFrequency = nullptr;
    QAction *mnuSPIClock = nullptr;
    QAction *mnuIgnoreAcknowledge = nullptr;
    QAction *mnuI2CHomePage = nullptr;
    QAction *mnuDocumentation = nullptr;
    QAction *mnuBoardHomePage = nullptr;
    QAction *mnuAbout = nullptr;
    QAction *mnuUpdate = nullptr;  // the update wizard's entry: never shown
    QAction *mnuUnplug = nullptr;
    QAction *mnuPlugIn = nullptr;
    QAction *mnuPopulation = nullptr;
};

}  // namespace tarrow
