/*
 * Builds and runs one LED dimmer or blinker panel from its LedMember entry. buildForm lays out the
 * address row, the two PWM generator groups, one hex display per register and one four-position
 * switch per output, and only then connects the handlers. Each slider or switch handler updates
 * its register display and texts, then writes just that register through writeSelected while Auto
 * Write is on. Selector bytes are kept in selectorShadows(member), which is shared by every window
 * of the same kind, so a switch edits one 2-bit field of that shared byte. Read All fills
 * displays, sliders and switches from one wrapped block read, with Auto Write suspended.
 */
#include "panels/led/LedPanel.h"

#include "panels/common/FourPositionSwitch.h"
#include "panels/common/LabelModeIndication.h"
#include "panels/common/LedMatrixDisplay.h"
#include "panels/common/TextModeIndication.h"
#include "panels/common/VerticalSlider.h"
#include "core/PanelHost.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

namespace tarrow {

using namespace led;

namespace {

// The value is masked to its low byte and padded to two upper-case hex digits, so 10 gives "0A"
// and 256 gives "00".
QString hex2(int v)
{
    return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

// A framed, sunken, centred QLabel that stands in for a read-only edit box. Its minimum width is
// measured on a sample frequency text plus 12 pixels, so longer texts do not resize the layout.
QLabel *readOnlyText(const QString &name, const QString &text)
{
    auto *l = new QLabel(text);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("0.00000 Hz")) + 12);
    return l;
}

}  // namespace

// The kinds live in a function-static map keyed by class name. try_emplace builds an entry only on
// the first call for a name, so every window of one kind shares it. A new entry starts with the
// address of the member's default item, so defaultItem must index into addresses.
TPanelKind &TLedPanel::kindOf(const LedMember &member)
{
    static std::map<QString, TPanelKind> kinds;
    return kinds.try_emplace(member.className, TPanelKind{member.addresses[static_cast<size_t>(member.defaultItem)], {}})
        .first->second;
}

// The class name must name a table entry, because the lookup result is dereferenced directly. The
// kind is fetched in the base initialiser, before member_ is bound.
TLedPanel::TLedPanel(IPanelHost *main, const QString &className)
    : TDevicePanel(main, className, kindOf(*findLedMember(className))), member_(*findLedMember(className))
{
    setWindowTitle(member_.caption);
    buildForm();
}

TLedPanel::~TLedPanel() = default;

