/*
 * Drives the board from a shell: parse fills an Options record, main checks operand counts and
 * which options go with which verb, and only then connects. connect builds either a virtual board
 * or the hidapi controller, wraps it in a BoardLink and hooks the trace file onto it. The verb
 * handlers then build requests, print results to the output stream and complaints to the error
 * stream. Every path ends in one of the exit codes kOk, kTransferFailed, kBadInput or kNoBoard.
 */
#include "cli/Cli.h"

#include "board/BoardLink.h"
#include "board/HidapiController.h"
#include "board/TraceFile.h"
#include "core/AddressTables.h"
#include "core/ListFileIO.h"
#include "expert/HexText.h"
#include "expert/I2cListFile.h"
#include "expert/SpiListFile.h"
#include "sim/Population.h"
#include "sim/VirtualBoard.h"
#include "tools/BusScan.h"
#include "tools/TrafficDecoder.h"

#include <QThread>
#include <memory>
#include <optional>

namespace tarrow::cli {

namespace {

// The first argument that is not an option must be one of these.
const QStringList kVerbs{QStringLiteral("run"), QStringLiteral("scan"), QStringLiteral("read"),
                         QStringLiteral("write"), QStringLiteral("spi")};

// Filled by parse. clockKhz and spiRead are optional so that an absent option differs from a given
// value of 0.
struct Options {
    QString verb;
    QStringList operands;
    bool help = false;
    bool version = false;
    bool virtualBoard = false;
    QString populationFile;
    QString traceFile;
    std::optional<uint32_t> clockKhz;
    bool sequence = false;
    int repeat = 1;
    std::optional<int> spiRead;
    bool includeReserved = false;
    bool ignoreAck = false;
};

// link_ stays null until connect succeeds, so every handler that uses the board calls connect
// first.
class Cli {
public:
    Cli(std::FILE *out, std::FILE *err) : out_(out), err_(err) {}
    int main(const QStringList &args);

private:
    // Appends the newline itself, so callers pass bare lines.
    void print(const QString &text) { std::fputs(qPrintable(text + QLatin1Char('\n')), out_); }
    void complain(const QString &text) { std::fputs(qPrintable(QStringLiteral("tarrow-cli: ") + text + QLatin1Char('\n')), err_); }
    // Returns kBadInput so that callers can write return bad(...) in one step.
    int bad(const QString &text)
    {
        complain(text);
        return kBadInput;
    }
    // Status 18, for example, prints "Invalid parameters are provided for the given Request
    // (status 18)" and gives kTransferFailed.
    int failed(uint8_t status)
    {
        complain(QStringLiteral("%1 (status %2)").arg(statusText(status)).arg(status));
        return kTransferFailed;
    }

    int parse(const QStringList &args, Options &o);
    int connect();
    int runList();
    int runI2c(const QString &file, const expert::I2cListParse &list);
    int runSpi(const QString &file, const expert::SpiListParse &list);
    int scanBus();
    // ADDR REG of read and write; kOk, or the exit code after the complaint.
    int target(uint8_t &address, uint8_t &reg);
    // Hex bytes from operand `first` on.
    int bytesFrom(int first, std::vector<uint8_t> &bytes);
    // Rows (from 0) to run: all in order, or the entries of the sequence within 1..count.
    std::vector<int> order(const QString &sequence, int count) const;
    static void pause(const QString &delay);
    int readRegisters();
    int writeRegisters();
    int spiFrame();

