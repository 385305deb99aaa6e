/*
 * Converts between bytes and comma-separated hex text such as 01,FF, and between sequence entries
 * and two-digit decimal text such as 05,12. Both formats use three characters per item except the
 * last, so n items take 3n-1 characters and (size + 1) / 3 gives the item count. The parsers
 * return nullopt on malformed input, while sequenceEntries reads its text leniently instead.
 */
#include "expert/HexText.h"

namespace tarrow::expert {

namespace {
// Returns 0 to 15 for 0-9, A-F or a-f, and -1 for anything else; callers test for -1 to reject the
// text.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }
}  // namespace

QString hexByte(uint8_t value)
{
    // The digits are upper case, so 10 becomes 0A.
    static const char digits[] = "0123456789ABCDEF";
    QString s(2, QLatin1Char('0'));
    s[0] = QLatin1Char(digits[value >> 4]);
    s[1] = QLatin1Char(digits[value & 0x0F]);
    return s;
}

QString joinHexBytes(std::span<const uint8_t> bytes)
{
    QString s;
    // Three characters per byte cover the two digits and the comma.
    s.reserve(static_cast<qsizetype>(bytes.size() * 3));
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i)
            s += QLatin1Char(',');
        s += hexByte(bytes[i]);
    }
    return s;
}

QString completeByteText(const QString &text, const QString &emptyAs)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return emptyAs;
    // A single character gets a leading zero, so A becomes 0A. The text is not checked for hex
    // digits.
    if (t.size() == 1)
        return QLatin1Char('0') + t;
    return t;
}

// The text is not validated: 01,FF (5 characters) gives 2, and a lone 0 gives 0.
int dataByteCount(const QString &data) { return static_cast<int>((data.size() + 1) / 3); }

std::optional<uint8_t> parseHexByte(const QString &text)
{
    // The text must be one or two hex digits: F gives 15, ff gives 255.
    if (text.isEmpty() || text.size() > 2)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + d;
    }
    return static_cast<uint8_t>(value);
}

std::optional<std::vector<uint8_t>> parseHexBytes(const QString &text)
{
    std::vector<uint8_t> out;
    // Empty text is a valid empty list, not a failure.
    if (text.isEmpty())
        return out;
    if ((text.size() + 1) % 3 != 0)
        return std::nullopt;
    const qsizetype n = (text.size() + 1) / 3;
    out.reserve(static_cast<size_t>(n));
    for (qsizetype k = 0; k < n; ++k) {
        const int hi = hexDigit(text[3 * k]), lo = hexDigit(text[3 * k + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // The last item has no comma after it, so only the earlier separators are checked.
        if (k + 1 < n && text[3 * k + 2] != QLatin1Char(','))
            return std::nullopt;
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return out;
}

std::optional<int> parseDecimal(const QString &text, int max)
{
    // At most nine digits keep the value below 1,000,000,000, so the sum never overflows an int.
    // Signs and spaces are rejected.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    if (value > max)
        return std::nullopt;
    return value;
}

std::vector<uint32_t> sequenceEntries(const QString &text)
{
    std::vector<uint32_t> out;
    // Each slot that is not two digits becomes 0 instead of failing, so 05,x1 gives 5 and 0. A
    // single character gives no entries.
    const qsizetype n = (text.size() + 1) / 3;
    for (qsizetype j = 0; j < n; ++j) {
        const qsizetype i = 3 * j;
        if (i + 1 < text.size() && isDigit(text[i]) && isDigit(text[i + 1]))
            out.push_back(static_cast<uint32_t>((text[i].unicode() - '0') * 10 + (text[i + 1].unicode() - '0')));
        else
            out.push_back(0);
    }
    return out;
}

bool isSequenceText(const QString &text, int maxEntries)
{
    if (text.isEmpty())
        return true;
    // 05,12 has 5 characters, so it holds 2 entries, and that count is checked against maxEntries.
    if ((text.size() + 1) % 3 != 0 || (text.size() + 1) / 3 > maxEntries)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool separator = i % 3 == 2;
        if (separator ? text[i] != QLatin1Char(',') : !isDigit(text[i]))
            return false;
    }
    return true;
}

QString sequenceText(const std::vector<uint32_t> &entries)
{
    QString s;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i)
            s += QLatin1Char(',');
        // Values under 10 get a leading zero; values of 100 and above keep all their digits.
        s += QString::number(entries[i]).rightJustified(2, QLatin1Char('0'));
    }
    return s;
}

}  // namespace tarrow::expert