// The order matters: widgets first, then the address set-up, then the signal connections. Because
// of this, the starting values set here never reach the device.
void TLedPanel::buildForm()
{
    const LedMember &m = member_;
    auto *root = new QVBoxLayout(this);

    // Address, Auto Write and the buttons.
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("I²C Address")));
    QStringList items;
    for (uint8_t a : m.addresses)
        items << addressText(a);
    TAddressCombo *cmbAddress = addAddressCombo(items, TAddressCombo::Mapping::IndexTable, m.addresses);
    top->addWidget(cmbAddress);
    top->addSpacing(16);
    top->addWidget(addAutoWrite(m.autoWriteName));
    top->addStretch(1);
    // Each button is created with its handler lambda and added to the top row after the combo and
    // Auto Write.
    btnWriteAll = addButton(QStringLiteral("Write All"), QStringLiteral("btnWriteAll"), [this] { btnWriteAllClick(); });
    btnReadInput =
        addButton(QStringLiteral("Read Input"), QStringLiteral("btnReadInput"), [this] { btnReadInputClick(); });
    btnReadAll = addButton(QStringLiteral("Read All"), QStringLiteral("btnReadAll"), [this] { btnReadAllClick(); });
    for (QPushButton *b : {btnWriteAll, btnReadInput, btnReadAll})
        top->addWidget(b);
    root->addLayout(top);

    // The generators and the registers.
    auto *middle = new QHBoxLayout;
    for (int g = 0; g < 2; ++g) {
        auto *box = new QGroupBox(QStringLiteral("PWM %1").arg(g));
        box->setObjectName(QStringLiteral("grbPWM%1").arg(g));
        auto *grid = new QGridLayout(box);
        auto *hPeriod = new QLabel(QStringLiteral("Period"));
        auto *hDuty = new QLabel(QStringLiteral("Duty Cycle"));
        grid->addWidget(hPeriod, 0, 0, Qt::AlignHCenter);
        grid->addWidget(hDuty, 0, 1, Qt::AlignHCenter);
        // The period slider starts at 255 for blinkers and at 0 for dimmers. The duty slider
        // starts at 128, which matches the "80" shown in the duty register displays.
        trbPeriod[g] = new ui::VerticalSlider(0, 255, m.initialPeriodPosition());
        trbPeriod[g]->setObjectName(QStringLiteral("trbPeriod%1").arg(g));
        trbDC[g] = new ui::VerticalSlider(0, 255, 128);
        trbDC[g]->setObjectName(QStringLiteral("trbDC%1").arg(g));
        grid->addWidget(trbPeriod[g], 1, 0, Qt::AlignHCenter);
        grid->addWidget(trbDC[g], 1, 1, Qt::AlignHCenter);
        stcPeriod[g] = readOnlyText(QStringLiteral("stcPeriod%1").arg(g), m.initialPeriod);
        stcFreq[g] = readOnlyText(QStringLiteral("stcFreq%1").arg(g), m.initialFrequency);
        // The PWM 1 duty text starts without the blank before "%" until its slider moves.
        QString duty = m.initialDuty;
        if (g == 1)
            duty.remove(QLatin1Char(' '));
        stcDC[g] = readOnlyText(QStringLiteral("stcDC%1").arg(g), duty);
        grid->addWidget(stcPeriod[g], 2, 0);
        grid->addWidget(stcFreq[g], 3, 0);
        grid->addWidget(stcDC[g], 2, 1);
        grid->setRowStretch(1, 1);
        middle->addWidget(box);
    }

    auto *regBox = new QGroupBox(m.registersCaption);
    regBox->setObjectName(QStringLiteral("grbRegisters"));
    auto *regGrid = new QGridLayout(regBox);
    regGrid->setVerticalSpacing(3);
    const auto &shadows = m.initialShadows;
    // There is one display per register, indexed by register number, so edtReg[r] is register r.
    // For 8 outputs there are 7 registers: 0 is the input, 1-2 are the PWM0 prescaler and duty,
    // 3-4 are PWM1, and 5-6 are the selectors. For 16 outputs there are 10: 0-1, 2-5 and 6-9.
    // Input displays start blank. Selector displays start from initialShadows, not from the shared
    // shadows.
    for (int r = 0; r < m.registers(); ++r) {
        auto *caption = new QLabel(m.registerCaption(r));
        auto *display = new ui::LedMatrixDisplay;
        display->setObjectName(QStringLiteral("edtReg%1").arg(r));
        if (r == m.prescalerRegister(0) || r == m.prescalerRegister(1))
            display->setText(hex2(m.initialPeriodPosition()));
        else if (r == m.dutyRegister(0) || r == m.dutyRegister(1))
            display->setText(QStringLiteral("80"));
        else if (r >= m.selectorRegister(0))
            display->setText(hex2(shadows[static_cast<size_t>(r - m.selectorRegister(0))]));
        caption->setBuddy(display);
        regGrid->addWidget(caption, r, 0);
        regGrid->addWidget(display, r, 1);
        edtReg.push_back(display);
    }
    // The stretch row below the last register keeps the displays packed at the top.
    regGrid->setRowStretch(m.registers(), 1);
    middle->addWidget(regBox);
    middle->addStretch(1);
    root->addLayout(middle);

    // One switch per output.
    auto *modeBox = new QGroupBox(QStringLiteral("LED Mode Select"));
    modeBox->setObjectName(QStringLiteral("grbLEDModeSelect"));
    auto *modeGrid = new QGridLayout(modeBox);
    const QStringList texts = m.modeTexts();
    // Rows hold at most eight outputs, so 16 outputs take two rows. Output 11, for example, goes
    // to row 11/8 = 1 and column 11%8 = 3.
    const int perRow = std::min(m.outputs, 8);
    for (int k = 0; k < m.outputs; ++k) {
        auto *cell = new QGridLayout;
        auto *heading = new QLabel(QStringLiteral("LED %1").arg(k));
        auto *sw = new ui::FourPositionSwitch;
        sw->setObjectName(QStringLiteral("vswLED%1").arg(k));
        sw->setPosition(m.offCode());
        sw->setAccessibleName(QStringLiteral("LED %1 mode").arg(k));
        QWidget *indication = nullptr;
        // In the label style the indication sits beside the switch, under a heading that spans two
        // columns. In the text style, heading, switch and text are stacked in one column.
        if (m.modeStyle == ModeStyle::Label) {
            auto *l = new ui::LabelModeIndication(texts);
            l->setColours(m.normalColour, m.highlightColour);
            l->setCode(m.offCode());
            indication = l;
            cell->addWidget(heading, 0, 0, 1, 2, Qt::AlignHCenter);
            cell->addWidget(sw, 1, 0);
            cell->addWidget(l, 1, 1);
        } else {
            auto *t = new ui::TextModeIndication(texts);
            t->setCode(m.offCode());
            indication = t;
            cell->addWidget(heading, 0, 0, Qt::AlignHCenter);
            cell->addWidget(sw, 1, 0, Qt::AlignHCenter);
            cell->addWidget(t, 2, 0, Qt::AlignHCenter);
        }
        indication->setObjectName(QStringLiteral("lblLED%1").arg(k));
        heading->setBuddy(sw);
        modeGrid->addLayout(cell, k / perRow, k % perRow);
        vswLED.push_back(sw);
        // lblLED keeps plain QWidget pointers. vswLEDChange finds the concrete style again with
        // qobject_cast.
        lblLED.push_back(indication);
    }
    modeGrid->setColumnStretch(perRow, 1);
    root->addWidget(modeBox);
    root->addStretch(1);

    // Address set-up at creation: the kind's default item and its address; LB0801's list is
    // fixed at its first item.
    cmbAddress->setCurrentIndex(m.defaultItem);
    setDeviceAddress(m.addresses[static_cast<size_t>(m.defaultItem)]);
    cmbAddress->setEnabled(!m.addressLocked);

    // Handlers, connected after the form values are in place so that setting them writes nothing.
    for (int g = 0; g < 2; ++g) {
        // g is captured by value, so each slider reports its own generator.
        connect(trbPeriod[g], &QSlider::valueChanged, this, [this, g](int v) { trbPeriodChange(g, v); });
        connect(trbDC[g], &QSlider::valueChanged, this, [this, g](int v) { trbDCChange(g, v); });
    }
    for (int k = 0; k < m.outputs; ++k)
        connect(vswLED[static_cast<size_t>(k)], &ui::FourPositionSwitch::positionChanged, this,
                [this, k](int c) { vswLEDChange(k, c); });
}

