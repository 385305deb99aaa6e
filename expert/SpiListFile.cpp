/*
 * Converts SPI grid row texts into list-file lines and back, and builds a message record from MOSI
 * data text. Formatting drops trailing blank rows and pads the rest to whole MOSI/MISO pairs.
 * Parsing walks the lines after the header. It splits off the note first, then the delay and the
 * data, and records a Note for every line it skips or flags.
 */
#include "expert/SpiListFile.h"

#include "expert/HexText.h"
#include "expert/I2cListFile.h"

namespace tarrow::expert {

QString formatSpiLine(const SpiRowTexts &row)
{
    // A data text that begins like the notes separator (only a text that is not hex can) is
    // written after a blank, which reading trims: otherwise it would come back as a note.
    const bool looksLikeNotes = row.data.startsWith(QStringView(kCommentsSeparator).mid(1));
    QString line = row.delay + QLatin1Char(',') + (looksLikeNotes ? QStringLiteral(" ") : QString()) + row.data;
    if (!row.notes.isEmpty())
        line += kCommentsSeparator + row.notes;
    return line;
}

QStringList formatSpiList(const QList<SpiRowTexts> &rows, const QString &sequence)
{
    QStringList lines{kSpiFileHeader};
    qsizetype last = rows.size() - 1;
    while (last >= 0 && rows[last].isBlank())
        --last;
    // Whole pairs: a MOSI row is followed by its MISO row.
    const qsizetype end = last < 0 ? 0 : std::min<qsizetype>(rows.size(), (last / 2 + 1) * 2);
    for (qsizetype i = 0; i < end; ++i)
        lines << formatSpiLine(rows[i]);
    // A lone MOSI row at the end still gets its MISO line.
    if (end % 2)
        lines << formatSpiLine({});
    lines << kSequencePrefix + sequence;
    return lines;
}

QList<int> SpiListParse::lines(Problem p) const
{
    QList<int> out;
    for (const Note &n : notes)
        if (n.problem == p)
            out << n.line;
    return out;
}

SpiListParse parseSpiList(const QStringList &lines)
{
    SpiListParse r;
    // Without either header line, the result has headerOk false, no rows and no notes.
    if (lines.isEmpty() || (lines[0] != kSpiFileHeader && lines[0] != kSpiFileHeader2))
        return r;
    r.headerOk = true;
    constexpr int kMaxRows = 2 * kMaxSpiMessages;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Line numbers count from 1 and include the header, so lines[i] is line i + 1.
        const int lineNo = static_cast<int>(i + 1);
        QString line = lines[i];
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("//")))
            continue;
        if (trimmed.startsWith(kSequencePrefix)) {
            const QString seq = trimmed.mid(kSequencePrefix.size()).trimmed();
            if (!isSequenceText(seq, kMaxSpiMessages)) {
                r.notes << SpiListParse::Note{SpiListParse::Problem::BadSequence, lineNo};
                continue;
            }
            r.sequence = seq;
            r.sequenceRead = true;
            continue;
        }
        // Lines past the 128th row are noted as TooMany and skipped, but a later "Sequence:" line
        // is still read.
        if (r.rows.size() >= kMaxRows) {
            r.notes << SpiListParse::Note{SpiListParse::Problem::TooMany, lineNo};
            continue;
        }
        SpiRowTexts row;
        // The note is cut off before the comma split, so commas in a note never reach the delay or
        // data fields.
        const qsizetype cut = line.indexOf(kCommentsSeparator);
        if (cut >= 0) {
            row.notes = line.mid(cut + kCommentsSeparator.size()).left(kMaxNoteChars);
            line.truncate(cut);
        }
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        row.delay = (comma < 0 ? line : line.left(comma)).trimmed();
        row.data = comma < 0 ? QString() : line.mid(comma + 1).trimmed();
        // The parity of the rows taken so far decides the role: an even count makes this line a
        // MOSI row, and only MOSI rows have their data and delay checked.
        const bool mosi = r.rows.size() % 2 == 0;
        if (const auto bytes = parseHexBytes(row.data)) {
            // Data that parse as hex are shown in upper case; other text stays as written.
            row.data = row.data.toUpper();
            if (mosi && bytes->size() > static_cast<size_t>(kMaxSpiBytes))
                r.notes << SpiListParse::Note{SpiListParse::Problem::TooLong, lineNo};
        } else if (mosi) {
            r.notes << SpiListParse::Note{SpiListParse::Problem::BadData, lineNo};
        }
        if (mosi && !row.delay.isEmpty() && !parseDecimal(row.delay, kMaxDelayMs))
            r.notes << SpiListParse::Note{SpiListParse::Problem::BadDelay, lineNo};
        r.rows << row;
    }
    if (r.rows.size() % 2)
        r.rows << SpiRowTexts{};
    return r;
}

bool composeSpiRecord(const QString &data, Report &record)
{
    // The record is cleared first, so refused data leave an empty record with count byte 3 at 0.
    record.fill(0);
    if (data.isEmpty())
        return true;
    const auto bytes = parseHexBytes(data);
    if (!bytes || bytes->empty() || bytes->size() > static_cast<size_t>(kMaxSpiBytes))
        return false;
    // For example, "9F,00,00" gives record[3] = 3 and record[4..6] = 9F, 00, 00.
    record[3] = static_cast<uint8_t>(bytes->size());
    for (size_t k = 0; k < bytes->size(); ++k)
        record[4 + k] = (*bytes)[k];
    return true;
}

}  // namespace tarrow::expert
