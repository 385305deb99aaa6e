#pragma once
// The numbers behind the thermal watchdog sensor panels (TfrmTS0001A, TfrmTS0002, TfrmTS0004),
// kept free of widgets: register words to temperatures, threshold and idle-time entries to
// register values with their clamping and texts, the up/down steps, and the configuration
// selectors. Every number text follows the locale passed in (the user's locale in the panels).

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

namespace tarrow::ts {

// --- Texts -------------------------------------------------------------------------------------

// "0x" and two or four upper-case hexadecimal digits.
QString hexByte(uint8_t value);
QString hexWord(uint16_t value);

// --- Temperature register ----------------------------------------------------------------------

// 11-bit form: the low 5 bits dropped, the rest a signed count of 0.125 °C.
double temperature11(uint16_t word);
// 12-bit form, or 13-bit form when bit 4 (0x10) of the configuration value is set: a signed
// count of 0.0625 °C.
double temperature12or13(uint16_t word, uint16_t config);
// "25.125°C": fixed-point with the given decimals, directly followed by "°C".
QString temperatureText(double celsius, int decimals, const QLocale &locale);

// --- Thyst and TOS ------------------------------------------------------------------------------

// Counts of 0.5 °C that the panels keep: -256 .. 255 (-128.0 °C .. 127.5 °C).
constexpr int kThresholdMin = -256;
constexpr int kThresholdMax = 255;

// The register word's count of 0.5 °C (low 7 bits dropped, signed).
int thresholdCount(uint16_t word);
// The register word for a count: count x 128, modulo 65536.
uint16_t thresholdWord(int count);
// The threshold as "75.0": fixed-point with one decimal.
QString thresholdFixedText(int count, const QLocale &locale);
// The threshold as "75" or "75.5": the shortest general form.
QString thresholdGeneralText(int count, const QLocale &locale);

struct ThresholdEntry {
    QString error;  // empty when the text was taken over; else the message for the user
    int count = 0;
    uint16_t word = 0;
    QString text;  // what the edit shows after the commit
};
// Takes over a typed threshold: the number is doubled, clamped to -256 .. 255 and truncated
// toward zero; a negative entry shows "-" and the magnitude ("-10.5", "-0"), a positive one
// its shortest general form ("75", "75.5"). A text that is not a number gives an error.
ThresholdEntry commitThreshold(const QString &text, const QLocale &locale);

// One step of 0.5 °C; nullopt at the limit (nothing changes there).
std::optional<int> thresholdStepUp(int count);
std::optional<int> thresholdStepDown(int count);
// What the edit shows after a step: the general form after Thyst up ("76", "75.5"), one
// decimal after every other step ("76.0").
enum class Threshold { Thyst, TOS };
QString thresholdStepText(Threshold which, bool up, int count, const QLocale &locale);

// --- Tidle (idle time in 100 ms steps) ---------------------------------------------------------

constexpr int kTidleMax = 31;
constexpr int kTidleEntryMaxMs = 3100;

struct TidleEntry {
    QString error;  // empty when the text was taken over; else the message for the user
    uint8_t value = 0;
    QString text;  // the idle time in ms, whole number
};
// Takes over a typed idle time in ms: above 3100 gives 31; otherwise the ms divided by 100,
// truncated. A text that is not a whole number, or a negative one, gives an error.
TidleEntry commitTidle(const QString &text, const QLocale &locale);
// "100": value x 100 ms.
QString tidleText(uint8_t value, const QLocale &locale);
std::optional<uint8_t> tidleStepUp(uint8_t value);    // up to 31
std::optional<uint8_t> tidleStepDown(uint8_t value);  // down to 0


// --- Configuration ------------------------------------------------------------------------------

// 8-bit configuration register (TfrmTS0001A, TfrmTS0002): each selector's index is its bit field.
enum class Selector8 { Shutdown, OSMode, Polarity, OSFault };
uint8_t applySelector8(uint8_t config, Selector8 selector, int index);
int selectorIndex8(uint8_t config, Selector8 selector);

// 16-bit configuration register (TfrmTS0004): the selectors apply their masks; the clearing
// masks also clear bits 3..0, the setting branches keep them.
enum class Selector16 { OS, OSFault, Polarity, TMMode, Shutdown, Conversion };
uint16_t applySelector16(uint16_t config, Selector16 selector, int index);
int selectorIndex16(uint16_t config, Selector16 selector);
constexpr uint16_t kConfig16Alert = 0x0020;     // ALERT (AL), read only
constexpr uint16_t kConfig16Extended = 0x0010;  // 13-bit temperature form

}  // namespace tarrow::ts
