/*
 * Builds the constant-current LED driver panels from one member table. Each class name picks an
 * LcMember, whose register map, start bytes and flags decide which controls buildForm() creates.
 * Every edit stores its byte in a register image kept per class name and hands it to autoWriteByte
 * through write(). Read All and Write All move that image in the member's blocks, one I2C array
 * transfer per block, and the showBlock methods copy a read block back into the controls. Members
 * without blocks get neither button, and the Gradation Control tab edits the same image through
 * TGradationPage.
 */
#include "panels/led/LCDriverPanel.h"

#include "core/Messages.h"
#include "core/PanelHost.h"
#include "panels/common/HexSpinBox.h"
#include "panels/common/SliderColumn.h"
#include "panels/common/StateCaptionBox.h"
#include "panels/common/VerticalSlider.h"
#include "panels/led/LC1601AGradation.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <map>

namespace tarrow {

// One transfer of Write All (and the matching read of Read All).
struct LcBlock {
    uint8_t control;  // register with the auto-increment flag
    int numBytes;     // NumBytes of the write: the control byte and the block's registers
    int first;        // first register
    // The number of registers in the block is NumBytes less the control byte. For example, {0x80,
    // 41, 0x00} covers 40 registers, 0x00 to 0x27.
    int registers() const { return numBytes - 1; }
};

// One row of the member table, found by class name. Its fields decide which widgets, captions,
// start bytes and transfer blocks the panel gets.
struct LcMember {
    QString className;
    QString caption;
    PwmDriverMap map;
    // Start bytes of MODE2, of the first three sub-address registers and of each LEDOUT register;
    // startImage() writes them into the image.
    uint8_t mode2Start = 0x01;
    uint8_t subStart = 0xEC;
    uint8_t ledoutStart = 0xAA;
    QStringList addressItems;  // empty: the address edit
    bool autoWriteTicked = false;
    QStringList sliderTabs;
    QString gainTab;
    QString pwmAllName;
    int offsetMax = 15;
    QString offsetUnit;
    QString mode1StartCaption, mode2StartCaption;
    TStateCaptions sleep;
    TStateCaptions och;           // click captions, and the wording after a read
    bool fault = false;           // LC1601: chbFault
    bool ledError = false;        // chbError and CLRERR
    bool expEn = false;           // LC1601A: chbEXP_EN
    int errorLists = 0;           // 1: lstLEDerrors on "Other"; 2: lstLEDerrors0/1 on "Error Flags"
    std::vector<LcBlock> blocks;  // empty: no Write All / Read All
    bool composedModes = false;   // MODE1 = 0x80 + boxes, MODE2 = 0x05 + OCH / group control
    // When set, every write() passes the switch-off argument to autoWriteByte, whatever the caller
    // asked for.
    bool everyWriteSwitchesOff = false;
    // Passed to autoIncrementText() when block 1 is shown after a read.
    bool wideAutoIncrement = false;
    // Non-empty adds the hidden Reset button and is passed as set to addLedFileMenu. The export
    // uses this text as its first line.
    QString exportFirstLine;
};

namespace {

// The MODE1 start byte of the image, the same for every member.
constexpr uint8_t kMode1Start = 0x89;

// Returns every even address from 'from' to 'to' inclusive, as text. For example, 0x02 to 0x06
// gives three items.
QStringList addressList(int from, int to)
{
    QStringList l;
    for (int a = from; a <= to; a += 2)
        l << addressText(static_cast<uint8_t>(a));
    return l;
}

const std::vector<LcMember> &members()
{
    // The table is built once on first use and is never changed afterwards.
    static const std::vector<LcMember> table = [] {
        std::vector<LcMember> t;
        const TStateCaptions plainSleep{QStringLiteral("Low power mode. Oscillator off."), QStringLiteral("Normal mode"), {}, {}};

        LcMember a;
        a.className = QStringLiteral("TfrmLC1601");
        a.caption = QStringLiteral("LC1601 16-channel constant current LED driver");
        a.map = {.outputs = 16, .registers = 68, .pwm0 = 10, .grppwm = 8, .grpfreq = 9, .ledout0 = 2, .subadr1 = 59,
                 .iref0 = 34, .offset = 58, .pwmall = 66, .irefall = 67};
        a.mode2Start = 0x05;
        a.ledoutStart = 0x00;
        a.autoWriteTicked = true;
        a.sliderTabs = {QStringLiteral("PWM 0 to 7"), QStringLiteral("PWM 8 to 15")};
        a.gainTab = QStringLiteral("Output Gain");
        a.pwmAllName = QStringLiteral("trbPWM_All");
        a.offsetUnit = QStringLiteral(" nSeconds");
        a.mode1StartCaption = QStringLiteral("Mode 1 = 0x89");
        a.mode2StartCaption = QStringLiteral("Mode 2 = 0x05");
        a.sleep = plainSleep;
        a.och = {QStringLiteral("Outputs change on ACK"), QStringLiteral("Outputs changed on STOP"),
                 QStringLiteral("Outputs changed on ACK"), QStringLiteral("Outputs changed on STOP")};
        a.fault = true;
        t.push_back(a);

        LcMember b;
        b.className = QStringLiteral("TfrmLC1601A");
        b.caption = QStringLiteral("LC1601A 16-channel 57 mA/20 V constant current LED driver");
        b.map = {.outputs = 16, .registers = 74, .pwm0 = 8, .grppwm = 6, .grpfreq = 7, .ledout0 = 2, .subadr1 = 64,
                 .iref0 = 24, .offset = 63, .pwmall = 68, .irefall = 69, .eflag0 = 70, .gradation0 = 0x28};
        b.addressItems = addressList(0x02, 0xCE) + addressList(0xE0, 0xFA);
        b.sliderTabs = a.sliderTabs;
        b.gainTab = QStringLiteral("Output Gain");
        b.pwmAllName = QStringLiteral("trbPWMALL");
        b.offsetUnit = QStringLiteral(" µseconds");
        b.mode1StartCaption = QStringLiteral("Mode 1 = 0x89");
        b.mode2StartCaption = QStringLiteral("Mode 2 = 0x01");
        b.sleep = plainSleep;
        b.och = {QStringLiteral("Outputs change on ACK"), QStringLiteral("Outputs change on STOP"), {}, {}};
        b.ledError = true;
        b.expEn = true;
        b.errorLists = 1;
        // Two blocks: 40 registers from 0x00, then 28 from 0x28 with control 0xA8 (0x28 plus the
        // 0x80 flag), ending at 0x43.
        b.blocks = {{0x80, 41, 0x00}, {0xA8, 29, 0x28}};
        t.push_back(b);

        LcMember c;
        c.className = QStringLiteral("TfrmLC2401A");
        c.caption = QStringLiteral("LC2401A 24-channel 57 mA/20 V constant current LED driver");
        c.map = {.outputs = 24, .registers = 71, .pwm0 = 10, .grppwm = 8, .grpfreq = 9, .ledout0 = 2, .subadr1 = 59,
                 .iref0 = 34, .offset = 58, .pwmall = 63, .irefall = 64, .eflag0 = 65};
        c.subStart = 0xEE;
        c.addressItems = addressList(0x02, 0xFA);
        c.sliderTabs = {QStringLiteral("PWM 0 to 7"), QStringLiteral("PWM 8 to 15"), QStringLiteral("PWM 16 to 23")};
        c.gainTab = QStringLiteral("Gain Control");
        c.pwmAllName = QStringLiteral("trbPWMALL");
        c.offsetMax = 11;
        c.offsetUnit = QStringLiteral(" µseconds");
        c.mode1StartCaption = QStringLiteral("Mode 1 = 0x91");
        c.mode2StartCaption = QStringLiteral("Mode 2 = 0x05");
        c.sleep = {QStringLiteral("<FONT color=\"#FF0000\">Sleep enabled (oscillator off).</FONT>"),
                   QStringLiteral("<FONT color=\"#008000\">Normal mode. Oscillator on.</FONT>"), {}, {}};
        c.och = {QStringLiteral("Outputs change on ACK"), QStringLiteral("Outputs changed on STOP"),
                 QStringLiteral("Outputs change on ACK"), QStringLiteral("Outputs change on STOP")};
        c.ledError = true;
        c.errorLists = 2;
        // Two blocks: 34 registers from 0x00, then 29 from 0x22 with control 0xA2, ending at 0x3E.
        c.blocks = {{0x80, 35, 0x00}, {0xA2, 30, 0x22}};
        c.composedModes = true;
        c.everyWriteSwitchesOff = true;
        c.wideAutoIncrement = true;
        c.exportFirstLine = QStringLiteral("LC2402 Data File");
        t.push_back(c);
        return t;
    }();
    return table;
}

TPanelKind &kindOf(const LcMember &m)
{
    // One kind per class name, shared by all windows of that class. try_emplace leaves an existing
    // entry as it is, so the start address is fixed by the first call.
    static std::map<QString, TPanelKind> kinds;
    // The start address is 0xC0 with the free address edit and 0x02 with an address list, the
    // first item of both lists in the table.
    const uint8_t start = m.addressItems.isEmpty() ? 0xC0 : 0x02;
    return kinds.try_emplace(m.className, TPanelKind{start, {}}).first->second;
}

const TStateCaptions kOverTemp{QStringLiteral("Over Temperature"), QStringLiteral("Temperature O.K."), {}, {}};
const TStateCaptions kError{QStringLiteral("<FONT color=\"#FF0000\">Error at LED outputs</FONT>"),
                            QStringLiteral("<FONT color=\"#008040\">No error at LED outputs</FONT>"), {}, {}};

}  // namespace

const LcMember &TLCDriverPanel::memberOf(const QString &className)
{
    for (const LcMember &m : members())
        if (m.className == className)
            return m;
    // An unknown class name falls back to the first member, LC1601.
    return members().front();
}

std::vector<uint8_t> TLCDriverPanel::startImage(const QString &className)
{
    const LcMember &m = memberOf(className);
    // Every byte starts at zero; only the registers below get other start values.
    std::vector<uint8_t> img(static_cast<size_t>(m.map.registers), 0);
    img[0] = kMode1Start;
    img[1] = m.mode2Start;
    for (int j = 0; j < m.map.ledouts(); ++j)
        img[static_cast<size_t>(m.map.ledout0 + j)] = m.ledoutStart;
    img[static_cast<size_t>(m.map.grppwm)] = 0xFF;
    img[static_cast<size_t>(m.map.offset)] = 8;
    for (int i = 0; i < 3; ++i)
        img[static_cast<size_t>(m.map.subadr1 + i)] = m.subStart;
    img[static_cast<size_t>(m.map.subadr1 + 3)] = 0xE0;
    if (m.map.gradation0 >= 0) {
        const auto grad = TGradationPage::startValues();
        // The table sets gradation0 only for LC1601A, at 0x28. The 23 start bytes fill registers
        // 0x28 to 0x3E, just below OFFSET at 63.
        std::copy(grad.begin(), grad.end(), img.begin() + m.map.gradation0);
    }
    return img;
}

std::vector<uint8_t> &TLCDriverPanel::imageOf(const QString &className)
{
    // One image per class name, created empty by operator[] on first use. The constructor hands it
    // to the base class and then assigns the start image through image().
    static std::map<QString, std::vector<uint8_t>> images;
    return images[className];
}

QString TLCDriverPanel::errorText(int code)
{
    // Only the low two bits count, so the caller must shift each LED's field down first. Example:
    // flags 0x24 shifted right by 4 gives 2, which is open-circuit.
    switch (code & 3) {
    case 0:
        return QStringLiteral("In normal operation and no error");
    case 1:
        return QStringLiteral("Detected LED short-circuit condition");
    case 2:
        return QStringLiteral("Detected LED open-circuit condition");
    default:
        return QStringLiteral("This condition does not exist");
    }
}

TLCDriverPanel::TLCDriverPanel(IPanelHost *main, const QString &className)
    : TPwmDriverPanel(main, className, kindOf(memberOf(className)), memberOf(className).map, imageOf(className)),
      member_(memberOf(className))
{
    setWindowTitle(member_.caption);
    // Each new window resets the image to start values before buildForm() creates the controls
    // that read it.
    image() = startImage(className);
    buildForm();
}

TLCDriverPanel::~TLCDriverPanel() = default;

void TLCDriverPanel::buildForm()
{
    const LcMember &m = member_;
    auto *root = new QVBoxLayout(this);

    QHBoxLayout *top = nullptr;
    // A member with no address list (LC1601) gets the address edit row; the others get a combo
    // whose item text is the address.
    if (m.addressItems.isEmpty()) {
        top = addressEditRow(true, m.autoWriteTicked);
    } else {
        top = new QHBoxLayout;
        TAddressCombo *cmbAddress = addAddressCombo(m.addressItems, TAddressCombo::Mapping::ItemText);
        cmbAddress->setCurrentIndex(0);
        // Matches item 0, which is 0x02 in both lists of the table.
        setDeviceAddress(0x02);
        auto *label = new QLabel(QStringLiteral("I²C Address"));
        label->setBuddy(cmbAddress);
        top->addWidget(label);
        top->addWidget(cmbAddress);
        top->addSpacing(16);
        top->addWidget(addAutoWrite(QStringLiteral("chbAutoWrite"), true, m.autoWriteTicked));
        top->addStretch(1);
    }
    // Only members with transfer blocks (LC1601A and LC2401A) get Write All and Read All.
    if (!m.blocks.empty()) {
        btnWriteAll = addButton(QStringLiteral("Write All"), QStringLiteral("btnWriteAll"), [this] { btnWriteAllClick(); });
        btnReadAll = addButton(QStringLiteral("Read All"), QStringLiteral("btnReadAll"), [this] { btnReadAllClick(); });
        top->addWidget(btnWriteAll);
        top->addWidget(btnReadAll);
    }
    if (m.exportFirstLine.size()) {
        // The form's "Reset" button: hidden, it does nothing.
        auto *reset = addButton(QStringLiteral("Reset"), QStringLiteral("btnReset"), [] {});
        reset->setVisible(false);
        top->addWidget(reset);
    }
    root->addLayout(top);

    auto *tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("pgcPWM"));
    addSliderTabs(tabs, createOutputSliders(QStringLiteral("%")), m.sliderTabs);
    tabs->addTab(buildGainPage(), m.gainTab);
    // 0xAA holds 2 in every two-bit field, so passing 2 here matches the LEDOUT start byte.
    createLedoutCombos(false, m.ledoutStart == 0xAA ? 2 : 0);
    auto *ledoutPage = new QWidget;
    auto *ledoutGrid = new QGridLayout(ledoutPage);
    for (int k = 0; k < map().outputs; ++k)
        ledoutGrid->addWidget(cmbLED[static_cast<size_t>(k)], k / 4, k % 4);
    ledoutGrid->setRowStretch(ledoutGrid->rowCount(), 1);
    ledoutGrid->setColumnStretch(4, 1);
    tabs->addTab(ledoutPage, QStringLiteral("LEDOUT"));
    QWidget *other = buildOtherPage();
    tabs->addTab(other, QStringLiteral("Other"));
    if (map().gradation0 >= 0) {
        // The page edits image() itself, and this callback sends the stored byte. It calls
        // autoWriteByte directly, not write(), so everyWriteSwitchesOff does not apply; LC1601A,
        // the only member with this page, leaves that flag off anyway.
        gradation_ = new TGradationPage(image(), [this](int reg) {
            autoWriteByte(reg, image()[static_cast<size_t>(reg)], false);
        });
        tabs->addTab(gradation_, QStringLiteral("Gradation Control"));
    }
    // LC2401A gets two lists, LED0-11 and LED12-23, on their own tab with their own read button.
    if (m.errorLists == 2) {
        auto *page = new QWidget;
        auto *h = new QHBoxLayout(page);
        h->addWidget(errorList(QStringLiteral("lstLEDerrors0"), 0, 12));
        h->addWidget(errorList(QStringLiteral("lstLEDerrors1"), 12, 12));
        auto *v = new QVBoxLayout;
        v->addWidget(addButton(QStringLiteral("Read Error Flags"), QStringLiteral("btnReadErrorFlags"),
                               [this] { btnReadErrorFlagsClick(); }));
        v->addStretch(1);
        h->addLayout(v);
        h->addStretch(1);
        tabs->addTab(page, QStringLiteral("Error Flags"));
    }
    root->addWidget(tabs, 1);

