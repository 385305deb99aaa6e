#pragma once
// Address texts and the shared address preset tables the device catalogue uses to fill or extend
// a panel's address list. Addresses are 8-bit I2C addresses in write form, written "0x40".

#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarrow {

// "0x4A"
QString addressText(uint8_t address);
// The number an address text names: "0x4A", "4A" or "0X4a"; nullopt for anything else.
std::optional<uint8_t> parseAddressText(const QString &text);
// Address texts from first to last (inclusive) in steps of 2.
QStringList addressRange(int first, int last);
// The addresses an address list names, in order.
std::vector<uint8_t> addressesOf(const QStringList &texts);

namespace AddressTable {
const QStringList &A8();    // 0x40 .. 0x4E
const QStringList &B8();    // 0x70 .. 0x7E
const QStringList &Q64();   // 0x20 .. 0x5E, 0xA0 .. 0xCE, 0xE0 .. 0xEE
const QStringList &Q16a();  // 0x20-0x26, 0x30-0x36, 0x40-0x46, 0x50-0x56
const QStringList &Q16b();  // 0x20 0x2A 0x2C 0x2E, 0x38-0x3E, 0x48-0x4E, 0x58-0x5E
const QStringList &Q62();   // 0x02 .. 0x1E, 0x60 .. 0x9E, 0xD0 .. 0xDE, 0xF0 .. 0xFE without 0xF8
// The same lists under the names the register-less expander panels use.
inline const QStringList &C64() { return Q64(); }
inline const QStringList &D16() { return Q16a(); }
inline const QStringList &E62() { return Q62(); }
inline const QStringList &F16() { return Q16b(); }
}  // namespace AddressTable

}  // namespace tarrow
