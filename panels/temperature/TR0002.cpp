/*
 * Builds the TR0002 panel. Temperatures and remote setpoints are high and low byte pairs in the
 * 11-bit form. The local and critical setpoints are single bytes, along with status and
 * configuration boxes, a conversion rate combo, alert mode and identification. Changing a value
 * writes it while Auto Write is on. Reads load values into the spin boxes without signals, so they
 * never write back. The configuration byte lives in one static image shared by every TR0002
 * window. A cyclic read polls both temperatures until a read fails, the user stops it, or another
 * window becomes active. Each temperature read feeds the plot.
 */
#include "panels/temperature/TR0002.h"

#include "core/PanelHost.h"
#include "panels/common/HexSpinBox.h"
#include "panels/common/PlotFeed.h"
#include "panels/common/PlotWindow.h"
#include "panels/temperature/MonitorStatus.h"
#include "panels/temperature/MonitorConversions.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tarrow {

using tr::hex2;

namespace {

// Number of real rate items in cmbCR (register values 0..9). Any value from 10 up is shown as one
// extra item at index 10.
constexpr int kRateItems = 10;

// A label with an object name, created with the given parent.
QLabel *text(const QString &name, const QString &caption, QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// Changes only the button's text colour, in its own palette.
void colourButton(QPushButton *b, const QColor &c)
{
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, c);
    b->setPalette(p);
}

}  // namespace

// One state for all TR0002 windows, starting at address 0x98.
TPanelKind &TfrmTR0002::kindState()
{
    static TPanelKind state{0x98, {}};
    return state;
}

// The configuration byte as last read or clicked, shared by every TR0002 window. Write CON and
// Write All send this image, not the boxes. It starts at 0x00, matching the group's first title.
uint8_t &TfrmTR0002::configImage()
{
    static uint8_t image = 0x00;
    return image;
}

THexSpinBox *TfrmTR0002::spin(const QString &name, int maximum, int step, int value)
{
    // Arrows only: the value cannot be typed in.
    auto *s = new THexSpinBox(name, maximum, this);
    s->setSingleStep(step);
    s->setValue(value);
    s->setTypingEnabled(false);
    s->setAlignment(Qt::AlignRight);
    return s;
}

QWidget *TfrmTR0002::labelled(const QString &caption, QWidget *w)
{
    auto *l = new QLabel(caption, this);
    l->setBuddy(w);
    return column({l, w}, 1);
}

