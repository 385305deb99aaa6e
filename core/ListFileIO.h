#pragma once
// Reading and writing text files safely; first of all the expert windows' list files: line-oriented 8-bit text in the
// Windows-1252 code page (the code page these files are written in on Windows desktops), lines
// ended by CR LF. Widget-free (QtCore only), so that parsers built on it can be fuzzed.
//
//  - decodeWindows1252 / encodeWindows1252: the code page, with its own table for 0x80-0x9F
//    (0xA0-0xFF equal Latin-1). The five bytes the code page leaves unassigned (81, 8D, 8F, 90,
//    9D) read as the control characters of the same number and are written back as those bytes,
//    so every file round-trips byte for byte. A character the code page cannot hold is written
//    as '?'.
//  - splitLines: CR LF, LF and lone CR all end a line.
//  - readListFile: the whole file as lines; refuses unreadable and oversized files with a reason.
//  - writeListFile: writes a new file next to the target and replaces the target only when every
//    byte was written (QSaveFile), so a failed save leaves the old file as it was. Line breaks
//    inside a line's text are written as blanks, so one line stays one line.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarrow::listfile {

QString decodeWindows1252(const QByteArray &bytes);
QByteArray encodeWindows1252(const QString &text);
QStringList splitLines(const QString &text);

// Files larger than this are not list files (64 messages take a few kilobytes).
constexpr qint64 kMaxListFileBytes = 4 * 1024 * 1024;

struct ReadResult {
    bool ok = false;
    QStringList lines;
    QString error;  // why the file could not be read, for the user
};
ReadResult readListFile(const QString &path, qint64 maxBytes = kMaxListFileBytes);

// Writes the lines (each ended by CR LF). On failure returns false and says why in *error; the
// file at path is then unchanged.
bool writeListFile(const QString &path, const QStringList &lines, QString *error);

// Writes any file the same safe way: a new file beside the target, which replaces the target only
// when every byte was written. On failure returns false and says why in *error; the file at path
// is then unchanged. For every file the program saves (exports, memory images, logs).
bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error);

}  // namespace tarrow::listfile