    // The mode groups start from the image bytes that startImage() has just set.
    const uint8_t m1 = image()[0], m2 = image()[1];
    grbMode1 = modeGroup(QStringLiteral("grbMode1"), 1, m1, createMode1Boxes(m1, m.sleep, QString()));
    grbMode1->setTitle(m.mode1StartCaption);
    QList<QWidget *> mode2;
    // MODE2 masks: group control 0x20, OCH 0x08, over-temperature 0x80 (display only), fault or
    // error 0x40, EXP_EN 0x04. Fault and error share 0x40, but no member has both.
    chbGroupControl = mode2Box("chbGroupControl", 0x20,
                               {QStringLiteral("Group control = blinking"), QStringLiteral("Group control = dimming"), {}, {}}, m2 & 0x20);
    chbOCH = mode2Box("chbOCH", 0x08, m.och, m2 & 0x08);
    chbOverTemp = new TStateCaptionBox(QStringLiteral("chbOverTemp"), 0x80, kOverTemp, false);
    chbOverTemp->setEnabled(false);
    mode2 << chbGroupControl << chbOCH << chbOverTemp;
    if (m.fault) {
        chbFault = mode2Box("chbFault", 0x40, {QStringLiteral("Start fault test"), QStringLiteral("Fault test complete"),
                                               QStringLiteral("Start fault test"), QStringLiteral("Fault test complete.")},
                            true);
        chbFault->setCaption(QStringLiteral("Fault test complete"));
        mode2 << chbFault;
    }
    if (m.ledError) {
        chbError = new TStateCaptionBox(QStringLiteral("chbError"), 0x40, kError, false);
        chbError->setEnabled(false);
        mode2 << chbError;
    }
    if (m.expEn) {
        chbEXP_EN = mode2Box("chbEXP_EN", 0x04,
                             {QStringLiteral("Exponential gradation adjustment"), QStringLiteral("Linear gradation adjustment"), {}, {}},
                             m2 & 0x04);
        mode2 << chbEXP_EN;
    }
    // CLRERR appears only on members that also show the error box.
    if (m.ledError) {
        auto *clr = addButton(QStringLiteral("CLRERR"), QStringLiteral("btnCLRERR"), [this] { btnCLRERRClick(); });
        auto *label = new QLabel(QStringLiteral("CLRERR - push to clear error flags"));
        mode2 << row({clr, label});
    }
    mode2 << addButton(QStringLiteral("Read"), QStringLiteral("btnReadMode2"), [this] { btnReadMode2Click(); });
    grbMode2 = modeGroup(QStringLiteral("grbMode2"), 2, m2, mode2);
    grbMode2->setTitle(m.mode2StartCaption);
    // The sub-address registers are subadr1 to subadr1 + 3. The edits start with the texts
    // startImage() writes there: subStart three times, then E0.
    auto *subs = addSubaddressGroup({map().subadr1, map().subadr1 + 1, map().subadr1 + 2, map().subadr1 + 3},
                                    {hexText(m.subStart), hexText(m.subStart), hexText(m.subStart), QStringLiteral("E0")},
                                    [this](int reg, uint8_t v) { subaddressChange(reg, v); });
    // Mode groups and sub-addresses in a second row of the "Other" tab.
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(grbMode1);
    bottom->addWidget(grbMode2);
    auto *right = new QVBoxLayout;
    right->addWidget(subs);
    right->addStretch(1);
    bottom->addLayout(right);
    bottom->addStretch(1);
    // buildOtherPage() gives the page a QVBoxLayout, so this cast holds. The row goes below the
    // sliders.
    static_cast<QVBoxLayout *>(other->layout())->addLayout(bottom);

