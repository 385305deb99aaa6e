/*
 * Drives a 40-bit expander through five register kinds (input, output, polarity, configuration and
 * interrupt mask), each holding one byte per bank, plus the device-wide OUTCONF, ALLBNK and MODE
 * registers. A tab bar switches between the device configuration page, one page per bank, the
 * device ID group and the alert response group. On a bank tab, each kind's group shows that bank's
 * hex field and eight bit boxes. Fields, boxes and the device stay in step through fieldChange and
 * BoxClick, and a focus filter lets field edits trigger writes only while the user is in the
 * field. The device-wide registers live in a static shadow shared by all instances and reset on
 * construction: choice boxes edit shadow bits, and the Update functions load read bytes into the
 * shadow, its label and its boxes. With Auto Write on, edits are sent at once as single-byte
 * writes.
 */
#include "panels/expanders/XP4003.h"

#include "core/Messages.h"
#include "core/PanelHost.h"
#include "panels/common/ConvertOnExit.h"
#include "panels/common/DeviceIdGroup.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace tarrow {

namespace {
struct KindInfo {
    const char *field, *boxPrefix, *caption, *label, *readButton, *writeButton;
};
// Per-kind names and captions, indexed by Kind. A null writeButton means the kind gets only a Read
// button, which is the case for the input port alone.
constexpr KindInfo kKinds[TfrmXP4003::KindCount] = {
    {"edtIP", "IP", "Input Port %1", "Checked=high Uncheck=low", "btnReadIP", nullptr},
    {"edtOP", "OP", "Output Port %1", "Checked=high Uncheck=low", "btnReadOP", "btnWriteOP"},
    {"edtPOL", "PI", "Polarity Port %1", "Checked=inverted Uncheck=normal", "btnReadPolarity", "btnWritePolarity"},
    {"edtConfig", "IOC", "Configuration %1", "Checked=input Uncheck=output", "btnReadConfig", "btnWriteConfig"},
    {"edtMSK", "MSK", "Mask Interrupts %1", "Checked=masked Uncheck=unmasked", "btnReadInt", "btnWriteInt"},
};
// MODE bits of the boxes OEPOL, OCH, IOAC, SMBA (tags 0-3).
constexpr int kModeBits[4] = {0, 1, 3, 4};

// What each choice means depends on BSEL. With BSEL 0, item 0 means 0 and item 1 the actual value;
// with BSEL 1, item 0 means the actual value and item 1 means 1s. For bank 2, BSEL 1, item 0 the
// text ends in "Bank 2 are programmed with actual value".
QString allbnkText(int bank, int bsel, int item)
{
    const QString head = QStringLiteral("%1: all IOs configured as output in Bank %2 are programmed with ").arg(item).arg(bank);
    if (bsel == 1)
        return head + (item == 0 ? QStringLiteral("actual value") : QStringLiteral("1s"));
    return head + (item == 0 ? QStringLiteral("0") : QStringLiteral("actual value"));
}

// Sets or clears one bit: for 0x05, turning bit 1 on gives 0x07 and turning bit 0 off gives 0x04.
uint8_t withBit(uint8_t value, int bit, bool on)
{
    return static_cast<uint8_t>(on ? value | (1 << bit) : value & ~(1 << bit));
}
}  // namespace

TPanelKind &TfrmXP4003::kind()
{
    // Shared by all panels of this kind; the constructor puts the address back to 0x42 each time.
    static TPanelKind k{0x42, {}};
    return k;
}

TfrmXP4003::Shadows &TfrmXP4003::shadows()
{
    // One shadow set for the whole process, so a second panel sees the first panel's device-wide
    // values, and constructing it resets them.
    static Shadows s;
    return s;
}

