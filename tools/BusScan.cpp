/*
 * Probes I2C addresses one by one with a single-byte read and sorts the outcomes into a Result.
 * run takes its address list from addresses, appends each probe to probed and each success to
 * found, and consults the progress callback after every probe. outcome and textGrid only read the
 * finished Result.
 */
#include "tools/BusScan.h"

#include "board/BoardLink.h"

#include <algorithm>

namespace tarrow::scan {

namespace {
QString hex2(int v) { return QString::number(v, 16).toUpper().rightJustified(2, QLatin1Char('0')); }
constexpr int kTimeOutsInARow = 3;
}  // namespace

std::vector<uint8_t> addresses(bool includeReserved)
{
    std::vector<uint8_t> out;
    // Stepping by 2 from these bounds gives 112 addresses normally (0x10..0xEE) and 126 with the
    // reserved ones (0x02..0xFE without 0xF8).
    const int first = includeReserved ? 0x02 : 0x10;
    const int last = includeReserved ? 0xFE : 0xEE;
    for (int a = first; a <= last; a += 2)
        if (a != 0xF8)
            out.push_back(static_cast<uint8_t>(a));
    return out;
}

// The binary search holds because run appends to found in probe order, and addresses yields
// ascending values.
bool Result::answered(uint8_t address) const { return std::binary_search(found.begin(), found.end(), address); }

bool Result::wasProbed(uint8_t address) const
{
    return std::find(probed.begin(), probed.end(), address) != probed.end();
}

QString Result::outcome() const
{
    const int n = static_cast<int>(found.size());
    const QString devices = n == 1 ? QStringLiteral("1 device answers") : QStringLiteral("%1 devices answer").arg(n);
    const QString at = probed.empty() ? QString() : QStringLiteral("0x") + hex2(probed.back());
    switch (end) {
    case End::Completed: return QStringLiteral("Scan complete: %1").arg(devices);
    case End::Cancelled: return QStringLiteral("Scan cancelled at %1: %2 so far").arg(at, devices);
    case End::Unplugged: return QStringLiteral("Scan stopped at %1: the board was unplugged").arg(at);
    case End::NoAnswer: return QStringLiteral("Scan stopped at %1: the board stopped answering").arg(at);
    case End::NoBoard: return QStringLiteral("Scan not run: no board attached");
    }
    return QString();
}

Result run(BoardLink &link, bool includeReserved, const Progress &progress)
{
    Result result;
    if (!link.attached()) {
        result.end = Result::End::NoBoard;
        return result;
    }
    const std::vector<uint8_t> list = addresses(includeReserved);
    const int total = static_cast<int>(list.size());
    int timeOuts = 0;
    for (int i = 0; i < total; ++i) {
        const uint8_t a = list[static_cast<size_t>(i)];
        Report in{};
        link.I2CRead(a, in);
        result.probed.push_back(a);
        const uint8_t st = in[kReplyStatus];
        if (st == Status::Success)
            result.found.push_back(a);
        // A refused probe alone does not stop the scan; it is taken as an unplug only when the
        // link has also lost the board.
        if (st == Status::NoHardware && !link.attached()) {
            result.end = Result::End::Unplugged;
            return result;
        }
        // Any other status resets the count, so TimedOut, Success, TimedOut, TimedOut goes on,
        // while three timeouts in a row stop at the third, which stays in probed.
        timeOuts = st == Status::TimedOut ? timeOuts + 1 : 0;
        if (timeOuts >= kTimeOutsInARow) {
            result.end = Result::End::NoAnswer;
            return result;
        }
        if (progress && !progress(i + 1, total, a, st == Status::Success)) {
            // Cancelling on the last probe loses nothing, so it still counts as complete.
            result.end = i + 1 < total ? Result::End::Cancelled : Result::End::Completed;
            return result;
        }
    }
    return result;
}

QString textGrid(const Result &result)
{
    QString out = QStringLiteral("    ");
    for (int c = 0; c < 16; ++c)
        out += QStringLiteral("  %1").arg(QString::number(c, 16).toUpper());
    out += QLatin1Char('\n');
    for (int r = 0; r < 16; ++r) {
        out += hex2(r * 16) + QLatin1Char(':');
        for (int c = 0; c < 16; ++c) {
            const auto a = static_cast<uint8_t>(r * 16 + c);
            out += QLatin1Char(' ');
            // For example, an answering 0x50 shows "50", a silent 0x52 shows "--", and 0x51, never
            // probed, stays blank.
            out += result.answered(a) ? hex2(a) : result.wasProbed(a) ? QStringLiteral("--") : QStringLiteral("  ");
        }
        out += QLatin1Char('\n');
    }
    return out;
}

}  // namespace tarrow::scan