    std::FILE *out_;
    std::FILE *err_;
    Options o_;
    std::unique_ptr<BoardLink> link_;
    TraceFile trace_;
};

// Registers and data bytes go through the address parser, so they accept the same hex forms as
// addresses.
std::optional<uint8_t> parseByte(const QString &text) { return parseAddressText(text); }

// Options may appear anywhere on the line. The first non-option argument is the verb and the rest
// are operands in order. The first bad argument ends parsing with kBadInput.
int Cli::parse(const QStringList &args, Options &o)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Accepts "--name=value" or "--name value". In the second form it advances i past the next
        // argument, whatever that argument looks like. At the end of the line it gives nullopt.
        auto value = [&](const QString &name) -> std::optional<QString> {
            if (a.startsWith(name + QLatin1Char('=')))
                return a.mid(name.size() + 1);
            if (i + 1 < args.size())
                return args[++i];
            return std::nullopt;
        };
        // Matches only the exact name or name followed by '=', so "--tracefile" is not "--trace"
        // and ends up as an unknown option.
        auto isOption = [&](const char *name) {
            const QString n = QLatin1String(name);
            return a == n || a.startsWith(n + QLatin1Char('='));
        };
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.help = true;
        } else if (a == QLatin1String("--version")) {
            o.version = true;
        } else if (a == QLatin1String("--virtual-board")) {
            o.virtualBoard = true;
        } else if (a.startsWith(QLatin1String("--virtual-board="))) {
            o.virtualBoard = true;
            // 16 is the length of "--virtual-board=", so the file name is what follows the '='.
            o.populationFile = a.mid(16);
            if (o.populationFile.isEmpty())
                return bad(QStringLiteral("--virtual-board= needs a file name"));
        } else if (isOption("--trace")) {
            const auto v = value(QStringLiteral("--trace"));
            if (!v || v->isEmpty())
                return bad(QStringLiteral("--trace needs a file name"));
            o.traceFile = *v;
        } else if (isOption("--clock")) {
            const auto v = value(QStringLiteral("--clock"));
            bool ok = false;
            // A missing value leaves ok false and is rejected like a bad one: --clock=0 fails,
            // --clock=400 passes.
            const uint khz = v ? v->toUInt(&ok) : 0;
            if (!ok || khz < 1 || khz > 1000)
                return bad(QStringLiteral("--clock needs the I2C clock in kHz, 1 to 1000"));
            o.clockKhz = khz;
        } else if (isOption("--repeat")) {
            const auto v = value(QStringLiteral("--repeat"));
            bool ok = false;
            const int n = v ? v->toInt(&ok) : 0;
            if (!ok || n < 1)
                return bad(QStringLiteral("--repeat needs a count of 1 or more"));
            o.repeat = n;
        } else if (isOption("--read")) {
            const auto v = value(QStringLiteral("--read"));
            bool ok = false;
            const int n = v ? v->toInt(&ok) : 0;
            // Unlike the read command's count, 0 is allowed here.
            if (!ok || n < 0 || n > kMaxReadBytes)
                return bad(QStringLiteral("--read needs a count of 0 to %1 bytes").arg(kMaxReadBytes));
            o.spiRead = n;
        } else if (a == QLatin1String("--sequence")) {
            o.sequence = true;
        } else if (a == QLatin1String("--include-reserved")) {
            o.includeReserved = true;
        } else if (a == QLatin1String("--ignore-ack")) {
            o.ignoreAck = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return bad(QStringLiteral("unknown option \"%1\"").arg(a));
        } else if (o.verb.isEmpty()) {
            if (!kVerbs.contains(a))
                return bad(QStringLiteral("unknown command \"%1\" (try --help)").arg(a));
            o.verb = a;
        } else {
            o.operands << a;
        }
    }
    return kOk;
}