    addLedFileMenu(!m.exportFirstLine.isEmpty());
}

QWidget *TLCDriverPanel::buildGainPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    // Uses two grid rows per eight outputs, with the label above the spin box. For example, output
    // 10 has its label in row 2 and its box in row 3, column 2.
    const int perRow = 8;
    for (int k = 0; k < map().outputs; ++k) {
        const int reg = map().iref0 + k;
        auto *s = new THexSpinBox(QStringLiteral("spnIREF%1").arg(k));
        s->setValue(image()[static_cast<size_t>(reg)]);
        s->setProperty("tag", reg);
        s->setTypingEnabled(false);  // changed with the spin buttons only
        // The tag and the handler carry the register number, not the output number.
        connect(s, &QSpinBox::valueChanged, this, [this, reg](int v) { gainChange(reg, v); });
        auto *label = new QLabel(QStringLiteral("IREF%1").arg(k));
        label->setBuddy(s);
        grid->addWidget(label, 2 * (k / perRow), k % perRow);
        grid->addWidget(s, 2 * (k / perRow) + 1, k % perRow);
        spnIREF.push_back(s);
    }
    grid->setRowStretch(grid->rowCount(), 1);
    grid->setColumnStretch(perRow, 1);
    return page;
}

QTableWidget *TLCDriverPanel::errorList(const QString &name, int first, int count)
{
    auto *t = new QTableWidget(count, 2);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels({QStringLiteral("LED"), QStringLiteral("Error")});
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < count; ++i) {
        t->setItem(i, 0, new QTableWidgetItem(QStringLiteral("LED%1").arg(first + i)));
        t->setItem(i, 1, new QTableWidgetItem(QStringLiteral("-")));
    }
    // firstLed lets btnReadErrorFlagsClick() turn an LED number into a row of this table.
    t->setProperty("firstLed", first);
    // The error column is wide enough for the longest error text that errorText() returns.
    t->setColumnWidth(1, t->fontMetrics().horizontalAdvance(QStringLiteral("Detected LED open-circuit condition")) + 16);
    t->setMinimumWidth(t->columnWidth(0) + t->columnWidth(1) + 24);
    lstLEDerrors.push_back(t);
    return t;
}

