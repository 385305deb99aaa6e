/*
 * Builds and drives a register panel for a temperature sensor device, shaped by its Variant: the
 * address list, an 8- or 16-bit configuration register, and an optional idle-time register. The
 * panel keeps images of the configuration, the two thresholds and the idle time in config_,
 * thyst_, tos_ and tidle_. The edits, up/down buttons and selectors change these images, and the
 * Write operations send them, directly or through Auto Write. The Read operations fetch registers
 * 0 to 4 and refresh both the images and the texts. Edits take over on Enter or on leaving the
 * field, through eventFilter and commitField. Poll reads the temperature repeatedly and feeds each
 * sample to the plot.
 */
#include "panels/temperature/ThermalWatchdogPanel.h"

#include "core/Messages.h"
#include "core/PanelHost.h"
#include "panels/common/PlotFeed.h"
#include "panels/common/PlotWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarrow {

using namespace ts;

// ---------------------------------------------------------------------------------------------

namespace {

// Makes a sunken, centred value box whose text can be selected with the mouse, so a shown register
// value can be copied but not typed over.
QLabel *staticText(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(84);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return l;
}

}  // namespace

// buildForm must run before the address lines below, because cmbAddress is created there.
TThermalWatchdogPanel::TThermalWatchdogPanel(IPanelHost *main, const Variant &variant, TPanelKind &kind)
    : TDevicePanel(main, variant.className, kind), variant_(variant)
{
    setWindowTitle(variant_.caption);
    // Each edit accepts what its field kind accepts: no panel-wide key filter.
    setKeyPreview(false);
    setPollingCloseMessage(variant_.pollingMessage);
    // Start image of the configuration register; it matches the text that buildConfigGroup puts in
    // txtConfig.
    config_ = variant_.wideConfig ? 0x60A0 : 0x00;
    buildForm();
    // The address selector shows its first entry and the device address takes that value.
    cmbAddress->setCurrentIndex(0);
    setDeviceAddress(*cmbAddress->addressAt(0));
}

// --- Form --------------------------------------------------------------------------------------

void TThermalWatchdogPanel::buildForm()
{
    // cmbAddressChange: TfrmTS0001A maps index i to 0x90 + 2 x i, the others convert the item's text.
    if (variant_.indexMapped) {
        // For example, with four addresses the table holds 0x90, 0x92, 0x94 and 0x96, so index 2
        // selects 0x94.
        std::vector<uint8_t> table;
        for (int i = 0; i < variant_.addresses.size(); ++i)
            table.push_back(static_cast<uint8_t>(0x90 + 2 * i));
        cmbAddress = addAddressCombo(variant_.addresses, TAddressCombo::Mapping::IndexTable, table);
    } else {
        cmbAddress = addAddressCombo(variant_.addresses, TAddressCombo::Mapping::ItemText);
    }
    QGroupBox *grbAddress = group(QStringLiteral("Device Address"), QStringLiteral("grbAddress"), {cmbAddress});
    // A failed write never switches Auto Write off on these panels.
    addAutoWrite();
    // Called after addAutoWrite so that it applies to the Auto Write control just created.
    setSwitchOffOnFailure(false);
    QGroupBox *grbAutoWrite = group(QStringLiteral("Auto Write"), QStringLiteral("grbAutoWrite"), {autoWrite()});

    auto *grid = new QGridLayout(this);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    auto *head = new QHBoxLayout;
    head->addWidget(grbAddress);
    head->addWidget(grbAutoWrite);
    left->addLayout(head);
    left->addWidget(buildTemperatureGroup());
    left->addWidget(buildThresholdGroup(Field::Thyst));
    left->addWidget(buildThresholdGroup(Field::TOS));
    if (variant_.hasTidle)
        left->addWidget(buildTidleGroup());
    left->addStretch(1);
    right->addWidget(buildConfigGroup());
    right->addWidget(buildAllGroup());
    right->addStretch(1);
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    // Columns 0 and 1 hold the content; the empty column 2 and row 1 take all spare space, which
    // keeps the form packed at the top left when the window grows.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);

    // edtTidle stays null when the variant has no idle-time register, so only the edits that exist
    // get the filter.
    for (QLineEdit *e : {edtThyst, edtTOS, edtTidle})
        if (e)
            e->installEventFilter(this);
}

