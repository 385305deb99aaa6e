/*
 * Turns population text into PopulationEntry records and those records into a VirtualBoard.
 * parsePopulation() reads line by line and stops at the first bad line, returning no entries and
 * only a "file:line: message" error. Across lines it keeps three registers: addresses taken on the
 * main I2C and SPI buses, addresses taken behind each switch channel, and the model at each
 * main-bus I2C address, which lets a later "behind" line find its switch. readPopulationFile()
 * checks size and encoding before parsing, and buildBoard() asks the catalogue's factories for
 * each entry's devices.
 */
#include "sim/Population.h"

#include "sim/I2cBusSwitch.h"
#include "sim/ModelCatalogue.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace tarrow::sim {

// Built once, on the first call, and shared by defaultPopulation().
const QString &defaultPopulationText()
{
    // Keep in step with the population table of the README.
    static const QString text = QStringLiteral(
        "# The virtual board's default population\n"
        "REGFILE 0xD0   # answers the Fast-mode Plus probe (group A)\n"
        "REGFILE 0x56   # answers the Fast-mode Plus probe (group B)\n"
        "XP1605 0x40    # 16-bit basic I/O expander\n"
        "XP0808 0x70    # 8-bit basic I/O expander (0x40 is the 16-bit one's)\n"
        "XP0809 0x38    # 8-bit basic I/O expander, output 00 / polarity F0 at reset (0x30 is the TM0001B's)\n"
        "XP0401 0x82    # 4-bit basic I/O expander\n"
        "XP1606 0x5E    # 16-bit expander with bus-hold/pull-up control\n"
        "XP0812 0x20    # 8-bit register-less expander with device ID\n"
        "XP1607 0x22    # 16-bit register-less expander with device ID\n"
        "XP0814A 0x08   # 8-bit register-less expander with device ID\n"
        "XP0802 0x48    # 8-bit register-less expander\n"
        "XP0802A 0x7E   # 8-bit register-less expander\n"
        "XP1602 0x4A    # 16-bit register-less expander\n"
        "XP0805 0x94    # 8-bit direction and state expander\n"
        "XP4003 0x4E    # 40-bit I/O expander\n"
        "LB0801 0xC0    # 8-output LED blinker (its panel always addresses 0xC0)\n"
        "LD0201 0xC2    # 2-output LED dimmer\n"
        "LD0401 0xC4    # 4-output LED dimmer\n"
        "LB0401 0xC6    # 4-output LED blinker\n"
        "LD0801 0xC8    # 8-output LED dimmer\n"
        "LD1601 0xCA    # 16-output LED dimmer\n"
        "LB1601 0xCC    # 16-output LED blinker\n"
        "LW0402 0xB0    # 4-output LED driver with 8-bit PWM per output\n"
        "LW0801 0xB2    # 8-output LED driver with 8-bit PWM per output\n"
        "LW0802 0xB4    # 8-output 40 V LED driver with 8-bit PWM per output\n"
        "LW1601 0xB6    # 16-output LED driver with 8-bit PWM per output\n"
        "LW1602 0xB8    # 16-output 40 V LED driver with 8-bit PWM per output\n"
        "LW2401 0xBA    # 24-output LED driver with chase sequence\n"
        "LC1601 0xBE    # 16-channel constant-current LED driver\n"
        "LC1601A 0x02   # 16-channel constant-current LED driver with gradation engine (its panel's first address)\n"
        "LC2401A 0x04   # 24-channel constant-current LED driver\n"
        "LEDRST 0x06    # reset address of the LW/LC LED drivers (A5 5A resets them)\n"
        "LP1601 0xCE    # 16-channel 12-bit PWM LED driver (type CE into its panel's address; C0 is LB0801's)\n"
        "RT0001 0xA2    # real-time clock/calendar\n"
        "TS0001A 0x90   # thermal watchdog sensor, 11-bit\n"
        "TS0003  0x92   # thermal watchdog sensor, 12/13-bit, 16-bit configuration\n"
        "TS0002  0x50   # thermal watchdog sensor with idle time\n"
        "TR0001  0x32   # temperature monitor, whole degrees (0x30 is the TM0001B's)\n"
        "TR0002  0x98   # temperature monitor, 11-bit, critical limits\n"
        "TM0002A 0x34   # memory-module temperature sensor (0x30, 0x32 taken)\n"
        "TM0001B 0x30   # memory-module temperature sensor with SPD (its panel is fixed on 0x30)\n"
        "EE0256 0xA0    # 256-byte EEPROM for the expert mode's message lists\n"
        "LS0401 0x72    # LED segment driver (its panel opens on 0x70, where the 8-bit expander sits: pick 0x72)\n"
        "BM0201B 0xE0   # 2-channel multiplexer (its panel group has the fixed address 0xE0)\n"
        "BW0201A 0xE2   # 2-channel switch (the switch panel's first group opens on 0xE2)\n"
        "BW0401A 0xE4   # 4-channel switch with interrupt logic\n"
        "BM0202A 0xE6   # 2-channel multiplexer with interrupt logic\n"
        "BW0402A 0xE8   # 4-channel switch\n"
        "BW0801A 0xEA   # 8-channel switch\n"
        "BM0401A 0xEC   # 4-channel multiplexer with interrupt logic\n"
        "BM0801 0xEE    # 8-channel multiplexer\n"
        "BS0201 0xF0    # 2-to-1 master selector\n"
        "XP1605 0x42 behind BM0801 0xEE channel 0  # reachable while the multiplexer selects channel 0\n"
        "XP0811 0x42 behind BM0801 0xEE channel 1  # bus-hold expander, reachable while the multiplexer selects channel 1\n"
        "NV0502 0x9A    # two multiplexed EEPROM registers\n"
        "NV0501 0x9C    # latched 5-bit non-volatile register\n"
        "XP0803 0xA4 0x3A  # I/O expander with EEPROM: EEPROM at 0xA4, port at 0x3A (0xB0, 0x30 are taken)\n"
        "XP1614A 0x4C   # 16-bit extended I/O expander (0x40 is the 16-bit basic one's, 0x42 the switched one's)\n"
        "XP2401 0x46    # 24-bit extended I/O expander\n"
        "spi XS2201 0x40  # 22-bit SPI extended I/O expander (frames start with 0x40 or 0x41)\n"
        "spi SF0001 0x60  # SPI identification device for the SPI expert mode (takes no select byte)\n");
    return text;
}

