/*
 * Converts raw sensor register values into numbers and text. tr holds hex formatting and decoders
 * for signed bytes, sign-magnitude bytes and 11-bit counts in 0.125 °C. tm decodes the
 * memory-module temperature word and trip-limit words and keeps held limits in range. Text
 * conversions take a QLocale, so the decimal separator follows it.
 */
#include "panels/temperature/MonitorConversions.h"

#include <algorithm>
#include <cstdlib>

namespace tarrow::tr {

// Both functions mask first, so negative values print their low bits: hex2(-1) is "FF".
QString hex2(int value) { return QString::number(value & 0xFF, 16).toUpper().rightJustified(2, QLatin1Char('0')); }
QString hex4(int value) { return QString::number(value & 0xFFFF, 16).toUpper().rightJustified(4, QLatin1Char('0')); }

int signed8(uint8_t value) { return static_cast<int8_t>(value); }

// Takes the high byte and the top three bits of the low byte as a signed 16-bit word, then shifts
// right by 5 and keeps the sign. For 0x19 and 0x60 this gives 0x1960 >> 5 = 203, which celsius11
// turns into 25.375 °C.
int count11(uint8_t high, uint8_t low)
{
    const auto word = static_cast<int16_t>(static_cast<uint16_t>(high << 8 | (low & 0xE0)));
    return word >> 5;
}

double celsius11(uint8_t high, uint8_t low) { return count11(high, low) * 0.125; }

QString text11(uint8_t high, uint8_t low, const QLocale &locale)
{
    return locale.toString(celsius11(high, low), 'f', 3);
}

QString signMagnitudeText(uint8_t value)
{
    // Only values above 128 are negative: 0x85 gives "-5", while 0x80 gives "0".
    return (value > 128 ? QStringLiteral("-") : QString()) + QString::number(value & 0x7F);
}

double signMagnitudeCelsius(uint8_t value) { return (value > 128 ? -1 : 1) * (value & 0x7F); }

}  // namespace tarrow::tr

namespace tarrow::tm {

namespace {
QString signedText(bool negative, double magnitude, const QLocale &locale)
{
    return (negative ? QStringLiteral("-") : QStringLiteral("+")) + locale.toString(magnitude, 'f', 2);
}
}  // namespace

double temperature(uint16_t word)
{
    // Bits 1–11 are the count in 0.125 °C and bit 12 is the sign; bits 13–15 are ignored. 0x0190
    // gives 200, that is 25.0. For 0x1FFE the count is 2047, negated within 11 bits to 1, that is
    // -0.125.
    const int count = (word & 0x0FFF) >> 1;
    if (word & 0x1000)
        return -(((0 - count) & 0x7FF) * 0.125);
    return count * 0.125;
}

QString temperatureText(uint16_t word, const QLocale &locale)
{
    const int count = (word & 0x0FFF) >> 1;
    const bool negative = word & 0x1000;
    return signedText(negative, (negative ? ((0 - count) & 0x7FF) : count) * 0.125, locale);
}

// A negative held value is cast to its two's-complement bits before masking.
uint16_t limitWord(int held) { return static_cast<uint16_t>(held) & kLimitMask; }

QString heldLimitText(int held, const QLocale &locale)
{
    // abs(held) >> 2 drops to whole 0.25 °C steps, toward zero: held 100 shows "+6.25", and held
    // -7 shows "-0.25".
    return signedText(held < 0, (std::abs(held) >> 2) * 0.25, locale);
}

double limitCelsius(uint16_t word)
{
    const bool negative = word & 0x1000;
    // Negative words are negated first; bits 2–11 then give quarter degrees. 0x0190 gives 100,
    // that is 25.0 °C.
    const int magnitude = negative ? (((0 - word) & 0x0FFC) >> 2) : ((word & 0x0FFC) >> 2);
    return (negative ? -0.25 : 0.25) * magnitude;
}

QString limitWordText(uint16_t word, const QLocale &locale)
{
    const bool negative = word & 0x1000;
    const int magnitude = negative ? (((0 - word) & 0x0FFC) >> 2) : ((word & 0x0FFC) >> 2);
    return signedText(negative, magnitude * 0.25, locale);
}

// Clamped to kLimitMin..kLimitMax, so steps stop at either end instead of wrapping.
int stepLimit(int held, int delta) { return std::clamp(held + delta, kLimitMin, kLimitMax); }

}  // namespace tarrow::tm
