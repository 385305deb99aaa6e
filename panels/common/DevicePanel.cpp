/*
 * Implements the device panel base: lifecycle hooks tied to the host's MDI area, address
 * resolution, bus helpers, register wiring, layout helpers, the File menu and two styles of
 * polling. Every transfer helper ends in one of the *At methods. Reads zero the kind's reply
 * buffer, let the host fill it and return its status byte. Writes pass the host's status through
 * afterWrite(). deviceAddress() is called at each transfer, so an address source or control change
 * counts from the next transfer on. kind_ is shared by every window of one class, so the stored
 * address and the last reply survive a closed window.
 */
#include "panels/common/DevicePanel.h"

#include "core/Messages.h"
#include "core/PanelHost.h"
#include "core/PanelRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace tarrow {

TDevicePanel::TDevicePanel(IPanelHost *main, const QString &className, TPanelKind &kind, QWidget *parent)
    : QWidget(parent), main_(main), className_(className), kind_(kind)
{
    // A leading 'T' is dropped: "TfrmXP0808" becomes the object name "frmXP0808".
    setObjectName(className.startsWith(QLatin1Char('T')) ? className.mid(1) : className);
    setAttribute(Qt::WA_DeleteOnClose);
    if (main_)
        connect(main_->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
            // The signal fires for every window of the area, and with null when none is active;
            // only activation of our own window runs FormActivate.
            if (w && w->widget() == this)
                FormActivate();
        });
    setKeyPreview(true);
}

TDevicePanel::~TDevicePanel() { FormDestroy(); }

void TDevicePanel::FormActivate()
{
    if (main_)
        main_->ResetWarning();
}

QString TDevicePanel::closeRefusal() const
{
    // The message is returned only while polling runs and a message was set; an empty result lets
    // the close go ahead.
    if (isPolling() && !pollingCloseMessage_.isEmpty())
        return pollingCloseMessage_;
    return QString();
}

void TDevicePanel::closeEvent(QCloseEvent *event)
{
    const QString refusal = closeRefusal();
    if (!refusal.isEmpty()) {
        ui::showMessage(this, refusal);
        event->ignore();
        return;
    }
    // Released, never hidden: WA_DeleteOnClose destroys the panel once the close is handled.
    event->accept();
}

void TDevicePanel::FormDestroy()
{
    // Stopping the timer and clearing the flag ends both polling styles; a running loop sees the
    // flag at its next check.
    if (pollTimer_)
        pollTimer_->stop();
    pollLoopRunning_ = false;
    // The per-class reference is cleared only while it still points at this panel, so a newer
    // instance of the same class stays registered.
    QPointer<QWidget> &ref = instanceReference(className_);
    if (ref.data() == this)
        ref = nullptr;
    // The main window may be going away itself (it closes its children first); then there is no
    // status bar or menu left to touch.
    if (!IPanelHost::isLive(main_))
        return;
    main_->ResetWarning();
    // The last child: no other MDI window left (ours may still be listed while it is destroyed).
    QMdiSubWindow *own = nullptr;
    // Walks up the parents to find our own MDI window, which may still be listed while it is being
    // destroyed.
    for (QObject *o = parent(); o; o = o->parent())
        if ((own = qobject_cast<QMdiSubWindow *>(o)))
            break;
    int others = 0;
    // A window counts as another only if it is neither our sub-window nor holds this panel; with
    // none left the host's menus are disabled.
    for (QMdiSubWindow *w : main_->mdiArea()->subWindowList())
        if (w != own && w->widget() != this)
            ++others;
    if (others == 0)
        main_->DisableMenus();
}

QMdiSubWindow *TDevicePanel::subWindow() const
{
    for (QObject *o = parent(); o; o = o->parent())
        if (auto *w = qobject_cast<QMdiSubWindow *>(o))
            return w;
    return nullptr;
}

// --- Address ------------------------------------------------------------------------------

uint8_t TDevicePanel::deviceAddress()
{
    // A source value is also stored into the kind; nullopt from the source keeps the stored
    // address.
    if (addressSource_)
        if (const auto a = addressSource_())
            kind_.address = *a;
    return kind_.address;
}

void TDevicePanel::setDeviceAddress(uint8_t address)
{
    kind_.address = address;
    if (addressEdit_)
        addressEdit_->showAddress(address);
    if (addressLabel_)
        addressLabel_->setText(addressText(address));
}

