/*
 * Builds the TR0001 panel. It has an address combo, one read group per register (the reply shows
 * in the caption as hex and in a text), and write controls for the configuration, rate and four
 * limits. The write controls send only while Auto Write is on. Every successful temperature read
 * feeds a plot of both temperatures against the panel's spin box limits. Each read returns the
 * device status, zero on success, and Read All and Write All stop at the first nonzero one.
 */
#include "panels/temperature/TR0001.h"

#include "core/PanelHost.h"
#include "panels/common/PlotFeed.h"
#include "panels/common/PlotWindow.h"
#include "panels/temperature/MonitorStatus.h"
#include "panels/temperature/MonitorConversions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarrow {

using tr::hex2;
using tr::signed8;

namespace {

// The same pair of words serves the RC mask bit (read) and the WC mask bit (written).
const TBitWords kAlertWords{QStringLiteral("Alert interrupt disabled"), QStringLiteral("Alert interrupt enabled")};
const TBitWords kStandbyWords{QStringLiteral("Standby mode"), QStringLiteral("Running mode")};
const TBitWords kStandbyWriteWords{QStringLiteral("Standby mode enabled"), QStringLiteral("Running mode enabled")};
// Indexed by the RCR register value, 0..7. ReadRCR leaves the text unchanged for any value of 8 or
// more.
const QStringList kReadRates{QStringLiteral("Conversion rate=0.0625 Hz"), QStringLiteral("Conversion rate=0.125 Hz"),
                             QStringLiteral("Conversion rate=0.25 Hz"),   QStringLiteral("Conversion rate=0.5 Hz"),
                             QStringLiteral("Conversion rate=1 Hz"),      QStringLiteral("Conversion rate=2 Hz"),
                             QStringLiteral("Conversion rate=4 Hz"),      QStringLiteral("Conversion rate=8 Hz")};

// Shows whole signed degrees without the locale, e.g. 0xC9 gives "-55°C" and 0x7F gives "127°C".
QString degrees(uint8_t value) { return QString::number(signed8(value)) + QStringLiteral("°C"); }

}  // namespace

// One state for all TR0001 windows, starting at address 0x30.
TPanelKind &TfrmTR0001::kindState()
{
    static TPanelKind state{0x30, {}};
    return state;
}

