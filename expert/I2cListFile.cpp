/*
 * Turns rows of I2C message texts into the lines of a list file and back, and builds one row's
 * request record from its texts. formatI2cList writes the header, each kept row through
 * formatMessageLine, and the sequence line. parseI2cList checks the header, then passes each
 * message line to parseMessageLine, which validates the five fields. Each line then yields a row,
 * an over-long row that is listed and skipped, or a malformed line that ends parsing.
 * composeI2cRecord parses the stored texts again with the HexText helpers to fill the record
 * bytes.
 */
#include "expert/I2cListFile.h"

#include "expert/HexText.h"

namespace tarrow::expert {

QString formatMessageLine(const I2cRowTexts &row)
{
    // Data goes last because it holds commas of its own; an all-empty row comes out as ",,,,".
    QString line = row.address + QLatin1Char(',') + row.rw + QLatin1Char(',') + row.stop + QLatin1Char(',') + row.delay +
                   QLatin1Char(',') + row.data;
    // A row without a note gets no separator, so reading it back gives an empty note again.
    if (!row.notes.isEmpty())
        line += kCommentsSeparator + row.notes;
    return line;
}

QStringList formatI2cList(const QList<I2cRowTexts> &rows, const QString &sequence)
{
    QStringList lines{kI2cFileHeader};
    // Trailing blank rows are dropped, but blank rows before the last used one are kept. For
    // example, rows {A, blank, B, blank} are written as A, ",,,,", B.
    qsizetype last = rows.size() - 1;
    while (last >= 0 && rows[last].isBlank())
        --last;
    for (qsizetype i = 0; i <= last; ++i)
        lines << formatMessageLine(rows[i]);
    lines << kSequencePrefix + sequence;
    return lines;
}

namespace {

enum class LineResult { Row, OverLong, Malformed };

LineResult parseMessageLine(QString line, I2cRowTexts &row, QString &error)
{
    // Reset first, so a Malformed or OverLong return leaves no texts from an earlier call in row.
    row = {};
    // The note is cut at the first separator before the fields are split, so
    // "A0,Write,Yes,0,12,Comments: a,b" keeps the note "a,b".
    const qsizetype cut = line.indexOf(kCommentsSeparator);
    if (cut >= 0) {
        row.notes = line.mid(cut + kCommentsSeparator.size());
        line.truncate(cut);
    }
    // Nothing but separators: an empty row, or one that carries only a note.
    bool onlyCommas = true;
    // A line of only commas and blanks, such as ",,,,", is read as a row with empty fields and
    // possibly a note.
    for (QChar c : line)
        if (c != QLatin1Char(',') && !c.isSpace())
            onlyCommas = false;
    if (onlyCommas)
        return LineResult::Row;

    QStringList fields;
    qsizetype from = 0;
    // Only four commas are split off; the remainder, with its own commas, is the data:
    // "A0,Write,Yes,0,00,12" gives data "00,12".
    for (int f = 0; f < 4; ++f) {
        const qsizetype comma = line.indexOf(QLatin1Char(','), from);
        if (comma < 0) {
            error = QStringLiteral("it has fewer than five fields (Address,R/W,Stop,Delay,Data)");
            return LineResult::Malformed;
        }
        fields << line.mid(from, comma - from).trimmed();
        from = comma + 1;
    }
    fields << line.mid(from).trimmed();

    const auto address = parseHexByte(fields[0]);
    if (!address) {
        error = QStringLiteral("the address \"%1\" is not a hexadecimal byte").arg(fields[0]);
        return LineResult::Malformed;
    }
    if (fields[1] != QLatin1String("Write") && fields[1] != QLatin1String("Read")) {
        error = QStringLiteral("the direction \"%1\" is neither \"Write\" nor \"Read\"").arg(fields[1]);
        return LineResult::Malformed;
    }
    if (fields[2] != QLatin1String("Yes") && fields[2] != QLatin1String("No")) {
        error = QStringLiteral("the stop field \"%1\" is neither \"Yes\" nor \"No\"").arg(fields[2]);
        return LineResult::Malformed;
    }
    // The delay is range-checked against kMaxDelayMs and stored through QString::number, not as
    // typed.
    const auto delay = parseDecimal(fields[3], kMaxDelayMs);
    if (!delay) {
        error = QStringLiteral("the delay \"%1\" is not a number of milliseconds from 0 to %2").arg(fields[3]).arg(kMaxDelayMs);
        return LineResult::Malformed;
    }
    const auto data = parseHexBytes(fields[4]);
    if (!data) {
        error = QStringLiteral("the data \"%1\" is not two-digit hexadecimal bytes separated by commas").arg(fields[4].left(60));
        return LineResult::Malformed;
    }
    // Size is checked only after the data is valid, so bad long data is still Malformed; OverLong
    // does not stop loading.
    if (data->size() > static_cast<size_t>(kMaxEditorBytes))
        return LineResult::OverLong;

    row.address = hexByte(*address);
    row.rw = fields[1];
    row.stop = fields[2];
    row.delay = QString::number(*delay);
    row.data = fields[4].toUpper();
    return LineResult::Row;
}

}  // namespace

I2cListParse parseI2cList(const QStringList &lines)
{
    I2cListParse r;
    if (lines.isEmpty() || lines[0] != kI2cFileHeader)
        return r;
    r.headerOk = true;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i + 1);
        const QString &line = lines[i];
        // Only lines starting with "//" in the first column count as comments; "  //" goes on as a
        // message line.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1String("//")))
            continue;
        // Each valid sequence line replaces the previous one; an invalid one stops loading,
        // keeping the rows read so far.
        if (line.startsWith(kSequencePrefix)) {
            const QString seq = line.mid(kSequencePrefix.size()).trimmed();
            if (!isSequenceText(seq, kMaxMessages)) {
                r.errorLine = lineNo;
                r.error = QStringLiteral("the sequence is not up to %1 two-digit row numbers separated by commas")
                              .arg(kMaxMessages);
                return r;
            }
            r.sequence = seq;
            r.sequenceRead = true;
            continue;
        }
        I2cRowTexts row;
        QString error;
        switch (parseMessageLine(line, row, error)) {
        case LineResult::Malformed:
            r.errorLine = lineNo;
            r.error = error;
            return r;
        case LineResult::OverLong:
            r.overLongLines << lineNo;
            break;
        case LineResult::Row:
            // Rows past kMaxMessages are only listed, not kept; parsing continues so later errors
            // are still found.
            if (r.rows.size() >= kMaxMessages)
                r.overLimitLines << lineNo;
            else
                r.rows << row;
            break;
        }
    }
    return r;
}

