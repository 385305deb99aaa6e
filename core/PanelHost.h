#pragma once
// What a child window (device panel or expert window) needs of the main window: the bus
// operations, the status display and the window-menu bookkeeping. The main window (shell/Main.h)
// implements it; panels and expert windows know only this, so they can be built and tested
// against any host.

#include "board/Report.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <span>

class QMdiArea;
class QProgressBar;

namespace tarrow {

class IPanelHost {
public:
    virtual ~IPanelHost() = default;

    // --- Bus operations (see board/BoardLink.h); each shows its status in status panel 0 ---
    virtual uint8_t I2CWrite(uint8_t a, uint8_t d) = 0;
    virtual uint8_t I2CWriteByte(uint8_t a, uint8_t s, uint8_t d) = 0;
    virtual uint8_t I2CWriteArray(uint8_t a, uint8_t s, uint16_t n, std::span<const uint8_t> data) = 0;
    virtual void I2CRead(uint8_t a, Report &in) = 0;
    virtual void I2CReadCount(uint8_t a, uint8_t c, Report &in) = 0;
    virtual void I2CReadByte(uint8_t a, uint8_t s, Report &in) = 0;
    virtual void I2CReadArray(uint8_t a, uint8_t s, int n, Report &in) = 0;
    virtual uint8_t I2CDeviceWrite(const Report &out) = 0;
    virtual uint8_t I2CDeviceRead(const Report &out, Report &in) = 0;
    virtual uint8_t SPIWriteArray(uint16_t t, uint16_t r, std::span<const uint8_t> data, Report &in) = 0;
    virtual uint8_t SPIWriteRead(uint16_t t, std::span<const uint8_t> data, Report &in) = 0;
    // Shows the text of a status code in status panel 0.
    virtual void ErrorMessage(uint8_t status) = 0;

    // --- Status display ---
    // The progress bar of status panel 1 (long writes, reads and verifies).
    virtual QProgressBar *progressBar() const = 0;
    // Repaints the status bar at once (for loops that do not return to the event loop).
    virtual void repaintStatus() = 0;
    // Shows a panel's own text (caption markup, core/Markup.h) in status panel 0.
    virtual void showStatusText(const QString &markup) = 0;

    // --- Window menu and the MDI area ---
    virtual QMdiArea *mdiArea() const = 0;
    virtual void EnableMenus() = 0;
    virtual void DisableMenus() = 0;
    virtual void ResetWarning() = 0;
    virtual int MDIChildCount() const = 0;
    // The main window's File menu commands (child windows with their own File menu call them).
    virtual void mnuCloseClick() = 0;
    virtual void mnuCloseAllClick() = 0;
    virtual void mnuExitClick() = 0;

    // The host as a widget (the main window), for parenting and for noticing its destruction.
    virtual QWidget *hostWidget() = 0;

    // The live host is the one last created and not yet going away. A host that has begun to go
    // away closes its children first, and they must not touch its status bar or menus then, nor
    // call it at all: isLive compares, it never dereferences.
    static void setLiveHost(IPanelHost *host);
    static bool isLive(const IPanelHost *host);
};

// A host reference that turns null when the host's widget is destroyed (QPointer semantics), for
// windows that may outlive a call into the host.
class HostPointer {
public:
    HostPointer() = default;
    explicit HostPointer(IPanelHost *host) : host_(host), widget_(host ? host->hostWidget() : nullptr) {}
    IPanelHost *get() const { return widget_ ? host_ : nullptr; }
    operator IPanelHost *() const { return get(); }
    IPanelHost *operator->() const { return get(); }

private:
    IPanelHost *host_ = nullptr;
    QPointer<QWidget> widget_;
};

}  // namespace tarrow