TfrmTR0001::TfrmTR0001(IPanelHost *main) : TDevicePanel(main, QStringLiteral("TfrmTR0001"), kindState())
{
    setWindowTitle(QStringLiteral("TR0001(A) Temperature Monitor"));
    setKeyPreview(false);
    // With IndexTable mapping, the combo index picks the entry of this table. Index 0 is 0x30,
    // which matches the address set two lines below.
    const std::vector<uint8_t> table{0x30, 0x32, 0x34, 0x52, 0x54, 0x56, 0x98, 0x9A, 0x9C};
    QStringList items;
    for (uint8_t a : table)
        items << QStringLiteral("0x") + hex2(a);
    TAddressCombo *cmbAddress = addAddressCombo(items, TAddressCombo::Mapping::IndexTable, table);
    cmbAddress->setCurrentIndex(0);
    setDeviceAddress(0x30);
    addAutoWrite(QStringLiteral("chbAuto"));

    lblTempRIT = new QLabel(QStringLiteral("Internal Temp = 127°C"), this);
    lblTempRIT->setObjectName(QStringLiteral("lblTempRIT"));
    grbRIT = readGroup(QStringLiteral("grbRIT"), QStringLiteral("RIT Register(0x00)"), lblTempRIT,
                       QStringLiteral("btnReadReg0"), [this] { ReadRIT(); });
    lblTempRET = new QLabel(QStringLiteral("External Temp = 127°C"), this);
    lblTempRET->setObjectName(QStringLiteral("lblTempRET"));
    grbRET = readGroup(QStringLiteral("grbRET"), QStringLiteral("RET Register(0x01)"), lblTempRET,
                       QStringLiteral("btnRET"), [this] { ReadRET(); });

    // Six status boxes, BUSY down to OPEN, without the critical bits.
    statusBoxes = new TStateBoxes(monitorStatusBits(false), false, true, this);
    grbStatus = readGroup(QStringLiteral("grbStatus"), QStringLiteral("Status Byte (0x02)"), statusBoxes,
                          QStringLiteral("btnReadStatus"), [this] { ReadRS(); });

    rcBoxes = new TStateBoxes({{QStringLiteral("chbMask"), 0x80, kAlertWords},
                                     {QStringLiteral("chbRunStop"), 0x40, kStandbyWords}},
                                    false, true, this);
    // Boxes are numbered in the order of the bit list passed above, so 0 is the 0x80 bit and 1 is
    // the 0x40 bit.
    chbMask = rcBoxes->box(0);
    chbRunStop = rcBoxes->box(1);
    grbRC = readGroup(QStringLiteral("grbRC"), QStringLiteral("RC Register (0x03)"), rcBoxes,
                      QStringLiteral("btnReadRC"), [this] { ReadRC(); });
    rcBoxes->setObjectName(QStringLiteral("pnlRC"));

    // Unlike the read-only RC boxes, these are clickable. Every click rebuilds the WC byte in
    // chbWCClick.
    wcBoxes = new TStateBoxes({{QStringLiteral("chbWCM"), 0x80, kAlertWords},
                                     {QStringLiteral("chbWCRS"), 0x40, kStandbyWriteWords}},
                                    false, false, this);
    chbWCM = wcBoxes->box(0);
    chbWCRS = wcBoxes->box(1);
    connect(wcBoxes, &TStateBoxes::clicked, this, [this] { chbWCClick(); });
    // The initial "=0x00" matches both WC boxes starting unchecked.
    grbWC = group(QStringLiteral(" WC Register (0x09)=0x00"), QStringLiteral("grbWC"), {wcBoxes}, Qt::Vertical);

    // Rate item 2 matches cmbWCR's initial index 2 and the WCR caption "=0x02".
    lblRCR = new QLabel(kReadRates[2], this);
    lblRCR->setObjectName(QStringLiteral("lblRCR"));
    grbRCR = readGroup(QStringLiteral("grbRCR"), QStringLiteral("RCR Register (0x04)"), lblRCR,
                       QStringLiteral("btnRCR"), [this] { ReadRCR(); });
    cmbWCR = new QComboBox(this);
    cmbWCR->setObjectName(QStringLiteral("cmbWCR"));
    cmbWCR->addItems({QStringLiteral("0.0625 Hz"), QStringLiteral("0.1250 Hz"), QStringLiteral("0.2500 Hz"),
                      QStringLiteral("0.5000 Hz"), QStringLiteral("1.0000 Hz"), QStringLiteral("2.0000 Hz"),
                      QStringLiteral("4.0000 Hz"), QStringLiteral("8.0000 Hz")});
    // The combo index is the value written to register 0x0A, so index 2 sends 0x02.
    cmbWCR->setCurrentIndex(2);
    // activated fires only on a user choice, never on setCurrentIndex, so building the panel
    // writes nothing.
    connect(cmbWCR, &QComboBox::activated, this, [this] { WCRWrite(); });
    grbWCR = group(QStringLiteral(" WCR Register (0x0A)=0x02"), QStringLiteral("grbWCR"), {cmbWCR});

    // Each limit is read from 0x05..0x08 and written to 0x0B..0x0E. The last field is the starting
    // value in whole degrees, shown in the text and the spin box.
    limits_[0] = {QStringLiteral("RIHL"), QStringLiteral("WIHL"), QStringLiteral("Int High Temp Limit="), 0x05, 0x0B, 127};
    limits_[1] = {QStringLiteral("RILL"), QStringLiteral("WILL"), QStringLiteral("Int Low Temp Limit="), 0x06, 0x0C, -55};
    limits_[2] = {QStringLiteral("REHL"), QStringLiteral("WEHL"), QStringLiteral("Ext High Temp Limit="), 0x07, 0x0D, 127};
    limits_[3] = {QStringLiteral("RELL"), QStringLiteral("WELL"), QStringLiteral("Ext Low Temp Limit="), 0x08, 0x0E, -55};
    auto *limitGrid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        Limit &l = limits_[i];
        l.label = new QLabel(l.caption + QString::number(l.initial) + QStringLiteral("°C"), this);
        l.label->setObjectName(QStringLiteral("lbl") + l.read);
        // For RIHL this gives the group "grbRIHL" titled "RIHL Register(0x05)" with a button
        // "btnRIHL".
        l.group = readGroup(QStringLiteral("grb") + l.read,
                            QStringLiteral("%1 Register(0x%2)").arg(l.read, hex2(l.readReg)), l.label,
                            QStringLiteral("btn") + l.read, [this, i] { ReadLimit(i); });
        l.spin = new QSpinBox(this);
        l.spin->setObjectName(QStringLiteral("spn") + l.write);
        // The range of a signed byte. The cast to uint8_t on writing sends two's complement, e.g.
        // -55 becomes 0xC9.
        l.spin->setRange(-128, 127);
        l.spin->setValue(l.initial);
        // With keyboard tracking off, valueChanged fires only when an edit is finished. Typing
        // "-55" therefore writes once, not once per key.
        l.spin->setKeyboardTracking(false);
        // Connected after setValue, so the initial value is not written.
        connect(l.spin, &QSpinBox::valueChanged, this, [this, i] { spnLimitChange(i); });
        auto *caption = new QLabel(QStringLiteral(" %1 (0x%2)").arg(l.write, hex2(l.writeReg)), this);
        caption->setBuddy(l.spin);
        limitGrid->addWidget(l.group, i, 0);
        limitGrid->addWidget(caption, i, 1);
        limitGrid->addWidget(l.spin, i, 2);
    }

    auto *btnOneShot = addButton(QStringLiteral("One Shot"), QStringLiteral("btnOneShot"), [this] { btnOneShotClick(); });
    auto *btnReadAll = addButton(QStringLiteral("Read All"), QStringLiteral("btnReadAll"), [this] { btnReadAllClick(); });
    auto *btnWriteAll = addButton(QStringLiteral("Write All"), QStringLiteral("btnWriteAll"), [this] { btnWriteAllClick(); });

    auto *grid = new QGridLayout(this);
    grid->addWidget(row({group(QStringLiteral("Device Address"), QStringLiteral("grbAddress"), {cmbAddress}),
                         group(QStringLiteral("Auto Write"), QStringLiteral("grbAutoWrite"), {autoWrite()})}),
                    0, 0, 1, 2);
    auto *left = new QVBoxLayout;
    left->addWidget(grbRIT);
    left->addWidget(grbRET);
    left->addWidget(grbStatus);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(row({grbRC, grbWC}));
    right->addWidget(row({grbRCR, grbWCR}));
    right->addLayout(limitGrid);
    // Channel order is fixed: 0 Internal and 1 External, 2..5 the four limits in limits_ order, 6
    // and 7 the two flags. plotSample addresses them by these numbers.
    plot_ = new TPlotFeed(windowTitle(), this);
    for (const char *n : {"Internal", "External"})
        plot_->addChannel(QString::fromLatin1(n), TPlotFeed::Kind::Value);
    for (const Limit &l : limits_)
        plot_->addChannel(l.caption.chopped(1), TPlotFeed::Kind::Threshold);
    plot_->addChannel(QStringLiteral("Internal outside its limits"), TPlotFeed::Kind::Flag);
    plot_->addChannel(QStringLiteral("External outside its limits"), TPlotFeed::Kind::Flag);
    right->addWidget(row({btnOneShot, btnReadAll, btnWriteAll, makePlotButton(this, plot_)}));
    right->addStretch(1);
    grid->addLayout(left, 1, 0);
    grid->addLayout(right, 1, 1);
    // Column 2 and row 2 hold nothing. Stretching them keeps the content packed at the top left.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
}