TAddressCombo *TDevicePanel::addAddressCombo(const QStringList &items, TAddressCombo::Mapping mapping,
                                             std::vector<uint8_t> table)
{
    addressCombo_ = new TAddressCombo(items, mapping, std::move(table), this);
    // cmbAddressChange
    connect(addressCombo_, &TAddressCombo::addressChosen, this, [this](uint8_t a) { kind_.address = a; });
    return addressCombo_;
}

TAddressEdit *TDevicePanel::addAddressEdit(const QString &defaultText, bool writeBack)
{
    addressEdit_ = new TAddressEdit(defaultText, writeBack, this);
    // The edit's default text sets the starting address when it converts; otherwise the kind's
    // stored address is kept.
    if (const auto a = addressEdit_->address())
        kind_.address = *a;
    connect(addressEdit_, &TAddressEdit::addressEntered, this, [this](uint8_t a) { kind_.address = a; });
    return addressEdit_;
}

QLabel *TDevicePanel::addAddressLabel(uint8_t address)
{
    addressLabel_ = new QLabel(addressText(address), this);
    addressLabel_->setObjectName(QStringLiteral("lblAddress"));
    kind_.address = address;
    setAddressSource([this]() -> std::optional<uint8_t> {
        // Once the label is gone the source yields nullopt, so the stored address is used.
        if (!addressLabel_)
            return std::nullopt;
        return parseAddressText(addressLabel_->text());
    });
    return addressLabel_;
}

// --- Auto Write ---------------------------------------------------------------------------

TAutoWriteBox *TDevicePanel::addAutoWrite(const QString &objectName, bool captionChanges, bool checked)
{
    autoWrite_ = new TAutoWriteBox(this, objectName, captionChanges, checked);
    return autoWrite_;
}

uint8_t TDevicePanel::afterWrite(uint8_t status, TAutoWriteBox *box)
{
    // Auto Write is switched off only for a failed status with the option on and a box given; the
    // status is returned unchanged either way.
    if (status != Status::Success && switchOffOnFailure_ && box)
        box->switchOff();
    return status;
}

// --- Panel helpers ------------------------------------------------------------------------

uint8_t TDevicePanel::WriteByte(uint8_t subaddress, uint8_t databyte)
{
    // The panel's own Auto Write box, possibly null, is passed, so without addAutoWrite a failed
    // write switches nothing off.
    return WriteByteAt(deviceAddress(), autoWrite_, subaddress, databyte);
}

uint8_t TDevicePanel::WriteWord(uint8_t subaddress, uint8_t databyte0, uint8_t databyte1)
{
    // The array write puts NumBytes + 1 bytes of the buffer on the wire: with a count of 2 both
    // data bytes, and a third only where the buffer holds one (it does not: sent as 0).
    const uint8_t data[2] = {databyte0, databyte1};
    return WriteArray(subaddress, 2, data);
}

uint8_t TDevicePanel::WriteArray(uint8_t subaddress, uint16_t numBytes, std::span<const uint8_t> data)
{
    return WriteArrayAt(deviceAddress(), autoWrite_, subaddress, numBytes, data);
}

uint8_t TDevicePanel::ReadByte(uint8_t subaddress) { return ReadByteAt(deviceAddress(), subaddress); }

// A two-byte array read: the registers' values land in replyData(0) and replyData(1).
uint8_t TDevicePanel::ReadWord(uint8_t subaddress) { return ReadArray(subaddress, 2); }

uint8_t TDevicePanel::ReadArray(uint8_t subaddress, int numBytes)
{
    return ReadArrayAt(deviceAddress(), subaddress, numBytes);
}

uint8_t TDevicePanel::readWordMsbFirst(uint8_t subaddress, uint16_t &value)
{
    const uint8_t status = ReadArray(subaddress, 2);
    // On failure value is left untouched. Example: reply bytes 0x01 and 0x90 give 0x0190 = 400.
    if (status == 0)
        value = static_cast<uint16_t>(replyData(0) << 8 | replyData(1));
    return status;
}

uint8_t TDevicePanel::writeWordMsbFirst(uint8_t subaddress, uint16_t value)
{
    // Example: 0x0190 is sent as {0x01, 0x90}.
    const uint8_t data[] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value & 0xFF)};
    return WriteArray(subaddress, 2, data);
}

uint8_t TDevicePanel::WriteByteAt(uint8_t address, TAutoWriteBox *box, uint8_t subaddress, uint8_t databyte)
{
    return afterWrite(main_->I2CWriteByte(address, subaddress, databyte), box);
}