QWidget *TLCDriverPanel::buildOtherPage()
{
    auto *page = new QWidget;
    auto *rows = new QVBoxLayout(page);
    auto *h = new QHBoxLayout;
    rows->addLayout(h, 1);
    for (QWidget *w : createGroupSliders(15.26))
        h->addWidget(w);
    auto *pwmAll = new TSliderColumn({.caption = QStringLiteral("PWMALL"),
                                      .sliderName = member_.pwmAllName,
                                      .maximum = 255,
                                      .value = 0,
                                      .tag = map().pwmall,
                                      .valueName = QStringLiteral("lblPWMALL"),
                                      .valueText = QStringLiteral("0x00"),
                                      .percentName = QStringLiteral("lblPWMALLPercent"),
                                      .percentText = QStringLiteral("0.00%"),
                                      .below = nullptr});
    trbPWMALL = pwmAll->slider();
    lblPWMALL = pwmAll->valueText();
    lblPWMALLPercent = pwmAll->percentText();
    // Both labels follow every slider change, and the value is written with switch-off set.
    connect(trbPWMALL, &QSlider::valueChanged, this, [this](int v) {
        lblPWMALL->setText(hexValueText(v));
        lblPWMALLPercent->setText(percentText(v, QStringLiteral("%")));
        write(map().pwmall, static_cast<uint8_t>(v), true);
    });
    h->addWidget(pwmAll);

    spnIREFALL = new THexSpinBox(QStringLiteral("spnIREFALL"));
    connect(spnIREFALL, &QSpinBox::valueChanged, this, [this](int v) { write(map().irefall, static_cast<uint8_t>(v), true); });
    spnOffset = new QSpinBox;
    spnOffset->setObjectName(QStringLiteral("spnOffset"));
    // offsetMax bounds the register: 15 by default and 11 on LC2401A.
    spnOffset->setRange(0, member_.offsetMax);
    spnOffset->setValue(8);
    lblOffset = valueText(QStringLiteral("lblOffset"), fixed(1.0, 3) + member_.offsetUnit, QStringLiteral("1.875") + member_.offsetUnit);
    // Attached after the start value, so that creation writes nothing.
    connect(spnOffset, &QSpinBox::valueChanged, this, [this](int v) {
        // Each step is 0.125 of the unit: 8 shows 1.000 and 15 shows 1.875.
        lblOffset->setText(fixed(v * 0.125, 3) + member_.offsetUnit);
        write(map().offset, static_cast<uint8_t>(v), true);
    });
    auto *irefAllLabel = new QLabel(QStringLiteral("IREFALL"));
    irefAllLabel->setBuddy(spnIREFALL);
    auto *offsetLabel = new QLabel(QStringLiteral("OFFSET"));
    offsetLabel->setBuddy(spnOffset);
    auto *v = new QVBoxLayout;
    v->addWidget(irefAllLabel);
    v->addWidget(spnIREFALL);
    v->addSpacing(12);
    v->addWidget(offsetLabel);
    v->addWidget(spnOffset);
    v->addWidget(lblOffset);
    v->addStretch(1);
    h->addLayout(v);
    if (member_.errorLists == 1) {
        auto *ev = new QVBoxLayout;
        // Only LC1601A has its single error list here, covering all outputs.
        ev->addWidget(errorList(QStringLiteral("lstLEDerrors"), 0, map().outputs), 1);
        ev->addWidget(addButton(QStringLiteral("Read Error Flags"), QStringLiteral("btnReadErrorFlags"),
                                [this] { btnReadErrorFlagsClick(); }));
        h->addLayout(ev);
    }
    h->addStretch(1);
    return page;
}