TfrmTR0002::TfrmTR0002(IPanelHost *main) : TDevicePanel(main, QStringLiteral("TfrmTR0002"), kindState())
{
    setWindowTitle(QStringLiteral("TR0002A Temperature Sensor"));
    setKeyPreview(false);
    setSwitchOffOnFailure(false);  // only the auto-writes named below switch it off
    std::vector<uint8_t> table;
    QStringList items;
    // Eight addresses, 0x90..0x9E in steps of 2. Index 4 is 0x98, matching the address set below
    // and the kind's starting address.
    for (int a = 0x90; a <= 0x9E; a += 2) {
        table.push_back(static_cast<uint8_t>(a));
        items << QStringLiteral("0x") + hex2(a);
    }
    TAddressCombo *cmbAddress = addAddressCombo(items, TAddressCombo::Mapping::IndexTable, table);
    cmbAddress->setCurrentIndex(4);
    setDeviceAddress(0x98);
    addAutoWrite()->setCaptions(QStringLiteral("On"), QStringLiteral("Off"), true);

    // Temperatures
    lblLTHB = text(QStringLiteral("lblLTHB"), QStringLiteral("LTHB=0xXX"), this);
    lblLTLB = text(QStringLiteral("lblLTLB"), QStringLiteral("LTLB=0xXX"), this);
    lblTempLocal = text(QStringLiteral("lblTempLocal"), QStringLiteral("Local Temperature=70°C"), this);
    auto *grbLocal = group(QStringLiteral("Local Temperature"), QStringLiteral("grbLocalTemp"),
                           {column({lblLTHB, lblLTLB, lblTempLocal}),
                            addButton(QStringLiteral("Read"), QStringLiteral("btnLocalTemp"), [this] { ReadLocalTemp(); })});
    lblRTHB = text(QStringLiteral("lblRTHB"), QStringLiteral("RTHB=0xXX"), this);
    lblRTLB = text(QStringLiteral("lblRTLB"), QStringLiteral("RTLB=0xXX"), this);
    lblTempRET = text(QStringLiteral("lblTempRET"), QStringLiteral("Remote Temperature=70°C"), this);
    auto *grbRemote = group(QStringLiteral("Remote Temperature"), QStringLiteral("grbRemoteTemp"),
                            {column({lblRTHB, lblRTLB, lblTempRET}),
                             addButton(QStringLiteral("Read"), QStringLiteral("btnReadRemoteTemp"), [this] { ReadRemoteTemp(); })});
    // Sized for the widest text a temperature line can show, so the labels keep their width as
    // readings change.
    for (QLabel *l : {lblTempLocal, lblTempRET})
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("Remote Temperature=-128.000°C")) + 4);
    btnCyclicRead = addButton(QStringLiteral("Cyclic Read"), QStringLiteral("btnCyclicRead"), [this] { btnCyclicReadClick(); });
    colourButton(btnCyclicRead, QColor(0x00, 0x00, 0x80));
    // Writes 0x00 to register 0x0F. With switch-off on failure disabled, a failure here leaves
    // Auto Write as it is.
    auto *btnOneShot = addButton(QStringLiteral("One Shot"), QStringLiteral("btnOneShot"), [this] { WriteByte(0x0F, 0x00); });

    // Status and configuration
    statusBoxes = new TStateBoxes(monitorStatusBits(true), true, true, this);
    grbStatus = group(QStringLiteral("Status Byte (0x02)"), QStringLiteral("grbStatus"),
                      {statusBoxes, addButton(QStringLiteral("Read"), QStringLiteral("btnReadStatus"), [this] { ReadStatus(); })},
                      Qt::Vertical);
    // The bits are 0x80, 0x40, 0x10, 0x04 and 0x01. Each click passes the box's weight and new
    // checked state to chbConClick.
    conBoxes = new TStateBoxes(
        {{QStringLiteral("chbWCM"), 0x80, {QStringLiteral("Alert interrupt disabled"), QStringLiteral("Alert interrupt enabled")}},
         {QStringLiteral("chbWCRS"), 0x40, {QStringLiteral("Standby mode"), QStringLiteral("Running mode")}},
         {QStringLiteral("chbRTCRIT"), 0x10, {QStringLiteral("Remote T(crit) Disabled"), QStringLiteral("Remote T(crit) Enabled")}},
         {QStringLiteral("chbLTCRIT"), 0x04, {QStringLiteral("Local T(crit) Disabled"), QStringLiteral("Local T(crit) Enabled")}},
         {QStringLiteral("chbFault"), 0x01, {QStringLiteral("Fault Queue: three"), QStringLiteral("Fault Queue: one")}}},
        true, false, this);
    connect(conBoxes, &TStateBoxes::clicked, this, &TfrmTR0002::chbConClick);
    grbCON = group(QStringLiteral("Configuration = 0x00"), QStringLiteral("grbCON"),
                   {conBoxes,
                    row({addButton(QStringLiteral("Read"), QStringLiteral("btnReadCON"), [this] { ReadCON(); }),
                         addButton(QStringLiteral("Write"), QStringLiteral("btnWriteCON"),
                                   [this] { WriteByte(0x09, configImage()); })})},
                   Qt::Vertical);

    cmbCR = new QComboBox(this);
    cmbCR->setObjectName(QStringLiteral("cmbCR"));
    cmbCR->addItems({QStringLiteral("0.06 Hz"), QStringLiteral("0.12 Hz"), QStringLiteral("0.25 Hz"), QStringLiteral("0.50 Hz"),
                     QStringLiteral("1.0 Hz"), QStringLiteral("2 Hz"), QStringLiteral("4 Hz"), QStringLiteral("8 Hz"),
                     QStringLiteral("16 Hz"), QStringLiteral("32 Hz")});
    // The index is the register value, so index 8 sends 0x08.
    cmbCR->setCurrentIndex(8);
    connect(cmbCR, &QComboBox::activated, this, [this] { cmbCRChange(); });
    auto *grbCR = group(QStringLiteral("Conversion Rate (CR)"), QStringLiteral("grbCR"),
                        {cmbCR, addButton(QStringLiteral("Read"), QStringLiteral("btnReadCR"), [this] { ReadCR(); }),
                         addButton(QStringLiteral("Write"), QStringLiteral("btnWriteCR"), [this] {
                             // Index 10 is the extra "(n)" item from a read past the list, and it
                             // is never written.
                             if (cmbCR->currentIndex() < kRateItems)
                                 WriteByte(0x0A, static_cast<uint8_t>(cmbCR->currentIndex()));
                         })});

    // Limits
    spnLHS = spin(QStringLiteral("spnLHS"), 0xFF, 1, 0x46);
    spnLLS = spin(QStringLiteral("spnLLS"), 0xFF, 1, 0x00);
    lblLHS = text(QStringLiteral("lblLHS"), QStringLiteral("Local HIGH Setpoint=70°C"), this);
    lblLLS = text(QStringLiteral("lblLLS"), QStringLiteral("Local LOW Setpoint=0°C"), this);
    // Local setpoints are written to 0x0B and 0x0C but read from 0x05 and 0x06.
    connect(spnLHS, &QSpinBox::valueChanged, this, [this] { showLocalLimits(); autoWriteByte(0x0B, spnLHS->value()); });
    connect(spnLLS, &QSpinBox::valueChanged, this, [this] { showLocalLimits(); autoWriteByte(0x0C, spnLLS->value()); });
    auto *grbLocalLimits = group(
        QStringLiteral("Local Temperature Limits"), QStringLiteral("grbLocalLimits"),
        {row({labelled(QStringLiteral("LHS"), spnLHS), lblLHS}), row({labelled(QStringLiteral("LLS"), spnLLS), lblLLS}),
         row({addButton(QStringLiteral("Read"), QStringLiteral("btnReadLocalLimits"), [this] { ReadLocalLimits(); }),
              addButton(QStringLiteral("Write"), QStringLiteral("btnWriteLocalLimits"),
                        [this] { writePair(0x0B, spnLHS->value(), 0x0C, spnLLS->value()); })})},
        Qt::Vertical);

    spnRHSHB = spin(QStringLiteral("spnRHSHB"), 0xFF, 1, 0x46);
    // Only bits 7..5 of a low byte count, so these spin boxes step by 0x20 up to 0xE0, each step
    // 0.125 °C. E.g. 0x46 with 0x20 gives 70.125.
    spnRHSLB = spin(QStringLiteral("spnRHSLB"), 0xE0, 0x20, 0x00);
    spnRLSHB = spin(QStringLiteral("spnRLSHB"), 0xFF, 1, 0x00);
    spnRLSLB = spin(QStringLiteral("spnRLSLB"), 0xE0, 0x20, 0x00);
    lblRHS = text(QStringLiteral("lblRHS"), QStringLiteral("Remote HIGH Setpoint=70.000°C"), this);
    lblRLS = text(QStringLiteral("lblRLS"), QStringLiteral("Remote LOW Setpoint=0.000°C"), this);
    for (auto *s : {spnRHSHB, spnRHSLB})
        connect(s, &QSpinBox::valueChanged, this, [this] { spnRHSChange(); });
    for (auto *s : {spnRLSHB, spnRLSLB})
        connect(s, &QSpinBox::valueChanged, this, [this] { spnRLSChange(); });
    auto *grbRemoteLimits = group(
        QStringLiteral("Remote Temperature Limits"), QStringLiteral("grbRemoteLimits"),
        {row({labelled(QStringLiteral("RHSHB"), spnRHSHB), labelled(QStringLiteral("RHSLB"), spnRHSLB), lblRHS}),
         row({labelled(QStringLiteral("RLSHB"), spnRLSHB), labelled(QStringLiteral("RLSLB"), spnRLSLB), lblRLS}),
         row({addButton(QStringLiteral("Read"), QStringLiteral("btnReadRemoteTempLimits"), [this] { ReadRemoteLimits(); }),
              addButton(QStringLiteral("Write"), QStringLiteral("btnWriteRemoteTempLimits"), [this] {
                  // High bytes go to 0x0D and 0x0E first. Low bytes go to 0x13 and 0x14 only if
                  // both high writes succeeded.
                  if (writePair(0x0D, spnRHSHB->value(), 0x0E, spnRLSHB->value()) == 0)
                      writePair(0x13, spnRHSLB->value(), 0x14, spnRLSLB->value());
              })})},
        Qt::Vertical);

    spnRTOHB = spin(QStringLiteral("spnRTOHB"), 0xFF, 1, 0x00);
    spnRTOLB = spin(QStringLiteral("spnRTOLB"), 0xE0, 0x20, 0x00);
    lblRTO = text(QStringLiteral("lblRTO"), QStringLiteral("Remote Temp Offset=0.000°C"), this);
    for (auto *s : {spnRTOHB, spnRTOLB})
        connect(s, &QSpinBox::valueChanged, this, [this] { spnRTOChange(); });
    auto *grbRTO = group(QStringLiteral("Remote Temperature Offset"), QStringLiteral("grbRTO"),
                         {row({labelled(QStringLiteral("RTOHB"), spnRTOHB), labelled(QStringLiteral("RTOLB"), spnRTOLB), lblRTO}),
                          row({addButton(QStringLiteral("Read"), QStringLiteral("btnReadRTO"), [this] { ReadRTO(); }),
                               addButton(QStringLiteral("Write"), QStringLiteral("btnWriteRTO"),
                                         [this] { writePair(0x11, spnRTOHB->value(), 0x12, spnRTOLB->value()); })})},
                         Qt::Vertical);

    // 0x55 is 85 and 0x0A is 10, matching the starting texts "T_CRIT=85°C" and "Hysteresis=10°C".
    spnRCS = spin(QStringLiteral("spnRCS"), 0xFF, 1, 0x55);
    spnLCS = spin(QStringLiteral("spnLCS"), 0xFF, 1, 0x55);
    spnTH = spin(QStringLiteral("spnTH"), 0xFF, 1, 0x0A);
    lblRCS = text(QStringLiteral("lblRCS"), QStringLiteral("T_CRIT=85°C"), this);
    lblLCS = text(QStringLiteral("lblLCS"), QStringLiteral("T_CRIT=85°C"), this);
    lblTH = text(QStringLiteral("lblTH"), QStringLiteral("Hysteresis=10°C"), this);
    // Remote critical, local critical and hysteresis use 0x19, 0x20 and 0x21 for both reading and
    // writing.
    connect(spnRCS, &QSpinBox::valueChanged, this, [this] { showCritical(); autoWriteByte(0x19, spnRCS->value()); });
    connect(spnLCS, &QSpinBox::valueChanged, this, [this] { showCritical(); autoWriteByte(0x20, spnLCS->value()); });
    connect(spnTH, &QSpinBox::valueChanged, this, [this] { showTH(); autoWriteByte(0x21, spnTH->value()); });
    auto *grbCrit = group(
        QStringLiteral("Critical Limits"), QStringLiteral("grbCritical"),
        {row({labelled(QStringLiteral("RCS"), spnRCS), lblRCS,
              addButton(QStringLiteral("Read"), QStringLiteral("btnReadRemoteT_CRIT"), [this] { readByteInto(0x19, spnRCS); }),
              addButton(QStringLiteral("Write"), QStringLiteral("btnWriteRemoteTCRIT"), [this] { WriteByte(0x19, spnRCS->value()); })}),
         row({labelled(QStringLiteral("LCS"), spnLCS), lblLCS,
              addButton(QStringLiteral("Read"), QStringLiteral("btnReadT_CRIT"), [this] { readByteInto(0x20, spnLCS); }),
              addButton(QStringLiteral("Write"), QStringLiteral("btnWriteLocalTCRIT"), [this] { WriteByte(0x20, spnLCS->value()); })}),
         row({labelled(QStringLiteral("TH"), spnTH), lblTH,
              addButton(QStringLiteral("Read"), QStringLiteral("btnReadTH"), [this] { readByteInto(0x21, spnTH); }),
              addButton(QStringLiteral("Write"), QStringLiteral("btnWriteTH"), [this] { WriteByte(0x21, spnTH->value()); })})},
        Qt::Vertical);

    chbAlertMode = new TMarkupCheckBox(QStringLiteral("Interrupt Mode"), this);
    chbAlertMode->setObjectName(QStringLiteral("chbAlertMode"));
    // clicked fires only on a user click, so setting the box from code writes nothing.
    connect(chbAlertMode, &QCheckBox::clicked, this, [this] { chbAlertModeClick(); });
    auto *grbAlert = group(QStringLiteral("Alert Mode"), QStringLiteral("grbAlertMode"), {chbAlertMode});
    lblID = text(QStringLiteral("lblID"), QStringLiteral("RMID = 0xXX"), this);
    lblRDR = text(QStringLiteral("lblRDR"), QStringLiteral("RDR = 0xXX"), this);
    auto *grbID = group(QStringLiteral("Identification"), QStringLiteral("grbID"),
                        {column({lblID, lblRDR}),
                         addButton(QStringLiteral("Read ID"), QStringLiteral("btnReadID"), [this] { ReadID(); })});
    auto *btnWriteAll = addButton(QStringLiteral("Write All"), QStringLiteral("btnWriteAll"), [this] { btnWriteAllClick(); });
    plot_ = new TPlotFeed(windowTitle(), this);
    // Channel order is fixed: 0 Local and 1 Remote, 2..7 the six thresholds in this order, 8..10
    // the three flags. plotSample addresses them by these numbers.
    for (const char *n : {"Local", "Remote"})
        plot_->addChannel(QString::fromLatin1(n), TPlotFeed::Kind::Value);
    for (const char *n : {"Local HIGH Setpoint", "Local LOW Setpoint", "Remote HIGH Setpoint", "Remote LOW Setpoint",
                          "Local T_CRIT", "Remote T_CRIT"})
        plot_->addChannel(QString::fromLatin1(n), TPlotFeed::Kind::Threshold);
    for (const char *n : {"Local outside its setpoints", "Remote outside its setpoints", "Critical"})
        plot_->addChannel(QString::fromLatin1(n), TPlotFeed::Kind::Flag);

    auto *grid = new QGridLayout(this);
    grid->addWidget(row({group(QStringLiteral("Device Address"), QStringLiteral("grbAddress"), {cmbAddress}),
                         group(QStringLiteral("Auto Write"), QStringLiteral("grbAutoWrite"), {autoWrite()}),
                         column({row({btnCyclicRead, makePlotButton(this, plot_)}), btnOneShot}), grbID}),
                    0, 0, 1, 3);
    auto *c0 = new QVBoxLayout;
    c0->addWidget(grbLocal);
    c0->addWidget(grbRemote);
    c0->addWidget(grbStatus);
    c0->addStretch(1);
    auto *c1 = new QVBoxLayout;
    c1->addWidget(grbCON);
    c1->addWidget(grbCR);
    c1->addWidget(grbAlert);
    c1->addWidget(grbLocalLimits);
    c1->addStretch(1);
    auto *c2 = new QVBoxLayout;
    c2->addWidget(grbRemoteLimits);
    c2->addWidget(grbRTO);
    c2->addWidget(grbCrit);
    c2->addWidget(btnWriteAll, 0, Qt::AlignLeft);
    c2->addStretch(1);
    grid->addLayout(c0, 1, 0);
    grid->addLayout(c1, 1, 1);
    grid->addLayout(c2, 1, 2);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 1);

    // Another window becoming active stops a running cyclic read.
    if (main)
        connect(main->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
            // A null window, meaning none active, does not stop the polling, and neither does this
            // panel becoming active again.
            if (w && w->widget() != this && cyclicReadRunning())
                setCyclicRead(false);
        });
}

