/*
 * Converts between 8-bit I2C addresses and their "0xNN" texts and builds the preset address lists
 * from even-stepped ranges. Each table is built on its first call and kept in a function-local
 * static, so the returned references stay valid for the program's life.
 */
#include "core/AddressTables.h"

#include <QRegularExpression>

namespace tarrow {

QString addressText(uint8_t address)
{
    // Upper-case hex padded to two digits: 0x0A gives "0x0A", not "0xa".
    return QStringLiteral("0x") + QString::number(address, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

std::optional<uint8_t> parseAddressText(const QString &text)
{
    // One or two hex digits only, so the value always fits uint8_t: "0x4A" gives 74, while "0x123"
    // is rejected.
    static const QRegularExpression form(QStringLiteral("^\\s*(?:0[xX])?([0-9A-Fa-f]{1,2})\\s*$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return static_cast<uint8_t>(m.captured(1).toInt(nullptr, 16));
}

QStringList addressRange(int first, int last)
{
    QStringList list;
    // Even addresses only: 0x40..0x4E gives eight texts; first greater than last gives an empty
    // list.
    for (int a = first; a <= last; a += 2)
        list << addressText(static_cast<uint8_t>(a));
    return list;
}

std::vector<uint8_t> addressesOf(const QStringList &texts)
{
    std::vector<uint8_t> out;
    // Texts that do not parse are skipped, so the result can be shorter than the input.
    for (const QString &t : texts)
        if (const auto a = parseAddressText(t))
            out.push_back(*a);
    return out;
}

namespace AddressTable {
const QStringList &A8()
{
    static const QStringList t = addressRange(0x40, 0x4E);
    return t;
}
const QStringList &B8()
{
    static const QStringList t = addressRange(0x70, 0x7E);
    return t;
}
const QStringList &Q64()
{
    static const QStringList t = addressRange(0x20, 0x5E) + addressRange(0xA0, 0xCE) + addressRange(0xE0, 0xEE);
    return t;
}
const QStringList &Q16a()
{
    static const QStringList t = addressRange(0x20, 0x26) + addressRange(0x30, 0x36) + addressRange(0x40, 0x46) +
                                 addressRange(0x50, 0x56);
    return t;
}
const QStringList &Q16b()
{
    // 0x20 stands alone; 0x22..0x28 are left out.
    static const QStringList t = QStringList{addressText(0x20)} + addressRange(0x2A, 0x2E) +
                                 addressRange(0x38, 0x3E) + addressRange(0x48, 0x4E) + addressRange(0x58, 0x5E);
    return t;
}
const QStringList &Q62()
{
    // 0xF0..0xF6 plus 0xFA..0xFE leaves out 0xF8.
    static const QStringList t = addressRange(0x02, 0x1E) + addressRange(0x60, 0x9E) + addressRange(0xD0, 0xDE) +
                                 addressRange(0xF0, 0xF6) + addressRange(0xFA, 0xFE);
    return t;
}
}  // namespace AddressTable

}  // namespace tarrow