// Order: parse, then --version, then help, then operand counts, then option and verb pairing, then
// dispatch. A given --version wins over --help.
int Cli::main(const QStringList &args)
{
    if (const int e = parse(args, o_))
        return e;
    if (o_.version) {
        print(QStringLiteral("tarrow-cli %1").arg(QLatin1String(TARROW_VERSION)));
        return kOk;
    }
    // With no verb the general usage goes to the error stream with kBadInput. --help prints to the
    // output stream with kOk, the verb's own usage when a verb was given.
    if (o_.help || o_.verb.isEmpty()) {
        std::fputs(qPrintable(o_.verb.isEmpty() ? usage() : verbUsage(o_.verb)), o_.help ? out_ : err_);
        return o_.help ? kOk : kBadInput;
    }
    // Operands first: a bad command line never touches the board.
    const int n = static_cast<int>(o_.operands.size());
    const auto wrongCount = [&] { return bad(QStringLiteral("wrong arguments for \"%1\"\n").arg(o_.verb) + verbUsage(o_.verb)); };
    if (o_.verb == QLatin1String("run") && n != 1)
        return wrongCount();
    if (o_.verb == QLatin1String("scan") && n != 0)
        return wrongCount();
    if (o_.verb == QLatin1String("read") && (n < 2 || n > 3))
        return wrongCount();
    if ((o_.verb == QLatin1String("write") && n < 3) || (o_.verb == QLatin1String("spi") && n < 1))
        return wrongCount();
    // Only a repeat other than the default 1 counts as given.
    if ((o_.sequence || o_.repeat != 1) && o_.verb != QLatin1String("run"))
        return bad(QStringLiteral("--sequence and --repeat go with \"run\""));
    if (o_.spiRead && o_.verb != QLatin1String("spi"))
        return bad(QStringLiteral("--read goes with \"spi\""));

    // run and the register and SPI commands connect on their own after checking their input. scan
    // has nothing to check, so it connects here.
    if (o_.verb == QLatin1String("run"))
        return runList();
    if (o_.verb == QLatin1String("scan")) {
        if (const int e = connect())
            return e;
        return scanBus();
    }
    if (o_.verb == QLatin1String("read"))
        return readRegisters();
    if (o_.verb == QLatin1String("write"))
        return writeRegisters();
    return spiFrame();
}

// Fails with kBadInput for a bad population file or an unopenable trace file, or with kNoBoard
// when no board attaches. The FM+ warning and a clock that differs from the one asked for only
// produce complaints.
int Cli::connect()
{
    std::unique_ptr<HidController> controller;
    if (o_.virtualBoard) {
        // Without a file the default population is used with an empty error, so ok() is checked
        // the same way on both paths.
        auto population = o_.populationFile.isEmpty()
                              ? sim::PopulationResult{sim::defaultPopulation(), {}}
                              : sim::readPopulationFile(o_.populationFile);
        if (!population.ok())
            return bad(population.error);
        auto hid = std::make_unique<sim::VirtualHid>(sim::buildBoard(population.entries));
        hid->setStartNotification(false);
        controller = std::move(hid);
    } else {
        controller = std::make_unique<HidapiController>();
    }
    // The trace file is opened before the BoardLink exists, and the observer is added only when a
    // path was given.
    if (!o_.traceFile.isEmpty() && !trace_.open(o_.traceFile))
        return bad(QStringLiteral("%1: cannot open the trace file: %2").arg(o_.traceFile, trace_.error()));
    link_ = std::make_unique<BoardLink>(std::move(controller));
    if (!o_.traceFile.isEmpty())
        link_->addReportObserver([this](char d, const Report &r) { trace_.write(d, r); });
    QString unavailable;
    bool fmPlusMissing = false;
    // The lambdas store what boardUnavailable and fmPlusNotDetected report into these locals,
    // which are read after HIDCtlDeviceChange returns.
    QObject::connect(link_.get(), &BoardLink::boardUnavailable, [&](const QString &why) { unavailable = why; });
    QObject::connect(link_.get(), &BoardLink::fmPlusNotDetected, [&] { fmPlusMissing = true; });
    link_->HIDCtlDeviceChange();
    if (!link_->attached()) {
        complain(unavailable.isEmpty() ? QStringLiteral("no board found (USB 18E4:2009)")
                                       : QStringLiteral("board found but not usable: %1").arg(unavailable));
        return kNoBoard;
    }
    if (fmPlusMissing)
        complain(QStringLiteral("FM+ Hardware not detected: only the bus scan and reads of one byte will run"));
    if (o_.clockKhz) {
        link_->HID_UpdateClock(*o_.clockKhz, false);
        // I2CClock is in Hz and the division truncates. For --clock 400, a clock of 400000 or
        // 400999 passes silently, while 399000 gives 399 and a complaint.
        if (link_->I2CClock / 1000 != *o_.clockKhz)
            complain(QStringLiteral("I2C clock set to %1 Hz, the nearest the board can make").arg(link_->I2CClock));
    }
    return kOk;
}

// --- run ------------------------------------------------------------------------------------