// --- Reads -----------------------------------------------------------------------------------------

uint8_t TfrmTR0002::readTemperature(uint8_t highReg, uint8_t lowReg, QLabel *high, QLabel *low, QLabel *text,
                                    const QString &prefix, const QString &caption)
{
    // The high byte is read first, then the low byte. Either failure returns before any text
    // changes, so the texts never pair a new high byte with an old low byte.
    uint8_t status = ReadByte(highReg);
    if (status)
        return status;
    const uint8_t h = replyData();
    status = ReadByte(lowReg);
    if (status)
        return status;
    const uint8_t l = replyData();
    high->setText(prefix + QStringLiteral("HB=0x") + hex2(h));
    low->setText(prefix + QStringLiteral("LB=0x") + hex2(l));
    // E.g. high 0x19 and low 0x60 give 25 × 8 + 3 = 203 counts of 0.125, shown as "25.375" in the
    // user's locale.
    text->setText(caption + tr::text11(h, l, QLocale()) + QStringLiteral("°C"));
    // Register 0x00 is the local reading, channel 0. Any other register goes to the remote channel
    // 1.
    plot_->set(highReg == 0x00 ? 0 : 1, tr::celsius11(h, l));
    plotSample();
    return 0;
}

void TfrmTR0002::plotSample()
{
    // Local and critical setpoints are sign-magnitude bytes, and the remote setpoints are 11-bit
    // pairs. The array order matches channels 2..7.
    const double limits[] = {tr::signMagnitudeCelsius(spnLHS->value()), tr::signMagnitudeCelsius(spnLLS->value()),
                             tr::celsius11(spnRHSHB->value(), spnRHSLB->value()),
                             tr::celsius11(spnRLSHB->value(), spnRLSLB->value()),
                             tr::signMagnitudeCelsius(spnLCS->value()), tr::signMagnitudeCelsius(spnRCS->value())};
    for (int i = 0; i < 6; ++i)
        plot_->set(2 + i, limits[i]);
    const double local = plot_->current(0), remote = plot_->current(1);  // NaN until read
    // High and low are strict. A NaN reading compares false, so an unread temperature sets no
    // flag.
    plot_->setFlag(8, local > limits[0] || local < limits[1]);
    plot_->setFlag(9, remote > limits[2] || remote < limits[3]);
    // Critical means either temperature at or above its own T_CRIT. E.g. local 85 with LCS 0x55
    // sets flag 10.
    plot_->setFlag(10, local >= limits[4] || remote >= limits[5]);
    plot_->sample();
}