namespace {

// A word of the user's line as a message names it: cut short, so that a hostile line (a model
// name of a million characters) still gives a message one can read.
QString shortened(const QString &word)
{
    // A word longer than 40 characters keeps its first 40 and gains "...".
    constexpr int kMaxShown = 40;
    return word.size() > kMaxShown ? word.left(kMaxShown) + QStringLiteral("...") : word;
}

QString quoted(const QString &word) { return QLatin1Char('"') + shortened(word) + QLatin1Char('"'); }

// The tail "behind MODEL 0xAA channel N" of a line: fills in the entry's switch address and
// channel from a switch listed on an earlier line (main bus), or says what is wrong.
// mainBus: the models of the earlier lines' devices on the main I2C bus, by address (looked up,
// not searched, so that a file of thousands of such lines still reads at once).
QString parseBehind(const QStringList &tail, const std::map<int, QString> &mainBus, PopulationEntry &e)
{
    // One or two hex digits after 0x, so "0xE" is read as 0x0E.
    static const QRegularExpression addressForm(QStringLiteral("^0[xX]([0-9A-Fa-f]{1,2})$"));
    static const QRegularExpression channelForm(QStringLiteral("^[0-9]{1,2}$"));
    // The tail starts at "behind", so a full one has five words: behind, model, address,
    // "channel", number; the match is tried only when index 2 exists.
    const auto address = tail.size() == 5 ? addressForm.match(tail[2]) : QRegularExpressionMatch();
    if (tail.size() != 5 || tail[3].compare(QLatin1String("channel"), Qt::CaseInsensitive) != 0 ||
        !address.hasMatch() || !channelForm.match(tail[4]).hasMatch())
        return QStringLiteral("expected \"behind SWITCH 0x.. channel N\", as in \"XP0808 0x40 behind BM0801 0xE0 "
                              "channel 2\"");
    if (e.spi)
        return QStringLiteral("an SPI device cannot sit behind an I2C bus switch");
    const ModelInfo *model = findModel(tail[1]);
    // The regex limits the address to two hex digits, so it fits 0..255.
    const int switchAddress = address.captured(1).toInt(nullptr, 16);
    const auto sw = mainBus.find(switchAddress);
    // The address must hold a device of the named model, listed on an earlier main-bus line;
    // comparing catalogue entries lets any accepted name of the same model match. mainBus holds
    // only addresses that passed the main checks, so odd or reserved switch addresses fail here
    // too.
    if (!model || sw == mainBus.end() || findModel(sw->second) != model)
        return QStringLiteral("no %1 at %2 on the main bus on an earlier line: list the bus switch before the devices "
                              "behind it")
            .arg(shortened(tail[1].toUpper()), tail[2]);
    const QString &switchModel = sw->second;
    // A throwaway device of the switch's model is built only to learn whether it is a bus switch
    // and how many channels it has.
    const auto probe = model->makeI2c(switchModel);
    const auto *asSwitch = dynamic_cast<const I2cBusSwitch *>(probe.get());
    if (!asSwitch)
        return QStringLiteral("%1 is not a bus switch").arg(switchModel);
    const int channel = tail[4].toInt();
    // channelForm allows 0..99; the switch's own count sets the real limit, e.g. a two-channel
    // switch accepts only 0 and 1.
    if (channel >= asSwitch->channelCount())
        return QStringLiteral("%1 has channels 0 to %2").arg(switchModel).arg(asSwitch->channelCount() - 1);
    e.switchAddress = static_cast<uint8_t>(switchAddress);
    e.channel = channel;
    return {};
}

}  // namespace

