/*
 * Turns the argument list (without the program name) into a CommandLine by scanning left to right
 * and stopping at the first error. It also provides the help text.
 */
#include "shell/CommandLine.h"

namespace tarrow {

CommandLine CommandLine::parse(const QStringList &args)
{
    CommandLine c;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--virtual-board")) {
            c.virtualBoard = true;
        } else if (a.startsWith(QLatin1String("--virtual-board="))) {
            c.virtualBoard = true;
            c.populationFile = a.mid(16);
            if (c.populationFile.isEmpty())
                c.error = QStringLiteral("--virtual-board= needs a file name");
        } else if (a == QLatin1String("--trace")) {
            // The separate form takes the next argument as the file name and skips over it; for
            // example, {"--trace", "log.txt"} sets traceFile to log.txt.
            if (i + 1 >= args.size()) {
                c.error = QStringLiteral("--trace needs a file name");
                break;
            }
            c.traceFile = args[++i];
        } else if (a.startsWith(QLatin1String("--trace="))) {
            c.traceFile = a.mid(8);
        } else if (a == QLatin1String("--quit-when-shown")) {
            c.quitWhenShown = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            c.help = true;
        } else if (a == QLatin1String("--version")) {
            c.version = true;
        } else {
            c.error = QStringLiteral("unknown option \"%1\"").arg(a);
            break;
        }
        // Stops after the first option that sets an error, so error always describes the first
        // problem.
        if (!c.error.isEmpty())
            break;
    }
    return c;
}

QString CommandLine::usage()
{
    return QStringLiteral(
        "Usage: tarrow-gui [options]\n"
        "Control program for the Tarrow USB evaluation board.\n"
        "\n"
        "  --virtual-board         run on the built-in virtual board (default population)\n"
        "  --virtual-board=FILE    run on a virtual board populated from FILE\n"
        "  --trace FILE            append every report exchanged with the board to FILE\n"
        "  --quit-when-shown       quit as soon as the main window is shown (start-up timing)\n"
        "  --version               print the version and exit\n"
        "  -h, --help              print this help and exit\n"
        "\n"
        "Without --virtual-board the program looks for the real board (USB 18E4:2009).\n");
}

}  // namespace tarrow
