#include "core/ListFileIO.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>

namespace tarrow::listfile {

namespace {
// Windows-1252 0x80..0x9F. The unassigned bytes map to the C1 control of the same number.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char encodeChar(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}
}  // namespace

QString decodeWindows1252(const QByteArray &bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(char16_t(b));
    }
    return out;
}

QByteArray encodeWindows1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += '?';  // one character outside the code page, one '?'
            ++i;
            continue;
        }
        out += encodeChar(c.unicode());
    }
    return out;
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

ReadResult readListFile(const QString &path, qint64 maxBytes)
{
    ReadResult r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("Cannot open %1: %2").arg(QFileInfo(path).fileName(), f.errorString());
        return r;
    }
    if (f.size() > maxBytes) {
        r.error = QStringLiteral("%1 is not a list file: it is larger than %2 kB.")
                      .arg(QFileInfo(path).fileName())
                      .arg(maxBytes / 1024);
        return r;
    }
    // Read one byte more than allowed so that a file growing (or a device) cannot slip past.
    const QByteArray bytes = f.read(maxBytes + 1);
    if (bytes.size() > maxBytes) {
        r.error = QStringLiteral("%1 is not a list file: it is larger than %2 kB.")
                      .arg(QFileInfo(path).fileName())
                      .arg(maxBytes / 1024);
        return r;
    }
    if (f.error() != QFileDevice::NoError) {
        r.error = QStringLiteral("Cannot read %1: %2").arg(QFileInfo(path).fileName(), f.errorString());
        return r;
    }
    r.lines = splitLines(decodeWindows1252(bytes));
    r.ok = true;
    return r;
}

bool writeListFile(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    for (QString line : lines) {
        line.replace(QLatin1Char('\r'), QLatin1Char(' '));
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        bytes += encodeWindows1252(line);
        bytes += "\r\n";
    }
    return writeFileSafely(path, bytes, error);
}

bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile f(path);
    auto fail = [&](const QString &what) {
        if (error)
            *error = what;
        f.cancelWriting();
        return false;
    };
    // Unbuffered, so that a short write shows in write()'s count: a buffered QSaveFile flushes
    // at commit() and does not report a flush that wrote only part of the data (file size limit,
    // full disk), which would replace the old file with a truncated one.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(f.errorString());
    if (f.write(bytes) != bytes.size())
        return fail(f.errorString().isEmpty() || f.error() == QFileDevice::NoError
                        ? QStringLiteral("not every byte could be written (disk full or file size limit)")
                        : f.errorString());
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

}  // namespace tarrow::listfile