QGroupBox *TThermalWatchdogPanel::buildTemperatureGroup()
{
    auto *g = new QGroupBox(QStringLiteral("Temperature"), this);
    g->setObjectName(QStringLiteral("grbTemperature"));
    auto *l = new QGridLayout(g);
    txtTempHex = staticText(QStringLiteral("txtTempHex"), QStringLiteral("0xXXXX"), g);
    txtTemp = staticText(QStringLiteral("txtTemp"), QStringLiteral("XX °C"), g);
    txtTemp->setMinimumWidth(110);
    // ReadTemp's status is dropped here; a failed read simply leaves the old texts in place.
    btnReadTemp = addButton(QStringLiteral("Read Once"), QStringLiteral("btnReadTemp"), [this] { ReadTemp(); });
    btnPoll = addButton(QStringLiteral("Poll"), QStringLiteral("btnPoll"), [this] { btnPollClick(); });
    // Checkable, because its checked state is what keeps the poll loop running in btnPollClick.
    btnPoll->setCheckable(true);
    l->addWidget(caption(QStringLiteral("Temp Register"), g), 0, 0);
    l->addWidget(caption(QStringLiteral("Temperature"), g), 0, 1);
    l->addWidget(txtTempHex, 1, 0);
    l->addWidget(txtTemp, 1, 1);
    l->addWidget(btnReadTemp, 1, 2);
    l->addWidget(btnPoll, 1, 3);
    // Channel order sets the indices that plotSample uses: 0 temperature, 1 TOS, 2 Thyst, 3 the
    // over-temperature flag.
    plot_ = new TPlotFeed(variant_.caption.trimmed(), this);
    plot_->addChannel(QStringLiteral("Temperature"), TPlotFeed::Kind::Value);
    plot_->addChannel(QStringLiteral("TOS"), TPlotFeed::Kind::Threshold);
    plot_->addChannel(QStringLiteral("Thyst"), TPlotFeed::Kind::Threshold);
    plot_->addChannel(QStringLiteral("Over temperature (comparator)"), TPlotFeed::Kind::Flag);
    l->addWidget(makePlotButton(this, plot_), 2, 3);
    l->setColumnStretch(4, 1);
    return g;
}

QGroupBox *TThermalWatchdogPanel::buildThresholdGroup(Field field)
{
    const bool thyst = field == Field::Thyst;
    const QString n = thyst ? QStringLiteral("Thyst") : QStringLiteral("TOS");
    auto *g = new QGroupBox(thyst ? QStringLiteral("Hysteresis register (Thyst)")
                                  : QStringLiteral("Overtemp shut-down threshold (TOS)"),
                            this);
    g->setObjectName(QStringLiteral("grb") + n);
    auto *l = new QGridLayout(g);
    // The edit and hex box start from the stored counts, 150 and 160 at construction, which
    // plotSample reads as 75.0 and 80.0 °C.
    const int count = thyst ? thyst_ : tos_;
    QLabel *hex = staticText(QStringLiteral("txt%1Hex").arg(n), hexWord(thresholdWord(count)), g);
    auto *e = new QLineEdit(thresholdFixedText(count, QLocale()), g);
    e->setObjectName(QStringLiteral("edt") + n);
    e->setFixedWidth(70);
    e->setAlignment(Qt::AlignRight);
    e->setToolTip(QStringLiteral("°C in steps of 0.5 °C, truncated toward zero (-128.0 to 127.5); "
                                 "Enter or leaving the field takes it over"));
    auto *spn = new TUpDownButtons(g);
    spn->setObjectName(QStringLiteral("spn") + n);
    auto *read = addButton(QStringLiteral("Read"), QStringLiteral("btnRead") + n,
                           [this, thyst] { thyst ? ReadThyst() : ReadTOS(); });
    auto *write = addButton(QStringLiteral("Write"), QStringLiteral("btnWrite") + n,
                            [this, thyst] { thyst ? WriteThyst() : WriteTOS(); });
    auto *entry = new QHBoxLayout;
    entry->setSpacing(2);
    entry->addWidget(e);
    entry->addWidget(spn);
    l->addWidget(caption(n + QStringLiteral(" Register"), g), 0, 0);
    l->addWidget(caption(n + QStringLiteral(" (°C)"), g), 0, 1);
    l->addWidget(hex, 1, 0);
    l->addLayout(entry, 1, 1);
    l->addWidget(read, 1, 2);
    l->addWidget(write, 1, 3);
    l->setColumnStretch(4, 1);
    // Typing marks the entry pending; commitField takes it over only while this flag is set.
    connect(e, &QLineEdit::textEdited, this, [this, field] { editedFlag(field) = true; });
    connect(spn, &TUpDownButtons::upClick, this, [this, field] { spnThresholdClick(field, true); });
    connect(spn, &TUpDownButtons::downClick, this, [this, field] { spnThresholdClick(field, false); });
    // These members are what editedFlag, edit, showThreshold and the Read operations reach, so
    // they must be set before any signal can fire.
    if (thyst)
        txtThystHex = hex, edtThyst = e, spnThyst = spn;
    else
        txtTOSHex = hex, edtTOS = e, spnTOS = spn;
    return g;
}

