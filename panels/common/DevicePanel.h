#pragma once
// The device panel kit: the base class of every device panel and the pieces panels are built of.
//
// How a panel class is built on it (see panels/expanders/XP1605.cpp for a complete one):
//
//   class TfrmXP0808 : public TDevicePanel {
//   public:
//       explicit TfrmXP0808(IPanelHost *main) : TDevicePanel(main, "TfrmXP0808", kind()) {
//           setWindowTitle("...");
//           auto *output = addRegister({.reg = 1, .field = "edtOutput", .resetText = "FF",
//                                       .boxPrefix = "chbReg1", .words = words::HighLow,
//                                       .bitLabels = bitLabels("O")});
//           addAddressCombo(items, TAddressCombo::Mapping::ItemText);   // cmbAddress
//           addAutoWrite();                                            // chbAutoWrite
//           btnReadAll = addButton("Read All", "btnReadAll", [this] { btnReadAllClick(); });
//           ... lay the widgets out with QGridLayout / QHBoxLayout ...
//       }
//       static TPanelKind &kind() { static TPanelKind k{0x40}; return k; }   // outlives windows
//   };
//   // panels/<family>/Register<Family>.cpp:
//   classes.push_back({"TfrmXP0808", [](IPanelHost *m) { return new TfrmXP0808(m); }});
//
// Tests: tests/panels/PanelFixture.h opens a panel by class name on the virtual board, types into
// fields like a user and lists the transfers the board received ("40 W 06 0F").
//
// What a panel gets:
//  - per-kind state (TPanelKind: device address, 65-byte reply buffer) that outlives the window;
//    the int property "deviceAddress" that the shell's catalogue sets;
//  - lifecycle: FormActivate (ResetWarning when its MDI window becomes active), FormClose (the
//    window is released; closeRefusal() can keep it open), FormDestroy (ResetWarning, instance
//    reference cleared, DisableMenus when it was the last child);
//  - WriteByte / WriteWord / WriteArray / ReadByte / ReadWord / ReadArray on the device address,
//    a failed write switching Auto Write off (switchOffOnFailure option);
//  - registers from a table (addRegister, TRegisterSpec): field edtXxx (tag = register number),
//    bit boxes prefix+bit (tag = bit weight), written with WriteByte on change while Auto Write
//    is on (replace TRegisterField::onChange for other writes); readRegister / writeRegister for
//    the per-register Read and Write buttons;
//  - Auto Write (addAutoWrite: chbAutoWrite, "Auto Write On"/"Auto Write Off");
//    TAutoWriteSuspension for Read All;
//  - the key filter (FormKeyPress, on by default; setKeyPreview(false) for panels without one);
//  - TClickGuard for buttons whose click handling is disconnected while their transfer runs;
//  - THelpWindow::showHelp for help buttons.
//
// Options (variations of the common behaviour), each one call:
//  - address: addAddressCombo (cmbAddress, index table or item text), addAddressEdit (edtAddress),
//    addAddressLabel (lblAddress, text converted at every transfer), setAddressSource (any other
//    "no stored address" rule: the address is computed at every transfer);
//  - several devices on one panel: the *At helpers take the address and the Auto Write box;
//  - writes that never switch Auto Write off: setSwitchOffOnFailure(false);
//    an Auto Write box without caption change: addAutoWrite(name, false);
//  - field exit that converts instead of completing: THexRegisterEdit::setExitMode(None) and
//    your own focus handling (TAddressEdit is one such field);
//  - panel menus: createFileMenu() gives a "&File" menu with Close / Close All / Exit after the
//    panel's own entries; implement IMergedMenus (core/MergedMenus.h) to show it;
//  - polling: startPolling (a timer) or runPollLoop (a toggle button that loops until released),
//    with setPollingCloseMessage so that the panel refuses to close while polling runs;
//  - transfers built by the panel itself: main() offers every bus operation;
//  - multi-byte groups and auto-increment flags: WriteArray / ReadArray with the flag in the
//    register byte (kAutoIncrement80, kAutoIncrement10).

#include "board/Report.h"
#include "panels/common/AddressCombo.h"
#include "panels/common/AddressEdit.h"
#include "core/AddressTables.h"
#include "panels/common/AutoWriteBox.h"
#include "panels/common/BitBoxGroup.h"
#include "panels/common/ClickGuard.h"
#include "panels/common/HelpWindow.h"
#include "panels/common/HexRegisterEdit.h"
#include "panels/common/KeyFilter.h"
#include "panels/common/MarkupCheckBox.h"
#include "panels/common/RegisterField.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <span>