std::vector<PopulationEntry> defaultPopulation()
{
    // An error in the built-in text would show up as an empty population, since a failed parse
    // carries no entries.
    return parsePopulation(defaultPopulationText(), QStringLiteral("(default population)")).entries;
}

namespace {
// The second address of a two-address model: the same rules as the first; empty when good.
QString parseSecondAddress(const QString &word, const QRegularExpression &addressForm,
                           std::set<std::pair<bool, int>> &taken, PopulationEntry &e)
{
    const auto match = addressForm.match(word);
    if (!match.hasMatch())
        return QStringLiteral("malformed address \"%1\": write the 8-bit address in hex, as in 0x40").arg(word);
    const int address = match.captured(1).toInt(nullptr, 16);
    if (address & 1)
        return QStringLiteral("odd address \"%1\": give the 8-bit address in write form (bit 0 clear)").arg(word);
    if (address == 0x00 || address == 0xF8)
        return QStringLiteral("address %1 is reserved on the I2C bus").arg(word);
    // buildBoard places two-address devices on the I2C bus, so the second address is registered
    // under the I2C key (false).
    if (!taken.insert({false, address}).second)
        return QStringLiteral("two devices at address 0x%1")
            .arg(QString::number(address, 16).toUpper().rightJustified(2, QLatin1Char('0')));
    e.secondAddress = static_cast<uint8_t>(address);
    return QString();
}
}  // namespace