QComboBox *TThermalWatchdogPanel::addSelector(QGridLayout *grid, int row, const QString &name, const QString &label,
                                              const QStringList &items)
{
    // The grid was created with its group box as parent, so labels and combo boxes become children
    // of that group.
    auto *parent = grid->parentWidget();
    auto *lbl = new QLabel(label, parent);
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    // The buddy lets the label's mnemonic move the focus to the selector.
    lbl->setBuddy(c);
    grid->addWidget(lbl, row, 0);
    grid->addWidget(c, row, 1, 1, 2);
    // activated fires only on user choices, so the setCurrentIndex calls in setSelectorsFromConfig
    // do not feed back into config_ or trigger Auto Write.
    connect(c, &QComboBox::activated, this, [this, c](int index) { selectorChange(c, index); });
    return c;
}

QGroupBox *TThermalWatchdogPanel::buildConfigGroup()
{
    auto *g = new QGroupBox(QStringLiteral("Configuration Register"), this);
    g->setObjectName(QStringLiteral("grbConfig"));
    auto *l = new QGridLayout(g);
    // Same start value as the constructor puts in config_, shown in the register's width.
    txtConfig = staticText(QStringLiteral("txtConfig"), variant_.wideConfig ? QStringLiteral("0x60A0") : QStringLiteral("0x00"), g);
    auto *read = addButton(QStringLiteral("Read"), QStringLiteral("btnReadConfig"), [this] { ReadConfig(); });
    auto *write = addButton(QStringLiteral("Write"), QStringLiteral("btnWriteConfig"), [this] { WriteConfig(); });
    l->addWidget(caption(QStringLiteral("Configuration"), g), 0, 0);
    l->addWidget(txtConfig, 1, 0);
    l->addWidget(read, 1, 1);
    l->addWidget(write, 1, 2);
    int row = 2;
    // The 8-bit form has four selectors; the 16-bit form adds OS, resolution, conversion rate and
    // the ALERT box, and reuses cmbOSMode for the TM selector.
    if (!variant_.wideConfig) {
        cmbShutdown = addSelector(l, row++, QStringLiteral("cmbShutdown"), QStringLiteral("Shut-down"),
                                  {QStringLiteral("Normal"), QStringLiteral("Shut-down")});
        cmbOSMode = addSelector(l, row++, QStringLiteral("cmbOSMode"), QStringLiteral("OS Mode"),
                                {QStringLiteral("Comparator"), QStringLiteral("Interrupt")});
        cmbPolarity = addSelector(l, row++, QStringLiteral("cmbPolarity"), QStringLiteral("OS Polarity"),
                                  {QStringLiteral("Low"), QStringLiteral("High")});
        cmbOSFault = addSelector(l, row++, QStringLiteral("cmbOSFault"), QStringLiteral("OS Fault Queue"),
                                 {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("6")});
    } else {
        cmbOS = addSelector(l, row++, QStringLiteral("cmbOS"), QStringLiteral("One-Shot/Conversion (OS)"),
                            {QStringLiteral("-"), QStringLiteral("Start Conversion")});
        // One item only: selectorChange ignores this selector and never changes config_ through
        // it.
        cmbResolution = addSelector(l, row++, QStringLiteral("cmbResolution"),
                                    QStringLiteral("Converter Resolution (R1/R0)"), {QStringLiteral("12 bits")});
        cmbOSFault = addSelector(l, row++, QStringLiteral("cmbOSFault"), QStringLiteral("OS Fault (F1/F0)"),
                                 {QStringLiteral("1 Fault"), QStringLiteral("2 Faults"), QStringLiteral("4 Faults"),
                                  QStringLiteral("6 Faults")});
        cmbPolarity = addSelector(l, row++, QStringLiteral("cmbPolarity"), QStringLiteral("Polarity (POL)"),
                                  {QStringLiteral("Alert Active Low"), QStringLiteral("Alert Active High")});
        cmbOSMode = addSelector(l, row++, QStringLiteral("cmbTMMode"), QStringLiteral("Thermostat Mode (TM)"),
                                {QStringLiteral("Comparator"), QStringLiteral("Interrupt")});
        cmbShutdown = addSelector(l, row++, QStringLiteral("cmbShutdown"), QStringLiteral("Shut-down mode (SD)"),
                                  {QStringLiteral("Normal"), QStringLiteral("Shut-down")});
        cmbConversion = addSelector(l, row++, QStringLiteral("cmbConversion"), QStringLiteral("Conversion Rate (CR1/CR0)"),
                                    {QStringLiteral("0.25 Hz"), QStringLiteral("1.00 Hz"), QStringLiteral("4.00 Hz"),
                                     QStringLiteral("8.00 Hz")});
        // Starts on the third rate, 4.00 Hz; a Read Config replaces this with the device's
        // setting.
        cmbConversion->setCurrentIndex(2);
        chbAL = new QCheckBox(QStringLiteral("ALERT (AL)"), g);
        chbAL->setObjectName(QStringLiteral("chbAL"));
        chbAL->setChecked(true);
        // Shown after a read, never changed by the user.
        chbAL->setAttribute(Qt::WA_TransparentForMouseEvents);
        chbAL->setFocusPolicy(Qt::NoFocus);
        l->addWidget(chbAL, row++, 0, 1, 3);
    }
    return g;
}