// Nothing is written while Auto Write is off. Direct writes go through the host to the current
// device address. Otherwise WriteByte is used, which differs in that its failure affects Auto
// Write.
void TLedPanel::writeSelected(int reg, uint8_t value)
{
    if (!autoWriteOn())
        return;
    if (member_.directWrites)
        main()->I2CWriteByte(deviceAddress(), static_cast<uint8_t>(reg), value);
    else
        WriteByte(static_cast<uint8_t>(reg), value);
}

void TLedPanel::showRegister(int reg, uint8_t value)
{
    // reg must be below registers(), since edtReg has exactly one display per register.
    edtReg[static_cast<size_t>(reg)]->setText(hex2(value));
}

void TLedPanel::trbPeriodChange(int generator, int value)
{
    // For example, on an 8-output member generator 1 uses prescaler register 1 + 2*1 = 3. The
    // texts use the member's base rate and that generator's own number of decimals.
    const int reg = member_.prescalerRegister(generator);
    showRegister(reg, static_cast<uint8_t>(value));
    stcPeriod[generator]->setText(periodText(value, member_.baseRate));
    stcFreq[generator]->setText(
        frequencyText(value, member_.baseRate, member_.frequencyDecimals[static_cast<size_t>(generator)]));
    writeSelected(reg, static_cast<uint8_t>(value));
}

void TLedPanel::trbDCChange(int generator, int value)
{
    const int reg = member_.dutyRegister(generator);
    showRegister(reg, static_cast<uint8_t>(value));
    stcDC[generator]->setText(dutyText(value, member_.invertedDuty));
    writeSelected(reg, static_cast<uint8_t>(value));
}