void TLCDriverPanel::write(int reg, uint8_t value, bool switchOff)
{
    // The image takes the byte even when Auto Write is off, so a later Write All still sends it.
    image()[static_cast<size_t>(reg)] = value;
    // On LC2401A the switch-off argument is forced on for every write.
    autoWriteByte(reg, value, switchOff || member_.everyWriteSwitchesOff);
}

// PWM, group and gain edits pass switch-off; LEDOUT and sub-address edits do not.
void TLCDriverPanel::onPwmChange(int output, uint8_t value) { write(map().pwm0 + output, value, true); }

void TLCDriverPanel::onGroupChange(int reg, uint8_t value) { write(reg, value, true); }

void TLCDriverPanel::onLedoutChange(int j, uint8_t value) { write(map().ledout0 + j, value, false); }

void TLCDriverPanel::gainChange(int reg, int value) { write(reg, static_cast<uint8_t>(value), true); }

void TLCDriverPanel::subaddressChange(int reg, uint8_t value) { write(reg, value, false); }

void TLCDriverPanel::onMode1Click(TStateCaptionBox *box)
{
    uint8_t &m = image()[0];
    // LC2401A recomposes MODE1 from mode1Bits() with bit 7 set; the other members toggle only the
    // clicked box's mask.
    if (member_.composedModes)
        m = static_cast<uint8_t>(0x80 | mode1Bits());
    else
        m = static_cast<uint8_t>(box->isChecked() ? (m | box->tag()) : (m & ~box->tag()));
    grbMode1->setTitle(modeCaption(1, m));
    write(0, m, false);
}

