/*
 * Starts the GUI. It applies the style and parses the command line: an error exits with code 2,
 * while help and version print and exit 0. It then picks the board backend: the virtual board is
 * built from the default population or from one read from a file, and otherwise hidapi is used. It
 * optionally opens a trace file that records every report crossing the wire. Finally it shows the
 * main window and runs the event loop.
 */
#include "board/HidapiController.h"
#include "board/TraceFile.h"
#include "shell/CommandLine.h"
#include "shell/Main.h"
#include "shell/SlateStyle.h"
#include "sim/Population.h"
#include "sim/VirtualBoard.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarrow-gui"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarrow Evaluation Board"));
    QApplication::setApplicationVersion(QStringLiteral(TARROW_VERSION));
    tarrow::applySlateClassico(app);

    QStringList args = QApplication::arguments();
    args.removeFirst();
    const auto cmd = tarrow::CommandLine::parse(args);
    if (!cmd.error.isEmpty()) {
        // Exit code 2 marks a usage error; the usage text follows the message on stderr.
        std::fprintf(stderr, "tarrow-gui: %s\n%s", qPrintable(cmd.error), qPrintable(tarrow::CommandLine::usage()));
        return 2;
    }
    if (cmd.help) {
        std::fputs(qPrintable(tarrow::CommandLine::usage()), stdout);
        return 0;
    }
    if (cmd.version) {
        std::printf("tarrow-gui %s\n", TARROW_VERSION);
        return 0;
    }

    std::unique_ptr<tarrow::HidController> controller;
    if (cmd.virtualBoard) {
        auto population = cmd.populationFile.isEmpty() ? tarrow::sim::PopulationResult{tarrow::sim::defaultPopulation(), {}}
                                                       : tarrow::sim::readPopulationFile(cmd.populationFile);
        if (!population.ok()) {
            std::fprintf(stderr, "tarrow-gui: %s\n", qPrintable(population.error));
            return 2;
        }
        controller = std::make_unique<tarrow::sim::VirtualHid>(tarrow::sim::buildBoard(population.entries));
    } else {
        controller = std::make_unique<tarrow::HidapiController>();
    }

    tarrow::TraceFile trace;
    if (!cmd.traceFile.isEmpty() && !trace.open(cmd.traceFile)) {
        std::fprintf(stderr, "tarrow-gui: %s: cannot open the trace file: %s\n", qPrintable(cmd.traceFile),
                     qPrintable(trace.error()));
        return 2;
    }

    tarrow::TfrmMain main(std::move(controller));
    if (!cmd.traceFile.isEmpty())
        main.link().addReportObserver([&trace](char d, const tarrow::Report &r) { trace.write(d, r); });
    main.show();
    // A zero-delay timer fires only once exec() runs, so the window is shown before the program
    // quits.
    if (cmd.quitWhenShown)
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
