#pragma once
// The arithmetic of the RT0001 panel, free of widgets: BCD, the year and its century bit, weekday
// names and the step rules of the up/down buttons.

#include <QDate>
#include <QString>
#include <cstdint>

namespace tarrow::rt0001 {

// (n div 10) * 16 + (n mod 10) for n in 0..99; other values are taken modulo 100 first.
uint8_t bcdEncode(int n);
// Each nibble above 9 counts as 9: 0x7F gives 79, 0xA5 gives 95.
int bcdDecode(uint8_t b);

// The year cell: the last two decimal digits of the year, always two characters, so that every
// year 1..9999 writes a valid BCD byte (2024 gives "24", 999 gives "99", 5 gives "05").
QString yearCell(int year);
uint8_t yearByte(int year);
// Bit 7 of the month/century register: set when year div 100 is odd (19xx sets it, 20xx clears it).
bool centuryBit(int year);
// The year from the year register and the century bit: + 1900 with the bit set, else + 2000.
int yearFromRegisters(uint8_t yearRegister, bool century);

// "SUN" for 0 and 1, "MON" for 2 .. "SAT" for 7 (values taken modulo 8).
QString weekdayName(int value);
// The weekday value of a date: 1 = Sunday .. 7 = Saturday.
int weekdayValue(const QDate &date);
// The alarm weekday of a register byte: bits 2..0, 0 taken as 1.
int alarmWeekdayFromRegister(uint8_t v);

// What an up/down button steps.
enum class Step { Sixty, Hours, Day, Month, Year, Weekday };
// The value after one step up or down; seconds and minutes wrap 0..59, hours 0..23, days 1..31,
// months 1..12, weekdays 1..7, and the year stays within 1..9999. Values out of range step as the
// rules say (a weekday 0 steps down to 7 and up to 1).
int step(Step kind, int value, bool up);

}  // namespace tarrow::rt0001