int Cli::runList()
{
    // Reads the file and picks the format by its first line. All parse problems are reported
    // before connect, so a broken file never touches the board.
    const QString file = o_.operands.value(0);
    const listfile::ReadResult read = listfile::readListFile(file);
    if (!read.ok)
        return bad(QStringLiteral("%1: %2").arg(file, read.error));
    const QString first = read.lines.value(0);
    if (first == expert::kI2cFileHeader) {
        const expert::I2cListParse list = expert::parseI2cList(read.lines);
        if (list.errorLine)
            return bad(QStringLiteral("%1:%2: %3").arg(file).arg(list.errorLine).arg(list.error));
        // The first over-long line ends the command with bad input, whereas lines past the message
        // limit only draw a complaint.
        for (int line : list.overLongLines)
            return bad(QStringLiteral("%1:%2: more than %3 data bytes").arg(file).arg(line).arg(expert::kMaxEditorBytes));
        for (int line : list.overLimitLines)
            complain(QStringLiteral("%1:%2: past the %3th message, not run").arg(file).arg(line).arg(expert::kMaxMessages));
        if (const int e = connect())
            return e;
        return runI2c(file, list);
    }
    if (first == expert::kSpiFileHeader || first == expert::kSpiFileHeader2) {
        const expert::SpiListParse list = expert::parseSpiList(read.lines);
        // TooMany notes only complain. Every other problem ends the command with kBadInput at the
        // first such note.
        for (const auto &note : list.notes) {
            using P = expert::SpiListParse::Problem;
            switch (note.problem) {
            case P::TooMany:
                complain(QStringLiteral("%1:%2: past the %3th message, not run").arg(file).arg(note.line).arg(expert::kMaxSpiMessages));
                break;
            case P::TooLong:
                return bad(QStringLiteral("%1:%2: more than %3 data bytes").arg(file).arg(note.line).arg(expert::kMaxSpiBytes));
            case P::BadData:
                return bad(QStringLiteral("%1:%2: the data are not hex bytes joined by \",\"").arg(file).arg(note.line));
            case P::BadDelay:
                return bad(QStringLiteral("%1:%2: the delay is not 0 to %3 ms").arg(file).arg(note.line).arg(expert::kMaxDelayMs));
            case P::BadSequence:
                return bad(QStringLiteral("%1:%2: the sequence is not two-digit numbers joined by \",\"").arg(file).arg(note.line));
            }
        }
        if (const int e = connect())
            return e;
        return runSpi(file, list);
    }
    return bad(QStringLiteral("%1:1: not a list file: the first line must be \"%2\" or \"%3\"")
                   .arg(file, expert::kI2cFileHeader, expert::kSpiFileHeader));
}

// Sequence entries count from 1 and entries outside 1..count are dropped, while order and repeats
// are kept. Entries 3, 1 and 9 with count 5 give rows 2 and 0.
std::vector<int> Cli::order(const QString &sequence, int count) const
{
    std::vector<int> rows;
    if (o_.sequence) {
        for (uint32_t e : expert::sequenceEntries(sequence))
            if (e >= 1 && e <= static_cast<uint32_t>(count))
                rows.push_back(static_cast<int>(e) - 1);
    } else {
        for (int r = 0; r < count; ++r)
            rows.push_back(r);
    }
    return rows;
}

