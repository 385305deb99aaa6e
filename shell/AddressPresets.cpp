/*
 * Builds the preset address lists as hexadecimal strings from inclusive ranges walked in steps of
 * 2, so every entry is even.
 */
#include "shell/AddressPresets.h"

#include <initializer_list>
#include <utility>

namespace tarrow::addresses {

namespace {

// Addresses from..to (both included) in steps of 2, for each span in turn.
QStringList spans(std::initializer_list<std::pair<int, int>> ranges)
{
    QStringList list;
    // Each span adds from, from+2, … up to to: {0x20, 0x26} gives 0x20, 0x22, 0x24, 0x26, and
    // {0x20, 0x20} gives a single entry.
    for (const auto &[from, to] : ranges)
        for (int a = from; a <= to; a += 2)
            list << text(static_cast<uint8_t>(a));
    return list;
}

}  // namespace

QString text(uint8_t address)
{
    // Formats "0x4a", upper-cases that to "0X4A", then puts the lower-case prefix back: "0x4A".
    return QStringLiteral("0x%1").arg(address, 2, 16, QLatin1Char('0')).toUpper().replace(0, 2, QStringLiteral("0x"));
}

QStringList A8() { return spans({{0x40, 0x4E}}); }
QStringList B8() { return spans({{0x70, 0x7E}}); }
QStringList Q64() { return spans({{0x20, 0x5E}, {0xA0, 0xCE}, {0xE0, 0xEE}}); }
QStringList Q16a() { return spans({{0x20, 0x26}, {0x30, 0x36}, {0x40, 0x46}, {0x50, 0x56}}); }
QStringList Q16b() { return spans({{0x20, 0x20}, {0x2A, 0x2E}, {0x38, 0x3E}, {0x48, 0x4E}, {0x58, 0x5E}}); }
QStringList Q62() { return spans({{0x02, 0x1E}, {0x60, 0x9E}, {0xD0, 0xDE}, {0xF0, 0xF6}, {0xFA, 0xFE}}); }

}  // namespace tarrow::addresses
