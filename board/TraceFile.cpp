/*
 * Writes trace lines to a file opened for appending. write does nothing until open has succeeded,
 * so tracing stays off when no file is given.
 */
#include "board/TraceFile.h"

#include <QTime>

namespace tarrow {

bool TraceFile::open(const QString &path)
{
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        error_ = file_.errorString();
        return false;
    }
    return true;
}

QString TraceFile::line(char direction, const Report &report, const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss.zzz")) + QLatin1Char(' ') + QLatin1Char(direction) +
           QLatin1Char(' ') + reportHex(report);
}

void TraceFile::write(char direction, const Report &report)
{
    if (!file_.isOpen())
        return;
    file_.write((line(direction, report, QTime::currentTime()) + QLatin1Char('\n')).toLatin1());
    // Flushed after each line so the file holds every report written so far.
    file_.flush();
}

}  // namespace tarrow
