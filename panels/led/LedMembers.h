#pragma once
// The LED dimmer and blinker panels are one design; this is what sets the eight kinds apart, and
// the arithmetic they show. Nothing here touches a widget.

#include <QColor>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace tarrow::led {

enum class ModeStyle {
    Text,   // one read-only text per output: "OFF", "ON", "PWM0", "PWM1"
    Label,  // four captions per output, the current one highlighted
};

struct LedMember {
    QString model;                 // "LD0801"
    QString className;             // "TfrmLD0801"
    QString caption;               // window caption
    int outputs = 8;               // 2, 4, 8 or 16
    bool blinker = false;          // selector codes 0 = on, 1 = off; sliders start at period 255
    std::vector<uint8_t> addresses;
    int defaultItem = 0;           // address item selected at creation
    bool addressLocked = false;    // the address list is disabled
    int baseRate = 152;            // F in Hz
    bool invertedDuty = false;     // duty text shows 100 - D / 256 * 100
    std::array<uint8_t, 4> initialShadows{};  // LS0..LS3 as the kind starts
    std::array<int, 2> frequencyDecimals{3, 3};  // PWM0, PWM1
    ModeStyle modeStyle = ModeStyle::Text;
    QColor normalColour;           // label style only
    QColor highlightColour;
    QString initialPeriod, initialFrequency, initialDuty;  // the texts before a slider moves
    QString autoWriteName = QStringLiteral("btnAutoWrite");
    bool directWrites = false;     // single-byte writes bypass WriteByte: a failure keeps Auto Write
    QString registersCaption = QStringLiteral("Registers (hex)");

    // Register map.
    bool wide() const { return outputs == 16; }
    int selectors() const { return (outputs + 3) / 4; }
    int registers() const { return (wide() ? 6 : 5) + selectors(); }
    int inputRegisters() const { return wide() ? 2 : 1; }
    int prescalerRegister(int generator) const { return (wide() ? 2 : 1) + 2 * generator; }
    int dutyRegister(int generator) const { return prescalerRegister(generator) + 1; }
    int selectorRegister(int index) const { return (wide() ? 6 : 5) + index; }
    // Write All: the control byte (first block register with auto-increment) and byte count.
    uint8_t writeAllControl() const { return static_cast<uint8_t>(0x10 | prescalerRegister(0)); }
    int writeAllCount() const { return 4 + selectors(); }
    // Read All starts at register 1 and wraps round to register 0.
    uint8_t readAllControl() const { return 0x11; }
    int readAllCount() const { return registers(); }
    // The form's starting slider positions and switch code.
    int initialPeriodPosition() const { return blinker ? 255 : 0; }
    int offCode() const { return blinker ? 1 : 0; }
    // The caption of a register's display.
    QString registerCaption(int r) const;
    // What codes 0-3 mean, in the member's style.
    QStringList modeTexts() const;
};

const std::vector<LedMember> &ledMembers();
// The member for a panel class name, or null.
const LedMember *findLedMember(const QString &className);

// Period, frequency and duty texts in the given locale (the user's by default).
QString periodText(int prescaler, int baseRate, const QLocale &locale = QLocale());
QString frequencyText(int prescaler, int baseRate, int decimals, const QLocale &locale = QLocale());
QString dutyText(int duty, bool inverted, const QLocale &locale = QLocale());

// The selector byte with output n's field (bits 2s+1..2s, s = n mod 4) replaced by code.
uint8_t withSelectorCode(uint8_t shadow, int output, int code);
// Output n's code in its selector byte.
int selectorCode(uint8_t shadow, int output);

// The selector shadows of a panel kind: they outlive the kind's windows.
std::array<uint8_t, 4> &selectorShadows(const LedMember &member);

}  // namespace tarrow::led