uint8_t TfrmTR0002::ReadLocalTemp()
{
    // The local reading is the pair 0x00 (high) and 0x22 (low).
    return readTemperature(0x00, 0x22, lblLTHB, lblLTLB, lblTempLocal, QStringLiteral("LT"), QStringLiteral("Local Temperature ="));
}

uint8_t TfrmTR0002::ReadRemoteTemp()
{
    // The remote reading is the pair 0x01 (high) and 0x10 (low).
    return readTemperature(0x01, 0x10, lblRTHB, lblRTLB, lblTempRET, QStringLiteral("RT"), QStringLiteral("Remote Temperature="));
}

uint8_t TfrmTR0002::ReadStatus()
{
    return readIntoBoxes(this, 0x02, grbStatus, QStringLiteral("Status Byte (0x02) = 0x"), statusBoxes);
}

uint8_t TfrmTR0002::ReadCON()
{
    // Configuration is read from 0x03 but written to 0x09.
    const uint8_t status = ReadByte(0x03);
    if (status == 0)
        UpdateCON(replyData());
    return status;
}

// Keeps the shared image, the caption and the boxes in step. Every path that changes the
// configuration goes through here.
void TfrmTR0002::UpdateCON(uint8_t value)
{
    configImage() = value;
    grbCON->setTitle(QStringLiteral("Configuration = 0x") + hex2(value));
    conBoxes->setValue(value);
}