class QGroupBox;
class QLabel;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QTimer;

namespace tarrow {

class IPanelHost;

// State of a panel kind, one per panel class for the whole run.
struct TPanelKind {
    uint8_t address = 0;  // 8-bit write address
    Report reply{};       // the reply of the kind's last read
};

class TDevicePanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int deviceAddress READ deviceAddressProperty WRITE setDeviceAddressProperty)
public:
    static constexpr uint8_t kAutoIncrement80 = 0x80;
    static constexpr uint8_t kAutoIncrement10 = 0x10;

    TDevicePanel(IPanelHost *main, const QString &className, TPanelKind &kind, QWidget *parent = nullptr);
    ~TDevicePanel() override;  // FormDestroy

    IPanelHost *main() const { return main_; }
    const QString &className() const { return className_; }
    TPanelKind &kind() { return kind_; }
    Report &reply() { return kind_.reply; }
    uint8_t replyStatus() const { return kind_.reply[kReplyStatus]; }
    uint8_t replyData(int i = 0) const { return kind_.reply[static_cast<size_t>(kReplyData + i)]; }

    // --- Device address -----------------------------------------------------------------
    // The address every transfer uses: the stored one, or the one the address source gives now.
    uint8_t deviceAddress();
    // Stores the address (and shows it in an address edit or label, where the panel has one).
    void setDeviceAddress(uint8_t address);
    int deviceAddressProperty() { return deviceAddress(); }
    void setDeviceAddressProperty(int address) { setDeviceAddress(static_cast<uint8_t>(address)); }

    TAddressCombo *addAddressCombo(const QStringList &items, TAddressCombo::Mapping mapping,
                                   std::vector<uint8_t> table = {});
    TAddressEdit *addAddressEdit(const QString &defaultText, bool writeBack = true);
    // A display-only address text lblAddress; its text is converted at every transfer.
    QLabel *addAddressLabel(uint8_t address);
    // No stored address: the source is asked at every transfer (nullopt keeps the stored one).
    void setAddressSource(std::function<std::optional<uint8_t>()> source) { addressSource_ = std::move(source); }
    TAddressCombo *addressCombo() const { return addressCombo_; }

    // --- Auto Write -----------------------------------------------------------------------
    TAutoWriteBox *addAutoWrite(const QString &objectName = QStringLiteral("chbAutoWrite"), bool captionChanges = true,
                                bool checked = true);
    TAutoWriteBox *autoWrite() const { return autoWrite_; }
    bool autoWriteOn() const { return autoWrite_ && autoWrite_->isOn(); }
    void setSwitchOffOnFailure(bool on) { switchOffOnFailure_ = on; }

    // --- Panel helpers (status 0 = success) -------------------------------------------------
    uint8_t WriteByte(uint8_t subaddress, uint8_t databyte);
    // databyte0 to register subaddress, databyte1 to the next, in one transfer.
    uint8_t WriteWord(uint8_t subaddress, uint8_t databyte0, uint8_t databyte1);
    // I2CWriteArray with the count as the panel passes it (see BoardLink).
    uint8_t WriteArray(uint8_t subaddress, uint16_t numBytes, std::span<const uint8_t> data);
    // Reads into reply(): status at reply()[2], values from reply()[3]; returns the status.
    uint8_t ReadByte(uint8_t subaddress);
    uint8_t ReadWord(uint8_t subaddress);
    uint8_t ReadArray(uint8_t subaddress, int numBytes);
    // A 16-bit register sent most significant byte first (the temperature sensors' form): two bytes
    // read into value, or the value written with a count of 2.
    uint8_t readWordMsbFirst(uint8_t subaddress, uint16_t &value);
    uint8_t writeWordMsbFirst(uint8_t subaddress, uint16_t value);
    // Several devices on one panel: the same on a given address, with that device's Auto Write box.
    uint8_t WriteByteAt(uint8_t address, TAutoWriteBox *box, uint8_t subaddress, uint8_t databyte);
    uint8_t WriteArrayAt(uint8_t address, TAutoWriteBox *box, uint8_t subaddress, uint16_t numBytes,
                         std::span<const uint8_t> data);
    uint8_t ReadByteAt(uint8_t address, uint8_t subaddress);
    uint8_t ReadArrayAt(uint8_t address, uint8_t subaddress, int numBytes);

    // --- Registers ------------------------------------------------------------------------
    // Creates the register's field and boxes (children of this panel, to be laid out by the
    // panel); a change writes it with WriteByte while Auto Write is on.
    TRegisterField *addRegister(const TRegisterSpec &def);
    TRegisterField *registerField(int reg) const;
    // Read button: ReadByte; on success the value is shown (the change handling runs). Returns the status.
    uint8_t readRegister(TRegisterField *field);
    // Write button: the field's value with WriteByte whatever Auto Write says. Returns the status
    // (InvalidParameters, nothing sent, when the field cannot be converted).
    uint8_t writeRegister(TRegisterField *field);
    // Two registers in one transfer: ReadWord / WriteWord at the lower one.
    uint8_t readPair(TRegisterField *low, TRegisterField *high);
    uint8_t writePair(TRegisterField *low, TRegisterField *high);

    // A push button with caption, object name and click handler.
    QPushButton *addButton(const QString &caption, const QString &objectName, std::function<void()> onClick);
    // Layout helpers: widgets (null entries skipped) in a column or a row, in a plain widget.
    static QWidget *column(const QList<QWidget *> &widgets, int spacing = 4);
    static QWidget *row(const QList<QWidget *> &widgets, int spacing = 6);
    // A group box with a caption and object name around the given widgets, laid out in a row.
    static QGroupBox *group(const QString &caption, const QString &objectName, const QList<QWidget *> &widgets,
                            Qt::Orientation orientation = Qt::Horizontal);
    // The usual top row of a panel: the address control in its group "Device Address"
    // (grbAddress), the Auto Write box, "Read All" (btnReadAll) and "Write All" (btnWriteAll).
    // Call after addAutoWrite.
    QWidget *commandRow(QWidget *addressControl, std::function<void()> readAll, std::function<void()> writeAll);
    // The usual column of a register: caption label (optional), field, boxes, then the buttons.
    static QWidget *registerColumn(TRegisterField *field, const QList<QWidget *> &buttons,
                                   const QString &caption = QString());

    // --- Options --------------------------------------------------------------------------
    // Key preview with the panel-wide key filter (on by default).
    void setKeyPreview(bool on);
    bool keyPreview() const { return keyFilter_ != nullptr; }
    // Panel menu: "&File" with the given actions, then Close, Close All, separator, Exit.
    QMenu *createFileMenu(const QList<QAction *> &panelActions);
    // Polling by timer: tick every intervalMs until stopPolling().
    void startPolling(int intervalMs, std::function<void()> tick);
    void stopPolling();
    bool isPolling() const;
    // Polling by a toggle button: while the button is down, step() runs and pending events are
    // processed once per pass; step() returning false releases the button.
    void runPollLoop(QAbstractButton *toggle, const std::function<bool()> &step);
    // While polling runs, a close request shows this message and the panel stays open.
    void setPollingCloseMessage(const QString &message) { pollingCloseMessage_ = message; }

    // The MDI window that holds this panel (null before it is placed).
    QMdiSubWindow *subWindow() const;

protected:
    // Activation of the panel's window: clears the status bar's message.
    virtual void FormActivate();
    // A non-empty text keeps the panel open and is shown to the user.
    virtual QString closeRefusal() const;
    void closeEvent(QCloseEvent *event) override;  // FormClose

private:
    void FormDestroy();
    uint8_t afterWrite(uint8_t status, TAutoWriteBox *box);

    IPanelHost *main_;
    QString className_;
    TPanelKind &kind_;
    TAutoWriteBox *autoWrite_ = nullptr;
    TAddressCombo *addressCombo_ = nullptr;
    TAddressEdit *addressEdit_ = nullptr;
    QLabel *addressLabel_ = nullptr;
    std::function<std::optional<uint8_t>()> addressSource_;
    TKeyFilter *keyFilter_ = nullptr;
    bool switchOffOnFailure_ = true;
    std::map<int, TRegisterField *> registers_;
    QTimer *pollTimer_ = nullptr;
    bool pollLoopRunning_ = false;
    QString pollingCloseMessage_;
};

}  // namespace tarrow
