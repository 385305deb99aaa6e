/*
 * Implements the widget-free conversions declared alongside. Each function is pure and shares no
 * state: it takes a register word, typed text or count, plus a locale, and returns a value, a text
 * or an error. Parsing and formatting both go through plain(), so any text these functions produce
 * can be parsed back by them.
 */
#include "panels/temperature/ThermalConversions.h"

#include <cmath>

namespace tarrow::ts {

namespace {

// Number texts without group separators ("3100", not "3,100"), and entries that do not take
// them either, so that "1.500" in a locale with a decimal comma is not read as 1500.
QLocale plain(const QLocale &locale)
{
    QLocale l = locale;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return l;
}

QString general(double value, const QLocale &locale)
{
    // The shortest round-trip form, so 75.0 gives "75" and 75.5 gives "75.5".
    return plain(locale).toString(value, 'g', QLocale::FloatingPointShortest);
}

QString hex(unsigned value, int digits)
{
    // rightJustified pads but does not truncate, so hex(0xA, 2) gives "0x0A".
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

}  // namespace

QString hexByte(uint8_t value) { return hex(value, 2); }
QString hexWord(uint16_t value) { return hex(value, 4); }

double temperature11(uint16_t word)
{
    // The division is exact because the low 5 bits are cleared. For example, 0x1920 is 6432,
    // divided by 32 gives 201, which is 25.125 °C; 0xFFE0 gives -1, which is -0.125 °C.
    return (static_cast<int16_t>(word & 0xFFE0) / 32) * 0.125;
}

double temperature12or13(uint16_t word, uint16_t config)
{
    const int shift = (config & kConfig16Extended) ? 3 : 4;
    // For example, 0x1900 with bit 4 clear is 6400 >> 4 = 400, which is 25.0 °C.
    return (static_cast<int16_t>(word) >> shift) * 0.0625;
}

QString temperatureText(double celsius, int decimals, const QLocale &locale)
{
    return plain(locale).toString(celsius, 'f', decimals) + QStringLiteral("°C");
}

int thresholdCount(uint16_t word)
{
    // For example, 0x4B00 is 19200, divided by 128 gives 150, which is 75.0 °C. The signed cast
    // makes 0xFF80 give -1.
    return static_cast<int16_t>(word & 0xFF80) / 128;
}

uint16_t thresholdWord(int count)
{
    // The mask keeps negatives in two's complement: -1 gives 0xFF80, which thresholdCount turns
    // back into -1.
    return static_cast<uint16_t>((count * 128) & 0xFFFF);
}

QString thresholdFixedText(int count, const QLocale &locale)
{
    return plain(locale).toString(count * 0.5, 'f', 1);
}

QString thresholdGeneralText(int count, const QLocale &locale)
{
    return general(count * 0.5, locale);
}

ThresholdEntry commitThreshold(const QString &text, const QLocale &locale)
{
    ThresholdEntry e;
    bool ok = false;
    const double typed = plain(locale).toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(typed)) {
        e.error = QStringLiteral("'%1' is not a valid floating point value").arg(text);
        return e;
    }
    // Doubling turns degrees into half-degree counts. The lower clamp comes before the sign test;
    // the upper clamp applies only in the positive branch.
    double v = typed * 2;
    if (v < kThresholdMin)
        v = kThresholdMin;
    if (v < 0) {
        // Truncation goes toward zero, so "-10.3" gives -20.6, then -20, and the text shows "-10".
        e.count = static_cast<int>(std::trunc(v));
        // The sign stays even when the magnitude truncates to 0 ("-0").
        e.text = plain(locale).negativeSign() + general(std::abs(e.count) * 0.5, locale);
    } else {
        if (v > kThresholdMax)
            v = kThresholdMax;
        // For example, "200" gives 400, which is clamped to 255 and shows "127.5"; "75.7" gives
        // 151 and shows "75.5".
        e.count = static_cast<int>(std::trunc(v));
        e.text = general(e.count * 0.5, locale);
    }
    e.word = thresholdWord(e.count);
    return e;
}

std::optional<int> thresholdStepUp(int count)
{
    if (count < kThresholdMax)
        return count + 1;
    return std::nullopt;
}

std::optional<int> thresholdStepDown(int count)
{
    if (count > kThresholdMin)
        return count - 1;
    return std::nullopt;
}

QString thresholdStepText(Threshold which, bool up, int count, const QLocale &locale)
{
    // Because && binds tighter than ?:, only Thyst stepping up takes the general form: count 152
    // shows "76", while TOS shows "76.0".
    return which == Threshold::Thyst && up ? thresholdGeneralText(count, locale) : thresholdFixedText(count, locale);
}

TidleEntry commitTidle(const QString &text, const QLocale &locale)
{
    TidleEntry e;
    bool ok = false;
    const qlonglong ms = plain(locale).toLongLong(text.trimmed(), &ok);
    if (!ok) {
        e.error = QStringLiteral("'%1' is not a valid integer value").arg(text);
        return e;
    }
    if (ms < 0) {
        e.error = QStringLiteral("'%1' is not a valid idle time: enter 0 to %2 ms").arg(text).arg(kTidleEntryMaxMs);
        return e;
    }
    // The text is rebuilt from the stored value, so "250" becomes 2 and shows "200"; "3199" is
    // above 3100 and gives 31.
    e.value = ms > kTidleEntryMaxMs ? uint8_t(kTidleMax) : static_cast<uint8_t>(ms / 100);
    e.text = tidleText(e.value, locale);
    return e;
}

QString tidleText(uint8_t value, const QLocale &locale)
{
    return plain(locale).toString(value * 100);
}

std::optional<uint8_t> tidleStepUp(uint8_t value)
{
    // Allows at most 30 to step to 31, so the value never passes kTidleMax.
    if (value <= kTidleMax - 1)
        return static_cast<uint8_t>(value + 1);
    return std::nullopt;
}

std::optional<uint8_t> tidleStepDown(uint8_t value)
{
    if (value != 0)
        return static_cast<uint8_t>(value - 1);
    return std::nullopt;
}

uint8_t applySelector8(uint8_t config, Selector8 selector, int index)
{
    switch (selector) {
    // Each case clears its own field and then ORs in the masked index. Because << binds tighter
    // than |, the index is shifted before it is merged; for example, OSFault index 2 on 0x00 gives
    // 0x10.
    case Selector8::Shutdown: return static_cast<uint8_t>((config & ~0x01) | (index & 1));
    case Selector8::OSMode: return static_cast<uint8_t>((config & ~0x02) | (index & 1) << 1);
    case Selector8::Polarity: return static_cast<uint8_t>((config & ~0x04) | (index & 1) << 2);
    case Selector8::OSFault: return static_cast<uint8_t>((config & ~0x18) | (index & 3) << 3);
    }
    // Reached only by a value outside the listed enumerators; the configuration is then returned
    // unchanged.
    return config;
}

int selectorIndex8(uint8_t config, Selector8 selector)
{
    switch (selector) {
    case Selector8::Shutdown: return config & 1;
    case Selector8::OSMode: return (config >> 1) & 1;
    case Selector8::Polarity: return (config >> 2) & 1;
    case Selector8::OSFault: return (config >> 3) & 3;
    }
    return 0;
}

uint16_t applySelector16(uint16_t config, Selector16 selector, int index)
{
    auto oneBit = [&](uint16_t clearMask, uint16_t bit) {
        // Index 0 ANDs with a mask that also clears bits 3..0. Any other index ORs in the bit and
        // keeps the other bits.
        return static_cast<uint16_t>(index == 0 ? (config & clearMask) : (config | bit));
    };
    switch (selector) {
    case Selector16::OS: return oneBit(0x7FF0, 0x8000);
    case Selector16::OSFault: return static_cast<uint16_t>((config & 0xE7F0) | (index & 3) * 0x800);
    case Selector16::Polarity: return oneBit(0xFBF0, 0x0400);
    case Selector16::TMMode: return oneBit(0xFDF0, 0x0200);
    case Selector16::Shutdown: return oneBit(0xFEF0, 0x0100);
    // For example, config 0x60A0 with index 3 gives 0x60A0 & 0xFF30 = 0x6020, then OR 0xC0 =
    // 0x60E0.
    case Selector16::Conversion: return static_cast<uint16_t>((config & 0xFF30) | (index & 3) * 0x40);
    }
    return config;
}

int selectorIndex16(uint16_t config, Selector16 selector)
{
    switch (selector) {
    case Selector16::OS: return (config >> 15) & 1;
    // These are the inverse of applySelector16: each reads back the field that selector writes.
    case Selector16::OSFault: return (config >> 11) & 3;
    case Selector16::Polarity: return (config >> 10) & 1;
    case Selector16::TMMode: return (config >> 9) & 1;
    case Selector16::Shutdown: return (config >> 8) & 1;
    case Selector16::Conversion: return (config >> 6) & 3;
    }
    return 0;
}

}  // namespace tarrow::ts