QGroupBox *TThermalWatchdogPanel::buildTidleGroup()
{
    auto *g = new QGroupBox(QStringLiteral("Idle Time Register (Tidle)"), this);
    g->setObjectName(QStringLiteral("grbTidle"));
    auto *l = new QGridLayout(g);
    // Shows tidle_'s start value of 1 until the register is read or edited.
    txtTidleHex = staticText(QStringLiteral("txtTidleHex"), hexByte(tidle_), g);
    edtTidle = new QLineEdit(tidleText(tidle_, QLocale()), g);
    edtTidle->setObjectName(QStringLiteral("edtTidle"));
    edtTidle->setFixedWidth(70);
    edtTidle->setAlignment(Qt::AlignRight);
    edtTidle->setToolTip(QStringLiteral("0 to 3100 ms in steps of 100 ms; Enter or leaving the field takes it over"));
    spnTidle = new TUpDownButtons(g);
    spnTidle->setObjectName(QStringLiteral("spnTidle"));
    auto *write = addButton(QStringLiteral("Write"), QStringLiteral("btnWriteTidle"), [this] { WriteTIDLE(); });
    auto *read = addButton(QStringLiteral("Read"), QStringLiteral("btnReadTidle"), [this] { ReadTIDLE(); });
    auto *entry = new QHBoxLayout;
    entry->setSpacing(2);
    entry->addWidget(edtTidle);
    entry->addWidget(spnTidle);
    l->addWidget(caption(QStringLiteral("Tidle Register"), g), 0, 0);
    l->addWidget(caption(QStringLiteral("Idle Time (ms)"), g), 0, 1);
    l->addWidget(txtTidleHex, 1, 0);
    l->addLayout(entry, 1, 1);
    l->addWidget(write, 1, 2);
    l->addWidget(read, 1, 3);
    l->setColumnStretch(4, 1);
    connect(edtTidle, &QLineEdit::textEdited, this, [this] { tidleEdited_ = true; });
    connect(spnTidle, &TUpDownButtons::upClick, this, [this] { spnTidleClick(true); });
    connect(spnTidle, &TUpDownButtons::downClick, this, [this] { spnTidleClick(false); });
    return g;
}

