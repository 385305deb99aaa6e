// libFuzzer target for the SPI message list file: any bytes go through the Windows-1252
// decoding, the line split and the parser; whatever they hold, nothing may crash or write past a
// record, the rows come in MOSI/MISO pairs, and what was loaded must survive writing it out and
// reading it back.
#include "core/ListFileIO.h"
#include "expert/SpiListFile.h"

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
    const QString text = listfile::decodeWindows1252(bytes);
    const QStringList lines = listfile::splitLines(text);
    const expert::SpiListParse parsed = expert::parseSpiList(lines);
    check(parsed.rows.size() % 2 == 0);
    check(parsed.rows.size() <= 2 * expert::kMaxSpiMessages);
    if (!parsed.headerOk)
        check(parsed.rows.isEmpty() && !parsed.sequenceRead && parsed.notes.isEmpty());

    for (qsizetype i = 0; i < parsed.rows.size(); i += 2) {
        const auto &row = parsed.rows[i];
        check(row.notes.size() <= expert::kMaxNoteChars);
        Report record;
        record.fill(0xEE);
        const bool ok = expert::composeSpiRecord(row.data, record);
        const int n = expert::spiMessageLength(record);
        check(n <= expert::kMaxSpiBytes);
        check(ok || n == 0);
        for (int b = 0; b < kReportSize; ++b)
            if (b != 3 && (b < 4 || b >= 4 + n))
                check(record[static_cast<size_t>(b)] == 0);
    }

    if (parsed.headerOk) {
        // Written out and read back, the list is the same (trailing empty pairs are not written).
        QList<expert::SpiRowTexts> rows = parsed.rows;
        while (rows.size() >= 2 && rows[rows.size() - 1].isBlank() && rows[rows.size() - 2].isBlank())
            rows.resize(rows.size() - 2);
        const QStringList written = expert::formatSpiList(rows, parsed.sequence);
        const expert::SpiListParse again = expert::parseSpiList(written);
        check(again.headerOk);
        check(again.rows == rows);
        check(again.sequence == parsed.sequence);
        check(again.notes.size() <= parsed.notes.size());
    }
    return 0;
}
