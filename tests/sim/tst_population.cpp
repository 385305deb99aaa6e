// Population files: what a user may write, what stops the program, and the Virtual Board menu.
#include "support/TestBoard.h"

#include <QAction>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarrow;
using tarrow::test::TestBoard;

class TestPopulation : public QObject {
    Q_OBJECT
private slots:
    void goodFile();
    void badFiles_data();
    void badFiles();
    void programRefusesBadFile_data();
    void programRefusesBadFile();
    void defaultPopulationIsValid();
    void withoutGroupADevice();
    void menuUnplugAndPlug();
};

// Comments, blank lines, leading spaces and lower-case model names are accepted, and a 0X prefix
// is accepted as well.
void TestPopulation::goodFile()
{
    const auto r = sim::parsePopulation(QStringLiteral("# bench\n\n  regfile 0x40  # lower case is fine\n"
                                                       "REGFILE 0X42\nREGFILE 0x44\n"),
                                        QStringLiteral("bench.txt"));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.entries.size(), size_t(3));
    QCOMPARE(r.entries[0].model, QStringLiteral("REGFILE"));
    QCOMPARE(int(r.entries[0].address), 0x40);
    QCOMPARE(r.entries[0].line, 3);
    QCOMPARE(int(r.entries[1].address), 0x42);
    auto board = sim::buildBoard(r.entries);
    QCOMPARE(board->i2cDevices().size(), size_t(3));
}

// Each error starts with the file name given to the parser and the line that failed. badFiles
// checks it as a prefix, so any detail after that is free.
void TestPopulation::badFiles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("two at one address") << "REGFILE 0x40\n\nREGFILE 0x40" << "f.txt:3: two devices at address 0x40";
    QTest::newRow("unknown model") << "NOPE1234 0x40" << "f.txt:1: unknown model \"NOPE1234\"";
    QTest::newRow("odd address") << "REGFILE 0x41" << "f.txt:1: odd address \"0x41\"";
    QTest::newRow("not hex") << "REGFILE 0xG0" << "f.txt:1: malformed address \"0xG0\"";
    QTest::newRow("decimal") << "REGFILE 64" << "f.txt:1: malformed address \"64\"";
    // Addresses wider than a byte are reported as malformed, not as out of range.
    QTest::newRow("too wide") << "REGFILE 0x140" << "f.txt:1: malformed address \"0x140\"";
    QTest::newRow("missing address") << "REGFILE" << "f.txt:1: expected a model name and an address";
    QTest::newRow("extra word") << "REGFILE 0x40 0x42" << "f.txt:1: expected a model name and an address";
    QTest::newRow("reserved") << "REGFILE 0xF8" << "f.txt:1: address 0xF8 is reserved";
    // A leading spi word asks for the SPI bus, and the catalogue refuses an I2C-only model there.
    QTest::newRow("i2c model on spi") << "spi REGFILE 0x40" << "f.txt:1: \"REGFILE\" is an I2C device";
}

void TestPopulation::badFiles()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    const auto r = sim::parsePopulation(text, QStringLiteral("f.txt"));
    QVERIFY(!r.ok());
    QVERIFY2(r.error.startsWith(error), qPrintable(r.error));
    // On any error the parse gives no entries, even when earlier lines were good.
    QVERIFY(r.entries.empty());
}

void TestPopulation::programRefusesBadFile_data()
{
    // A null string means the file is never written. An empty but non-null string would still
    // create an empty file, because the test checks isNull.
    QTest::addColumn<QString>("text");  // empty: the file does not exist
    QTest::addColumn<QString>("error");
    QTest::newRow("duplicate") << "REGFILE 0x40\nREGFILE 0x40\n" << ":2: two devices at address 0x40";
    QTest::newRow("unknown") << "ZZ9999 0x40\n" << ":1: unknown model";
    QTest::newRow("bad address") << "REGFILE 0x4\"\n" << ":1: malformed address";
    QTest::newRow("unreadable") << QString() << "cannot read the population file";
}

// Runs the real GUI program with the offscreen platform. A bad population must make it exit with
// code 2 and print the path and the parse error on standard error.
void TestPopulation::programRefusesBadFile()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("board.txt"));
    if (!text.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    QProcess p;
    p.setProgram(QStringLiteral(TARROW_GUI_PATH));
    p.setArguments({QStringLiteral("--virtual-board=") + path, QStringLiteral("-platform"), QStringLiteral("offscreen")});
    p.start();
    // The 60-second wait guards against the program starting its window instead of refusing the
    // file.
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 2);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QVERIFY2(err.contains(path) && err.contains(error), qPrintable(err));
}

void TestPopulation::defaultPopulationIsValid()
{
    // The built-in population text must pass the same parser that user files go through.
    const auto r = sim::parsePopulation(sim::defaultPopulationText(), QStringLiteral("default"));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QVERIFY(!r.entries.empty());
}

void TestPopulation::withoutGroupADevice()
{
    // Without the first device of this population, the start-up message reports that the FM+
    // hardware is missing. The register file at 0x40 still answers transfers.
    TestBoard tb(QStringLiteral("REGFILE 0x56\nREGFILE 0x40\n"));
    QCOMPARE(tb.takeMessages(), QStringList{QStringLiteral("FM+ Hardware not detected")});
    QCOMPARE(tb.link().I2CWriteByte(0x40, 0, 1), uint8_t(170));
    QCOMPARE(tb.panel(0), QStringLiteral("No Hardware Connected"));
}

void TestPopulation::menuUnplugAndPlug()
{
    TestBoard tb;
    auto &m = tb.main();
    QVERIFY(m.mnuVirtualBoard);
    QVERIFY(m.mnuUnplug->isEnabled());
    QVERIFY(!m.mnuPlugIn->isEnabled());
    m.mnuUnplug->trigger();
    QCOMPARE(tb.panel(2), QStringLiteral("USB-I2C Hardware Not Detected"));
    QVERIFY(tb.panelMarkup(2).contains(QLatin1String("clRed")));
    QVERIFY(tb.panelMarkup(4).contains(QLatin1String("clGray")));
    QVERIFY(!m.mnuOptions->isEnabled());
    QVERIFY(!m.mnuUnplug->isEnabled());
    QVERIFY(m.mnuPlugIn->isEnabled());
    // Clearing the record makes requests().front() the first request sent by the plug-in, not one
    // from start-up or the unplug.
    tb.clearRecord();
    m.mnuPlugIn->trigger();
    QCOMPARE(tb.panel(2), QStringLiteral("USB-I2C Hardware Detected"));
    QVERIFY(tb.panelMarkup(4).contains(QLatin1String("clBlue")));
    QVERIFY(m.mnuOptions->isEnabled());
    // Byte 2 of the first request after plug-in must be 6.
    QCOMPARE(int(tb.requests().front()[2]), 6);  // the attach read the revision again
    QVERIFY(m.mnuUnplug->isEnabled());
}

QTEST_MAIN(TestPopulation)
#include "tst_population.moc"