QGroupBox *TThermalWatchdogPanel::buildAllGroup()
{
    auto *g = new QGroupBox(QStringLiteral("Read and Write All Registers"), this);
    g->setObjectName(QStringLiteral("grbAll"));
    auto *l = new QHBoxLayout(g);
    btnReadAll = addButton(QStringLiteral("Read All"), QStringLiteral("btnReadAll"), [this] { btnReadAllClick(); });
    btnWriteAll = addButton(QStringLiteral("Write All"), QStringLiteral("btnWriteAll"), [this] { btnWriteAllClick(); });
    l->addWidget(btnReadAll);
    l->addWidget(btnWriteAll);
    return g;
}

// --- Register operations -------------------------------------------------------------------------

uint8_t TThermalWatchdogPanel::ReadTemp()
{
    // Register 0, read as a word with the most significant byte first.
    uint16_t word = 0;
    const uint8_t status = readWordMsbFirst(0, word);
    // On failure the previous texts and the plot stay as they were; the status still goes back to
    // the caller, and a non-zero status ends the poll loop.
    if (status == 0)
        showTemperature(word);
    return status;
}

void TThermalWatchdogPanel::showTemperature(uint16_t word)
{
    // Stored so that ReadConfig can convert the same word again once the configuration changes.
    lastTempWord_ = word;
    txtTempHex->setText(hexWord(word));
    // The wide form converts with the current config_, so before the first ReadConfig it uses the
    // constructor's start image.
    const double celsius = variant_.wideConfig ? temperature12or13(word, config_) : temperature11(word);
    txtTemp->setText(temperatureText(celsius, variant_.wideConfig ? 4 : 3, QLocale()));
    plotSample(celsius);
}

void TThermalWatchdogPanel::plotSample(double celsius)
{
    // Counts are half-degree steps: tos_ = 160 gives 80.0 °C, thyst_ = 150 gives 75.0 °C.
    const double tos = tos_ * 0.5, thyst = thyst_ * 0.5;
    // Hysteresis in the comparator manner: with TOS 80 and Thyst 75, 78 leaves the flag off, 80
    // sets it, 77 keeps it on, and 74.5 clears it.
    plotOver_ = plotOver_ ? celsius >= thyst : celsius >= tos;
    plot_->set(0, celsius);
    plot_->set(1, tos);
    plot_->set(2, thyst);
    plot_->setFlag(3, plotOver_);
    plot_->sample();
}

uint8_t TThermalWatchdogPanel::ReadConfig()
{
    const uint16_t before = config_;
    uint16_t value = 0;
    uint8_t status;
    if (variant_.wideConfig) {
        status = readWordMsbFirst(1, value);
    } else {
        // The 8-bit configuration arrives as a single byte, taken from the first byte of the
        // reply.
        status = ReadByte(1);
        value = replyData(0);
    }
    // On failure config_, the text and the selectors keep their old values.
    if (status != 0)
        return status;
    config_ = value;
    showConfig();
    setSelectorsFromConfig();
    // The temperature on show was converted with the form the panel knew then; once the
    // configuration tells otherwise, show the same word in the device's form.
    if (variant_.wideConfig && ((before ^ config_) & kConfig16Extended) && lastTempWord_)
        showTemperature(*lastTempWord_);
    return 0;
}

uint8_t TThermalWatchdogPanel::WriteConfig()
{
    if (variant_.wideConfig)
        return writeWordMsbFirst(1, config_);
    // Only the low byte of the image is sent on the 8-bit form.
    return WriteByte(1, static_cast<uint8_t>(config_));
}