void Cli::pause(const QString &delay)
{
    // An unparsable or zero delay means no wait. Otherwise the calling thread sleeps for that many
    // milliseconds.
    const int ms = expert::parseDecimal(delay, expert::kMaxDelayMs).value_or(0);
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

// Rows without a message or data are skipped. Each message is built from its row texts, sent,
// printed and followed by its row's delay. The whole list runs o_.repeat times.
int Cli::runI2c(const QString &file, const expert::I2cListParse &list)
{
    const std::vector<int> rows = order(list.sequence, static_cast<int>(list.rows.size()));
    for (int pass = 0; pass < o_.repeat; ++pass) {
        for (int r : rows) {
            const expert::I2cRowTexts &row = list.rows[r];
            if (!row.hasMessage() || row.data.isEmpty())
                continue;
            Report record{};
            if (!expert::composeI2cRecord(row, false, record))
                return bad(QStringLiteral("%1: message %2 does not convert").arg(file).arg(r + 1));
            // Bit 0x04 of byte 5 is cleared with --ignore-ack and set otherwise, whatever the
            // composed record held.
            if (o_.ignoreAck)
                record[5] &= static_cast<uint8_t>(~0x04);
            else
                record[5] |= 0x04;
            // Byte 2 holds the request code and decides write or read. Byte 3 holds the byte count
            // used to print the sent or received bytes.
            const bool isWrite = record[2] == RequestCode::I2CWriteMessage;
            const int count = record[3];
            Report in{};
            const uint8_t st = isWrite ? link_->I2CDeviceWrite(record) : link_->I2CDeviceRead(record, in);
            // Row index 2 written to address text A0 prints as "03 W A0 <bytes> -> Transmission
            // successful". A read prints "#count" instead of the bytes and adds the received bytes
            // after a colon.
            QString line = QStringLiteral("%1 %2 %3").arg(r + 1, 2, 10, QLatin1Char('0')).arg(isWrite ? "W" : "R", row.address);
            if (isWrite)
                line += QLatin1Char(' ') + traffic::hexBytes(record, 7, count);
            else
                line += QStringLiteral(" #%1").arg(count);
            line += QStringLiteral(" -> ") + statusText(st);
            if (!isWrite && st == Status::Success)
                line += QStringLiteral(": ") + traffic::hexBytes(in, kReplyData, count);
            print(line);
            // A sequence goes on after status 11, as the expert window's does.
            if (st != Status::Success && !(o_.sequence && st == 11))
                return failed(st);
            pause(row.delay);
        }
    }
    return kOk;
}

int Cli::runSpi(const QString &file, const expert::SpiListParse &list)
{
    Q_UNUSED(file);
    // Rows come in pairs and message m uses row 2m, so a file of 10 rows holds 5 messages.
    const std::vector<int> messages = order(list.sequence, static_cast<int>(list.rows.size() / 2));
    for (int pass = 0; pass < o_.repeat; ++pass) {
        for (int m : messages) {
            const expert::SpiRowTexts &mosi = list.rows[2 * m];
            Report record{};
            expert::composeSpiRecord(mosi.data, record);
            // A message of length 0 is skipped, without a delay.
            const int n = expert::spiMessageLength(record);
            if (n == 0)
                continue;
            Report in{};
            const uint8_t st =
                link_->SPIWriteRead(static_cast<uint16_t>(n), std::span<const uint8_t>(record).subspan(4), in);
            QString line = QStringLiteral("%1 SPI %2 -> %3").arg(m + 1, 2, 10, QLatin1Char('0')).arg(traffic::hexBytes(record, 4, n), statusText(st));
            if (st == Status::Success)
                line += QStringLiteral(": ") + traffic::hexBytes(in, kReplyData, n);
            print(line);
            if (st != Status::Success)
                return failed(st);
            pause(mosi.delay);
        }
    }
    return kOk;
}

// --- scan, read, write, spi -------------------------------------------------------------------

int Cli::scanBus()
{
    // The grid and outcome go to the output stream. An incomplete scan also sends the outcome to
    // the error stream, with kNoBoard when the board was gone and kTransferFailed otherwise.
    const scan::Result r = scan::run(*link_, o_.includeReserved);
    std::fputs(qPrintable(scan::textGrid(r)), out_);
    print(r.outcome());
    if (r.end == scan::Result::End::Completed)
        return kOk;
    complain(r.outcome());
    return r.end == scan::Result::End::NoBoard ? kNoBoard : kTransferFailed;
}

namespace {
// Rejects text that does not parse and any odd value. "A1", for example, is refused with the
// suggestion of the address with bit 0 cleared, 0xA0.
std::optional<uint8_t> writeAddress(const QString &text, QString *why)
{
    const auto a = parseAddressText(text);
    if (!a)
        *why = QStringLiteral("\"%1\" is not an address: give the 8-bit write address in hex, as in A0 or 0xA0").arg(text);
    else if (*a & 1)
        *why = QStringLiteral("\"%1\" is a read address: give the 8-bit write address (bit 0 clear), here %2")
                   .arg(text, addressText(static_cast<uint8_t>(*a & 0xFE)));
    else
        return a;
    return std::nullopt;
}
}  // namespace

// main has already ensured at least two operands for read and write. address and reg are written
// only on success.
int Cli::target(uint8_t &address, uint8_t &reg)
{
    QString why;
    const auto a = writeAddress(o_.operands[0], &why);
    if (!a)
        return bad(why);
    const auto r = parseByte(o_.operands[1]);
    if (!r)
        return bad(QStringLiteral("\"%1\" is not a register: give one byte in hex").arg(o_.operands[1]));
    address = *a;
    reg = *r;
    return kOk;
}

// Appends to bytes and stops at the first operand that does not parse, leaving the bytes already
// added in place.
int Cli::bytesFrom(int first, std::vector<uint8_t> &bytes)
{
    for (int i = first; i < o_.operands.size(); ++i) {
        const auto b = parseByte(o_.operands[i]);
        if (!b)
            return bad(QStringLiteral("\"%1\" is not a byte: give each byte in hex").arg(o_.operands[i]));
        bytes.push_back(*b);
    }
    return kOk;
}

int Cli::readRegisters()
{
    uint8_t address = 0, reg = 0;
    if (const int e = target(address, reg))
        return e;
    // Without a third operand one byte is read. A given count must be 1 to kMaxReadBytes.
    int count = 1;
    if (o_.operands.size() > 2) {
        bool ok = false;
        count = o_.operands[2].toInt(&ok);
        if (!ok || count < 1 || count > kMaxReadBytes)
            return bad(QStringLiteral("\"%1\" is not a count: give 1 to %2 bytes").arg(o_.operands[2]).arg(kMaxReadBytes));
    }
    if (const int e = connect())
        return e;
    Report in{};
    link_->I2CReadArray(address, reg, count, in);
    // The status is taken from the reply report itself, not from a return value.
    if (in[kReplyStatus] != Status::Success)
        return failed(in[kReplyStatus]);
    print(traffic::hexBytes(in, kReplyData, count));
    return kOk;
}

int Cli::writeRegisters()
{
    uint8_t address = 0, reg = 0;
    std::vector<uint8_t> data;
    if (const int e = target(address, reg))
        return e;
    if (const int e = bytesFrom(2, data))
        return e;
    // Register and data in one message: at most as many bytes as the expert editor sends.
    if (static_cast<int>(data.size()) + 1 > expert::kMaxEditorBytes)
        return bad(QStringLiteral("at most %1 bytes in one write").arg(expert::kMaxEditorBytes - 1));
    if (const int e = connect())
        return e;
    uint8_t st = 0;
    // A single data byte uses I2CWriteByte. Two or more go as a report built here.
    if (data.size() == 1) {
        st = link_->I2CWriteByte(address, reg, data[0]);
    } else {
        // Several bytes go as one write message (register, then the data, then stop): its count
        // says exactly how many bytes follow the address.
        Report out{};
        // For data bytes 11 22: n is 3, byte 1 gets 9 and byte 3 gets 3. The address is at byte 6,
        // the register at 7 and the data at 8 and 9.
        const int n = static_cast<int>(data.size()) + 1;
        out[1] = static_cast<uint8_t>(n + 6);
        out[2] = RequestCode::I2CWriteMessage;
        out[3] = static_cast<uint8_t>(n);
        out[5] = 15;
        out[6] = address;
        out[7] = reg;
        std::copy(data.begin(), data.end(), out.begin() + 8);
        st = link_->I2CDeviceWrite(out);
    }
    if (st != Status::Success)
        return failed(st);
    return kOk;
}

// main requires at least one byte, so the frame is never empty.
int Cli::spiFrame()
{
    std::vector<uint8_t> data;
    if (const int e = bytesFrom(0, data))
        return e;
    if (static_cast<int>(data.size()) > kMaxSpiTxBytes)
        return bad(QStringLiteral("at most %1 bytes in one frame").arg(kMaxSpiTxBytes));
    if (const int e = connect())
        return e;
    const auto t = static_cast<uint16_t>(data.size());
    Report in{};
    uint8_t st = 0;
    int count = t;
    // With --read N the bytes are sent, N bytes are read back and N are printed. Otherwise as many
    // bytes are printed as were clocked out.
    if (o_.spiRead) {
        count = *o_.spiRead;
        st = link_->SPIWriteArray(t, static_cast<uint16_t>(count), data, in);
    } else {
        st = link_->SPIWriteRead(t, data, in);
    }
    if (st != Status::Success)
        return failed(st);
    print(traffic::hexBytes(in, kReplyData, count));
    return kOk;
}

}  // namespace

