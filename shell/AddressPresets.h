#pragma once
// The address lists the device menu puts into a panel's address combo box, shared with the panels
// that lay out the same lists in their own forms. Every entry is an 8-bit I2C address in write
// form as the combo boxes show it: "0x" followed by two upper-case hexadecimal digits ("0x4A").

#include <QStringList>
#include <cstdint>

namespace tarrow::addresses {

// "0x" + two upper-case hex digits.
QString text(uint8_t address);

QStringList A8();    // 0x40 … 0x4E, step 2
QStringList B8();    // 0x70 … 0x7E, step 2
QStringList Q64();   // 0x20 … 0x5E, 0xA0 … 0xCE, 0xE0 … 0xEE, step 2
QStringList Q16a();  // 0x20-0x26, 0x30-0x36, 0x40-0x46, 0x50-0x56, step 2
QStringList Q16b();  // 0x20, 0x2A-0x2E, 0x38-0x3E, 0x48-0x4E, 0x58-0x5E, step 2
QStringList Q62();   // 0x02 … 0x1E, 0x60 … 0x9E, 0xD0 … 0xDE, step 2, then 0xF0-0xF6, 0xFA-0xFE

// The same lists under the names the register-less expander panels use.
inline QStringList C64() { return Q64(); }
inline QStringList D16() { return Q16a(); }
inline QStringList E62() { return Q62(); }
inline QStringList F16() { return Q16b(); }

}  // namespace tarrow::addresses