TfrmXP4003::TfrmXP4003(IPanelHost *main) : TDevicePanel(main, QStringLiteral("TfrmXP4003"), kind())
{
    setWindowTitle(QStringLiteral("XP4001 / XP4002 / XP4003 40-bit IO Expander"));
    setKeyPreview(false);
    setSwitchOffOnFailure(false);
    // FormCreate: the device address and the shadows start from the form's values.
    kind().address = 0x42;
    // The choice boxes built below take their starting indexes from these default shadow bits.
    shadows() = Shadows{};

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("AdvTabSet"));
    tabs_->addTab(QStringLiteral("Device Configuration"));
    for (int b = 0; b < kBanks; ++b)
        tabs_->addTab(QStringLiteral("Bank %1").arg(b));
    tabs_->addTab(QStringLiteral("Device ID"));
    tabs_->addTab(QStringLiteral("Alert Response"));
    tabs_->setExpanding(false);

    // pnlI2C: address, Auto Write, Write All, Read All.
    TAddressCombo *cmb = addAddressCombo(AddressTable::Q64(), TAddressCombo::Mapping::ItemText);
    // The combo starts on 0x42 to match the address set in kind() just above.
    cmb->setCurrentIndex(static_cast<int>(AddressTable::Q64().indexOf(QStringLiteral("0x42"))));
    cmb->setToolTip(QStringLiteral("I²C Address Selection"));
    addAutoWrite(QStringLiteral("btnAutoWrite"), false);
    autoWrite()->setToolTip(QStringLiteral("Send any changes immediately to device"));
    auto *addressLabel = new QLabel(QStringLiteral("I²C Address"), this);
    pnlI2C_ = row({addressLabel, cmb, autoWrite(),
                   addButton(QStringLiteral("Write All"), QStringLiteral("btnWriteAll"), [this] { btnWriteAllClick(); }),
                   addButton(QStringLiteral("Read All"), QStringLiteral("btnReadAll"), [this] { btnReadAllClick(); })},
                  10);
    pnlI2C_->setObjectName(QStringLiteral("pnlI2C"));

    QList<QWidget *> groups;
    for (int k = 0; k < KindCount; ++k)
        groups << buildBankGroup(Kind(k));
    banks_ = row(groups, 8);
    configuration_ = buildDeviceConfiguration();
    // The ID group asks for the address at each read, so it follows later changes of the combo.
    deviceId_ = new TDeviceIdGroup(this, [this] { return deviceAddress(); }, this);

    alert_ = new QGroupBox(QStringLiteral("Alert Response Address"), this);
    alert_->setObjectName(QStringLiteral("grbAlertResponse"));
    {
        auto *fixed = new QLabel(QStringLiteral("19"), alert_);
        fixed->setObjectName(QStringLiteral("lblAlertAddress"));
        lblAlertResponse_ = new QLabel(QStringLiteral("??"), alert_);
        lblAlertResponse_->setObjectName(QStringLiteral("lblAlertResponse"));
        lblAlertResponse_->setFrameShape(QFrame::Panel);
        lblAlertResponse_->setFrameShadow(QFrame::Sunken);
        lblAlertResponse_->setAlignment(Qt::AlignCenter);
        lblAlertResponse_->setMinimumWidth(lblAlertResponse_->fontMetrics().horizontalAdvance(QStringLiteral("WWW")));
        QPushButton *send = addButton(QStringLiteral("Send"), QStringLiteral("btnSMBalert"), [this] { btnSMBalertClick(); });
        send->setToolTip(QStringLiteral("Send Alert Response Address"));
        auto *l = new QHBoxLayout(alert_);
        l->addWidget(fixed);
        l->addWidget(lblAlertResponse_);
        l->addWidget(send);
    }

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(tabs_);
    outer->addWidget(pnlI2C_, 0, Qt::AlignLeft);
    outer->addWidget(banks_, 0, Qt::AlignLeft);
    outer->addWidget(configuration_, 0, Qt::AlignLeft);
    outer->addWidget(deviceId_, 0, Qt::AlignLeft);
    outer->addWidget(alert_, 0, Qt::AlignLeft);
    outer->addStretch(1);

    connect(tabs_, &QTabBar::currentChanged, this, &TfrmXP4003::AdvTabSetChange);
    // Called once directly so that only the first tab's widgets are visible at start;
    // currentChanged fires only on later tab changes.
    AdvTabSetChange(tabs_->currentIndex());
}