// Blocking the combo keeps item changes here from reaching cmbCRChange. E.g. value 12 leaves items
// 0..9, adds "(12)" as index 10 and selects it. Value 3 removes any extra item and selects index
// 3.
void TfrmTR0002::selectRate(int value)
{
    // Values past the list (10..15) show as an extra item "(12)"; choosing a real item drops it.
    const QSignalBlocker block(cmbCR);
    while (cmbCR->count() > kRateItems)
        cmbCR->removeItem(kRateItems);
    if (value >= kRateItems)
        cmbCR->addItem(QStringLiteral("(%1)").arg(value));
    cmbCR->setCurrentIndex(value < kRateItems ? value : kRateItems);
}

uint8_t TfrmTR0002::ReadCR()
{
    const uint8_t status = ReadByte(0x04);
    // Only the low four bits count, so the combo sees 0..15.
    if (status == 0)
        selectRate(replyData() & 0x0F);
    return status;
}

// Sets the spin box with its signals blocked, so neither its text update nor its auto-write runs.
// The critical and hysteresis texts are refreshed whether or not the read succeeded.
uint8_t TfrmTR0002::readByteInto(uint8_t reg, THexSpinBox *spin)
{
    const uint8_t status = ReadByte(reg);
    if (status == 0) {
        const QSignalBlocker block(spin);
        spin->setValue(replyData());
    }
    showCritical();
    showTH();
    return status;
}

