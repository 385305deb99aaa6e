#pragma once
// Appends every report exchanged with the board to a text file, one line per report, flushed at
// once: "16:40:20.125 > 00 02 06 00 ..." ('>' request, '<' reply).

#include "board/Report.h"

#include <QFile>
#include <QString>

namespace tarrow {

class TraceFile {
public:
    // Opens path for appending; false (with error()) when it cannot be opened.
    bool open(const QString &path);
    QString error() const { return error_; }
    void write(char direction, const Report &report);
    static QString line(char direction, const Report &report, const QTime &time);

private:
    QFile file_;
    QString error_;
};

}  // namespace tarrow
