// libFuzzer target for the I2C message list file: any bytes go through the Windows-1252
// decoding, the line split and the parser; whatever they hold, nothing may crash or write past a
// record, and what was loaded must survive writing it out and reading it back.
#include "expert/I2cListFile.h"
#include "core/ListFileIO.h"

#include <cstdint>
#include <cstdlib>

using namespace tarrow;

namespace {
void check(bool condition)
{
    if (!condition)
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    // The code page is a bijection on bytes.
    const QString text = listfile::decodeWindows1252(bytes);
    check(listfile::encodeWindows1252(text) == bytes);

    const QStringList lines = listfile::splitLines(text);
    const expert::I2cListParse parsed = expert::parseI2cList(lines);
    check(parsed.rows.size() <= expert::kMaxMessages);
    if (!parsed.headerOk)
        check(parsed.rows.isEmpty() && !parsed.sequenceRead);

    for (const auto &row : parsed.rows) {
        Report record;
        record.fill(0xEE);
        check(expert::composeI2cRecord(row, false, record));
        if (row.hasMessage()) {
            const int n = record[3];
            check(n <= expert::kMaxEditorBytes && record[1] == n + 6);
            check(record[2] == 3 || record[2] == 4);
            check(record[5] == 13 || record[5] == 15);
            for (int i = 7 + n; i < kReportSize; ++i)
                check(record[static_cast<size_t>(i)] == 0);
        } else {
            for (uint8_t b : record)
                check(b == 0);
        }
    }

    if (parsed.headerOk && parsed.errorLine == 0) {
        // Written out and read back, the list is the same (trailing empty rows are not written).
        QList<expert::I2cRowTexts> rows = parsed.rows;
        while (!rows.isEmpty() && rows.last().isBlank())
            rows.removeLast();
        const QStringList written = expert::formatI2cList(rows, parsed.sequence);
        const QString joined = written.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        const QByteArray encoded = listfile::encodeWindows1252(joined);
        check(listfile::decodeWindows1252(encoded) == joined);
        const expert::I2cListParse again = expert::parseI2cList(listfile::splitLines(joined));
        check(again.complete());
        check(again.rows == rows);
        check(again.sequence == parsed.sequence);
    }
    return 0;
}