PopulationResult parsePopulation(const QString &text, const QString &fileName)
{
    PopulationResult result;
    // Keyed by (is SPI, address), so each bus can hold its own device at the same address, as with
    // the default text's XP1605 and SPI XS2201 at 0x40.
    std::set<std::pair<bool, int>> taken;
    std::set<std::tuple<int, int, int>> takenBehind;  // switch address, channel, address
    std::map<int, QString> mainBus;                      // address, model of the main I2C bus's devices
    const QStringList lines = text.split(QLatin1Char('\n'));
    static const QRegularExpression addressForm(QStringLiteral("^0[xX]([0-9A-Fa-f]{1,2})$"));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        // Every error leaves the result with no entries and the message "fileName:line: what";
        // returning it ends the parse at the first bad line.
        auto fail = [&](const QString &what) {
            result.entries.clear();
            result.error = QStringLiteral("%1:%2: %3").arg(fileName).arg(lineNo).arg(what);
            return result;
        };
        QString line = lines[i];
        // Everything from the first '#' on is a comment, so a '#' can never be part of a model
        // name or an address.
        const int hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        // simplified() folds tabs and runs of spaces, so the words split cleanly on single spaces.
        QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        PopulationEntry e;
        e.line = lineNo;
        if (words[0].compare(QLatin1String("spi"), Qt::CaseInsensitive) == 0) {
            e.spi = true;
            words.removeFirst();
        }
        QStringList behind;  // "behind SWITCH 0x.. channel N", if the line has it
        // The search starts at word 1, so the model word is never taken for the keyword; the line
        // is split into its head and its "behind" tail.
        for (int w = 1; w < words.size(); ++w)
            if (words[w].compare(QLatin1String("behind"), Qt::CaseInsensitive) == 0) {
                behind = words.mid(w);
                words = words.mid(0, w);
                break;
            }
        // Two-address models take a second address word (see parseSecondAddress above).
        const ModelInfo *named = words.size() == 3 ? findModel(words[0]) : nullptr;
        QString second;
        if (named && named->addressCount() == 2)
            second = words.takeLast();
        if (words.size() != 2)
            return fail(QStringLiteral("expected a model name and an address, as in \"XP1605 0x40\"%1")
                            .arg(e.spi ? QStringLiteral(" after \"spi\"") : QString()));
        const ModelInfo *m = findModel(words[0]);
        if (!m)
            return fail(QStringLiteral("unknown model %1 (known models: %2)")
                            .arg(quoted(words[0]), modelNames().join(QStringLiteral(", "))));
        if (m->addressCount() == 2 && second.isEmpty())
            return fail(QStringLiteral("\"%1\" answers at two addresses: give both, as in \"%1 0xB0 0x30\"").arg(words[0]));
        if (m->addressCount() == 2 && !behind.isEmpty())
            return fail(QStringLiteral("\"%1\" answers at two addresses and cannot sit behind a switch").arg(words[0]));
        // "spi" must be written exactly when the model sits on the SPI bus, and its absence on an
        // SPI model is reported as well as its presence on an I2C one.
        if (m->spi != e.spi)
            return fail(e.spi ? QStringLiteral("%1 is an I2C device; write it without \"spi\"").arg(quoted(words[0]))
                              : QStringLiteral("%1 is an SPI device; write it as \"spi %2 0x..\"").arg(quoted(words[0]), words[0]));
        const auto match = addressForm.match(words[1]);
        if (!match.hasMatch())
            return fail(QStringLiteral("malformed address %1: write the 8-bit address in hex, as in 0x40").arg(quoted(words[1])));
        const int address = match.captured(1).toInt(nullptr, 16);
        if (address & 1)
            return fail(QStringLiteral("odd address \"%1\": give the 8-bit address in write form (bit 0 clear)").arg(words[1]));
        // Only I2C reserves 0x00 (general call) and 0xF8 (device ID); an SPI device may use them.
        if (!e.spi && (address == 0x00 || address == 0xF8))
            return fail(QStringLiteral("address %1 is reserved on the I2C bus").arg(words[1]));
        // Devices behind a switch are checked per segment, not against the main bus, so the
        // default text can put an XP1605 at 0x42 behind channel 0 and an XP0811 at 0x42 behind
        // channel 1.
        if (!behind.isEmpty()) {
            if (const QString what = parseBehind(behind, mainBus, e); !what.isEmpty())
                return fail(what);
            // One device per address on each channel's segment.
            if (!takenBehind.insert({e.switchAddress, e.channel, address}).second)
                return fail(QStringLiteral("two devices at address 0x%1 behind one channel")
                                .arg(QString::number(address, 16).toUpper().rightJustified(2, QLatin1Char('0'))));
        } else if (!taken.insert({e.spi, address}).second)
            return fail(QStringLiteral("two devices at address 0x%1")
                            .arg(QString::number(address, 16).toUpper().rightJustified(2, QLatin1Char('0'))));
        // The second address is checked after the first is registered, so "XP0803 0xA4 0xA4" fails
        // as two devices at 0xA4.
        if (!second.isEmpty()) {
            const QString why = parseSecondAddress(second, addressForm, taken, e);
            if (!why.isEmpty())
                return fail(why);
        }
        e.model = words[0].toUpper();
        e.address = static_cast<uint8_t>(address);
        // A negative channel marks a main-bus entry; only main-bus I2C devices become switch
        // candidates for later lines, and only under their first address.
        if (!e.spi && e.channel < 0)
            mainBus[address] = e.model;
        result.entries.push_back(e);
    }
    return result;
}