// The exit statuses listed here are the values main and the handlers return.
QString usage()
{
    return QStringLiteral(
        "Usage: tarrow-cli [options] COMMAND [arguments]\n"
        "The Tarrow USB evaluation board from a shell.\n"
        "\n"
        "Commands:\n"
        "  run FILE [--sequence] [--repeat N]   run an I2C or SPI message list file\n"
        "  scan [--include-reserved]            show which I2C addresses answer\n"
        "  read ADDR REG [COUNT]                read COUNT bytes (default 1) from register REG\n"
        "  write ADDR REG BYTE...               write bytes to register REG and on\n"
        "  spi BYTE... [--read N]               clock out an SPI frame\n"
        "\n"
        "Options:\n"
        "  --virtual-board         use the built-in virtual board (default population)\n"
        "  --virtual-board=FILE    use a virtual board populated from FILE\n"
        "  --trace FILE            append every report exchanged with the board to FILE\n"
        "  --clock KHZ             set the I2C clock first (1 to 1000 kHz)\n"
        "  --version               print the version and exit\n"
        "  -h, --help              print this help, or a command's with COMMAND --help\n"
        "\n"
        "Addresses are 8-bit write addresses, bytes and registers hex, with or without 0x.\n"
        "Exit status: 0 success, 1 a transfer failed, 2 bad arguments or file, 3 no board.\n");
}