uint8_t TLCDriverPanel::mode2Value() const { return image()[1]; }

void TLCDriverPanel::onMode2Click(TStateCaptionBox *box)
{
    uint8_t &m = image()[1];
    // LC2401A builds MODE2 from 0x05 plus the OCH and group control bits, so any other bit in the
    // image is dropped.
    if (member_.composedModes)
        m = static_cast<uint8_t>(0x05 | chbOCH->bits() | chbGroupControl->bits());
    else
        m = static_cast<uint8_t>(box->isChecked() ? (m | box->tag()) : (m & ~box->tag()));
    grbMode2->setTitle(modeCaption(2, m));
    write(1, m, false);
}

void TLCDriverPanel::btnCLRERRClick()
{
    // Bit 4 goes to the device only; the image keeps it cleared.
    if (autoWriteOn())
        main()->I2CWriteByte(deviceAddress(), 0x01, static_cast<uint8_t>(mode2Value() | 0x10));
}

void TLCDriverPanel::showMode2(uint8_t value, bool byRead)
{
    // Boxes a member lacks are null and are skipped.
    for (TStateCaptionBox *b : {chbGroupControl, chbOCH, chbOverTemp, chbError, chbFault, chbEXP_EN})
        if (b)
            b->showState(value & b->tag(), byRead);
}