PopulationResult readPopulationFile(const QString &path)
{
    auto failure = [&](const QString &what) {
        PopulationResult r;
        r.error = QStringLiteral("%1: %2").arg(path, what);
        return r;
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("cannot read the population file: %1").arg(f.errorString()));
    // Read one byte past the limit, never the whole of a huge file (or of an endless one such as
    // /dev/zero).
    const QByteArray bytes = f.read(kMaxPopulationFileBytes + 1);
    // Reading limit + 1 bytes tells a file exactly at the limit from a longer one.
    if (bytes.size() > kMaxPopulationFileBytes)
        return failure(QStringLiteral("too large for a population file (more than %1 KiB)").arg(kMaxPopulationFileBytes / 1024));
    // A NUL byte marks binary content before any decoding is tried.
    if (bytes.contains('\0'))
        return failure(QStringLiteral("not a text file"));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // The decoder records invalid UTF-8 instead of failing, so the error flag is checked after
    // decode().
    if (utf8.hasError())
        return failure(QStringLiteral("not a text file (not UTF-8)"));
    // File errors read "path: what" with no line; parse errors come back from parsePopulation with
    // one.
    return parsePopulation(text, path);
}

std::unique_ptr<VirtualBoard> buildBoard(const std::vector<PopulationEntry> &entries)
{
    auto board = std::make_unique<VirtualBoard>();
    // Entries are added in file order, so a switch is on the board before the devices that
    // parsePopulation placed behind it.
    for (const auto &e : entries) {
        const ModelInfo *m = findModel(e.model);
        // Entries from parsePopulation always name a known model; an unknown one from elsewhere is
        // skipped, not reported.
        if (!m)
            continue;
        // The order of the tests matters: a behind entry goes onto its switch's segment first,
        // then SPI devices, then two-function devices, then single I2C devices.
        if (e.channel >= 0) {
            board->addI2cBehind(e.switchAddress, e.channel, e.address, m->makeI2c(e.model));
        } else if (e.spi) {
            board->addSpi(e.address, m->makeSpi(e.model));
        } else if (m->makeI2cFunctions) {
            auto functions = m->makeI2cFunctions(e.model);
            // at() throws if the factory returned fewer functions than needed; the first function
            // takes the first address written on the line.
            board->addI2c(e.address, std::move(functions.at(0)));
            // A two-function device with no second address gets only its first function placed.
            if (e.secondAddress)
                board->addI2c(*e.secondAddress, std::move(functions.at(1)));
        } else {
            board->addI2c(e.address, m->makeI2c(e.model));
        }
    }
    return board;
}

}  // namespace tarrow::sim
