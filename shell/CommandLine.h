#pragma once
// The program's command-line options.

#include <QString>
#include <QStringList>

namespace tarrow {

struct CommandLine {
    bool virtualBoard = false;   // --virtual-board[=FILE]
    QString populationFile;      // FILE of --virtual-board=FILE
    QString traceFile;           // --trace FILE
    bool quitWhenShown = false;  // --quit-when-shown (start-up timing)
    bool help = false;
    bool version = false;
    QString error;               // set when the arguments are wrong

    static CommandLine parse(const QStringList &arguments);  // arguments without the program name
    static QString usage();
};

}  // namespace tarrow