QWidget *TfrmXP4003::buildBankGroup(Kind k)
{
    const KindInfo &info = kKinds[k];
    auto *g = new QGroupBox(QString::fromLatin1(info.caption).arg(0), this);
    g->setObjectName(QStringLiteral("grb") + QString::fromLatin1(info.boxPrefix));
    bankGroup_[k] = g;
    fieldStack_[k] = new QStackedWidget(g);
    // Configuration and mask start at FF and the other kinds at 00; the same text also sets the
    // starting bit boxes below.
    const QString reset = (k == CFG || k == MSK) ? QStringLiteral("FF") : QStringLiteral("00");
    for (int b = 0; b < kBanks; ++b) {
        // One field per bank, stacked so that only the selected bank's field is visible; its
        // register is base(k) + bank.
        auto *f = new THexRegisterEdit(QString::fromLatin1(info.field) + QString::number(b), base(k) + b, reset, 2);
        field_[k][b] = f;
        fieldStack_[k]->addWidget(f);
        if (k == IP) {
            f->setReadOnly(true);
            // edtIPChange: the input boxes follow, whatever the length.
            connect(f, &QLineEdit::textChanged, this, [this, b](const QString &text) {
                if (const auto v = parseHex(text); v && b == selectedBank())
                    boxes_[IP]->setValue(*v);
            });
            continue;
        }
        f->installEventFilter(this);  // enter / exit connect and disconnect the change handling
        TConvertOnExit::install(f);  // runs before the filter above: the exit conversion is still connected
        // Values shown by code arrive while the field is not focused, so connected_ is false and
        // nothing is written; only the user's own edits run fieldChange.
        connect(f, &THexRegisterEdit::valueChanged, this, [this, k, b] {
            if (connected_[k][b])
                fieldChange(k, b);
        });
    }
    // Sized from bank 0's field, using the larger of its hint and its current width, so switching
    // banks does not resize the group.
    fieldStack_[k]->setFixedSize(field_[k][0]->sizeHint().expandedTo(field_[k][0]->size()).width(),
                                 field_[k][0]->sizeHint().height());
    TBitBoxGroup::Options o;
    o.boxPrefix = QString::fromLatin1(info.boxPrefix);
    for (int bit = 0; bit < 8; ++bit)
        o.fixedCaptions << o.boxPrefix + QString::number(bit);
    o.displayOnly = k == IP;
    boxes_[k] = new TBitBoxGroup(o, g);
    boxes_[k]->setValue(reset == QLatin1String("FF") ? 0xFF : 0x00);
    // Input boxes are display only and get no click handler.
    if (k != IP)
        connect(boxes_[k], &TBitBoxGroup::clicked, this,
                [this, k](int weight, bool checked) { BoxClick(k, weight, checked); });
    auto *label = new QLabel(QString::fromLatin1(info.label), g);
    label->setWordWrap(true);

    // The tag is the kind's first register; the button handlers recover the kind as tag / 8 and
    // add the selected bank.
    const uint8_t tag = base(k);
    QList<QWidget *> buttons{addButton(QStringLiteral("Read"), QString::fromLatin1(info.readButton),
                                       [this, tag] { btnReadRegisterClick(tag); })};
    if (info.writeButton)
        buttons << addButton(QStringLiteral("Write"), QString::fromLatin1(info.writeButton),
                             [this, tag] { btnWriteRegistersClick(tag); });
    for (QWidget *b : buttons)
        b->setProperty("tag", tag);
    auto *l = new QVBoxLayout(g);
    l->addWidget(fieldStack_[k], 0, Qt::AlignHCenter);
    l->addWidget(boxes_[k], 0, Qt::AlignHCenter);
    l->addWidget(label);
    l->addWidget(row(buttons));
    l->addStretch(1);
    return g;
}

