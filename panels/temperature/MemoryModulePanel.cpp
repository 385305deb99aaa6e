/*
 * Builds and drives the memory-module temperature sensor panel. The constructor lays out the
 * address combo, six group boxes and the bottom row, and each group's Read/Write buttons call one
 * transfer method on a 16-bit register sent most significant byte first. The configuration image
 * and the held trip limits live in the Kind passed by reference, so they outlast one panel; box,
 * combo and step handlers edit that state, redraw it, and mostly write it at once while automatic
 * write is on. Transfer methods return the device status and change the display only when it is 0,
 * which lets Read All, Write All and the one-second poll stop at the first failure.
 */
#include "panels/temperature/MemoryModulePanel.h"

#include "panels/common/PlotFeed.h"
#include "panels/common/PlotWindow.h"
#include "panels/common/StateBoxes.h"
#include "panels/temperature/MonitorConversions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tarrow {

using tr::hex4;

namespace {

// Indexed by Limit, so the order must follow the UBAT, LBAT, CAT enum; used in the limit labels
// and the step buttons' object names.
const char *const kLimitNames[3] = {"UBAT", "LBAT", "CAT"};

// Same caption whether the bit is set or clear, for boxes that only show a flag.
TBitWords same(const QString &caption) { return {caption, caption}; }

QLabel *text(const QString &name, const QString &caption, QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// Sets a "lit" property beside the style so the state can be queried from the widget. Lit is
// bright green and unlit dark green, both drawn round by the 7-pixel radius on the 14×14 label.
void lamp(QLabel *led, bool lit)
{
    led->setProperty("lit", lit);
    led->setStyleSheet(QStringLiteral("QLabel { border-radius: 7px; border: 1px solid #404040; background: %1; }")
                           .arg(lit ? QStringLiteral("#20E020") : QStringLiteral("#205020")));
}

}  // namespace

TMemoryModulePanel::TMemoryModulePanel(IPanelHost *main, const Variant &variant, Kind &kind)
    : TDevicePanel(main, variant.className, kind.panel), variant_(variant), kind_(kind)
{
    setWindowTitle(variant_.caption);
    setKeyPreview(false);
    setSwitchOffOnFailure(false);  // no write of these panels looks at its status
    // Held limits restart at 0 for every new panel, while config keeps whatever the shared Kind
    // already holds and appears in the configuration title.
    kind_.limits[UBAT] = kind_.limits[LBAT] = kind_.limits[CAT] = 0;

    std::vector<uint8_t> table;
    QStringList items;
    // Eight addresses, 0x30, 0x32, … 0x3E. With IndexTable the combo index picks the table entry,
    // so index 3 addresses 0x36.
    for (int a = 0x30; a <= 0x3E; a += 2) {
        table.push_back(static_cast<uint8_t>(a));
        items << QStringLiteral("0x") + tr::hex2(a);
    }
    TAddressCombo *cmbAddress = addAddressCombo(items, TAddressCombo::Mapping::IndexTable, table);
    cmbAddress->setCurrentIndex(0);
    addAutoWrite();
    // The withSpd variant uses the long captions and puts the control bare into the bottom row.
    // The other variant uses short On/Off captions inside an "Automatic Write" group.
    if (variant_.withSpd)
        autoWrite()->setCaptions(QStringLiteral("Automatic Write On"), QStringLiteral("Automatic Write Off"), true);
    else
        autoWrite()->setCaptions(QStringLiteral("On"), QStringLiteral("Off"), false);

    auto *btnReadAll = addButton(QStringLiteral("Read All"), QStringLiteral("btnReadAll"), [this] { btnReadAllClick(); });
    auto *btnWriteAll = addButton(QStringLiteral("Write All"), QStringLiteral("btnWriteAll"), [this] { btnWriteAllClick(); });
    QWidget *bottom = variant_.withSpd
                          ? row({btnReadAll, btnWriteAll, autoWrite()})
                          : row({btnReadAll, btnWriteAll,
                                 group(QStringLiteral("Automatic Write"), QStringLiteral("grbAutoWrite"), {autoWrite()})});
    bottom->setObjectName(QStringLiteral("pnlBottom"));

    // Row 0 holds the address and row 1 three columns: temperature, limits and identification;
    // configuration; capability and SMBus. Row 2 holds the bottom row across three columns. The
    // empty stretching column 3 and row 3 take spare space so the content stays packed at top
    // left.
    auto *grid = new QGridLayout(this);
    grid->addWidget(group(QStringLiteral("Device Address"), QStringLiteral("grbAddress"), {cmbAddress}), 0, 0, Qt::AlignLeft);
    auto *c0 = new QVBoxLayout;
    // The build methods set the member widget pointers the transfer methods use, so they must run
    // here before any button can fire.
    c0->addWidget(buildTemperature());
    c0->addWidget(buildLimits());
    c0->addWidget(buildIdentification());
    c0->addStretch(1);
    auto *c1 = new QVBoxLayout;
    c1->addWidget(buildConfiguration());
    c1->addStretch(1);
    auto *c2 = new QVBoxLayout;
    c2->addWidget(buildCapability());
    c2->addWidget(buildSMBus());
    c2->addStretch(1);
    grid->addLayout(c0, 1, 0);
    grid->addLayout(c1, 1, 1);
    grid->addLayout(c2, 1, 2);
    grid->addWidget(bottom, 2, 0, 1, 3, Qt::AlignLeft);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(3, 1);
}

// --- Form --------------------------------------------------------------------------------------------

QGroupBox *TMemoryModulePanel::buildCapability()
{
    // Weights are bits of the low capability byte, since ReadCapability hands only that byte to
    // the boxes.
    std::vector<TStateBoxes::Bit> bits{
        {QStringLiteral("chbBCAP"), 0x01, same(QStringLiteral("Alarm and critical trips"))},
        {QStringLiteral("chbHACC"), 0x02, same(QStringLiteral("High accuracy"))},
        {QStringLiteral("chbWRNG"), 0x04, same(QStringLiteral("Wide range (below 0°C)"))},
        {QStringLiteral("chbTRES"), 0x10, same(QStringLiteral("Fine resolution"))}};
    // Only the withSpd variant gets the boxes for bits 0x20, 0x40 and 0x80.
    if (variant_.withSpd) {
        bits.push_back({QStringLiteral("chbVHV"), 0x20, same(QStringLiteral("High voltage on A0"))});
        bits.push_back({QStringLiteral("chbTMOUT"), 0x40, same(QStringLiteral("SMBus time-out"))});
        bits.push_back({QStringLiteral("chbEVSD"), 0x80, same(QStringLiteral("EVENT off in shutdown"))});
    }
    capBoxes = new TStateBoxes(bits, false, true, this);
    // The title keeps "0xXXXX" until the first successful ReadCapability.
    grbCapability = group(QStringLiteral("Capability = 0xXXXX"), QStringLiteral("grbCapability"),
                          {capBoxes, addButton(QStringLiteral("Read"), QStringLiteral("btnCapability"), [this] { ReadCapability(); })},
                          Qt::Vertical);
    return grbCapability;
}

QGroupBox *TMemoryModulePanel::buildConfiguration()
{
    auto w = [](const char *one, const char *zero) { return TBitWords{QString::fromUtf8(one), QString::fromUtf8(zero)}; };
    // Boxes cover bits 0–8 of the configuration word, most significant first. Bits 9–10 belong to
    // cmbHEN, so together they edit the one image in kind_.config.
    conBoxes = new TStateBoxes(
        {{QStringLiteral("chbSHMD"), 0x100, w("Temp sensor off", "Temp sensor on")},
         {QStringLiteral("chbCTLB"), 0x80, w("Crit. trip register locked", "Crit. trip register not locked")},
         {QStringLiteral("chbAWLB"), 0x40, w("Alarm Window locked", "Alarm Window not locked")},
         {QStringLiteral("chbCEVNT"), 0x20, w("Event cleared", "Event not cleared")},
         {QStringLiteral("chbESTAT"), 0x10, w("EVENT asserted", "EVENT not asserted")},
         {QStringLiteral("chbEOCTL"), 0x08, w("EVENT output enabled", "EVENT output disabled")},
         {QStringLiteral("chbCVO"), 0x04, w("Critical Event Only", "Alarm or Critical Event")},
         {QStringLiteral("chEP"), 0x02, w("EVENT output active high", "EVENT output active low")},
         {QStringLiteral("chbEMD"), 0x01, w("Interrupt Mode", "Comparator Mode")}},
        true, false, this);
    conBoxes->box(4)->setEnabled(false);  // EVENT status: read only
    // The boxes show no state until ReadCON or a click fills them, although the title already
    // shows kind_.config.
    conBoxes->setUndefined();
    connect(conBoxes, &TStateBoxes::clicked, this, &TMemoryModulePanel::chbConClick);
    cmbHEN = new QComboBox(this);
    cmbHEN->setObjectName(QStringLiteral("cmbHEN"));
    // The item index equals the two-bit value kept in bits 9–10 of the image.
    cmbHEN->addItems({QStringLiteral("Disable hysteresis"), QStringLiteral("Enable hysteresis at 1.5°C"),
                      QStringLiteral("Enable hysteresis at 3°C"), QStringLiteral("Enable hysteresis at 6°C")});
    // activated fires only on a user choice, not when UpdateCON sets the index from a read.
    connect(cmbHEN, &QComboBox::activated, this, &TMemoryModulePanel::cmbHENChange);
    grbConfiguration = group(
        QStringLiteral("Configuration=0x") + hex4(kind_.config), QStringLiteral("grbConfiguration"),
        {cmbHEN, conBoxes,
         row({addButton(QStringLiteral("Read"), QStringLiteral("btnReadCON"), [this] { ReadCON(); }),
              addButton(QStringLiteral("Write"), QStringLiteral("btnWriteCON"), [this] { WriteCON(); })})},
        Qt::Vertical);
    return grbConfiguration;
}

QGroupBox *TMemoryModulePanel::buildLimits()
{
    auto *g = new QGroupBox(QStringLiteral("Alarm Trip Limits"), this);
    g->setObjectName(QStringLiteral("grbLimits"));
    auto *l = new QGridLayout(g);
    const QString hexNames[3] = {QStringLiteral("lblUBAT"), QStringLiteral("lblLBAT"), QStringLiteral("lblCATH")};
    const QString tempNames[3] = {QStringLiteral("lblUBT"), QStringLiteral("lblLBT"), QStringLiteral("lblCAT")};
    const QString readNames[3] = {QStringLiteral("btnReadUBT"), QStringLiteral("btnReadLBT"), QStringLiteral("btnReadCAT")};
    const QString writeNames[3] = {QStringLiteral("btnWriteUBT"), QStringLiteral("btnWriteLBT"), QStringLiteral("btnWriteCT")};
    for (int i = 0; i < 3; ++i) {
        const auto limit = static_cast<Limit>(i);
        const QString n = QString::fromLatin1(kLimitNames[i]);
        // Labels start at 0x0000 and 0.00 °C, matching the held limits reset in the constructor.
        hexLabels_[i] = text(hexNames[i], n + QStringLiteral(" = 0x0000"), g);
        tempLabels_[i] = text(tempNames[i], QStringLiteral("0.00 °C"), g);
        tempLabels_[i]->setMinimumWidth(80);
        // Held limits count 0.0625 °C, so a coarse step of 16 is 1 °C and a fine step of 4 is 0.25
        // °C.
        auto *coarse = new TUpDownButtons(g);
        // Names become for example "spnUBATcourse" and "spnCATfine".
        coarse->setObjectName(QStringLiteral("spn%1course").arg(n));
        coarse->setToolTip(QStringLiteral("Course adjustment"));
        auto *fine = new TUpDownButtons(g);
        fine->setObjectName(QStringLiteral("spn%1fine").arg(n));
        fine->setToolTip(QStringLiteral("Fine adjustment"));
        // limit is captured by value, so each of the three rows keeps its own.
        connect(coarse, &TUpDownButtons::upClick, this, [this, limit] { spnLimitClick(limit, 16); });
        connect(coarse, &TUpDownButtons::downClick, this, [this, limit] { spnLimitClick(limit, -16); });
        connect(fine, &TUpDownButtons::upClick, this, [this, limit] { spnLimitClick(limit, 4); });
        connect(fine, &TUpDownButtons::downClick, this, [this, limit] { spnLimitClick(limit, -4); });
        l->addWidget(hexLabels_[i], i, 0);
        l->addWidget(tempLabels_[i], i, 1);
        l->addWidget(coarse, i, 2);
        l->addWidget(fine, i, 3);
        l->addWidget(addButton(QStringLiteral("Read"), readNames[i], [this, limit] { ReadLimit(limit); }), i, 4);
        l->addWidget(addButton(QStringLiteral("Write"), writeNames[i], [this, limit] { WriteLimit(limit); }), i, 5);
    }
    return g;
}

QGroupBox *TMemoryModulePanel::buildTemperature()
{
    lblTemp = text(QStringLiteral("lblTemp"), QStringLiteral("Temperature Register = 0xXXXX"), this);
    lblTempLocal = text(QStringLiteral("lblTempLocal"), QStringLiteral("Temperature=20.00°C"), this);
    // Enlarged and bold, with a minimum width taken from the widest expected text plus 4 pixels,
    // so the layout does not shift as readings change.
    QFont big = lblTempLocal->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    lblTempLocal->setFont(big);
    lblTempLocal->setMinimumWidth(QFontMetrics(big).horizontalAdvance(QStringLiteral("Temperature = -255.88°C")) + 4);
    // The flag bits 15, 14 and 13 of the temperature word, in ACT, AAW, BAW order.
    tempBoxes = new TStateBoxes({{QStringLiteral("chbACT"), 0x8000, same(QStringLiteral("ACT"))},
                                 {QStringLiteral("chbAAW"), 0x4000, same(QStringLiteral("AAW"))},
                                 {QStringLiteral("chbBAW"), 0x2000, same(QStringLiteral("BAW"))}},
                                true, true, this);
    tempBoxes->box(0)->setToolTip(QStringLiteral(
        "Above Critical Temp\n0 - temperature is below the Critical Alarm Trip Register setting\n"
        "1 - temperature is equal to or above the Critical Alarm Trip Register setting"));
    tempBoxes->box(1)->setToolTip(QStringLiteral("Above Alarm Window"));
    tempBoxes->box(2)->setToolTip(QStringLiteral("Below Alarm Window"));
    LED = new QLabel(this);
    LED->setObjectName(QStringLiteral("LED"));
    LED->setFixedSize(14, 14);
    lamp(LED, false);
    // One button toggles the poll; setCyclicRead swaps its caption and the lamp.
    btnCyclicRead = addButton(variant_.withSpd ? QStringLiteral("Read Every Second") : QStringLiteral("Cyclic Read"),
                              QStringLiteral("btnCyclicRead"), [this] { setCyclicRead(!cyclicReadRunning()); });
    // Channel order is fixed: 0 is the temperature, 1–3 the thresholds UBAT, LBAT, CAT, and 4–6
    // the flags ACT, AAW, BAW. ReadLocalTemp addresses them by these indices.
    plot_ = new TPlotFeed(variant_.caption, this);
    plot_->addChannel(QStringLiteral("Temperature"), TPlotFeed::Kind::Value);
    for (const char *n : {"UBAT", "LBAT", "CAT"})
        plot_->addChannel(QString::fromLatin1(n), TPlotFeed::Kind::Threshold);
    for (const char *n : {"ACT (at or above critical)", "AAW (above alarm window)", "BAW (below alarm window)"})
        plot_->addChannel(QString::fromLatin1(n), TPlotFeed::Kind::Flag);
    return group(QStringLiteral("Temperature"), QStringLiteral("grbTemperature"),
                 {column({lblTemp, lblTempLocal}), tempBoxes,
                  column({addButton(QStringLiteral("Read"), QStringLiteral("btnLocalTemp"), [this] { ReadLocalTemp(); }),
                          row({btnCyclicRead, LED}), makePlotButton(this, plot_)})});
}

QGroupBox *TMemoryModulePanel::buildIdentification()
{
    lblID = text(QStringLiteral("lblID"), QStringLiteral("Manufacturer ID=0xXXXX"), this);
    lblDeviceID = text(QStringLiteral("lblDeviceID"), QStringLiteral("Device ID=0xXXXX"), this);
    return group(QStringLiteral("Identification"), QStringLiteral("grbIdentification"),
                 {lblID, addButton(QStringLiteral("Read"), QStringLiteral("btnReadID"), [this] { ReadID(); }), lblDeviceID,
                  addButton(QStringLiteral("Read"), QStringLiteral("btnDeviceID"), [this] { DeviceID(); })});
}

QGroupBox *TMemoryModulePanel::buildSMBus()
{
    auto w = [](const char *one, const char *zero) { return TBitWords{QString::fromUtf8(one), QString::fromUtf8(zero)}; };
    // The 0x80 box exists in both variants; the remaining boxes depend on withSpd.
    std::vector<TStateBoxes::Bit> bits{{QStringLiteral("chbSTMOUT"), 0x80, w("SMBus time-out disabled", "SMBus time-out enabled")}};
    if (variant_.withSpd) {
        bits.push_back({QStringLiteral("chbSDTO"), 0x20,
                        w("SMBus time-out during Shutdown enabled", "SMBus time-out during Shutdown disabled")});
        bits.push_back({QStringLiteral("chbEvntSleep"), 0x10, w("EVENT pin de-asserted", "EVENT pin state is frozen")});
        bits.push_back({QStringLiteral("chbIntClear"), 0x08, w("Interrupt clearing not allowed", "Interrupt clearing allowed")});
        bits.push_back({QStringLiteral("chbFlagUpdate"), 0x04, w("Update flags with new conversion", "Update flags continuously")});
        bits.push_back({QStringLiteral("chbDisableARA"), 0x01, w("SMBus ARA is disabled", "SMBus ARA is enabled")});
    } else {
        bits.push_back({QStringLiteral("chbSALRT"), 0x01, w("SMBus alert disabled", "SMBus alert enabled")});
    }
    smbusBoxes = new TStateBoxes(bits, !variant_.withSpd, false, this);
    // The withSpd boxes start at 0x31, that is 0x20, 0x10 and 0x01 set (chbSDTO, chbEvntSleep,
    // chbDisableARA checked), matching the initial title. The other variant starts undefined.
    if (variant_.withSpd)
        smbusBoxes->setValue(0x31);
    else
        smbusBoxes->setUndefined();
    connect(smbusBoxes, &TStateBoxes::clicked, this, [this] { chbSMBUSClick(); });
    grbSMBus = group(variant_.withSpd ? QStringLiteral("SMBus Register = 0x0031") : QStringLiteral("SMBus Register"),
                     QStringLiteral("grbSMBus"),
                     {smbusBoxes, row({addButton(QStringLiteral("Read"), QStringLiteral("btnReadSMBus"), [this] { ReadSMBus(); }),
                                       addButton(QStringLiteral("Write"), QStringLiteral("btnWriteSMBus"), [this] { WriteSMBus(); })})},
                     Qt::Vertical);
    return grbSMBus;
}

// --- Transfers -----------------------------------------------------------------------------------------

uint8_t TMemoryModulePanel::ReadCapability()
{
    // Register 0x00. On a nonzero status the status is returned and nothing on screen changes. The
    // title shows the whole word, the boxes only its low byte.
    uint16_t v = 0;
    const uint8_t status = readWordMsbFirst(0x00, v);
    if (status == 0) {
        grbCapability->setTitle(QStringLiteral("Capability = 0x") + hex4(v));
        capBoxes->setValue(v & 0xFF);
    }
    return status;
}

uint8_t TMemoryModulePanel::ReadCON()
{
    uint16_t v = 0;
    const uint8_t status = readWordMsbFirst(0x01, v);
    if (status == 0)
        UpdateCON(v);
    return status;
}

// The one place that stores a configuration word: kind_.config, the title, cmbHEN from bits 9–10
// and the boxes all follow it. For 0x0400, (0x0400 >> 9) & 3 = 2 selects "Enable hysteresis at
// 3°C".
void TMemoryModulePanel::UpdateCON(uint16_t value)
{
    kind_.config = value;
    grbConfiguration->setTitle(QStringLiteral("Configuration=0x") + hex4(value));
    // Blocked so that setting the index here raises no combo signal back into the handlers.
    const QSignalBlocker block(cmbHEN);
    cmbHEN->setCurrentIndex((value >> 9) & 3);
    conBoxes->setValue(value);
}

// Registers 0x02, 0x03 and 0x04 for UBAT, LBAT and CAT, taken from the enum value.
uint8_t TMemoryModulePanel::ReadLimit(Limit limit)
{
    uint16_t v = 0;
    const uint8_t status = readWordMsbFirst(static_cast<uint8_t>(0x02 + limit), v);
    if (status == 0) {
        // Shows the register; the held value (what steps and Write start from) stays.
        const uint16_t word = v & tm::kLimitMask;
        hexLabels_[limit]->setText(QStringLiteral("%1 = 0x%2").arg(QLatin1String(kLimitNames[limit]), hex4(word)));
        tempLabels_[limit]->setText(tm::limitWordText(word, QLocale()) + QStringLiteral("°C"));
    }
    return status;
}

// Register 0x05. A successful read updates the labels and flag boxes and adds one plot sample; a
// failure changes nothing, and tmrCyclicReadTimer uses its status to stop polling.
uint8_t TMemoryModulePanel::ReadLocalTemp()
{
    uint16_t v = 0;
    const uint8_t status = readWordMsbFirst(0x05, v);
    if (status == 0) {
        lblTemp->setText(QStringLiteral("Temperature Register = 0x") + hex4(v));
        lblTempLocal->setText(QStringLiteral("Temperature = ") + tm::temperatureText(v, QLocale()) + QStringLiteral("°C"));
        tempBoxes->setValue(v);
        plot_->set(0, tm::temperature(v));
        for (int i = 0; i < 3; ++i) {
            // Threshold channels plot the held limits, not the device's registers. Flag channel
            // 4+i takes kACT shifted right by i, so the ACT, AAW and BAW bits must be adjacent and
            // in that order.
            plot_->set(1 + i, tm::limitCelsius(tm::limitWord(kind_.limits[i])));
            plot_->setFlag(4 + i, v & (tm::kACT >> i));
        }
        // One sample is taken only after all seven channels have been set.
        plot_->sample();
    }
    return status;
}

// Shared by ReadID and DeviceID: the label gets the caption plus four hex digits, and only on
// success.
uint8_t TMemoryModulePanel::readIntoLabel(uint8_t reg, QLabel *label, const QString &caption)
{
    uint16_t v = 0;
    const uint8_t status = readWordMsbFirst(reg, v);
    if (status == 0)
        label->setText(caption + hex4(v));
    return status;
}

// Register 0x06 holds the manufacturer ID, and 0x07, on the next line, the device ID.
uint8_t TMemoryModulePanel::ReadID() { return readIntoLabel(0x06, lblID, QStringLiteral("Manufacturer ID=0x")); }

uint8_t TMemoryModulePanel::DeviceID() { return readIntoLabel(0x07, lblDeviceID, QStringLiteral("Device ID=0x")); }

// Register 0x22. The boxes get the whole word, and the title its four hex digits.
uint8_t TMemoryModulePanel::ReadSMBus()
{
    uint16_t v = 0;
    const uint8_t status = readWordMsbFirst(0x22, v);
    if (status == 0) {
        grbSMBus->setTitle(QStringLiteral("SMBus Register=0x") + hex4(v));
        smbusBoxes->setValue(v);
    }
    return status;
}

// Writes the held image as it stands, including bits changed since the last read.
uint8_t TMemoryModulePanel::WriteCON() { return writeWordMsbFirst(0x01, kind_.config); }

// Same register numbers as ReadLimit. The held value, in 0.0625 °C units, is masked by limitWord
// into register form.
uint8_t TMemoryModulePanel::WriteLimit(Limit limit)
{
    return writeWordMsbFirst(static_cast<uint8_t>(0x02 + limit), tm::limitWord(kind_.limits[limit]));
}

// Only the low byte of the boxes goes out, with 0 in the high byte.
uint8_t TMemoryModulePanel::WriteSMBus() { return writeWordMsbFirst(0x22, static_cast<uint16_t>(smbusBoxes->value() & 0xFF)); }

// --- Handlers --------------------------------------------------------------------------------------------

void TMemoryModulePanel::displayLimit(Limit limit)
{
    const int held = kind_.limits[limit];
    hexLabels_[limit]->setText(
        QStringLiteral("%1 = 0x%2").arg(QLatin1String(kLimitNames[limit]), hex4(tm::limitWord(held))));
    tempLabels_[limit]->setText(tm::heldLimitText(held, QLocale()) + QStringLiteral("°C"));
}

void TMemoryModulePanel::spnLimitClick(Limit limit, int delta)
{
    // Kept within the register's range: stepping down past the lowest limit does not wrap
    // around to a high one.
    kind_.limits[limit] = tm::stepLimit(kind_.limits[limit], delta);
    // The display changes at once. The device changes only when auto write is on; otherwise the
    // change goes out on the next Write or Write All.
    displayLimit(limit);
    if (autoWriteOn())
        WriteLimit(limit);
}

void TMemoryModulePanel::chbConClick(int weight, bool checked)
{
    // weight is the clicked box's bit. It is set or cleared in the image, then UpdateCON redraws
    // everything from it. With config 0x0000 and chbCVO checked, the image becomes 0x0004.
    UpdateCON(static_cast<uint16_t>(checked ? kind_.config | weight : kind_.config & ~weight));
    if (autoWriteOn())
        WriteCON();
}

void TMemoryModulePanel::cmbHENChange(int index)
{
    // index * 0x200 places the combo choice in bits 9–10, and & 0x1FF keeps bits 0–8, so any bit
    // above 10 is cleared. With config 0x0005 and index 3 the image becomes 0x0605. Nothing is
    // written here, auto write or not; the change reaches the device through WriteCON.
    kind_.config = static_cast<uint16_t>(index * 0x200 + (kind_.config & 0x1FF));
    grbConfiguration->setTitle(QStringLiteral("Configuration=0x") + hex4(kind_.config));
}

void TMemoryModulePanel::chbSMBUSClick()
{
    const int value = smbusBoxes->value();
    smbusBoxes->setValue(value);  // every box shows its state (the undefined ones become 0)
    // The title uses the value from the boxes, not a device read.
    grbSMBus->setTitle(QStringLiteral("SMBus Register=0x") + hex4(value));
    if (autoWriteOn())
        WriteSMBus();
}

void TMemoryModulePanel::btnReadAllClick()
{
    // Auto write is suspended while the reads below fill boxes and labels; the suspension ends
    // when this object leaves scope.
    const TAutoWriteSuspension suspend(autoWrite());
    // || stops at the first nonzero status, so the reads run in this order and a failure skips the
    // rest. DeviceID runs only if all eight reads before it returned 0.
    if (ReadCON() || ReadLocalTemp() || ReadLimit(UBAT) || ReadLimit(LBAT) || ReadLimit(CAT) || ReadSMBus() ||
        ReadCapability() || ReadID())
        return;
    DeviceID();
}

void TMemoryModulePanel::btnWriteAllClick()
{
    // The same early stop applies: WriteSMBus runs only after the configuration and all three
    // limits were written with status 0. Nothing here changes boxes or labels.
    if (WriteCON() || WriteLimit(UBAT) || WriteLimit(LBAT) || WriteLimit(CAT))
        return;
    WriteSMBus();
}

void TMemoryModulePanel::setCyclicRead(bool on)
{
    if (on) {
        // Polls every 1000 ms.
        startPolling(1000, [this] { tmrCyclicReadTimer(); });
        btnCyclicRead->setText(QStringLiteral("Turn Off"));
    } else {
        stopPolling();
        btnCyclicRead->setText(variant_.withSpd ? QStringLiteral("Read Every Second") : QStringLiteral("Cyclic Read"));
    }
    // The lamp follows the poll state in both directions.
    lamp(LED, on);
}

void TMemoryModulePanel::tmrCyclicReadTimer()
{
    // The first failed read turns polling off and resets the button caption and lamp, so a failing
    // device is not queried again every second.
    if (ReadLocalTemp() != 0)
        setCyclicRead(false);
}

}  // namespace tarrow
