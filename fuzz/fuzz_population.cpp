// libFuzzer target for the virtual board's population file: any bytes go through the file reader
// (size limit, text check, decoding) and the parser. Whatever they hold, nothing may crash, and the
// result is either a clean list of devices or one short error naming the file and a line.
#include "sim/ModelCatalogue.h"
#include "sim/Population.h"

#include <QTemporaryFile>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <tuple>

using namespace tarrow;

namespace {
void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkResult(const sim::PopulationResult &r, const QString &fileName)
{
    if (!r.ok()) {
        check(r.entries.empty());
        check(r.error.startsWith(fileName + QLatin1Char(':')));
        check(!r.error.contains(QLatin1Char('\n')));
        // The user's text is quoted shortened, so the message stays readable whatever the line.
        static const int known = static_cast<int>(sim::modelNames().join(QStringLiteral(", ")).size());
        check(r.error.size() <= fileName.size() + known + 300);
        return;
    }
    std::set<std::tuple<bool, int, int, int>> seen;  // bus, switch, channel, address
    int lastLine = 0;
    for (const auto &e : r.entries) {
        check(sim::findModel(e.model) != nullptr);
        check((e.address & 1) == 0);
        check(e.spi || (e.address != 0x00 && e.address != 0xF8));
        check(seen.insert({e.spi, e.channel < 0 ? -1 : e.switchAddress, e.channel, e.address}).second);
        check(e.line > lastLine);
        lastLine = e.line;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString name = QStringLiteral("fuzz.txt");

    // The text parser on its own, on the bytes read as UTF-8 ...
    checkResult(sim::parsePopulation(QString::fromUtf8(bytes), name), name);
    // ... and the file reader as the program calls it.
    static QTemporaryFile file;
    static const bool opened = file.open();
    check(opened);
    file.resize(0);
    file.seek(0);
    check(file.write(bytes) == bytes.size());
    file.flush();
    checkResult(sim::readPopulationFile(file.fileName()), file.fileName());
    return 0;
}
