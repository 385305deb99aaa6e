#pragma once
// The SPI message list file, as plain data: formatting the lines of a list and parsing them back,
// and building a message's record from its data text. Widget-free, so that the parser can be
// fuzzed; the SPI expert window fills its grid from the result.
//
// Format (Windows-1252 text, CR LF; see ListFileIO.h):
//   SPI Data File
//   5,9F,00,00,Comments: read the identifier     MOSI row of message 1: Delay,Data[,Comments: note]
//   ,00,C2,20                                    MISO row of message 1: what was clocked in
//   0,03,00,FF,FF                                MOSI row of message 2
//   ,00,00,12,34                                 MISO row of message 2
//   Sequence:01,02
// The rows alternate MOSI, MISO, MOSI, ... The text up to the first comma is the delay, the rest
// (up to ",Comments: ") the data; the note is split off first, so it may hold commas. "SPI Data
// File 2" is read as well. Reading skips empty lines and lines that begin with "//"; a
// "Sequence:" line may stand anywhere and the last one wins.
//
// Decisions where the format leaves room:
//  - Rows are written up to the last message pair that holds anything, so a list of two
//    messages is four lines; a list with nothing in it is the first line and "Sequence:".
//  - A comment line is one that begins with "//" (not one that merely holds "//", which would
//    throw away notes such as web addresses and shift every MOSI/MISO pair behind them).
//  - Loading never stops half-way: at most 64 message pairs are loaded; data of more than 48
//    bytes or that are not hex pairs joined by "," stay in the grid but give no record (the
//    message is not sent); a MOSI delay that is not 0..60000 ms stays as it is (a run stops
//    there with a conversion error); a malformed sequence is not taken. Every such line is
//    listed in the result. A lone MOSI row at the end gets an empty MISO row.
//  - Texts are kept as in the file, fields trimmed; hexadecimal data shown in upper case; notes
//    at most 255 characters.

#include "board/Report.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarrow::expert {

inline const QString kSpiFileHeader = QStringLiteral("SPI Data File");
inline const QString kSpiFileHeader2 = QStringLiteral("SPI Data File 2");
constexpr int kMaxSpiMessages = 64;  // message pairs a list file loads (what the records hold)
constexpr int kMaxSpiBytes = 48;     // bytes of one message
constexpr int kMaxNoteChars = 255;

// The texts of one grid row (MOSI or MISO), columns 2-4.
struct SpiRowTexts {
    QString data;   // column 2, "9F,00,00"
    QString delay;  // column 3, decimal milliseconds (MOSI rows)
    QString notes;  // column 4
    bool isBlank() const { return data.isEmpty() && delay.isEmpty() && notes.isEmpty(); }
    bool operator==(const SpiRowTexts &) const = default;
};

// "5,9F,00,00" (+ ",Comments: " + notes when there is a note).
QString formatSpiLine(const SpiRowTexts &row);
// The whole file: header, rows (MOSI, MISO, MOSI, ... up to the last pair holding anything),
// "Sequence:" line.
QStringList formatSpiList(const QList<SpiRowTexts> &rows, const QString &sequence);

struct SpiListParse {
    enum class Problem {
        TooMany,      // past the 64th message pair: not loaded
        TooLong,      // MOSI data of more than 48 bytes: shown, not sent
        BadData,      // MOSI data that are not hex pairs joined by ",": shown, not sent
        BadDelay,     // MOSI delay that is not 0..60000: shown as it is
        BadSequence,  // a sequence that is not two-digit numbers joined by ",": not taken
    };
    struct Note {
        Problem problem;
        int line;  // from 1
    };
    bool headerOk = false;
    QList<SpiRowTexts> rows;  // grid rows in order, an even number (at most 128)
    bool sequenceRead = false;
    QString sequence;         // text of the last well-formed "Sequence:" line
    QList<Note> notes;        // lines not loaded, or loaded with a fault, in file order
    bool complete() const { return headerOk && notes.isEmpty(); }
    // The lines (from 1) that have this problem.
    QList<int> lines(Problem p) const;
};
SpiListParse parseSpiList(const QStringList &lines);

// Record of a message from the data text of its MOSI row: byte 3 = N, bytes 4 .. 3+N = the
// bytes, everything else 0. An empty text, data that are not hex pairs joined by "," or more
// than 48 bytes give an empty record (N = 0) and false (true for an empty text).
bool composeSpiRecord(const QString &data, Report &record);
// N of a record: the number of bytes to send (0 = no message).
inline int spiMessageLength(const Report &record) { return record[3]; }

}  // namespace tarrow::expert