// Both reads must succeed before either spin box changes. The low byte keeps only bits 7..5, e.g.
// 0x7F becomes 0x60.
uint8_t TfrmTR0002::readPairInto(uint8_t highReg, uint8_t lowReg, THexSpinBox *high, THexSpinBox *low)
{
    uint8_t status = ReadByte(highReg);
    if (status)
        return status;
    const uint8_t h = replyData();
    status = ReadByte(lowReg);
    if (status)
        return status;
    const QSignalBlocker b1(high), b2(low);
    high->setValue(h);
    low->setValue(replyData() & 0xE0);
    return 0;
}

uint8_t TfrmTR0002::ReadLocalLimits()
{
    // LLS is read only if LHS succeeded. The local texts are refreshed in either case.
    uint8_t status = readByteInto(0x05, spnLHS);
    if (status == 0)
        status = readByteInto(0x06, spnLLS);
    showLocalLimits();
    return status;
}

uint8_t TfrmTR0002::ReadRemoteLimits()
{
    // The high setpoint pairs 0x07 with 0x13 and the low setpoint pairs 0x08 with 0x14. These are
    // read registers, unlike the 0x0D/0x0E writes.
    uint8_t status = readPairInto(0x07, 0x13, spnRHSHB, spnRHSLB);
    if (status == 0)
        status = readPairInto(0x08, 0x14, spnRLSHB, spnRLSLB);
    showRemoteLimits();
    if (main())
        main()->repaintStatus();
    return status;
}