QComboBox *TfrmXP4003::choiceBox(const QString &name, const QStringList &items, int initial)
{
    auto *c = new QComboBox(this);
    c->setObjectName(name);
    c->addItems(items);
    c->setCurrentIndex(initial);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

QWidget *TfrmXP4003::buildDeviceConfiguration()
{
    const Shadows &s = shadows();
    // Puts a caption in column 0 and its choice box in column 1 of the given row.
    auto labelled = [this](QGridLayout *grid, int r, const QString &name, QComboBox *box) {
        grid->addWidget(new QLabel(name, this), r, 0);
        grid->addWidget(box, r, 1);
    };
    // Read: the shadow takes the byte (UpdateOUTCONF and siblings); Write: the shadow is sent.
    auto buttonsRow = [this](uint8_t reg, const QString &read, const QString &write) {
        return row({addButton(QStringLiteral("Read"), read,
                              [this, reg] {
                                  // Only a successful read updates the shadow and boxes; Write
                                  // always sends the current shadow byte.
                                  if (readByte(reg) == Status::Success)
                                      updateDeviceWide(reg, replyData(0));
                              }),
                    addButton(QStringLiteral("Write"), write, [this, reg] { writeRegister(reg, shadowOf(reg)); })});
    };

    // OUTCONF
    auto *out = new QGroupBox(QStringLiteral("OUTCONF"), this);
    out->setObjectName(QStringLiteral("grbOUTCONF"));
    auto *outGrid = new QGridLayout(out);
    const char *outNames[8] = {"OUT001", "OUT023", "OUT045", "OUT067", "OUT1", "OUT2", "OUT3", "OUT4"};
    for (int bit = 0; bit < 8; ++bit) {
        const QString what = bit < 4 ? QStringLiteral("IO0_%1 and IO0_%2 are ").arg(2 * bit).arg(2 * bit + 1)
                                     : QStringLiteral("BANK%1 : ").arg(bit - 3);
        // Each box shows one OUTCONF bit, with index 0 for open-drain and index 1 for totem-pole.
        // Bits 0 to 3 cover IO0 pin pairs and bits 4 to 7 cover banks 1 to 4.
        outconf_[bit] = choiceBox(QString::fromLatin1(outNames[bit]),
                                  {what + QStringLiteral("open-drain"), what + QStringLiteral("totem-pole")},
                                  (s.outconf >> bit) & 1);
        outconf_[bit]->setProperty("tag", bit);
        connect(outconf_[bit], &QComboBox::activated, this, [this, bit] { OUTConfChange(bit); });
        labelled(outGrid, bit, QString::fromLatin1(outNames[bit]), outconf_[bit]);
    }
    lblOUTCONF_ = new QLabel(this);
    lblOUTCONF_->setObjectName(QStringLiteral("lblOUTCONF"));
    outGrid->addWidget(lblOUTCONF_, 8, 0, 1, 2);
    outGrid->addWidget(buttonsRow(kOUTCONF, QStringLiteral("btnReadOUTCONF"), QStringLiteral("btnWriteOUTCONF")),
                       9, 0, 1, 2);

    // ALLBNK
    auto *all = new QGroupBox(QStringLiteral("ALLBNK"), this);
    all->setObjectName(QStringLiteral("grbALLBNK"));
    auto *allGrid = new QGridLayout(all);
    // BSEL is bit 7 of ALLBNK, and it also decides which wording the bank boxes get.
    const int bsel = (s.allbnk >> 7) & 1;
    bsel_ = choiceBox(QStringLiteral("cmbBSEL"), {QStringLiteral("0"), QStringLiteral("1")}, bsel);
    bsel_->setProperty("tag", 7);
    connect(bsel_, &QComboBox::activated, this, [this] { cmbBSELChange(); });
    labelled(allGrid, 0, QStringLiteral("BSEL"), bsel_);
    for (int b = 0; b < kBanks; ++b) {
        // Bank b's choice is bit b of ALLBNK.
        bank_[b] = choiceBox(QStringLiteral("B%1").arg(b), {allbnkText(b, bsel, 0), allbnkText(b, bsel, 1)},
                             (s.allbnk >> b) & 1);
        bank_[b]->setProperty("tag", b);
        connect(bank_[b], &QComboBox::activated, this, [this, b] { ALLBNKChange(b); });
        labelled(allGrid, b + 1, QStringLiteral("B%1").arg(b), bank_[b]);
    }
    lblALLBNK_ = new QLabel(this);
    lblALLBNK_->setObjectName(QStringLiteral("lblALLBNK"));
    allGrid->addWidget(lblALLBNK_, 6, 0, 1, 2);
    allGrid->addWidget(buttonsRow(kALLBNK, QStringLiteral("btnReadALLBNK"), QStringLiteral("btnWriteALLBNK")),
                       7, 0, 1, 2);

    // MODE
    auto *mode = new QGroupBox(QStringLiteral("MODE"), this);
    mode->setObjectName(QStringLiteral("grbMODE"));
    auto *modeGrid = new QGridLayout(mode);
    const char *modeNames[4] = {"cmbOEPOL", "cmbOCH", "cmbIOAC", "cmbSMBA"};
    const char *modeLabels[4] = {"OEPOL", "OCH", "IOAC", "SMBA"};
    const QStringList modeItems[4] = {
        {QStringLiteral("OE pin is active LOW"), QStringLiteral("OE pin is active HIGH")},
        {QStringLiteral("Change on STOP command"), QStringLiteral("Change on ACK")},
        {QStringLiteral("Does not respond to 'All Call\u2019"), QStringLiteral("Responds to 'All Call'")},
        {QStringLiteral("No response to Alert Response"), QStringLiteral("Response to an Alert Response")},
    };
    for (int t = 0; t < 4; ++t) {
        // Tag t edits MODE bit kModeBits[t], so tag 2 (IOAC) is bit 3. Bits 2, 5, 6 and 7 have no
        // box and keep whatever the shadow holds.
        mode_[t] = choiceBox(QString::fromLatin1(modeNames[t]), modeItems[t], (s.mode >> kModeBits[t]) & 1);
        mode_[t]->setProperty("tag", t);
        connect(mode_[t], &QComboBox::activated, this, [this, t] { cmbMODEChange(t); });
        labelled(modeGrid, t, QString::fromLatin1(modeLabels[t]), mode_[t]);
    }
    lblMODE_ = new QLabel(this);
    lblMODE_->setObjectName(QStringLiteral("lblMODE"));
    modeGrid->addWidget(lblMODE_, 4, 0, 1, 2);
    modeGrid->addWidget(buttonsRow(kMODE, QStringLiteral("btnReadMODE"), QStringLiteral("btnWriteMode")),
                        5, 0, 1, 2);
    modeGrid->setRowStretch(6, 1);

    // The labels show the whole shadow byte in hex, so bits that have no box are visible too.
    lblOUTCONF_->setText(QStringLiteral("OUTCONF=0x") + hexText(s.outconf));
    lblALLBNK_->setText(QStringLiteral("ALLBNK=0x") + hexText(s.allbnk));
    lblMODE_->setText(QStringLiteral("MODE=0x") + hexText(s.mode));

    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(out, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(all, 0, 1, Qt::AlignTop);
    grid->addWidget(mode, 1, 1, Qt::AlignTop);
    return page;
}

int TfrmXP4003::selectedBank() const
{
    // Tab 0 is the configuration page and tabs 1 to kBanks are the banks, so tab 3 gives bank 2;
    // tabs after the banks give -1.
    const int t = tabs_ ? tabs_->currentIndex() : 0;
    return t >= 1 && t <= kBanks ? t - 1 : -1;
}

bool TfrmXP4003::eventFilter(QObject *watched, QEvent *event)
{
    // Focus in sets connected_ for the watched field and focus out clears it; all fields of all
    // kinds are compared, and objects that are not fields match none.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        const bool leaving = event->type() == QEvent::FocusOut;
        // A menu or another window taking the focus is neither entering nor leaving the field.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            for (int k = 0; k < KindCount; ++k)
                for (int b = 0; b < kBanks; ++b)
                    if (field_[k][b] == watched)
                        connected_[k][b] = !leaving;
    }
    // The event is always passed on, so the field still gets its focus handling.
    return TDevicePanel::eventFilter(watched, event);
}

uint8_t TfrmXP4003::writeRegister(uint8_t reg, uint8_t value)
{
    // Returns the host's status so that callers can stop on failure.
    return main()->I2CWriteByte(deviceAddress(), reg, value);
}

uint8_t TfrmXP4003::readByte(uint8_t reg)
{
    reply().fill(0);
    main()->I2CReadByte(deviceAddress(), reg, reply());
    return replyStatus();
}

void TfrmXP4003::fieldChange(Kind k, int bank)
{
    // Text that does not parse leaves the boxes and the device unchanged.
    const auto v = field_[k][bank]->value();
    if (!v)
        return;
    boxes_[k]->setValue(*v);
    // The input kind is never written, even with Auto Write on.
    if (k != IP && autoWriteOn())
        writeRegister(static_cast<uint8_t>(base(k) + bank), static_cast<uint8_t>(*v));
}

void TfrmXP4003::showBoxesOf(Kind k)
{
    const int bank = selectedBank();
    if (bank < 0)
        return;
    if (k == IP) {
        if (const auto v = parseHex(field_[IP][bank]->text()))
            boxes_[IP]->setValue(*v);
        return;
    }
    // For the other kinds the field's change handling runs, which also writes the bank's register
    // when Auto Write is on.
    fieldChange(k, bank);
}

void TfrmXP4003::AdvTabSetChange(int tab)
{
    // Auto Write is switched off while the new bank is shown, so syncing the boxes sends nothing;
    // its state is restored at the end.
    const bool was = autoWrite()->isOn();
    autoWrite()->setOn(false);
    const int bank = selectedBank();
    // The address row is shown only on the configuration and bank tabs.
    pnlI2C_->setVisible(tab <= kBanks);
    banks_->setVisible(bank >= 0);
    configuration_->setVisible(tab == kTabDeviceConfiguration);
    deviceId_->setVisible(tab == kTabDeviceId);
    alert_->setVisible(tab == kTabAlertResponse);
    if (bank >= 0) {
        for (int k = 0; k < KindCount; ++k) {
            bankGroup_[k]->setTitle(QString::fromLatin1(kKinds[k].caption).arg(bank));
            fieldStack_[k]->setCurrentIndex(bank);
        }
        for (int k = 0; k < KindCount; ++k)
            showBoxesOf(Kind(k));  // writes nothing: Auto Write is off
    }
    autoWrite()->setOn(was);
}

void TfrmXP4003::BoxClick(Kind k, int weight, bool checked)
{
    const int bank = selectedBank();
    if (bank < 0)
        return;
    THexRegisterEdit *f = field_[k][bank];
    auto v = parseHex(f->text());
    if (!v) {
        ui::showError(f, hexConversionError(f->text()));
        return;
    }
    // weight is the clicked box's bit value: with field text 0F, checking 0x10 gives 1F and
    // unchecking 0x01 gives 0E.
    const int value = checked ? (*v | weight) : (*v & ~weight);
    f->showValue(value);  // not focused: its change handling is disconnected
    if (autoWriteOn())
        writeRegister(static_cast<uint8_t>(base(k) + bank), static_cast<uint8_t>(value));
}

void TfrmXP4003::btnReadRegisterClick(uint8_t tag)
{
    const int bank = selectedBank();
    if (bank < 0)
        return;
    // Because the tag is base(k), dividing by 8 gives the kind and tag + bank gives the register.
    const Kind k = Kind(tag / 8);
    if (readByte(static_cast<uint8_t>(tag + bank)) != Status::Success)
        return;
    {
        // Blocking signals keeps the input field's textChanged handler from running here;
        // showBoxesOf syncs the boxes instead.
        const QSignalBlocker quiet(field_[k][bank]);
        field_[k][bank]->showValue(replyData(0));
    }
    // The change handling runs even when the text did not change.
    showBoxesOf(k);
}

void TfrmXP4003::btnWriteRegistersClick(uint8_t tag)
{
    const int bank = selectedBank();
    if (bank < 0)
        return;
    const Kind k = Kind(tag / 8);
    THexRegisterEdit *f = field_[k][bank];
    const auto v = parseHex(f->text());
    if (!v) {
        ui::showError(f, hexConversionError(f->text()));
        return;
    }
    // Sends the field text as it stands; nothing else in the panel changes.
    writeRegister(static_cast<uint8_t>(tag + bank), static_cast<uint8_t>(*v));
}

void TfrmXP4003::btnReadAllClick()
{
    for (int k = 0; k < KindCount; ++k) {
        reply().fill(0);
        // One auto-increment read per kind fetches all banks at once, starting at the kind's first
        // register. A failed read ends Read All and leaves later kinds and the device-wide
        // registers unread.
        main()->I2CReadArray(deviceAddress(), static_cast<uint8_t>(kAutoIncrement80 | base(Kind(k))), kBanks, reply());
        if (replyStatus() != Status::Success)
            return;
        const Report data = reply();
        for (int b = 0; b < kBanks; ++b) {
            const QSignalBlocker quiet(field_[k][b]);
            // Bank b's byte sits at kReplyData + b in the copied reply.
            field_[k][b]->showValue(data[static_cast<size_t>(kReplyData + b)]);
        }
        // On a bank tab the boxes follow (and, with Auto Write on, the selected bank is written back).
        showBoxesOf(Kind(k));
    }
    // The device-wide registers are read one byte at a time after the banks, and each is loaded
    // into its shadow and choice boxes.
    for (uint8_t reg : {kOUTCONF, kALLBNK, kMODE}) {
        if (readByte(reg) != Status::Success)
            return;
        updateDeviceWide(reg, replyData(0));
    }
}

void TfrmXP4003::btnWriteAllClick()
{
    // Starts at OP because the input registers are read only. Every bank of a kind must parse
    // before that kind's block is sent, and a parse error or a failed write stops the rest.
    for (int k = OP; k < KindCount; ++k) {
        std::array<uint8_t, kBanks> data{};
        for (int b = 0; b < kBanks; ++b) {
            const auto v = parseHex(field_[k][b]->text());
            if (!v) {
                ui::showError(field_[k][b], hexConversionError(field_[k][b]->text()));
                return;
            }
            data[static_cast<size_t>(b)] = static_cast<uint8_t>(*v);
        }
        if (main()->I2CWriteArray(deviceAddress(), static_cast<uint8_t>(kAutoIncrement80 | base(Kind(k))), kBanks,
                                  data) != Status::Success)
            return;
    }
    // The device-wide registers are written from their shadows, not from the choice boxes.
    for (uint8_t reg : {kOUTCONF, kALLBNK, kMODE})
        if (writeRegister(reg, shadowOf(reg)) != Status::Success)
            return;
}

void TfrmXP4003::writeShadow(uint8_t reg, uint8_t value, QLabel *label, const QString &name)
{
    // The label always follows the shadow, while the device is written only when Auto Write is on.
    label->setText(name + QStringLiteral("=0x") + hexText(value));
    if (autoWriteOn())
        writeRegister(reg, value);
}

void TfrmXP4003::OUTConfChange(int bit)
{
    Shadows &s = shadows();
    // Index 1 (totem-pole) sets the bit and index 0 clears it.
    s.outconf = withBit(s.outconf, bit, outconf_[bit]->currentIndex() == 1);
    writeShadow(kOUTCONF, s.outconf, lblOUTCONF_, QStringLiteral("OUTCONF"));
}

void TfrmXP4003::ALLBNKChange(int bit)
{
    Shadows &s = shadows();
    s.allbnk = withBit(s.allbnk, bit, bank_[bit]->currentIndex() == 1);
    writeShadow(kALLBNK, s.allbnk, lblALLBNK_, QStringLiteral("ALLBNK"));
}

void TfrmXP4003::setAllbnkTexts(int bsel)
{
    for (int b = kBanks - 1; b >= 0; --b) {
        const int index = bank_[b]->currentIndex();
        // The index is saved and restored around the text change so that each bank keeps its
        // choice.
        bank_[b]->setItemText(0, allbnkText(b, bsel, 0));
        bank_[b]->setItemText(1, allbnkText(b, bsel, 1));
        bank_[b]->setCurrentIndex(index);
    }
}

void TfrmXP4003::cmbBSELChange()
{
    const int bsel = bsel_->currentIndex() == 1 ? 1 : 0;
    setAllbnkTexts(bsel);
    Shadows &s = shadows();
    // Changing BSEL rewrites the bank wording and sets or clears bit 7 of the ALLBNK shadow.
    s.allbnk = withBit(s.allbnk, 7, bsel == 1);
    writeShadow(kALLBNK, s.allbnk, lblALLBNK_, QStringLiteral("ALLBNK"));
}

void TfrmXP4003::cmbMODEChange(int tag)
{
    Shadows &s = shadows();
    s.mode = withBit(s.mode, kModeBits[tag], mode_[static_cast<size_t>(tag)]->currentIndex() == 1);
    writeShadow(kMODE, s.mode, lblMODE_, QStringLiteral("MODE"));
}

void TfrmXP4003::UpdateOUTCONF(uint8_t value)
{
    shadows().outconf = value;
    lblOUTCONF_->setText(QStringLiteral("OUTCONF=0x") + hexText(value));
    // setCurrentIndex does not emit activated, so loading a read value runs no change handler and
    // writes nothing.
    for (int bit = 0; bit < 8; ++bit)
        outconf_[static_cast<size_t>(bit)]->setCurrentIndex((value >> bit) & 1);
}

void TfrmXP4003::UpdateALLBNK(uint8_t value)
{
    shadows().allbnk = value;
    lblALLBNK_->setText(QStringLiteral("ALLBNK=0x") + hexText(value));
    // BSEL and the bank boxes take bit 7 and bits 0 upward of the byte just read.
    bsel_->setCurrentIndex((value >> 7) & 1);
    for (int b = 0; b < kBanks; ++b)
        bank_[static_cast<size_t>(b)]->setCurrentIndex((value >> b) & 1);
    // The bank texts follow the BSEL just read, so that they describe what the device does.
    setAllbnkTexts((value >> 7) & 1);
}

void TfrmXP4003::UpdateMODE(uint8_t value)
{
    shadows().mode = value;
    lblMODE_->setText(QStringLiteral("MODE=0x") + hexText(value));
    for (int t = 0; t < 4; ++t)
        mode_[static_cast<size_t>(t)]->setCurrentIndex((value >> kModeBits[t]) & 1);
}

uint8_t TfrmXP4003::shadowOf(uint8_t reg) const
{
    const Shadows &s = shadows();
    // Any register other than OUTCONF and ALLBNK maps to MODE.
    return reg == kOUTCONF ? s.outconf : reg == kALLBNK ? s.allbnk : s.mode;
}

void TfrmXP4003::updateDeviceWide(uint8_t reg, uint8_t value)
{
    // As in shadowOf, any register other than OUTCONF and ALLBNK is taken as MODE.
    if (reg == kOUTCONF)
        UpdateOUTCONF(value);
    else if (reg == kALLBNK)
        UpdateALLBNK(value);
    else
        UpdateMODE(value);
}

void TfrmXP4003::btnSMBalertClick()
{
    reply().fill(0);
    main()->I2CRead(kAlertResponseAddress, reply());
    lblAlertResponse_->setText(replyStatus() == Status::Success ? hexText(replyData(0)) : QStringLiteral("??"));
}

}  // namespace tarrow
