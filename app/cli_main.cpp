/*
 * Starts a console Qt application, names and versions it, and hands its arguments, without the
 * program name, to tarrow::cli::run.
 */
#include "cli/Cli.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarrow-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARROW_VERSION));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return tarrow::cli::run(args, stdout, stderr);
}
