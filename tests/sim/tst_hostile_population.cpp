// Hostile population files: huge, endless, binary, deeply nested comments, thousands of lines,
// a line of a million characters. Each gets the usual one-line message naming the file (and the
// line where there is one) within a second of the program's time, or loads when it is in fact
// good.
#include "sim/Population.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <ctime>

using namespace tarrow;

namespace {
// Bytes of a file, made on demand (some are large).
QByteArray content(const QString &kind)
{
    if (kind == QLatin1String("huge")) {
        QByteArray line = "# " + QByteArray(78, 'x') + "\n";
        return line.repeated(300000);  // 24 MB of comments
    }
    if (kind == QLatin1String("just too large"))
        return QByteArray(sim::kMaxPopulationFileBytes + 1, '\n');
    if (kind == QLatin1String("binary")) {
        QByteArray b;
        for (int i = 0; i < 65536; ++i)
            b += char((i * 7919) & 0xFF);
        return b;
    }
    if (kind == QLatin1String("not UTF-8"))
        return "REGFILE 0x40\n" + QByteArray(4096, char(0xFF)) + "\n";
    if (kind == QLatin1String("nested comments"))
        return QByteArray("# ").repeated(400000) + "\nREGFILE 0x40 # # # # #\nREGFILE 0x41 # odd\n";
    if (kind == QLatin1String("thousands of lines")) {
        QByteArray b;
        for (int i = 0; i < 20000; ++i)
            b += i % 3 ? "   # filler\n" : "\n";
        return b + "REGFILE\n";
    }
    if (kind == QLatin1String("million-character model"))
        return QByteArray(1000000, 'Z') + " 0x40\n";
    if (kind == QLatin1String("million-character address"))
        return "REGFILE 0x" + QByteArray(1000000, '4') + "\n";
    if (kind == QLatin1String("behind switches")) {
        // Sixty multiplexers, and behind their channels as many devices as fit in the size limit.
        QByteArray b;
        for (int s = 0x02; s <= 0x78; s += 2)
            b += "BM0801 0x" + QByteArray::number(s, 16) + "\n";
        for (int s = 0x02; s <= 0x78 && b.size() < sim::kMaxPopulationFileBytes - 4096; s += 2)
            for (int c = 0; c < 8; ++c)
                for (int a = 0x80; a < 0xF0; a += 2)
                    b += "REGFILE 0x" + QByteArray::number(a, 16) + " behind BM0801 0x" + QByteArray::number(s, 16) +
                         " channel " + QByteArray::number(c) + "\n";
        return b.left(b.lastIndexOf('\n', sim::kMaxPopulationFileBytes - 1) + 1);
    }
    // A good one: every I2C address but the reserved ones, among thousands of comment lines.
    QByteArray b;
    for (int a = 2; a < 256; a += 2) {
        if (a == 0xF8)
            continue;
        b += QByteArray("# device\n").repeated(40);
        b += "REGFILE 0x" + QByteArray::number(a, 16) + "\n";
    }
    return b;
}
}  // namespace

class TestHostilePopulation : public QObject {
    Q_OBJECT
private slots:
    void clearErrorWithinASecond_data();
    void clearErrorWithinASecond();
    void programRefusesEndlessFile();
};

void TestHostilePopulation::clearErrorWithinASecond_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");  // after "FILE:"; empty: the file is good
    QTest::newRow("huge") << "huge" << " too large for a population file (more than 1024 KiB)";
    QTest::newRow("just too large") << "just too large" << " too large for a population file";
    QTest::newRow("binary") << "binary" << " not a text file";
    QTest::newRow("not UTF-8") << "not UTF-8" << " not a text file (not UTF-8)";
    QTest::newRow("nested comments") << "nested comments" << "3: odd address \"0x41\"";
    QTest::newRow("thousands of lines") << "thousands of lines" << "20001: expected a model name and an address";
    QTest::newRow("million-character model") << "million-character model"
                                             << "1: unknown model \"ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ...\"";
    QTest::newRow("million-character address") << "million-character address"
                                               << "1: malformed address \"0x44444444444444444444444444444444444444...\"";
    QTest::newRow("every address, thousands of lines") << "good" << QString();
    QTest::newRow("thousands behind switches") << "behind switches" << QString();
}

void TestHostilePopulation::clearErrorWithinASecond()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("population.txt"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(content(kind)) > 0);
    }
    // The program's own time (processor time: a busy machine must not make this fail).
    const std::clock_t start = std::clock();
    const auto r = sim::readPopulationFile(path);
    const double ms = 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC;
    qInfo("%.0f ms", ms);
    QVERIFY2(ms < 1000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    if (error.isEmpty()) {
        QVERIFY2(r.ok(), qPrintable(r.error.left(300)));
        QVERIFY(r.entries.size() >= 126);
        return;
    }
    QVERIFY(!r.ok());
    QVERIFY(r.entries.empty());
    QVERIFY2(r.error.startsWith(path + QLatin1Char(':') + error), qPrintable(r.error.left(300)));
    QVERIFY(!r.error.contains(QLatin1Char('\n')));
    // Short enough to read: the user's text is quoted cut short (the list of known models aside).
    QVERIFY2(r.error.size() < path.size() + 200 || r.error.contains(QLatin1String("known models")), qPrintable(r.error.left(300)));
    QVERIFY(r.error.size() < 5000);
}

void TestHostilePopulation::programRefusesEndlessFile()
{
    // A file that never ends (a device node) is not read to its end.
    if (!QFile::exists(QStringLiteral("/dev/zero")))
        QSKIP("no /dev/zero here");
    QProcess p;
    p.start(QStringLiteral(TARROW_GUI_PATH), {QStringLiteral("--virtual-board=/dev/zero"), QStringLiteral("-platform"),
                                              QStringLiteral("offscreen")});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 2);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(err.contains(QLatin1String("tarrow-gui: /dev/zero: too large for a population file (more than 1024 KiB)\n")),
             qPrintable(err));
}

QTEST_MAIN(TestHostilePopulation)
#include "tst_hostile_population.moc"