// Makes a group holding the content and a "Read" button with the given object name, which runs
// onRead when clicked.
QGroupBox *TfrmTR0001::readGroup(const QString &name, const QString &title, QWidget *content, const QString &button,
                                 std::function<void()> onRead)
{
    return group(title, name, {content, addButton(QStringLiteral("Read"), button, std::move(onRead))});
}

// --- Reads -----------------------------------------------------------------------------------------

uint8_t TfrmTR0001::ReadRIT()
{
    // On success, the title gets the raw hex and the text gets signed degrees. Plot channel 0
    // receives the value and one sample is taken. On failure nothing changes.
    const uint8_t status = ReadByte(0x00);
    if (status == 0) {
        grbRIT->setTitle(QStringLiteral("RIT Register(0x00)=0x") + hex2(replyData()));
        lblTempRIT->setText(QStringLiteral("Internal Temp = ") + degrees(replyData()));
        plot_->set(0, signed8(replyData()));
        plotSample();
    }
    return status;
}

uint8_t TfrmTR0001::ReadRET()
{
    // Same as ReadRIT, for register 0x01 and plot channel 1.
    const uint8_t status = ReadByte(0x01);
    if (status == 0) {
        grbRET->setTitle(QStringLiteral("RET Register(0x01) = 0x") + hex2(replyData()));
        lblTempRET->setText(QStringLiteral("External Temp = ") + degrees(replyData()));
        plot_->set(1, signed8(replyData()));
        plotSample();
    }
    return status;
}

