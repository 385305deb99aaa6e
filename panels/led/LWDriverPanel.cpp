/*
 * Implements one panel design shared by the 4-, 8-, 16- and 24-output LED drivers. Each panel
 * picks its row by class name from a static LwMember table, which sets its register map, layout,
 * Write All length, export header and which failed automatic writes untick Auto Write. Each class
 * name owns a register image and a panel kind that last for the whole run; the constructor resets
 * the image and then builds the form from it. Control handlers edit the image and write single
 * registers through autoWriteByte. Write All sends the image or a block composed from the
 * controls, Read All loads every register into the controls, and Reset sends a software reset and
 * returns the controls to their start values.
 */
#include "panels/led/LWDriverPanel.h"

#include "core/Messages.h"
#include "core/PanelHost.h"
#include "panels/common/StateCaptionBox.h"
#include "panels/common/VerticalSlider.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <map>

namespace tarrow {

// Which failed automatic writes untick Auto Write.
enum class SwitchOff {
    Pwm3AndGroup,  // the PWM3, GRPPWM and GRPFREQ sliders
    Sliders,       // every slider
    Every,         // every automatic write
};

// One table row per panel class. Rows are copied from a neighbour and then changed, so any field a
// copy does not set again keeps the neighbour's value.
struct LwMember {
    QString className;
    QString caption;
    PwmDriverMap map;
    // Write All's NumBytes (the array write puts NumBytes + 1 data bytes on the bus).
    int writeAllBytes = 0;
    bool longComboTexts = false;   // "LED0 is off" rather than "LED0: off"
    QStringList outneItems;        // empty: no OUTNE / OUTDRV controls
    uint8_t outneKeep = 0xFC;      // MODE2 bits an OUTNE change keeps
    QStringList sliderTabs;        // empty: the sliders sit in the group "PWM Registers"
    QString groupTab;              // tab of the group sliders (created-slider panels)
    QString exportFirstLine;       // empty: no File menu
    bool resetInGroup = false;     // "Send" in "Software Reset", else a "Reset" button
    SwitchOff switchOff = SwitchOff::Sliders;
    bool ledoutKept = false;       // the LEDOUT image outlives the window
    bool composedModes = false;    // MODE1 / MODE2 composed from the boxes, no image
    bool addressWriteBack = true;
    bool ledoutCaption = false;    // "LED Driver Outputs (LEDOUT) = 0x.."
};

namespace {

// Start values of MODE1 and MODE2, also used by Reset; MODE2 0x05 puts the OUTNE combo at index 1
// because its low two bits are 1.
constexpr uint8_t kMode1Start = 0x91, kMode2Start = 0x05;
// Set in the start register of array transfers and forced into composed MODE1.
constexpr uint8_t kAutoIncrement = 0x80;
// Bus address the software reset goes to, with data bytes 0xA5 and 0x5A, instead of the device
// address.
constexpr uint8_t kResetAddress = 0x06;

// Lays registers out in this order: MODE1 at 0, MODE2 at 1, one PWM register per output from 2,
// GRPPWM, GRPFREQ, a chase register only for 24 outputs, the LEDOUT registers and four subaddress
// registers. For 8 outputs GRPPWM is 10, GRPFREQ 11 and LEDOUT starts at 12; for 24 outputs GRPPWM
// is 26, GRPFREQ 27, chase 28 and LEDOUT 29.
PwmDriverMap lwMap(int outputs)
{
    PwmDriverMap m;
    m.outputs = outputs;
    m.pwm0 = 2;
    m.grppwm = 2 + outputs;
    m.grpfreq = m.grppwm + 1;
    int next = m.grpfreq + 1;
    if (outputs == 24)
        m.chase = next++;
    m.ledout0 = next;
    m.subadr1 = next + m.ledouts();
    m.registers = m.subadr1 + 4;
    return m;
}

const QStringList kLongOutne{QStringLiteral("When OE=1, LEDn=0"), QStringLiteral("When OE=1, LEDn=1 when OUTDRV=1"),
                             QStringLiteral("When OE=1, LEDn=high-impedance")};

// Built once on first call, and the rows never move, so the references held in member_ stay valid.
const std::vector<LwMember> &members()
{
    static const std::vector<LwMember> table = [] {
        std::vector<LwMember> t;
        LwMember m4;
        m4.className = QStringLiteral("TfrmLW0402");
        m4.caption = QStringLiteral("LW0401 and LW0402 Four-bit LED dimmer");
        m4.map = lwMap(4);
        m4.longComboTexts = true;
        m4.outneItems = {QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("10")};
        m4.resetInGroup = true;
        m4.switchOff = SwitchOff::Pwm3AndGroup;
        m4.ledoutKept = true;
        m4.addressWriteBack = false;
        m4.ledoutCaption = true;
        t.push_back(m4);

        // The 8-output row copies the 4-output one, so it also keeps its LEDOUT image, long combo
        // texts and reset group.
        LwMember m8 = m4;
        m8.className = QStringLiteral("TfrmLW0801");
        m8.caption = QStringLiteral("LW0801 8-bit FM+ LED Driver");
        m8.map = lwMap(8);
        m8.outneItems = kLongOutne;
        m8.exportFirstLine = QStringLiteral("LW0802/LW0801 Data File");
        m8.switchOff = SwitchOff::Sliders;
        m8.addressWriteBack = true;
        m8.ledoutCaption = false;
        t.push_back(m8);

        LwMember m16;
        m16.className = QStringLiteral("TfrmLW1601");
        m16.caption = QStringLiteral("LW1601 16-bit FM+ LED Driver");
        m16.map = lwMap(16);
        m16.outneItems = kLongOutne;
        m16.outneKeep = 0x3C;
        m16.sliderTabs = {QStringLiteral(" PWM 0 to 7 "), QStringLiteral("PWM 8 to 15")};
        m16.groupTab = QStringLiteral("Group Control");
        m16.exportFirstLine = QStringLiteral("LW1602/LW1601 Data File");
        m16.switchOff = SwitchOff::Sliders;
        t.push_back(m16);

        // The 24-output row copies the 16-output one, then drops OUTNE and OUTDRV and composes its
        // mode bytes.
        LwMember m24 = m16;
        m24.className = QStringLiteral("TfrmLW2401");
        m24.caption = QStringLiteral("LW2401 24-bit LED driver");
        m24.map = lwMap(24);
        m24.outneItems.clear();
        m24.sliderTabs = {QStringLiteral("PWM 0 to 7"), QStringLiteral("PWM 8 to 15"), QStringLiteral("PWM 16 to 23")};
        m24.groupTab = QStringLiteral("Group/Chase Control");
        m24.exportFirstLine = QStringLiteral("LW2401 Data File");
        m24.switchOff = SwitchOff::Every;
        m24.composedModes = true;
        t.push_back(m24);
        // Indexed by push order, which is 4, 8, 16 and 24 outputs.
        const int counts[] = {13, 18, 28, 40};
        for (size_t i = 0; i < t.size(); ++i)
            t[i].writeAllBytes = counts[i];
        return t;
    }();
    return table;
}

// Every other register starts at zero; GRPPWM starts at full scale 0xFF.
std::vector<uint8_t> startImage(const PwmDriverMap &m)
{
    std::vector<uint8_t> img(static_cast<size_t>(m.registers), 0);
    img[0] = kMode1Start;
    img[1] = kMode2Start;
    img[static_cast<size_t>(m.grppwm)] = 0xFF;
    const uint8_t subs[] = {0xE2, 0xE4, 0xE8, 0xE0};
    for (int i = 0; i < 4; ++i)
        img[static_cast<size_t>(m.subadr1 + i)] = subs[i];
    return img;
}

TPanelKind &kindOf(const QString &className)
{
    // One kind per class name, made on first use with 0xC0 as its address; map nodes do not move,
    // so the returned reference stays valid.
    static std::map<QString, TPanelKind> kinds;
    return kinds.try_emplace(className, TPanelKind{0xC0, {}}).first->second;
}

const TStateCaptions kSleepCaptions{QStringLiteral("<FONT color=\"#FF0000\">Sleep enabled (oscillator off)</FONT>"),
                                    QStringLiteral("<FONT color=\"#008000\">Normal mode</FONT>"),
                                    QStringLiteral("<FONT color=\"#FF0000\">Low-power mode (oscillator off)</FONT>"), {}};

}  // namespace

// An unknown class name falls back to the first row, the 4-output panel.
const LwMember &TLWDriverPanel::memberOf(const QString &className)
{
    for (const LwMember &m : members())
        if (m.className == className)
            return m;
    return members().front();
}

std::vector<uint8_t> &TLWDriverPanel::imageOf(const QString &className)
{
    // One image per class name for the whole run, filled with start values only when first
    // created; later calls return the same vector, so every window of a class shares it.
    static std::map<QString, std::vector<uint8_t>> images;
    auto [it, fresh] = images.try_emplace(className);
    if (fresh)
        it->second = startImage(memberOf(className).map);
    return it->second;
}

TLWDriverPanel::TLWDriverPanel(IPanelHost *main, const QString &className)
    : TPwmDriverPanel(main, className, kindOf(className), memberOf(className).map, imageOf(className)),
      member_(memberOf(className))
{
    setWindowTitle(member_.caption);
    // The image must be reset before buildForm, which reads MODE1, MODE2 and LEDOUT from it to set
    // the boxes, combos and caption.
    resetImage();
    buildForm();
}

TLWDriverPanel::~TLWDriverPanel() = default;

void TLWDriverPanel::resetImage()
{
    // The images take their start values at creation; the 4- and 8-output panels keep their
    // LEDOUT image.
    std::vector<uint8_t> fresh = startImage(map());
    if (member_.ledoutKept)
        for (int j = 0; j < map().ledouts(); ++j)
            fresh[static_cast<size_t>(map().ledout0 + j)] = image()[static_cast<size_t>(map().ledout0 + j)];
    image() = fresh;
}

void TLWDriverPanel::buildForm()
{
    const LwMember &m = member_;
    auto *root = new QVBoxLayout(this);

    // The flag is the row's addressWriteBack, which is false only for the 4-output panel.
    QHBoxLayout *top = addressEditRow(m.addressWriteBack);
    btnWriteAll = addButton(QStringLiteral("Write All"), QStringLiteral("btnWriteAll"), [this] { btnWriteAllClick(); });
    btnReadAll = addButton(QStringLiteral("Read All"), QStringLiteral("btnReadAll"), [this] { btnReadAllClick(); });
    btnReset = addButton(m.resetInGroup ? QStringLiteral("Send") : QStringLiteral("Reset"), QStringLiteral("btnReset"),
                         [this] { btnResetClick(); });
    top->addWidget(btnWriteAll);
    top->addWidget(btnReadAll);
    QGroupBox *resetGroup = nullptr;
    if (m.resetInGroup)
        resetGroup = group(QStringLiteral("Software Reset"), QStringLiteral("grbSoftwareReset"), {btnReset});
    else
        top->addWidget(btnReset);
    root->addLayout(top);

    // Mode groups.
    const uint8_t m1 = image()[0], m2 = image()[1];
    grbMode1 = modeGroup(QStringLiteral("grbMode1"), 1, m1, createMode1Boxes(m1, kSleepCaptions, kSleepCaptions.onRead));
    QList<QWidget *> mode2;
    // Each MODE2 box carries its bit as tag, and onMode2Click sets or clears exactly that bit.
    mode2 << mode2Box("chbGroupControl", 0x20, {QStringLiteral("Group control = blinking"), QStringLiteral("Group control = dimming"), {}, {}},
                      m2 & 0x20);
    mode2 << mode2Box("chbINVRT", 0x10, {QStringLiteral("Outputs inverted"), QStringLiteral("Outputs not inverted"), {}, {}}, m2 & 0x10);
    mode2 << mode2Box("chbOCH", 0x08,
                      {QStringLiteral("Outputs change on ACK"), QStringLiteral("Outputs changed on STOP"),
                       QStringLiteral("Outputs changed on ACK"), QStringLiteral("Outputs change on STOP")},
                      m2 & 0x08);
    // Only rows with OUTNE items, every panel except the 24-output one, get the OUTDRV box and
    // OUTNE combo; otherwise both stay null, which Read All and Reset check before using cmbOUTNE.
    if (!m.outneItems.isEmpty()) {
        chbOUTDRV = mode2Box("chbOUTDRV", 0x04, {QStringLiteral("Totem pole outputs"), QStringLiteral("Open-drain outputs"), {}, {}}, m2 & 0x04);
        cmbOUTNE = new QComboBox;
        cmbOUTNE->setObjectName(QStringLiteral("cmbOUTNE"));
        cmbOUTNE->addItems(m.outneItems);
        // The low two bits of MODE2 are the combo index, so the start value 0x05 selects index 1.
        cmbOUTNE->setCurrentIndex(m2 & 3);
        connect(cmbOUTNE, &QComboBox::currentIndexChanged, this, [this](int i) { cmbOUTNEChange(i); });
        auto *lblOUTNE = new QLabel(QStringLiteral("OUTNE"));
        lblOUTNE->setObjectName(QStringLiteral("lblOUTNE"));
        lblOUTNE->setBuddy(cmbOUTNE);
        mode2 << chbOUTDRV << lblOUTNE << cmbOUTNE;
    }
    grbMode2 = modeGroup(QStringLiteral("grbMode2"), 2, m2, mode2);

    auto *subs = addSubaddressGroup({map().subadr1, map().subadr1 + 1, map().subadr1 + 2, map().subadr1 + 3},
                                    {QStringLiteral("E2"), QStringLiteral("E4"), QStringLiteral("E8"), QStringLiteral("E0")},
                                    [this](int reg, uint8_t v) { subaddressChange(reg, v); });

    // LEDOUT combo boxes: four outputs per row.
    createLedoutCombos(m.longComboTexts, 0);
    auto *ledoutPage = new QWidget;
    auto *ledoutGrid = new QGridLayout(ledoutPage);
    // Long texts take one combo per row; short texts take four per row, so output k sits at row k
    // / 4, column k % 4.
    const int perRow = m.longComboTexts ? 1 : 4;
    for (int k = 0; k < map().outputs; ++k)
        ledoutGrid->addWidget(cmbLED[static_cast<size_t>(k)], k / perRow, k % perRow);
    ledoutGrid->setRowStretch(ledoutGrid->rowCount(), 1);
    ledoutGrid->setColumnStretch(perRow, 1);

    const QString sliderSuffix = m.sliderTabs.isEmpty() ? QStringLiteral(" %") : QStringLiteral("%");
    const QList<QWidget *> sliders = createOutputSliders(sliderSuffix);
    const QList<QWidget *> groupSliders = createGroupSliders(24.0);

    // No slider tabs means the 4- and 8-output layout; resetGroup is non-null there because both
    // of those rows have resetInGroup set.
    if (m.sliderTabs.isEmpty()) {
        // 4- and 8-output panels: everything on the form.
        auto *row1 = new QHBoxLayout;
        // Sliders fill the height of their groups.
        const auto sliderGroup = [](const QString &caption, const QString &name, const QList<QWidget *> &columns) {
            auto *g = new QGroupBox(caption);
            g->setObjectName(name);
            auto *l = new QHBoxLayout(g);
            for (QWidget *c : columns)
                l->addWidget(c);
            return g;
        };
        row1->addWidget(sliderGroup(QStringLiteral("PWM Registers"), QStringLiteral("grbPWM"), sliders));
        row1->addWidget(sliderGroup(QStringLiteral("Group Registers"), QStringLiteral("grbGroup"), groupSliders));
        row1->addStretch(1);
        root->addLayout(row1, 1);
        grbLEDOUT = new QGroupBox(m.ledoutCaption ? QStringLiteral("LED Driver Outputs (LEDOUT) = 0x%1").arg(hexText(image()[static_cast<size_t>(map().ledout0)]))
                                                  : QStringLiteral("LED Driver Outputs (LEDOUT)"));
        grbLEDOUT->setObjectName(QStringLiteral("grbLEDOUT"));
        (new QVBoxLayout(grbLEDOUT))->addWidget(ledoutPage);
        auto *row2 = new QHBoxLayout;
        row2->addWidget(grbMode1);
        row2->addWidget(grbMode2);
        row2->addWidget(grbLEDOUT);
        auto *right = new QVBoxLayout;
        right->addWidget(subs);
        right->addWidget(resetGroup);
        right->addStretch(1);
        row2->addLayout(right);
        row2->addStretch(1);
        root->addLayout(row2);
    } else {
        auto *tabs = new QTabWidget;
        tabs->setObjectName(QStringLiteral("pgcPWM"));
        addSliderTabs(tabs, sliders, m.sliderTabs);
        auto *groupPage = new QWidget;
        auto *gh = new QHBoxLayout(groupPage);
        for (QWidget *w : groupSliders)
            gh->addWidget(w);
        // Only lwMap for 24 outputs sets chase; otherwise spnChase and btnSendChase stay null,
        // which composedBlock and Read All test.
        if (map().chase >= 0) {
            spnChase = new QSpinBox;
            spnChase->setObjectName(QStringLiteral("spnChase"));
            spnChase->setRange(0, 96);
            connect(spnChase, &QSpinBox::valueChanged, this, [this](int v) { spnChaseChange(v); });
            btnSendChase = addButton(QStringLiteral("Send Chase"), QStringLiteral("btnSendChase"), [this] { btnSendChaseClick(); });
            auto *chaseLabel = new QLabel(QStringLiteral("Chase Sequence"));
            chaseLabel->setBuddy(spnChase);
            auto *chase = group(QStringLiteral("Chase"), QStringLiteral("grbChase"), {chaseLabel, spnChase, btnSendChase},
                                Qt::Vertical);
            auto *cv = new QVBoxLayout;
            cv->addWidget(chase);
            cv->addStretch(1);
            gh->addLayout(cv);
        }
        gh->addStretch(1);
        tabs->addTab(groupPage, m.groupTab);
        tabs->addTab(ledoutPage, QStringLiteral("LEDOUT"));
        root->addWidget(tabs, 1);
        auto *row2 = new QHBoxLayout;
        row2->addWidget(grbMode1);
        row2->addWidget(grbMode2);
        auto *right = new QVBoxLayout;
        right->addWidget(subs);
        right->addStretch(1);
        row2->addLayout(right);
        row2->addStretch(1);
        root->addLayout(row2);
    }

    // Only rows with an export header (8, 16 and 24 outputs) get the File menu.
    if (!m.exportFirstLine.isEmpty())
        addLedFileMenu(true);
}

uint8_t TLWDriverPanel::mode1Value() const
{
    // The 24-output panel builds MODE1 from its boxes with auto-increment forced on; the others
    // report the image byte.
    return member_.composedModes ? static_cast<uint8_t>(kAutoIncrement | mode1Bits()) : image()[0];
}

uint8_t TLWDriverPanel::mode2Value() const
{
    if (!member_.composedModes)
        return image()[1];
    // Composed MODE2 starts from 0x05, so those bits stay set whatever the boxes show.
    int bits = kMode2Start;
    for (const TStateCaptionBox *b : mode2Boxes)
        bits |= b->bits();
    return static_cast<uint8_t>(bits);
}

void TLWDriverPanel::showModeCaptions()
{
    grbMode1->setTitle(modeCaption(1, mode1Value()));
    grbMode2->setTitle(modeCaption(2, mode2Value()));
}

void TLWDriverPanel::showLedoutCaption()
{
    // Only the 4-output row shows the LEDOUT byte in its group title; other rows keep a fixed
    // title.
    if (member_.ledoutCaption)
        grbLEDOUT->setTitle(QStringLiteral("LED Driver Outputs (LEDOUT) = 0x%1").arg(hexText(image()[static_cast<size_t>(map().ledout0)])));
}

void TLWDriverPanel::onPwmChange(int output, uint8_t value)
{
    // The third argument decides whether a failed write unticks Auto Write: on the 4-output panel
    // only output 3 does, on the others every PWM slider does.
    const bool switchOff = member_.switchOff != SwitchOff::Pwm3AndGroup || output == 3;
    autoWriteByte(map().pwm0 + output, value, switchOff);
}

// A failed group slider write always unticks Auto Write.
void TLWDriverPanel::onGroupChange(int reg, uint8_t value) { autoWriteByte(reg, value, true); }

void TLWDriverPanel::onLedoutChange(int j, uint8_t value)
{
    showLedoutCaption();
    // A failed LEDOUT write unticks Auto Write only on the 24-output panel.
    autoWriteByte(map().ledout0 + j, value, member_.switchOff == SwitchOff::Every);
}

void TLWDriverPanel::onMode1Click(TStateCaptionBox *box)
{
    uint8_t &m = image()[0];
    // Only the box's tag bits change; the write sends mode1Value, which on the 24-output panel
    // comes from the boxes rather than the image.
    m = static_cast<uint8_t>(box->isChecked() ? (m | box->tag()) : (m & ~box->tag()));
    showModeCaptions();
    autoWriteByte(0, mode1Value(), member_.switchOff == SwitchOff::Every);
}

void TLWDriverPanel::onMode2Click(TStateCaptionBox *box)
{
    uint8_t &m = image()[1];
    m = static_cast<uint8_t>(box->isChecked() ? (m | box->tag()) : (m & ~box->tag()));
    showModeCaptions();
    autoWriteByte(1, mode2Value(), member_.switchOff == SwitchOff::Every);
}

void TLWDriverPanel::cmbOUTNEChange(int index)
{
    // A negative index means the combo has no current item, and nothing changes then.
    if (index < 0)
        return;
    uint8_t &m = image()[1];
    // Clears the bits outside outneKeep and makes the index the low two bits; e.g. keep 0xFC with
    // MODE2 0x05 and index 2 gives 0x06, and keep 0x3C with 0xC5 and index 2 also gives 0x06. The
    // write never unticks Auto Write.
    m = static_cast<uint8_t>((m & member_.outneKeep) | index);
    showModeCaptions();
    autoWriteByte(1, m, false);
}

void TLWDriverPanel::subaddressChange(int reg, uint8_t value)
{
    // The image is updated as well, so Write All and export start from the new value.
    image()[static_cast<size_t>(reg)] = value;
    autoWriteByte(reg, value, member_.switchOff == SwitchOff::Every);
}

void TLWDriverPanel::spnChaseChange(int value)
{
    image()[static_cast<size_t>(map().chase)] = static_cast<uint8_t>(value);
    autoWriteByte(map().chase, static_cast<uint8_t>(value), true);
}

void TLWDriverPanel::btnSendChaseClick()
{
    // Sent straight from the spin box value, whether or not Auto Write is on.
    main()->I2CWriteByte(deviceAddress(), static_cast<uint8_t>(map().chase), static_cast<uint8_t>(spnChase->value()));
}

std::vector<uint8_t> TLWDriverPanel::composedBlock() const
{
    // Starts from the image, so registers that no control sets keep their image values.
    std::vector<uint8_t> block(image());
    block[0] = static_cast<uint8_t>(kAutoIncrement | mode1Bits());
    int m2 = kMode2Start;
    // OUTDRV is left out, and only the other boxes add their bits to 0x05.
    for (const TStateCaptionBox *b : mode2Boxes)
        if (b != chbOUTDRV)
            m2 |= b->bits();
    block[1] = static_cast<uint8_t>(m2);
    for (int k = 0; k < map().outputs; ++k)
        block[static_cast<size_t>(map().pwm0 + k)] = static_cast<uint8_t>(trbDC[static_cast<size_t>(k)]->value());
    block[static_cast<size_t>(map().grppwm)] = static_cast<uint8_t>(trbGRPPWM->value());
    block[static_cast<size_t>(map().grpfreq)] = static_cast<uint8_t>(trbGRPFREQ->value());
    if (spnChase)
        block[static_cast<size_t>(map().chase)] = static_cast<uint8_t>(spnChase->value());
    for (int j = 0; j < map().ledouts(); ++j)
        block[static_cast<size_t>(map().ledout0 + j)] = ledoutFromCombos(j);
    // An edit that does not parse as hex leaves that subaddress at its image value.
    for (size_t i = 0; i < 4; ++i)
        if (const auto v = parseHex(edtSubaddress[i]->text()))
            block[static_cast<size_t>(map().subadr1) + i] = static_cast<uint8_t>(*v);
    return block;
}

std::vector<uint8_t> TLWDriverPanel::writeAllBlock() const
{
    // Only the 24-output panel composes. The 4- and 8-output panels take their subaddress edits,
    // and the 16-output panel sends the image unchanged.
    if (member_.composedModes)
        return composedBlock();
    std::vector<uint8_t> block(image());
    // The edits read as hexadecimal (the 16-output panel sends its image as it is).
    if (member_.sliderTabs.isEmpty())
        for (size_t i = 0; i < 4; ++i)
            if (const auto v = parseHex(edtSubaddress[i]->text()))
                block[static_cast<size_t>(map().subadr1) + i] = static_cast<uint8_t>(*v);
    return block;
}

void TLWDriverPanel::btnWriteAllClick()
{
    // The start register carries the auto-increment flag, and the count is the row's
    // writeAllBytes; e.g. 18 for 8 outputs puts 19 data bytes on the bus.
    main()->I2CWriteArray(deviceAddress(), kAutoIncrement, static_cast<uint16_t>(member_.writeAllBytes), writeAllBlock());
}

void TLWDriverPanel::btnReadAllClick()
{
    const int n = map().registers;
    // Reads every register from 0 with auto-increment; on failure no control or image byte
    // changes.
    if (ReadArray(kAutoIncrement, n) != Status::Success)
        return;
    std::vector<uint8_t> data(static_cast<size_t>(n));
    // Copies the reply into data, whose indexes are register numbers.
    for (int r = 0; r < n; ++r)
        data[static_cast<size_t>(r)] = replyData(r);
    // Held until the method returns, so it covers every control update below.
    const TAutoWriteSuspension suspended(autoWrite());

    image()[0] = data[0];
    showMode1(data[0], true);
    lblAutoIncrement->setText(autoIncrementText(data[0]));
    image()[1] = data[1];
    for (TStateCaptionBox *b : mode2Boxes)
        b->showState(data[1] & b->tag(), true);
    if (cmbOUTNE) {
        const QSignalBlocker block(cmbOUTNE);
        // The clamp keeps an index of 3 inside a three-item combo, so low bits 3 select index 2.
        // The blocker keeps cmbOUTNEChange from rewriting and writing MODE2.
        cmbOUTNE->setCurrentIndex(std::min(data[1] & 3, cmbOUTNE->count() - 1));
    }
    // The group captions show the bytes read.
    grbMode1->setTitle(modeCaption(1, data[0]));
    grbMode2->setTitle(modeCaption(2, data[1]));

    for (int k = 0; k < map().outputs; ++k)
        trbDC[static_cast<size_t>(k)]->setValue(data[static_cast<size_t>(map().pwm0 + k)]);
    trbGRPPWM->setValue(data[static_cast<size_t>(map().grppwm)]);
    trbGRPFREQ->setValue(data[static_cast<size_t>(map().grpfreq)]);
    if (spnChase)
        spnChase->setValue(data[static_cast<size_t>(map().chase)]);
    for (int j = 0; j < map().ledouts(); ++j)
        showLedout(j, data[static_cast<size_t>(map().ledout0 + j)]);
    showLedoutCaption();
    for (size_t i = 0; i < 4; ++i) {
        const int reg = map().subadr1 + static_cast<int>(i);
        // Subaddress bytes go into the image directly, as well as to the edits.
        image()[static_cast<size_t>(reg)] = data[static_cast<size_t>(reg)];
        edtSubaddress[i]->showValue(data[static_cast<size_t>(reg)]);
    }
}

void TLWDriverPanel::btnResetClick()
{
    // On failure the controls keep their current state.
    if (main()->I2CWriteByte(kResetAddress, 0xA5, 0x5A) != Status::Success)
        return;
    const TAutoWriteSuspension suspended(autoWrite());
    lblAutoIncrement->setText(QStringLiteral("Auto-Increment: All registers"));
    // Controls return to the startImage values: MODE1 0x91, MODE2 0x05 with OUTNE index 1, PWM 0,
    // GRPPWM 255, GRPFREQ 0, LEDOUT 0 and subaddresses E2, E4, E8, E0.
    showMode1(kMode1Start, false);
    for (TStateCaptionBox *b : mode2Boxes)
        b->showState(kMode2Start & b->tag());
    if (cmbOUTNE) {
        const QSignalBlocker block(cmbOUTNE);
        cmbOUTNE->setCurrentIndex(1);
    }
    image()[0] = kMode1Start;
    image()[1] = kMode2Start;
    showModeCaptions();
    for (auto *s : trbDC)
        s->setValue(0);
    trbGRPPWM->setValue(255);
    trbGRPFREQ->setValue(0);
    for (int j = 0; j < map().ledouts(); ++j)
        showLedout(j, 0);
    showLedoutCaption();
    const QString texts[] = {QStringLiteral("E2"), QStringLiteral("E4"), QStringLiteral("E8"), QStringLiteral("E0")};
    for (size_t i = 0; i < 4; ++i)
        edtSubaddress[i]->setText(texts[i]);
}

void TLWDriverPanel::exportRegisterData()
{
    // Every subaddress edit must parse as hex; the first that fails shows an error and nothing is
    // exported.
    for (THexRegisterEdit *e : edtSubaddress)
        if (!parseHex(e->text())) {
            ui::showError(this, hexConversionError(e->text()));
            return;
        }
    // The export always uses the composed block, so it reflects the controls even on panels whose
    // Write All sends the image.
    const std::vector<uint8_t> block = composedBlock();
    std::vector<led::RegisterValue> values;
    // One value per register, numbered from 0 to registers - 1.
    for (int r = 0; r < map().registers; ++r)
        values.emplace_back(r, block[static_cast<size_t>(r)]);
    exportRegisters(member_.exportFirstLine, values);
}

}  // namespace tarrow