// The offset uses 0x11 and 0x12 for both reading and writing. Its text is refreshed even after a
// failed read.
uint8_t TfrmTR0002::ReadRTO()
{
    const uint8_t status = readPairInto(0x11, 0x12, spnRTOHB, spnRTOLB);
    showRTO();
    return status;
}

uint8_t TfrmTR0002::ReadID()
{
    // RDR (0xFF) is read only after RMID (0xFE) succeeded. Each text changes only with its own
    // successful read.
    uint8_t status = ReadByte(0xFE);
    if (status)
        return status;
    lblID->setText(QStringLiteral("RMID=0x") + hex2(replyData()));
    status = ReadByte(0xFF);
    if (status == 0)
        lblRDR->setText(QStringLiteral("RDR=0x") + hex2(replyData()));
    return status;
}

// --- Texts -----------------------------------------------------------------------------------------

void TfrmTR0002::showLocalLimits()
{
    // Sign and magnitude, e.g. 0x46 gives "70" and 0x81 gives "-1".
    lblLHS->setText(QStringLiteral("Local HIGH Setpoint=") + tr::signMagnitudeText(spnLHS->value()) + QStringLiteral("°C"));
    lblLLS->setText(QStringLiteral("Local LOW Setpoint=") + tr::signMagnitudeText(spnLLS->value()) + QStringLiteral("°C"));
}

void TfrmTR0002::showRemoteLimits()
{
    const QLocale l;
    lblRHS->setText(QStringLiteral("Remote HIGH Setpoint=") + tr::text11(spnRHSHB->value(), spnRHSLB->value(), l) +
                    QStringLiteral("°C"));
    lblRLS->setText(QStringLiteral("Remote LOW Setpoint=") + tr::text11(spnRLSHB->value(), spnRLSLB->value(), l) +
                    QStringLiteral("°C"));
}

void TfrmTR0002::showRTO()
{
    lblRTO->setText(QStringLiteral("Remote Temp Offset=") + tr::text11(spnRTOHB->value(), spnRTOLB->value(), QLocale()) +
                    QStringLiteral("°C"));
}

void TfrmTR0002::showCritical()
{
    lblRCS->setText(QStringLiteral("T_CRIT=") + tr::signMagnitudeText(spnRCS->value()) + QStringLiteral("°C"));
    lblLCS->setText(QStringLiteral("T_CRIT=") + tr::signMagnitudeText(spnLCS->value()) + QStringLiteral("°C"));
}

void TfrmTR0002::showTH()
{
    // Only the low five bits show, e.g. 0x2A gives "10".
    lblTH->setText(QStringLiteral("Hysteresis=") + QString::number(spnTH->value() & 0x1F) + QStringLiteral("°C"));
}

void TfrmTR0002::showAlertMode()
{
    // Checked means Comparator Mode, unchecked means Interrupt Mode.
    chbAlertMode->setCaption(chbAlertMode->isChecked() ? QStringLiteral("Comparator Mode") : QStringLiteral("Interrupt Mode"));
}

// --- Writes ----------------------------------------------------------------------------------------

uint8_t TfrmTR0002::autoWriteByte(uint8_t reg, uint8_t value)
{
    // Switch-off on failure is disabled for this panel, so this method switches Auto Write off
    // itself. Only writes made through it do so.
    if (!autoWriteOn())
        return 0;
    const uint8_t status = WriteByte(reg, value);
    if (status)
        autoWrite()->switchOff();
    return status;
}

// The second write runs only if the first succeeded. The first nonzero status is returned, and
// Auto Write is left untouched.
uint8_t TfrmTR0002::writePair(uint8_t reg1, uint8_t value1, uint8_t reg2, uint8_t value2)
{
    const uint8_t status = WriteByte(reg1, value1);
    return status ? status : WriteByte(reg2, value2);
}

void TfrmTR0002::chbConClick(int weight, bool checked)
{
    // E.g. image 0x40 with weight 0x10 checked gives 0x50. Unchecking 0x40 from that gives 0x10.
    const auto image = static_cast<uint8_t>(checked ? configImage() | weight : configImage() & ~weight);
    UpdateCON(image);
    if (autoWriteOn())
        WriteByte(0x09, image);  // a failure leaves Auto Write alone
}