uint8_t TfrmTR0001::ReadRS()
{
    // Status byte from register 0x02, shown in the status group's caption and boxes.
    return readIntoBoxes(this, 0x02, grbStatus, QStringLiteral("Status Byte (0x02) = 0x"), statusBoxes);
}

uint8_t TfrmTR0001::ReadRC()
{
    // The RC byte from register 0x03 fills the read-only mask and run/stop boxes.
    return readIntoBoxes(this, 0x03, grbRC, QStringLiteral("RC Register (0x03)=0x"), rcBoxes);
}

uint8_t TfrmTR0001::ReadRCR()
{
    const uint8_t status = ReadByte(0x04);
    if (status == 0) {
        grbRCR->setTitle(QStringLiteral("RCR Register (0x04)=0x") + hex2(replyData()));
        // The title always shows the raw value. The rate text changes only for values 0..7.
        if (replyData() < kReadRates.size())
            lblRCR->setText(kReadRates[replyData()]);
    }
    return status;
}

// index must be 0..3. Only the group title and text change; the spin box, and so the plotted
// limit, keeps the panel's own value.
uint8_t TfrmTR0001::ReadLimit(int index)
{
    Limit &l = limits_[index];
    const uint8_t status = ReadByte(l.readReg);
    if (status == 0) {
        // E.g. a reply of 0xC9 on RILL gives "RILL Register(0x06)=0xC9" and "Int Low Temp
        // Limit=-55°C".
        l.group->setTitle(QStringLiteral("%1 Register(0x%2)=0x%3").arg(l.read, hex2(l.readReg), hex2(replyData())));
        l.label->setText(l.caption + degrees(replyData()));
    }
    return status;
}