uint8_t TThermalWatchdogPanel::ReadThyst()
{
    uint16_t word = 0;
    const uint8_t status = readWordMsbFirst(2, word);
    if (status != 0)
        return status;
    // The edit is reset to the device value, so any pending typed entry is dropped and its flag
    // cleared.
    thyst_ = thresholdCount(word);
    txtThystHex->setText(hexWord(word));
    edtThyst->setText(thresholdFixedText(thyst_, QLocale()));
    thystEdited_ = false;
    return 0;
}

uint8_t TThermalWatchdogPanel::WriteThyst()
{
    return writeWordMsbFirst(2, thresholdWord(thyst_));
}

uint8_t TThermalWatchdogPanel::ReadTOS()
{
    uint16_t word = 0;
    const uint8_t status = readWordMsbFirst(3, word);
    if (status != 0)
        return status;
    tos_ = thresholdCount(word);
    txtTOSHex->setText(hexWord(word));
    edtTOS->setText(thresholdFixedText(tos_, QLocale()));
    tosEdited_ = false;
    return 0;
}

uint8_t TThermalWatchdogPanel::WriteTOS()
{
    return writeWordMsbFirst(3, thresholdWord(tos_));
}

uint8_t TThermalWatchdogPanel::ReadTIDLE()
{
    // Reports success when the variant has no idle-time register, so callers need no separate
    // check.
    if (!variant_.hasTidle)
        return 0;
    const uint8_t status = ReadByte(4);
    // On failure tidle_, the texts and the edited flag stay unchanged.
    if (status != 0)
        return status;
    tidle_ = replyData(0);
    showTidle();
    tidleEdited_ = false;
    return 0;
}

uint8_t TThermalWatchdogPanel::WriteTIDLE()
{
    if (!variant_.hasTidle)
        return 0;
    return WriteByte(4, tidle_);
}

// --- Display -------------------------------------------------------------------------------------

void TThermalWatchdogPanel::showConfig()
{
    // Hex text in the register's own width: four digits for the 16-bit form, two for the 8-bit
    // form.
    txtConfig->setText(variant_.wideConfig ? hexWord(config_) : hexByte(static_cast<uint8_t>(config_)));
}

void TThermalWatchdogPanel::setSelectorsFromConfig()
{
    // Setting a selector by program does not count as the user's change (only activated writes).
    if (!variant_.wideConfig) {
        const auto c = static_cast<uint8_t>(config_);
        // Every selector is derived from the same byte image, so after a read all of them agree
        // with the device.
        cmbShutdown->setCurrentIndex(selectorIndex8(c, Selector8::Shutdown));
        cmbOSMode->setCurrentIndex(selectorIndex8(c, Selector8::OSMode));
        cmbPolarity->setCurrentIndex(selectorIndex8(c, Selector8::Polarity));
        cmbOSFault->setCurrentIndex(selectorIndex8(c, Selector8::OSFault));
        return;
    }
    cmbOS->setCurrentIndex(selectorIndex16(config_, Selector16::OS));
    cmbOSFault->setCurrentIndex(selectorIndex16(config_, Selector16::OSFault));
    cmbPolarity->setCurrentIndex(selectorIndex16(config_, Selector16::Polarity));
    cmbOSMode->setCurrentIndex(selectorIndex16(config_, Selector16::TMMode));
    cmbShutdown->setCurrentIndex(selectorIndex16(config_, Selector16::Shutdown));
    cmbConversion->setCurrentIndex(selectorIndex16(config_, Selector16::Conversion));
    // Follows the kConfig16Alert bit only; the user cannot toggle the box.
    chbAL->setChecked(config_ & kConfig16Alert);
}

void TThermalWatchdogPanel::showTidle()
{
    txtTidleHex->setText(hexByte(tidle_));
    edtTidle->setText(tidleText(tidle_, QLocale()));
}

void TThermalWatchdogPanel::showThreshold(Field field, const QString &editText)
{
    const int count = field == Field::Thyst ? thyst_ : tos_;
    (field == Field::Thyst ? txtThystHex : txtTOSHex)->setText(hexWord(thresholdWord(count)));
    edit(field)->setText(editText);
}