uint8_t TDevicePanel::WriteArrayAt(uint8_t address, TAutoWriteBox *box, uint8_t subaddress, uint16_t numBytes,
                                   std::span<const uint8_t> data)
{
    return afterWrite(main_->I2CWriteArray(address, subaddress, numBytes, data), box);
}

uint8_t TDevicePanel::ReadByteAt(uint8_t address, uint8_t subaddress)
{
    // Zeroing first keeps bytes of an earlier read from showing; the returned status is the byte
    // the host wrote at kReplyStatus.
    kind_.reply.fill(0);
    main_->I2CReadByte(address, subaddress, kind_.reply);
    return kind_.reply[kReplyStatus];
}

uint8_t TDevicePanel::ReadArrayAt(uint8_t address, uint8_t subaddress, int numBytes)
{
    kind_.reply.fill(0);
    main_->I2CReadArray(address, subaddress, numBytes, kind_.reply);
    return kind_.reply[kReplyStatus];
}

// --- Registers ----------------------------------------------------------------------------

TRegisterField *TDevicePanel::addRegister(const TRegisterSpec &def)
{
    auto *field = new TRegisterField(def, this);
    // emplace keeps an existing entry, so for a repeated register number registerField() returns
    // the first field, though the second is still created.
    registers_.emplace(def.reg, field);
    // Read-only registers get no handler and so never write on change.
    if (!def.readOnly)
        field->onChange = [this, field](int value) {
            // Auto Write is checked at each change, so switching it takes effect on the next edit.
            if (autoWriteOn())
                WriteByte(static_cast<uint8_t>(field->reg()), static_cast<uint8_t>(value));
        };
    return field;
}

TRegisterField *TDevicePanel::registerField(int reg) const
{
    const auto it = registers_.find(reg);
    return it == registers_.end() ? nullptr : it->second;
}

uint8_t TDevicePanel::readRegister(TRegisterField *field)
{
    const uint8_t status = ReadByte(static_cast<uint8_t>(field->reg()));
    if (status == Status::Success)
        field->show(replyData(0));
    return status;
}

uint8_t TDevicePanel::writeRegister(TRegisterField *field)
{
    const auto v = field->value();
    if (!v)
        return Status::InvalidParameters;
    return WriteByte(static_cast<uint8_t>(field->reg()), static_cast<uint8_t>(*v));
}

uint8_t TDevicePanel::readPair(TRegisterField *low, TRegisterField *high)
{
    // One transfer at the lower register; the first reply byte goes to low, the second to high, so
    // high must be the register after low.
    const uint8_t status = ReadWord(static_cast<uint8_t>(low->reg()));
    if (status == Status::Success) {
        const uint8_t a = replyData(0), b = replyData(1);
        low->show(a);
        high->show(b);
    }
    return status;
}

uint8_t TDevicePanel::writePair(TRegisterField *low, TRegisterField *high)
{
    const auto a = low->value();
    // Both fields are checked before anything is sent; either failing conversion sends nothing.
    if (!a)
        return Status::InvalidParameters;
    const auto b = high->value();
    if (!b)
        return Status::InvalidParameters;
    return WriteWord(static_cast<uint8_t>(low->reg()), static_cast<uint8_t>(*a), static_cast<uint8_t>(*b));
}

QPushButton *TDevicePanel::addButton(const QString &caption, const QString &objectName, std::function<void()> onClick)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(objectName);
    // Not an auto-default button, so it is not turned into the default button when it gets the
    // focus.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [onClick = std::move(onClick)] { onClick(); });
    return b;
}

QWidget *TDevicePanel::column(const QList<QWidget *> &widgets, int spacing)
{
    // Created without a parent; it gets one when the caller adds it to a layout.
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (QWidget *c : widgets)
        if (c)
            l->addWidget(c, 0, Qt::AlignHCenter);
    // The trailing stretch keeps the items packed at the top when the column is taller than they
    // need.
    l->addStretch(1);
    return w;
}

QWidget *TDevicePanel::row(const QList<QWidget *> &widgets, int spacing)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (QWidget *c : widgets)
        if (c)
            l->addWidget(c, 0, Qt::AlignTop);
    return w;
}

QGroupBox *TDevicePanel::group(const QString &caption, const QString &objectName, const QList<QWidget *> &widgets,
                               Qt::Orientation orientation)
{
    auto *g = new QGroupBox(caption);
    g->setObjectName(objectName);
    // The casts give both branches of the conditional a common type.
    QBoxLayout *l = orientation == Qt::Horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(g))
                                                  : static_cast<QBoxLayout *>(new QVBoxLayout(g));
    for (QWidget *c : widgets)
        if (c)
            l->addWidget(c, 0, orientation == Qt::Horizontal ? Qt::AlignTop : Qt::AlignHCenter);
    return g;
}