bool composeI2cRecord(const I2cRowTexts &row, bool clearWriteBit, Report &record)
{
    // Zeroed first, so both a row without an address and a false return leave an all-zero record.
    record.fill(0);
    if (row.address.isEmpty())
        return true;
    const auto address = parseHexByte(row.address);
    const auto data = parseHexBytes(row.data);
    // Bytes 7..64 are all one report holds.
    if (!address || !data || data->size() > static_cast<size_t>(kReportSize - 7))
        return false;
    const bool read = row.rw == QLatin1String("Read");
    const int n = static_cast<int>(data->size());
    // For two data bytes, byte 1 is 8 and byte 3 is 2. Byte 5 is 13 only for "No"; any other stop
    // text gives 15. Any direction other than "Read" builds a write.
    record[1] = static_cast<uint8_t>(n + 6);
    record[2] = read ? RequestCode::I2CReadMessage : RequestCode::I2CWriteMessage;
    record[3] = static_cast<uint8_t>(n);
    record[4] = 0;
    record[5] = row.stop == QLatin1String("No") ? 13 : 15;
    // Read always sets bit 0. A write clears it only when pasting, so a loaded write row "A1"
    // stays 0xA1, while a pasted one becomes 0xA0.
    uint8_t a = *address;
    if (read)
        a |= 0x01;
    else if (clearWriteBit)
        a &= 0xFE;
    record[6] = a;
    for (int k = 0; k < n; ++k)
        record[static_cast<size_t>(7 + k)] = (*data)[static_cast<size_t>(k)];
    return true;
}

}  // namespace tarrow::expert
