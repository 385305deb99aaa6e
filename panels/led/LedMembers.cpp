/*
 * Builds the fixed table of LD and LB panel kinds once and looks kinds up by class name. It also
 * formats their period, frequency and duty texts and packs the 2-bit selector codes, four outputs
 * to a selector byte. selectorShadows keeps one set of four selector bytes for each kind in a
 * static map. Every panel of the same class shares that set, and it persists for as long as the
 * program runs.
 */
#include "panels/led/LedMembers.h"

#include <map>

namespace tarrow::led {

namespace {

std::vector<uint8_t> eightAddresses()
{
    // Eight even addresses from 0xC0 to 0xCE; two-output and four-output kinds replace this list
    // with two entries.
    return {0xC0, 0xC2, 0xC4, 0xC6, 0xC8, 0xCA, 0xCC, 0xCE};
}

QString fixed(double value, int decimals, const QLocale &locale)
{
    // The locale is copied, so switching off group separators does not change the caller's locale.
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(value, 'f', decimals);
}

std::vector<LedMember> buildMembers()
{
    std::vector<LedMember> m;
    // Base settings shared by dimmer kinds; each kind then overrides individual fields. The
    // initial texts match prescaler 0 at base rate 152: 1/152 = 0.007 sec and 152.000 Hz.
    auto dimmer = [](QString model, QString caption, int outputs) {
        LedMember d;
        d.model = model;
        d.className = QStringLiteral("Tfrm") + model;
        d.caption = caption;
        d.outputs = outputs;
        d.addresses = eightAddresses();
        d.baseRate = 152;
        d.initialPeriod = QStringLiteral("0.007 sec");
        d.initialFrequency = QStringLiteral("152.000 Hz");
        d.initialDuty = QStringLiteral("50.00 %");
        return d;
    };
    // Base settings shared by blinker kinds. The initial texts match prescaler 255 at base rate
    // 40: 256/40 = 6.400 sec and 40/256 = 0.156 Hz with 3 decimals.
    auto blinker = [](QString model, QString caption, int outputs) {
        LedMember b;
        b.model = model;
        b.className = QStringLiteral("Tfrm") + model;
        b.caption = caption;
        b.outputs = outputs;
        b.blinker = true;
        b.addresses = eightAddresses();
        b.baseRate = 40;
        b.invertedDuty = true;
        b.initialShadows = {0x55, 0x55, 0x55, 0x55};
        b.initialPeriod = QStringLiteral("6.400 sec");
        b.initialFrequency = QStringLiteral("0.156 Hz");
        b.initialDuty = QStringLiteral("50.00 %");
        return b;
    };

    LedMember ld0201 = dimmer(QStringLiteral("LD0201"), QStringLiteral("LD0201 2-bit LED Dimmer"), 2);
    ld0201.addresses = {0xC0, 0xC2};
    ld0201.defaultItem = 1;
    ld0201.initialShadows = {0xF0, 0, 0, 0};
    ld0201.modeStyle = ModeStyle::Label;
    ld0201.normalColour = QColor(Qt::white);
    ld0201.highlightColour = QColor(0x00, 0xFF, 0x00);  // lime
    ld0201.initialFrequency = QStringLiteral("152.00 Hz");
    ld0201.directWrites = true;
    m.push_back(ld0201);

    LedMember ld0401 = dimmer(QStringLiteral("LD0401"), QStringLiteral("LD0401 4-bit LED Dimmer"), 4);
    ld0401.addresses = {0xC4, 0xC6};
    ld0401.modeStyle = ModeStyle::Label;
    ld0401.normalColour = QColor(Qt::black);
    ld0401.highlightColour = QColor(Qt::blue);
    ld0401.initialFrequency = QStringLiteral("152.00 Hz");
    m.push_back(ld0401);

    m.push_back(dimmer(QStringLiteral("LD0801"), QStringLiteral("LD0801 8-bit LED Driver / Blinker"), 8));
    m.push_back(dimmer(QStringLiteral("LD1601"), QStringLiteral("LD1601 16-bit LED Driver / Blinker"), 16));

    LedMember lb0201 = blinker(QStringLiteral("LB0201"), QStringLiteral("LB0201 2-bit LED Driver / Blinker"), 2);
    lb0201.addresses = {0xC0, 0xC2};
    lb0201.initialShadows = {0xF5, 0, 0, 0};
    lb0201.frequencyDecimals = {3, 5};
    lb0201.initialFrequency = QStringLiteral("0.15625 Hz");
    m.push_back(lb0201);

    LedMember lb0401 = blinker(QStringLiteral("LB0401"), QStringLiteral("LB0401 4-bit LED Driver / Blinker"), 4);
    lb0401.addresses = {0xC4, 0xC6};
    lb0401.frequencyDecimals = {5, 5};
    lb0401.modeStyle = ModeStyle::Label;
    lb0401.normalColour = QColor(Qt::black);
    lb0401.highlightColour = QColor(Qt::blue);
    lb0401.initialFrequency = QStringLiteral("0.15625 Hz");
    m.push_back(lb0401);

    LedMember lb0801 = blinker(QStringLiteral("LB0801"), QStringLiteral("LB0801 8-bit LED Driver / Blinker"), 8);
    lb0801.addressLocked = true;
    m.push_back(lb0801);

    LedMember lb1601 = blinker(QStringLiteral("LB1601"), QStringLiteral("LB1601 16-bit LED Driver / Blinker"), 16);
    // This kind keeps the blinker settings except for inverted duty, which it switches back off.
    lb1601.invertedDuty = false;
    lb1601.autoWriteName = QStringLiteral("chbAuto");
    m.push_back(lb1601);
    // The order of push_back calls is the table order that ledMembers returns.
    return m;
}

}  // namespace

QString LedMember::registerCaption(int r) const
{
    // Register numbers below inputRegisters() are inputs, followed by two prescaler/PWM pairs.
    // Every later register is a selector covering four outputs, and the last number is clipped to
    // the output count. For example, a 2-output kind's first selector reads "LED Selector 0-1",
    // because min(3, 1) = 1.
    if (r < inputRegisters())
        return QStringLiteral("Input Register");
    const int p0 = prescalerRegister(0);
    if (r == p0)
        return QStringLiteral("Frequency Prescaler 0");
    if (r == p0 + 1)
        return QStringLiteral("PWM Register 0");
    if (r == p0 + 2)
        return QStringLiteral("Frequency Prescaler 1");
    if (r == p0 + 3)
        return QStringLiteral("PWM Register 1");
    const int first = (r - selectorRegister(0)) * 4;
    const int last = std::min(first + 3, outputs - 1);
    return QStringLiteral("LED Selector %1-%2").arg(first).arg(last);
}

QStringList LedMember::modeTexts() const
{
    // The list index is the 2-bit selector code. Blinker kinds swap the first two entries, so code
    // 0 means on for blinkers and off for dimmers.
    if (modeStyle == ModeStyle::Label)
        return blinker ? QStringList{QStringLiteral("On"), QStringLiteral("Off"), QStringLiteral("PWM0 Rate"),
                                     QStringLiteral("PWM1 Rate")}
                       : QStringList{QStringLiteral("Off"), QStringLiteral("On"), QStringLiteral("PWM0 Rate"),
                                     QStringLiteral("PWM1 Rate")};
    return blinker ? QStringList{QStringLiteral("ON"), QStringLiteral("OFF"), QStringLiteral("PWM0"),
                                 QStringLiteral("PWM1")}
                   : QStringList{QStringLiteral("OFF"), QStringLiteral("ON"), QStringLiteral("PWM0"),
                                 QStringLiteral("PWM1")};
}

const std::vector<LedMember> &ledMembers()
{
    // The table is built on the first call and kept, so pointers returned by findLedMember stay
    // valid.
    static const std::vector<LedMember> members = buildMembers();
    return members;
}

const LedMember *findLedMember(const QString &className)
{
    for (const auto &m : ledMembers())
        if (m.className == className)
            return &m;
    // An unknown class name yields nullptr, and callers must check for it.
    return nullptr;
}

QString periodText(int prescaler, int baseRate, const QLocale &locale)
{
    // Period is (prescaler + 1) / baseRate; prescaler 255 at rate 40 gives "6.400 sec".
    return fixed((prescaler + 1) / double(baseRate), 3, locale) + QStringLiteral(" sec");
}

QString frequencyText(int prescaler, int baseRate, int decimals, const QLocale &locale)
{
    return fixed(baseRate / double(prescaler + 1), decimals, locale) + QStringLiteral(" Hz");
}

QString dutyText(int duty, bool inverted, const QLocale &locale)
{
    // Duty runs in 256ths. Duty 64 gives 25.00 %, or 75.00 % when inverted.
    const double percent = duty / 256.0 * 100.0;
    return fixed(inverted ? 100.0 - percent : percent, 2, locale) + QStringLiteral(" %");
}

uint8_t withSelectorCode(uint8_t shadow, int output, int code)
{
    // output % 4 picks the 2-bit field in the byte. For example, output 5 with code 2 turns 0x55
    // into 0x51 | 0x08 = 0x59.
    const int s = 2 * (output % 4);
    return static_cast<uint8_t>((shadow & ~(3 << s)) | ((code & 3) << s));
}

int selectorCode(uint8_t shadow, int output)
{
    // This undoes withSelectorCode: (0x59 >> 2) & 3 = 2 for output 5.
    return (shadow >> (2 * (output % 4))) & 3;
}

std::array<uint8_t, 4> &selectorShadows(const LedMember &member)
{
    static std::map<QString, std::array<uint8_t, 4>> shadows;
    // try_emplace seeds a kind with its initialShadows only on its first request and leaves later
    // changes alone. References into the std::map stay valid as other kinds are added.
    return shadows.try_emplace(member.className, member.initialShadows).first->second;
}

}  // namespace tarrow::led