void TLCDriverPanel::btnReadMode2Click()
{
    // A failed read leaves everything as it was. The byte read goes only to the title and the
    // boxes; the image is not changed.
    if (ReadByte(0x01) != Status::Success)
        return;
    const uint8_t v = replyData(0);
    grbMode2->setTitle(QStringLiteral("Mode2 = 0x%1").arg(hexText(v)));
    for (TStateCaptionBox *b : {chbOverTemp, chbFault, chbError, chbGroupControl, chbOCH})
        if (b)
            b->showState(v & b->tag(), true);
}

void TLCDriverPanel::btnReadErrorFlagsClick()
{
    // There is one flag register per LEDOUT register, holding four LEDs of two bits each. A failed
    // read skips that register and the loop goes on to the next.
    for (int j = 0; j < map().ledouts(); ++j) {
        if (ReadByte(static_cast<uint8_t>(map().eflag0 + j)) != Status::Success)
            continue;
        const uint8_t flags = replyData(0);
        image()[static_cast<size_t>(map().eflag0 + j)] = flags;
        for (int s = 0; s < 4; ++s) {
            const int k = 4 * j + s;
            // Every list is checked, so an LED appears only in the list whose range holds it. For
            // example, LC2401A LED 14 is row 2 of lstLEDerrors1, whose first LED is 12.
            for (QTableWidget *t : lstLEDerrors) {
                const int row = k - t->property("firstLed").toInt();
                if (row >= 0 && row < t->rowCount())
                    t->item(row, 1)->setText(errorText(flags >> (2 * s)));
            }
        }
    }
}

void TLCDriverPanel::btnWriteAllClick()
{
    const std::span<const uint8_t> img(image());
    // Each block is one array write of its control byte plus its registers from the image. The
    // first failing block stops the rest.
    for (const LcBlock &b : member_.blocks)
        if (main()->I2CWriteArray(deviceAddress(), b.control, static_cast<uint16_t>(b.numBytes), img.subspan(static_cast<size_t>(b.first)))
            != Status::Success)
            return;
}

