#pragma once
// The numbers behind the temperature monitor panels (TfrmTR0001, TfrmTR0002) and the
// memory-module sensor panels (TfrmTM0001, TfrmTM0002), kept free of widgets. Number texts
// follow the locale passed in (the user's locale in the panels).

#include <QLocale>
#include <QString>
#include <cstdint>

namespace tarrow::tr {

// Two upper-case hexadecimal digits ("C9"), four for words ("0194").
QString hex2(int value);
QString hex4(int value);

// A register byte taken as a signed 8-bit number (0xFB -> -5).
int signed8(uint8_t value);

// 11-bit form: high byte and bits 7..5 of the low byte, a signed count of 0.125 °C.
int count11(uint8_t high, uint8_t low);
double celsius11(uint8_t high, uint8_t low);
// "25.375": three decimals.
QString text11(uint8_t high, uint8_t low, const QLocale &locale);
// Sign and magnitude of an 8-bit setpoint: "-" above 128, then the low 7 bits (0x81 -> "-1").
QString signMagnitudeText(uint8_t value);
double signMagnitudeCelsius(uint8_t value);

}  // namespace tarrow::tr

namespace tarrow::tm {

// Temperature register: bit 12 sign, bits 11..1 a count of 0.125 °C (the magnitude of a negative
// value the two's complement within 11 bits); "+25.25" / "-1.00" with two decimals.
double temperature(uint16_t word);
QString temperatureText(uint16_t word, const QLocale &locale);
constexpr uint16_t kACT = 0x8000;  // at or above the critical trip
constexpr uint16_t kAAW = 0x4000;  // above the alarm window
constexpr uint16_t kBAW = 0x2000;  // below the alarm window

// Trip limits: counts of 0.0625 °C; the register keeps bits 12..2 (sign in bit 12, 0.25 °C).
constexpr uint16_t kLimitMask = 0x1FFC;
constexpr int kLimitMin = -4092;  // -255.75 °C (the texts cannot show -256.00)
constexpr int kLimitMax = 4092;   // +255.75 °C, its highest
uint16_t limitWord(int held);
// The held value's text ("+5.00", "-0.25").
QString heldLimitText(int held, const QLocale &locale);
// A register word's text, sign from bit 12.
QString limitWordText(uint16_t word, const QLocale &locale);
double limitCelsius(uint16_t word);
// A step of the held value (coarse 16, fine 4), kept within the register's range.
int stepLimit(int held, int delta);

}  // namespace tarrow::tm