bool &TThermalWatchdogPanel::editedFlag(Field field)
{
    // Every enumerator is listed, and Tidle leaves the switch to the shared return below.
    switch (field) {
    case Field::Thyst: return thystEdited_;
    case Field::TOS: return tosEdited_;
    case Field::Tidle: break;
    }
    return tidleEdited_;
}

QLineEdit *TThermalWatchdogPanel::edit(Field field) const
{
    switch (field) {
    case Field::Thyst: return edtThyst;
    case Field::TOS: return edtTOS;
    case Field::Tidle: break;
    }
    return edtTidle;
}

// --- Handlers ------------------------------------------------------------------------------------

void TThermalWatchdogPanel::btnPollClick()
{
    // A click that releases the button ends the loop below after its current read.
    if (!btnPoll->isChecked() || isPolling())
        return;
    // The loop runs pending events, so the panel can be destroyed while it runs; self is null
    // afterwards in that case.
    QPointer<TThermalWatchdogPanel> self(this);
    btnPoll->setText(QStringLiteral("Stop Poll"));
    // Statistics always describe the current or the latest run only.
    pollStats_ = {};
    QElapsedTimer total, read;
    total.start();
    // No timer and no pause: each read starts once the previous reply is in and the pending
    // messages (input, painting, the other windows) have had their turn; a failed read ends it.
    runPollLoop(btnPoll, [this, &read] {
        read.start();
        const bool ok = ReadTemp() == 0;
        pollStats_.readNs += read.nsecsElapsed();
        ++pollStats_.passes;
        return ok;
    });
    // Members must not be touched once the panel has gone.
    if (!self)
        return;
    pollStats_.totalNs = total.nsecsElapsed();
    // Everything that is not a read counts as event time; for example, 2.0 s total with 1.5 s of
    // reads gives 0.5 s of events.
    pollStats_.eventsNs = pollStats_.totalNs - pollStats_.readNs;
    btnPoll->setText(QStringLiteral("Poll"));
}

void TThermalWatchdogPanel::btnReadAllClick()
{
    // Reads stop at the first failure; Tidle is not among them.
    uint8_t status = ReadTemp();
    if (status == 0)
        status = ReadConfig();
    if (status == 0)
        status = ReadThyst();
    if (status == 0)
        status = ReadTOS();
    // The 16-bit form reads the configuration a second time at the end; the status of that read is
    // dropped.
    if (status == 0 && variant_.wideConfig)
        ReadConfig();
}

void TThermalWatchdogPanel::btnWriteAllClick()
{
    // The button's click action is detached for the duration of the run.
    TClickGuard guard(btnWriteAll);
    // Order: configuration, Thyst, TOS, then the configuration again on the 16-bit form; a failed
    // configuration or Thyst write skips the rest, and Tidle is not written.
    if (WriteConfig() == 0 && WriteThyst() == 0) {
        WriteTOS();
        if (variant_.wideConfig)
            WriteConfig();
    }
}

void TThermalWatchdogPanel::edtThystCalculate() { commitField(Field::Thyst); }
void TThermalWatchdogPanel::edtTOSCalculate() { commitField(Field::TOS); }
void TThermalWatchdogPanel::edtTidleCalculate() { commitField(Field::Tidle); }