// Every verb in kVerbs has its own text. Any other verb gets the general usage.
QString verbUsage(const QString &verb)
{
    if (verb == QLatin1String("run"))
        return QStringLiteral(
            "Usage: tarrow-cli run FILE [--sequence] [--repeat N] [--ignore-ack]\n"
            "Runs an I2C list file (first line \"Expert Mode Data File\") or an SPI list file (first line\n"
            "\"SPI Data File\"): every message in row order, or with --sequence the file's sequence,\n"
            "N times. Prints one line per message with its status and the bytes read; stops at the\n"
            "first failure (a sequence goes on after status 11). --ignore-ack sends I2C messages\n"
            "without checking the acknowledge.\n");
    if (verb == QLatin1String("scan"))
        return QStringLiteral(
            "Usage: tarrow-cli scan [--include-reserved]\n"
            "Probes every 8-bit write address 0x10..0xEE (0x02..0xFE without 0x00 and 0xF8 with\n"
            "--include-reserved) with a one-byte read and prints a 16 x 16 grid: the address where a\n"
            "device answers, -- where none does.\n");
    if (verb == QLatin1String("read"))
        return QStringLiteral(
            "Usage: tarrow-cli read ADDR REG [COUNT]\n"
            "Reads COUNT bytes (1 to 62, default 1) starting at register REG of the device at the\n"
            "8-bit write address ADDR, and prints them in hex.  Example: tarrow-cli read A0 00 16\n");
    if (verb == QLatin1String("write"))
        return QStringLiteral(
            "Usage: tarrow-cli write ADDR REG BYTE...\n"
            "Writes the bytes (at most 47) to register REG and on of the device at the 8-bit write\n"
            "address ADDR.  Example: tarrow-cli write 0x40 0x02 0xA5\n");
    if (verb == QLatin1String("spi"))
        return QStringLiteral(
            "Usage: tarrow-cli spi BYTE... [--read N]\n"
            "Clocks the bytes (at most 58) out on the SPI bus and prints the bytes clocked in; with\n"
            "--read N sends the bytes, then reads N bytes and prints those.  Example: tarrow-cli spi 9F 00 00\n");
    return usage();
}

// A new Cli per call, so options and the board link never carry over between calls.
int run(const QStringList &arguments, std::FILE *out, std::FILE *err)
{
    Cli cli(out, err);
    return cli.main(arguments);
}

}  // namespace tarrow::cli