void TLCDriverPanel::showBlock1()
{
    const uint8_t m1 = image()[0], m2 = image()[1];
    showMode1(m1, true);
    lblAutoIncrement->setText(autoIncrementText(m1, member_.wideAutoIncrement));
    grbMode1->setTitle(modeCaption(1, m1));
    showMode2(m2, true);
    grbMode2->setTitle(modeCaption(2, m2));
    for (int j = 0; j < map().ledouts(); ++j)
        showLedout(j, image()[static_cast<size_t>(map().ledout0 + j)]);
    const std::vector<uint8_t> img = image();  // the slider handlers store what they show
    trbGRPPWM->setValue(img[static_cast<size_t>(map().grppwm)]);
    trbGRPFREQ->setValue(img[static_cast<size_t>(map().grpfreq)]);
    for (int k = 0; k < map().outputs; ++k)
        trbDC[static_cast<size_t>(k)]->setValue(img[static_cast<size_t>(map().pwm0 + k)]);
    // IREF is shown from whichever block holds it. On LC1601A, 24 + 16 = 40 fits the 40 registers
    // of block 1. On LC2401A, 34 + 24 exceeds 34, so showBlock2() shows it instead, since 34 >=
    // 0x22.
    if (map().iref0 + map().outputs <= member_.blocks[0].registers())
        for (int k = 0; k < map().outputs; ++k)
            spnIREF[static_cast<size_t>(k)]->setValue(img[static_cast<size_t>(map().iref0 + k)]);
}

void TLCDriverPanel::showBlock2()
{
    const std::vector<uint8_t> img = image();
    // The gradation page reads the image directly, which the read has just filled.
    if (gradation_)
        gradation_->showImage();
    if (map().iref0 >= member_.blocks[1].first)
        for (int k = 0; k < map().outputs; ++k)
            spnIREF[static_cast<size_t>(k)]->setValue(img[static_cast<size_t>(map().iref0 + k)]);
    spnOffset->setValue(img[static_cast<size_t>(map().offset)]);
    for (size_t i = 0; i < 4; ++i)
        edtSubaddress[i]->showValue(img[static_cast<size_t>(map().subadr1) + i]);
}

void TLCDriverPanel::btnReadAllClick()
{
    // Auto Write stays suspended for the whole Read All, including the error flag reads at the
    // end.
    const TAutoWriteSuspension suspended(autoWrite());
    for (size_t i = 0; i < member_.blocks.size(); ++i) {
        const LcBlock &b = member_.blocks[i];
        // A failed block is skipped; the other blocks are still read and shown.
        if (ReadArray(b.control, b.registers()) != Status::Success)
            continue;
        for (int r = 0; r < b.registers(); ++r)
            image()[static_cast<size_t>(b.first + r)] = replyData(r);
        if (i == 0)
            showBlock1();
        else
            showBlock2();
    }
    // The error flags are read after the blocks; that method also refreshes the lists.
    btnReadErrorFlagsClick();
}

void TLCDriverPanel::exportRegisterData()
{
    // All four sub-address texts must convert before any value is gathered. The first bad one
    // shows an error and ends the export.
    for (THexRegisterEdit *e : edtSubaddress)
        if (!parseHex(e->text())) {
            ui::showError(this, hexConversionError(e->text()));
            return;
        }
    // The line order of the export: modes, sliders, group registers, one byte the panel does not
    // compose (0x00), LEDOUT, sub-addresses.
    std::vector<uint8_t> v;
    // Values come from the controls, not the image. MODE1 and MODE2 are composed as onMode1Click
    // and onMode2Click do for LC2401A.
    v.push_back(static_cast<uint8_t>(0x80 | mode1Bits()));
    v.push_back(static_cast<uint8_t>(0x05 | chbOCH->bits() | chbGroupControl->bits()));
    for (auto *s : trbDC)
        v.push_back(static_cast<uint8_t>(s->value()));
    v.push_back(static_cast<uint8_t>(trbGRPPWM->value()));
    v.push_back(static_cast<uint8_t>(trbGRPFREQ->value()));
    v.push_back(0x00);
    for (int j = 0; j < map().ledouts(); ++j)
        v.push_back(ledoutFromCombos(j));
    for (THexRegisterEdit *e : edtSubaddress)
        v.push_back(static_cast<uint8_t>(parseHex(e->text()).value_or(0)));
    std::vector<led::RegisterValue> values;
    // Each value is paired with its position in this list, counting from 0.
    for (size_t r = 0; r < v.size(); ++r)
        values.emplace_back(static_cast<int>(r), v[r]);
    exportRegisters(member_.exportFirstLine, values);
}

}  // namespace tarrow
