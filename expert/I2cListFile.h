#pragma once
// The I2C message list file, as plain data: formatting the lines of a list and parsing them back,
// and composing a row's 65-byte request from its texts. Widget-free, so that the parser can be
// fuzzed; the expert window fills its grid from the result.
//
// Format (Windows-1252 text, CR LF; see ListFileIO.h):
//   Expert Mode Data File
//   A0,Write,Yes,0,00,12,34                      Address,R/W,Stop,Delay,Data
//   A1,Read,Yes,10,FF,FF,Comments: two bytes     ...followed by ",Comments: " + note
//   Sequence:01,02
// Reading skips empty lines and lines beginning with "//"; a "Sequence:" line may stand anywhere
// and the last one wins; every other line is the next message row. The note is split off before
// the fields, so it may hold commas.
//
// Decisions where the format leaves room:
//  - Rows are written up to the last row that holds anything; an empty row before it is written
//    as ",,,," so that row numbers (and the sequence that names them) survive a save and load.
//    A row with only a note is written as ",,,,,Comments: note". Both are read back.
//  - At most 64 rows are loaded; data longer than 48 bytes (the editor's limit) is refused on its
//    line. Such lines are listed in the result (notSkipped...) and loading goes on.
//  - A malformed line (address not one or two hex digits, R/W not "Write"/"Read", Stop not
//    "Yes"/"No", delay not 0..60000 ms, data not hex pairs joined by ",", fewer than five fields,
//    a sequence that is not two-digit entries) stops loading there; the rows before it are kept.
//  - Texts are stored as shown: hex upper case, the address as two digits, fields trimmed; the
//    note is kept whole.

#include "board/Report.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarrow::expert {

constexpr int kMaxMessages = 64;     // rows of a message list
constexpr int kMaxEditorBytes = 48;  // data bytes of one message through the editor
constexpr int kMaxDelayMs = 60000;

inline const QString kI2cFileHeader = QStringLiteral("Expert Mode Data File");
inline const QString kSequencePrefix = QStringLiteral("Sequence:");
inline const QString kCommentsSeparator = QStringLiteral(",Comments: ");

// The texts of one grid row, columns 2-7.
struct I2cRowTexts {
    QString address;  // column 2, "A0"
    QString rw;       // column 3, "Write" or "Read"
    QString data;     // column 4, "00,1F,FF"
    QString stop;     // column 5, "Yes" or "No"
    QString delay;    // column 6, decimal milliseconds
    QString notes;    // column 7
    bool isBlank() const { return address.isEmpty() && rw.isEmpty() && data.isEmpty() && stop.isEmpty() && delay.isEmpty() && notes.isEmpty(); }
    bool hasMessage() const { return !address.isEmpty(); }
    bool operator==(const I2cRowTexts &) const = default;
};

// "A0,Write,Yes,0,00,12" (+ ",Comments: " + notes when there is a note).
QString formatMessageLine(const I2cRowTexts &row);
// The whole file: header, rows, "Sequence:" line.
QStringList formatI2cList(const QList<I2cRowTexts> &rows, const QString &sequence);

struct I2cListParse {
    bool headerOk = false;
    QList<I2cRowTexts> rows;   // rows read, in order (at most 64)
    bool sequenceRead = false;
    QString sequence;          // text of the last "Sequence:" line
    int errorLine = 0;         // line (from 1) where loading stopped, 0 when it did not
    QString error;             // what is wrong with that line
    QList<int> overLimitLines; // message lines past the 64th, not loaded
    QList<int> overLongLines;  // message lines with more than 48 data bytes, not loaded
    bool complete() const { return headerOk && errorLine == 0 && overLimitLines.isEmpty() && overLongLines.isEmpty(); }
};
I2cListParse parseI2cList(const QStringList &lines);

// The 65-byte request of a row (record layout of requests 3 and 4), built from its texts. A row
// without an address gives an all-zero record. clearWriteBit: a "Write" row gets bit 0 of the
// address cleared (pasting); loading keeps the file's bit 0 for write rows. Returns false when a
// text does not convert (the record is then all zero).
bool composeI2cRecord(const I2cRowTexts &row, bool clearWriteBit, Report &record);

}  // namespace tarrow::expert