void TfrmTR0002::cmbCRChange()
{
    const int index = cmbCR->currentIndex();
    // Choosing the extra "(n)" item sends nothing.
    if (index >= kRateItems)
        return;  // the value read past the list: nothing to send
    // A real item chosen while the extra item exists: selectRate removes the extra item and
    // reselects the same index.
    if (cmbCR->count() > kRateItems)
        selectRate(index);
    autoWriteByte(0x0A, static_cast<uint8_t>(index));
}

void TfrmTR0002::autoWritePair(uint8_t reg1, int value1, uint8_t reg2, int value2)
{
    // The second register is written only if the first write succeeded. With Auto Write off both
    // return 0 and write nothing.
    if (autoWriteByte(reg1, static_cast<uint8_t>(value1)) == 0)
        autoWriteByte(reg2, static_cast<uint8_t>(value2));
}

void TfrmTR0002::spnRHSChange()
{
    showRemoteLimits();
    // High byte to 0x0D, low byte to 0x13.
    autoWritePair(0x0D, spnRHSHB->value(), 0x13, spnRHSLB->value());
}

void TfrmTR0002::spnRLSChange()
{
    showRemoteLimits();
    // High byte to 0x0E, low byte to 0x14.
    autoWritePair(0x0E, spnRLSHB->value(), 0x14, spnRLSLB->value());
}

void TfrmTR0002::spnRTOChange()
{
    showRTO();
    // High byte to 0x11, low byte to 0x12.
    autoWritePair(0x11, spnRTOHB->value(), 0x12, spnRTOLB->value());
}

void TfrmTR0002::chbAlertModeClick()
{
    showAlertMode();
    if (autoWriteOn())
        WriteByte(0xBF, chbAlertMode->isChecked() ? 1 : 0);  // a failure leaves Auto Write alone
}

void TfrmTR0002::btnWriteAllClick()
{
    // Auto Write is held off so no write here can switch it off.
    const bool was = autoWriteOn();
    autoWrite()->setOn(false);
    // All values are captured before the first write. They go in this order: configuration, rate,
    // local setpoints, the high bytes of the remote setpoints, the offset, the remote setpoints'
    // low bytes, then both critical setpoints.
    const std::pair<uint8_t, int> order[] = {
        {0x09, configImage()},     {0x0A, cmbCR->currentIndex()}, {0x0B, spnLHS->value()},   {0x0C, spnLLS->value()},
        {0x0D, spnRHSHB->value()}, {0x0E, spnRLSHB->value()},     {0x11, spnRTOHB->value()}, {0x12, spnRTOLB->value()},
        {0x13, spnRHSLB->value()}, {0x14, spnRLSLB->value()},     {0x19, spnRCS->value()},   {0x20, spnLCS->value()}};
    for (const auto &[reg, value] : order) {
        if (reg == 0x0A && value >= kRateItems)
            continue;  // a rate read past the list is not sent back
        if (WriteByte(reg, static_cast<uint8_t>(value)) != 0)
            return;  // Auto Write stays off
    }
    // Hysteresis goes last and its status is ignored. showAlertMode then only refreshes the
    // checkbox caption.
    WriteByte(0x21, static_cast<uint8_t>(spnTH->value()));
    showAlertMode();
    autoWrite()->setOn(was);
}

// --- Cyclic read ------------------------------------------------------------------------------------

void TfrmTR0002::setCyclicRead(bool on)
{
    // Polls every 1250 ms while running. The button shows the action its next click takes, in red
    // while running and dark blue when stopped.
    if (on) {
        startPolling(1250, [this] { tmrCyclicReadTimer(); });
        btnCyclicRead->setText(QStringLiteral("Cyclic Read Stop"));
        colourButton(btnCyclicRead, QColor(0xFF, 0x00, 0x00));
    } else {
        stopPolling();
        btnCyclicRead->setText(QStringLiteral("Cyclic Read Start"));
        colourButton(btnCyclicRead, QColor(0x00, 0x00, 0x80));
    }
}

void TfrmTR0002::btnCyclicReadClick()
{
    setCyclicRead(!cyclicReadRunning());
    // Runs pending events, such as the repaint of the button's new caption and colour, before
    // returning.
    QCoreApplication::processEvents();
}

void TfrmTR0002::tmrCyclicReadTimer()
{
    // The remote temperature is read only if the local read succeeded. Either failure stops the
    // polling.
    if (ReadLocalTemp() != 0 || ReadRemoteTemp() != 0)
        setCyclicRead(false);
}

}  // namespace tarrow