void TThermalWatchdogPanel::commitField(Field field)
{
    bool &edited = editedFlag(field);
    // Nothing pending: the edit already shows the stored value, so Enter or leaving the field
    // changes nothing.
    if (!edited)
        return;
    QLineEdit *e = edit(field);
    if (field == Field::Tidle) {
        const TidleEntry entry = commitTidle(e->text(), QLocale());
        if (!entry.error.isEmpty()) {
            // While the message is up, any commitField reached returns at once; setting the flag
            // back afterwards keeps the entry pending for the next Enter or exit.
            edited = false;  // no second message while the box takes the focus
            ui::showError(this, entry.error);
            edited = true;
            return;
        }
        tidle_ = entry.value;
        txtTidleHex->setText(hexByte(tidle_));
        // The edit gets the text returned by commitTidle in place of what was typed.
        e->setText(entry.text);
        if (autoWriteOn())
            WriteTIDLE();
        // Cleared only after the optional write; a failed write does not leave the entry pending.
        edited = false;
        return;
    }
    const ThresholdEntry entry = commitThreshold(e->text(), QLocale());
    if (!entry.error.isEmpty()) {
        edited = false;
        ui::showError(this, entry.error);
        edited = true;
        return;
    }
    (field == Field::Thyst ? thyst_ : tos_) = entry.count;
    showThreshold(field, entry.text);
    if (autoWriteOn())
        field == Field::Thyst ? WriteThyst() : WriteTOS();
    edited = false;
}

void TThermalWatchdogPanel::spnThresholdClick(Field field, bool up)
{
    // A reference, so the step lands directly in thyst_ or tos_.
    int &count = field == Field::Thyst ? thyst_ : tos_;
    const auto next = up ? thresholdStepUp(count) : thresholdStepDown(count);
    // An empty result, at the edge of the range, leaves the count, the texts and the edited flag
    // untouched.
    if (!next)
        return;
    count = *next;
    showThreshold(field, thresholdStepText(field == Field::Thyst ? Threshold::Thyst : Threshold::TOS, up, count, QLocale()));
    // The edit now shows the stored value; a later exit has nothing to take over.
    editedFlag(field) = false;
    if (autoWriteOn())
        field == Field::Thyst ? WriteThyst() : WriteTOS();
}

void TThermalWatchdogPanel::spnTidleClick(bool up)
{
    // Same range rule as the thresholds: no next value means no change and no write.
    const auto next = up ? tidleStepUp(tidle_) : tidleStepDown(tidle_);
    if (!next)
        return;
    tidle_ = *next;
    showTidle();
    tidleEdited_ = false;
    if (autoWriteOn())
        WriteTIDLE();
}

void TThermalWatchdogPanel::selectorChange(QComboBox *selector, int index)
{
    if (!variant_.wideConfig) {
        // Any combo box that is not one of the first three is taken as the fault queue.
        const Selector8 s = selector == cmbShutdown ? Selector8::Shutdown
                            : selector == cmbOSMode ? Selector8::OSMode
                            : selector == cmbPolarity ? Selector8::Polarity
                                                      : Selector8::OSFault;
        config_ = applySelector8(static_cast<uint8_t>(config_), s, index);
    } else {
        // Leaves config_, the text and the device as they are.
        if (selector == cmbResolution)
            return;  // display only
        // The chain ends in Conversion, so any 16-bit selector not matched above changes the
        // conversion-rate bits.
        const Selector16 s = selector == cmbOS            ? Selector16::OS
                             : selector == cmbOSFault     ? Selector16::OSFault
                             : selector == cmbPolarity    ? Selector16::Polarity
                             : selector == cmbOSMode      ? Selector16::TMMode
                             : selector == cmbShutdown    ? Selector16::Shutdown
                                                          : Selector16::Conversion;
        config_ = applySelector16(config_, s, index);
    }
    // Only the hex text is refreshed; the other selectors already show their own bits of config_.
    showConfig();
    if (autoWriteOn())
        WriteConfig();
}

// --- Events --------------------------------------------------------------------------------------

bool TThermalWatchdogPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Computed before the check below; for any object other than the three edits it is not used.
    const Field field = watched == edtThyst ? Field::Thyst : watched == edtTOS ? Field::TOS : Field::Tidle;
    if (watched != edtThyst && watched != edtTOS && watched != edtTidle)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            commitField(field);
            // Swallowed, so the edit does not also pass Enter on to the panel or a default button.
            return true;
        }
        // Tab leaves the field (the exit below decides); every other typed key marks it edited.
        if (!key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            editedFlag(field) = true;
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving the field for another control takes the entry over; a window that merely
        // loses the focus (a message box, another program) does not.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Commits on every focus loss except window activation and popup changes, which include
        // the message box shown by commitField itself.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            commitField(field);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tarrow
