/*
 * Implements the panel's widget-free arithmetic: BCD bytes wrap modulo 100 when encoded and clamp
 * each nibble to 9 when decoded, a year splits into a two-digit byte plus a century bit and is
 * rebuilt from them, and the up/down rules either wrap within their range or, for the year, clamp.
 */
#include "panels/clock_memory/RT0001Conversions.h"

#include <algorithm>

namespace tarrow::rt0001 {

uint8_t bcdEncode(int n)
{
    // Adding 100 before the second modulo keeps negative inputs inside 0..99: -1 becomes 99, which
    // encodes to 0x99.
    n = ((n % 100) + 100) % 100;
    return static_cast<uint8_t>((n / 10) * 16 + n % 10);
}

int bcdDecode(uint8_t b)
{
    return std::min(b >> 4, 9) * 10 + std::min(b & 0x0F, 9);
}

QString yearCell(int year)
{
    return QString::number(((year % 100) + 100) % 100).rightJustified(2, QLatin1Char('0'));
}

uint8_t yearByte(int year)
{
    return bcdEncode(year);
}

bool centuryBit(int year)
{
    return (year / 100) % 2 != 0;
}

int yearFromRegisters(uint8_t yearRegister, bool century)
{
    // Only 1900..2099 survive yearByte and centuryBit unchanged: 2150 sets the bit (21 is odd) and
    // reads back as 1950.
    return bcdDecode(yearRegister) + (century ? 1900 : 2000);
}

QString weekdayName(int value)
{
    static const char *const names[8] = {"SUN", "SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    // Masking with 7 keeps every int, negative ones included, inside the eight names: -1 gives
    // index 7, "SAT".
    return QString::fromLatin1(names[value & 7]);
}

int weekdayValue(const QDate &date)
{
    // Qt's Sunday 7 becomes 0 and then 1, and Saturday 6 becomes 7.
    return date.dayOfWeek() % 7 + 1;  // Qt counts Monday = 1 .. Sunday = 7
}

int alarmWeekdayFromRegister(uint8_t v)
{
    const int w = v & 7;
    return w == 0 ? 1 : w;
}

int step(Step kind, int value, bool up)
{
    switch (kind) {
    case Step::Sixty:
        return up ? (value > 58 ? 0 : value + 1) : (value == 0 ? 59 : value - 1);
    case Step::Hours:
        return up ? (value > 22 ? 0 : value + 1) : (value == 0 ? 23 : value - 1);
    case Step::Day:
        return up ? (value > 30 ? 1 : value + 1) : (value < 2 ? 31 : value - 1);
    case Step::Month:
        return up ? (value > 11 ? 1 : value + 1) : (value < 2 ? 12 : value - 1);
    case Step::Year:
        // The year clamps at 1 and 9999 instead of wrapping, unlike every other kind.
        return up ? (value < 9999 ? value + 1 : value) : (value > 1 ? value - 1 : value);
    case Step::Weekday:
        return up ? (value >= 7 ? 1 : value + 1) : (value <= 1 ? 7 : value - 1);
    }
    return value;
}

}  // namespace tarrow::rt0001