void TLedPanel::vswLEDChange(int output, int code)
{
    // The output picks its selector byte and its 2-bit field. Output 6, for example, uses selector
    // 6/4 = 1 and field 6 mod 4 = 2 (bits 5..4), which is register 5 + 1 = 6 on an 8-output
    // member.
    const int index = output / 4;
    // This is a reference into the kind's shared shadows, so the edit is seen by every window of
    // this kind and by a later Write All.
    uint8_t &shadow = selectorShadows(member_)[static_cast<size_t>(index)];
    shadow = withSelectorCode(shadow, output, code);
    const int reg = member_.selectorRegister(index);
    showRegister(reg, shadow);
    QWidget *indication = lblLED[static_cast<size_t>(output)];
    if (auto *t = qobject_cast<ui::TextModeIndication *>(indication))
        t->setCode(code);
    else if (auto *l = qobject_cast<ui::LabelModeIndication *>(indication))
        l->setCode(code);
    writeSelected(reg, shadow);
}

void TLedPanel::btnWriteAllClick()
{
    // The data follows register order from the first prescaler: PWM0 prescaler, PWM0 duty, PWM1
    // prescaler, PWM1 duty, then the selectors. An 8-output member sends control 0x11 with 6
    // bytes, and a 16-output member sends 0x12 with 8 bytes.
    std::vector<uint8_t> data{static_cast<uint8_t>(trbPeriod[0]->value()), static_cast<uint8_t>(trbDC[0]->value()),
                              static_cast<uint8_t>(trbPeriod[1]->value()), static_cast<uint8_t>(trbDC[1]->value())};
    const auto &shadows = selectorShadows(member_);
    for (int i = 0; i < member_.selectors(); ++i)
        data.push_back(shadows[static_cast<size_t>(i)]);
    // Write All leaves Auto Write alone, also when it fails.
    main()->I2CWriteArray(deviceAddress(), member_.writeAllControl(), static_cast<uint16_t>(member_.writeAllCount()),
                          data);
}

void TLedPanel::btnReadInputClick()
{
    // 0x19 is the auto-increment bit over register 9, which is LS3 on a wide member. Reply byte 0
    // (LS3) is skipped, and bytes 1 and 2 hold the two inputs.
    if (member_.wide()) {
        // From LS3 on, the pointer wraps to INPUT0 and INPUT1.
        if (ReadArray(0x19, 3) != Status::Success)
            return;
        showRegister(0, replyData(1));
        showRegister(1, replyData(2));
    } else {
        // Narrow members have a single input register at 0, read as one byte.
        if (ReadByte(0x00) != Status::Success)
            return;
        showRegister(0, replyData(0));
    }
}

void TLedPanel::btnReadAllClick()
{
    // The read starts at register 1 and covers every register once, so on a failed read no control
    // changes.
    const int count = member_.readAllCount();
    if (ReadArray(member_.readAllControl(), count) != Status::Success)
        return;
    // Data byte i holds register i + 1; the last one, after the wrap, register 0.
    auto value = [this, count](int reg) { return replyData(reg == 0 ? count - 1 : reg - 1); };
    // The suspension is held to the end of the function. setValue fires valueChanged only when the
    // value differs, and those handlers refresh the texts and displays without writing back what
    // was just read.
    const TAutoWriteSuspension suspended(autoWrite());
    for (int r = 0; r < member_.inputRegisters(); ++r)
        showRegister(r, value(r));
    for (int g = 0; g < 2; ++g) {
        trbPeriod[g]->setValue(value(member_.prescalerRegister(g)));
        trbDC[g]->setValue(value(member_.dutyRegister(g)));
    }
    auto &shadows = selectorShadows(member_);
    for (int i = 0; i < member_.selectors(); ++i) {
        const uint8_t byte = value(member_.selectorRegister(i));
        // The shadow is set before the switches move, so any handler they trigger rebuilds the
        // same byte field by field.
        shadows[static_cast<size_t>(i)] = byte;
        showRegister(member_.selectorRegister(i), byte);
        // The bound on outputs stops short groups. A 2-output member has one selector, but only
        // fields 0 and 1 are applied.
        for (int j = 0; j < 4 && 4 * i + j < member_.outputs; ++j)
            vswLED[static_cast<size_t>(4 * i + j)]->setPosition(selectorCode(byte, j));
    }
}

}  // namespace tarrow