QWidget *TDevicePanel::commandRow(QWidget *addressControl, std::function<void()> readAll,
                                  std::function<void()> writeAll)
{
    QGroupBox *address = group(QStringLiteral("Device Address"), QStringLiteral("grbAddress"), {addressControl});
    // autoWrite() is null without an earlier addAutoWrite; row() skips null entries, so the row
    // then has no Auto Write box.
    QWidget *actions = row({autoWrite(), addButton(QStringLiteral("Read All"), QStringLiteral("btnReadAll"), std::move(readAll)),
                            addButton(QStringLiteral("Write All"), QStringLiteral("btnWriteAll"), std::move(writeAll))});
    return row({address, actions}, 16);
}

QWidget *TDevicePanel::registerColumn(TRegisterField *field, const QList<QWidget *> &buttons, const QString &caption)
{
    QList<QWidget *> items;
    // The caption label is added only for a non-empty caption.
    if (!caption.isEmpty())
        items << new QLabel(caption);
    items << field->edit();
    if (field->boxes())
        items << field->boxes();
    items << buttons;
    return column(items);
}

// --- Options ------------------------------------------------------------------------------

void TDevicePanel::setKeyPreview(bool on)
{
    // Repeated calls with the same value change nothing; the filter is created or deleted only on
    // a real change.
    if (on && !keyFilter_)
        keyFilter_ = new TKeyFilter(this);
    else if (!on && keyFilter_) {
        delete keyFilter_;
        keyFilter_ = nullptr;
    }
}

QMenu *TDevicePanel::createFileMenu(const QList<QAction *> &panelActions)
{
    auto *menu = new QMenu(QStringLiteral("&File"), this);
    menu->setObjectName(QStringLiteral("mnuFile"));
    for (QAction *a : panelActions)
        menu->addAction(a);
    QAction *close = menu->addAction(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("mnuClose"));
    connect(close, &QAction::triggered, this, [this] {
        // Closing the MDI window removes its frame as well; a panel not placed in one closes
        // itself.
        if (QMdiSubWindow *w = subWindow())
            w->close();
        else
            this->close();
    });
    QAction *closeAll = menu->addAction(QStringLiteral("Close All"));
    closeAll->setObjectName(QStringLiteral("mnuCloseAll"));
    // main_ is captured by value, not this, so the action does not reach into the panel itself.
    connect(closeAll, &QAction::triggered, this, [main = main_] {
        if (main)
            main->mnuCloseAllClick();
    });
    menu->addSeparator();
    QAction *exit = menu->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    connect(exit, &QAction::triggered, this, [main = main_] {
        if (main)
            main->hostWidget()->close();
    });
    return menu;
}

void TDevicePanel::startPolling(int intervalMs, std::function<void()> tick)
{
    // The timer is created once and reused by later calls.
    if (!pollTimer_) {
        pollTimer_ = new QTimer(this);
        pollTimer_->setObjectName(QStringLiteral("tmrPoll"));
    }
    // Removing the old connection keeps a restart with a new tick from running the previous tick
    // too.
    pollTimer_->disconnect();
    connect(pollTimer_, &QTimer::timeout, this, [tick = std::move(tick)] { tick(); });
    pollTimer_->start(intervalMs);
}

void TDevicePanel::stopPolling()
{
    if (pollTimer_)
        pollTimer_->stop();
}

bool TDevicePanel::isPolling() const { return (pollTimer_ && pollTimer_->isActive()) || pollLoopRunning_; }

void TDevicePanel::runPollLoop(QAbstractButton *toggle, const std::function<bool()> &step)
{
    // A second call while the loop runs, for example from a click handled by processEvents,
    // returns at once.
    if (pollLoopRunning_)
        return;
    // Guarded pointers because processEvents can delete the panel or the button during the loop;
    // the loop then ends.
    QPointer<TDevicePanel> self(this);
    QPointer<QAbstractButton> button(toggle);
    pollLoopRunning_ = true;
    while (self && button && button->isChecked() && pollLoopRunning_) {
        if (!step()) {
            if (button)
                button->setChecked(false);
            break;
        }
        // Handling events here is what lets the user release the button, or close the panel,
        // between steps.
        QApplication::processEvents(QEventLoop::AllEvents);
    }
    // The member is touched only if the panel still exists after the loop.
    if (self)
        pollLoopRunning_ = false;
}

}  // namespace tarrow