// Called after each temperature read. Channels 2..5 are set from the spin boxes, not from limits
// read from the device, and one sample is then taken.
void TfrmTR0001::plotSample()
{
    for (int i = 0; i < 4; ++i)
        plot_->set(2 + i, limits_[i].spin->value());
    auto outside = [this](int channel, const Limit &high, const Limit &low) {
        const double t = plot_->current(channel);  // NaN (not read yet) is inside
        return t > high.spin->value() || t < low.spin->value();
    };
    // Internal (channel 0) is checked against high limit 0 and low limit 1. E.g. 130 with a high
    // of 127 sets flag 6, and exactly 127 does not.
    plot_->setFlag(6, outside(0, limits_[0], limits_[1]));
    // External (channel 1) is checked against limits 2 and 3 into flag 7.
    plot_->setFlag(7, outside(1, limits_[2], limits_[3]));
    plot_->sample();
}

// --- Writes ----------------------------------------------------------------------------------------

uint8_t TfrmTR0001::autoWriteByte(uint8_t reg, uint8_t value)
{
    // WriteByte switches Auto Write off when the write fails.
    return autoWriteOn() ? WriteByte(reg, value) : 0;
}

// Bit 7 comes from chbWCM and bit 6 from chbWCRS. Both checked gives 0xC0, only chbWCRS gives
// 0x40.
uint8_t TfrmTR0001::configByte() const
{
    return static_cast<uint8_t>((chbWCM->isChecked() ? 0x80 : 0) | (chbWCRS->isChecked() ? 0x40 : 0));
}

void TfrmTR0001::chbWCClick()
{
    // Puts the rebuilt byte back into the boxes so they show its bits, then shows it in the
    // caption, then writes it if Auto Write is on.
    wcBoxes->setValue(configByte());
    grbWC->setTitle(QStringLiteral(" WC Register (0x09)=0x") + hex2(configByte()));
    autoWriteByte(0x09, configByte());
}

void TfrmTR0001::WCRWrite()
{
    // The caption shows the combo index as the register value, e.g. index 4 gives "=0x04".
    grbWCR->setTitle(QStringLiteral(" WCR Register (0x0A)=0x") + hex2(cmbWCR->currentIndex()));
    autoWriteByte(0x0A, static_cast<uint8_t>(cmbWCR->currentIndex()));
}

void TfrmTR0001::spnLimitChange(int index)
{
    const Limit &l = limits_[index];
    // Sends to the limit's write register (0x0B..0x0E), not the read register, as two's complement
    // of the spin value.
    autoWriteByte(l.writeReg, static_cast<uint8_t>(l.spin->value()));
}

void TfrmTR0001::btnOneShotClick()
{
    // Sends only the byte 0x0F to the device. A nonzero result switches Auto Write off, if the
    // panel has one.
    if (main()->I2CWrite(deviceAddress(), 0x0F) != 0 && autoWrite())
        autoWrite()->switchOff();
}

void TfrmTR0001::btnReadAllClick()
{
    // || stops at the first nonzero status. The order is RIT, RET, status, RC, RCR, then the four
    // limits in index order.
    if (ReadRIT() || ReadRET() || ReadRS() || ReadRC() || ReadRCR())
        return;
    for (int i = 0; i < 4; ++i)
        if (ReadLimit(i))
            return;
}

void TfrmTR0001::btnWriteAllClick()
{
    // Whatever Auto Write says; afterwards it shows the state it had before.
    const bool was = autoWriteOn();
    autoWrite()->setOn(false);  // the caption updates below write nothing themselves
    // Run at once as a lambda, so any failed write can return early and still reach the restore
    // below.
    [this] {
        // With Auto Write off here, chbWCClick only refreshes the boxes and caption, and the write
        // follows explicitly.
        chbWCClick();
        if (WriteByte(0x09, configByte()))
            return;
        WCRWrite();
        if (WriteByte(0x0A, static_cast<uint8_t>(cmbWCR->currentIndex())))
            return;
        // Limits go to 0x0B..0x0E in limits_ order, and the first failure skips the rest.
        for (const Limit &l : limits_)
            if (WriteByte(l.writeReg, static_cast<uint8_t>(l.spin->value())))
                return;
    }();
    // Restores the Auto Write state from before the writes, even after a failed write.
    autoWrite()->setOn(was);
}

}  // namespace tarrow
