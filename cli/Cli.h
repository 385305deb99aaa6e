#pragma once
// tarrow-cli: the board from a shell, without a window. Runs I2C and SPI list files, scans the
// I2C bus, reads and writes device registers and clocks SPI frames, on the real board or on the
// virtual one. Everything but main() lives here (widget-free: QtCore only), so that it can be
// driven from a test.
//
// Exit codes: 0 everything succeeded; 1 a transfer failed (its status text on stderr); 2 bad
// arguments or a bad file ("FILE:LINE: ..."); 3 no board found.

#include <QStringList>
#include <cstdio>

namespace tarrow::cli {

enum Exit { kOk = 0, kTransferFailed = 1, kBadInput = 2, kNoBoard = 3 };

// Runs the command line (arguments without the program name), writing to out and err.
int run(const QStringList &arguments, std::FILE *out, std::FILE *err);

// The help texts: the overview, and one per verb ("run", "scan", "read", "write", "spi").
QString usage();
QString verbUsage(const QString &verb);

}  // namespace tarrow::cli
