// tarrow-cli driven as a process: list files against the virtual board's EEPROM and SPI
// identification device, the scan grid for a population file, read and write, and every exit code.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// exitCode stays −1 when the process did not finish and becomes −2 when it crashed. Neither can be
// mistaken for a real exit code.
struct Outcome {
    int exitCode = -1;
    QStringList out;  // stdout lines
    QString err;
};

// Waits at most 20 s, then kills the process and waits for it so no child is left running. Stdout
// is split into lines with empty ones dropped.
Outcome cli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(TARROW_CLI_PATH), args);
    Outcome o;
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        o.err = QStringLiteral("did not finish");
        return o;
    }
    o.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    o.out = QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    o.err = QString::fromLocal8Bit(p.readAllStandardError());
    return o;
}

// Returns the path even when the file could not be written, leaving the command-line tool to
// report the problem.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
    return path;
}

}  // namespace

class TstCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }
    void i2cListOnEeprom();
    void spiListReadsIdentification();
    void scanPopulationFile();
    void readAndWrite();
    void exitCodes_data();
    void exitCodes();

private:
    // One folder is shared by all tests. Files reuse names such as list.txt and are overwritten
    // from row to row.
    QTemporaryDir dir_;
};

void TstCli::i2cListOnEeprom()
{
    // Saved by the I2C expert window: write three bytes from word 0x10, point back, read them.
    const QString list = write(dir_, QStringLiteral("eeprom.txt"),
                               "Expert Mode Data File\r\n"
                               "A0,Write,Yes,5,10,C0,FF,EE,Comments: three bytes, from 0x10\r\n"
                               "// point back at 0x10, then read\r\n"
                               "A0,Write,No,0,10\r\n"
                               "A1,Read,Yes,0,FF,FF,FF\r\n"
                               "Sequence:02,03\r\n");
    const QString trace = dir_.filePath(QStringLiteral("trace.txt"));
    Outcome o = cli({QStringLiteral("--virtual-board"), QStringLiteral("--trace"), trace, QStringLiteral("run"), list});
    // Output lines are numbered by list entry, and the comment line does not take a number. Entry
    // 03 reads three bytes from A1 after 02 points back at 0x10, so it returns the C0 FF EE
    // written by 01 in the same run.
    QCOMPARE(o.exitCode, 0);
    QCOMPARE(o.out, (QStringList{QStringLiteral("01 W A0 10 C0 FF EE -> Transmission successful"),
                                 QStringLiteral("02 W A0 10 -> Transmission successful"),
                                 QStringLiteral("03 R A1 #3 -> Transmission successful: C0 FF EE")}));
    QFile f(trace);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString traced = QString::fromLatin1(f.readAll());
    // Checked by substring because each trace line starts with a time that changes from run to
    // run.
    QVERIFY(traced.contains(QStringLiteral(" > 00 0A 03 04 00 0F A0 10 C0 FF EE 00")));
    QVERIFY(traced.contains(QStringLiteral(" > 00 09 04 03 00 0F A1 FF FF FF 00")));

    // The sequence, twice: on a fresh board the EEPROM reads erased.
    o = cli({QStringLiteral("--virtual-board"), QStringLiteral("run"), list, QStringLiteral("--sequence"),
             QStringLiteral("--repeat"), QStringLiteral("2")});
    QCOMPARE(o.exitCode, 0);
    // --sequence runs only entries 02 and 03. Repeating twice gives four lines, and out[1] is the
    // first read.
    QCOMPARE(o.out.size(), 4);
    QCOMPARE(o.out[1], QStringLiteral("03 R A1 #3 -> Transmission successful: FF FF FF"));
}

void TstCli::spiListReadsIdentification()
{
    const QString list = write(dir_, QStringLiteral("spi.txt"),
                               "SPI Data File\r\n"
                               "0,9F,00,00,Comments: identification\r\n"
                               ",\r\n"
                               "Sequence:01\r\n");
    const Outcome o = cli({QStringLiteral("--virtual-board"), QStringLiteral("run"), list});
    QCOMPARE(o.exitCode, 0);
    // The reply has one byte per byte sent, the first clocked in during the command byte. The spi
    // verb must print the same bytes without a prefix.
    QCOMPARE(o.out, QStringList{QStringLiteral("01 SPI 9F 00 00 -> Transmission successful: 00 C2 20")});
    const Outcome frame = cli({QStringLiteral("--virtual-board"), QStringLiteral("spi"), QStringLiteral("0x9F"),
                               QStringLiteral("00"), QStringLiteral("00")});
    QCOMPARE(frame.exitCode, 0);
    QCOMPARE(frame.out, QStringList{QStringLiteral("00 C2 20")});
}

void TstCli::scanPopulationFile()
{
    const QString population = write(dir_, QStringLiteral("population.txt"),
                                     "REGFILE 0xD0\nREGFILE 0x56\nEE0256 0xA0\nXP0808 0x7E\nREGFILE 0x06\n");
    Outcome o = cli({QStringLiteral("--virtual-board=") + population, QStringLiteral("scan")});
    QCOMPARE(o.exitCode, 0);
    // Header, sixteen rows and the summary: 18 lines, with row n*0x10 at out[1 + n]. Only even
    // addresses get a column, so 0x7E sits in the last slot of row 70.
    QCOMPARE(o.out.size(), 18);
    QCOMPARE(o.out[0], QStringLiteral("      0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F"));
    QCOMPARE(o.out[8].trimmed(), QStringLiteral("70: --    --    --    --    --    --    --    7E"));
    QCOMPARE(o.out[11].trimmed(), QStringLiteral("A0: A0    --    --    --    --    --    --    --"));
    // 0x06 is in the population but hidden by default. The default count of 4 is 0xD0, 0x56, 0xA0
    // and 0x7E, and --include-reserved adds it to make 5.
    QVERIFY(!o.out[1].contains(QStringLiteral("06")));
    QCOMPARE(o.out[17], QStringLiteral("Scan complete: 4 devices answer"));

    o = cli({QStringLiteral("--virtual-board=") + population, QStringLiteral("scan"), QStringLiteral("--include-reserved")});
    QCOMPARE(o.exitCode, 0);
    QVERIFY(o.out[1].contains(QStringLiteral(" 06 ")));
    QCOMPARE(o.out[17], QStringLiteral("Scan complete: 5 devices answer"));
}

void TstCli::readAndWrite()
{
    // Each run starts a fresh virtual board: the write is checked on the wire, the read against
    // the erased EEPROM, and the pair through a list file above.
    const QString trace = dir_.filePath(QStringLiteral("rw.txt"));
    // Bytes are accepted with or without 0x. A successful write prints nothing on stdout.
    Outcome o = cli({QStringLiteral("--virtual-board"), QStringLiteral("--trace"), trace, QStringLiteral("write"),
                     QStringLiteral("0xA0"), QStringLiteral("20"), QStringLiteral("01"), QStringLiteral("0x02")});
    QCOMPARE(o.exitCode, 0);
    QVERIFY(o.out.isEmpty());
    o = cli({QStringLiteral("--virtual-board"), QStringLiteral("--trace"), trace, QStringLiteral("write"),
             QStringLiteral("40"), QStringLiteral("02"), QStringLiteral("A5")});
    QCOMPARE(o.exitCode, 0);
    QFile f(trace);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString traced = QString::fromLatin1(f.readAll());
    // Both runs' lines are found in the one trace file, so the second run did not discard the
    // first. The two addresses go out with different layouts: A0 as type 03 with 0F in byte 5, and
    // 40 as type 05, like I2CWriteByte in the link tests.
    QVERIFY(traced.contains(QStringLiteral(" > 00 09 03 03 00 0F A0 20 01 02 00")));
    QVERIFY(traced.contains(QStringLiteral(" > 00 08 05 02 00 00 40 02 A5 00")));

    o = cli({QStringLiteral("--virtual-board"), QStringLiteral("read"), QStringLiteral("A0"), QStringLiteral("0x00"),
             QStringLiteral("4")});
    QCOMPARE(o.exitCode, 0);
    QCOMPARE(o.out, QStringList{QStringLiteral("FF FF FF FF")});
    // The clock the I2C clock dialog would set.
    o = cli({QStringLiteral("--virtual-board"), QStringLiteral("--clock"), QStringLiteral("400"), QStringLiteral("read"),
             QStringLiteral("A0"), QStringLiteral("00")});
    QCOMPARE(o.exitCode, 0);
    // A valid --clock must add nothing to stderr.
    QCOMPARE(o.err, QString());
}

// The rows fix the exit codes: 0 success, 1 a transfer that failed on the board, 2 bad usage or
// input, and 3 no board. err is a fragment that stderr must contain, and an empty err means stderr
// must be empty.
void TstCli::exitCodes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("file");  // written to the temporary folder and appended when set
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");

    const QString v = QStringLiteral("--virtual-board");
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << QString() << 0 << QString();
    QTest::newRow("verb help") << QStringList{QStringLiteral("scan"), QStringLiteral("--help")} << QString() << 0 << QString();
    QTest::newRow("nack") << QStringList{v, QStringLiteral("read"), QStringLiteral("12"), QStringLiteral("00")} << QString()
                          << 1 << "Slave address nAcked (status 2)";
    // The first entry is nAcked at 12, so the run stops there and the second entry is never sent.
    QTest::newRow("list stops at a failure")
        << QStringList{v, QStringLiteral("run")} << "Expert Mode Data File\r\n12,Write,Yes,0,00\r\nA0,Write,Yes,0,00\r\n"
        << 1 << "Slave address nAcked";
    QTest::newRow("no command") << QStringList{} << QString() << 2 << "Usage: tarrow-cli";
    QTest::newRow("unknown option") << QStringList{v, QStringLiteral("--fast"), QStringLiteral("scan")} << QString() << 2
                                    << "unknown option \"--fast\"";
    QTest::newRow("bad byte") << QStringList{v, QStringLiteral("write"), QStringLiteral("40"), QStringLiteral("02"),
                                             QStringLiteral("G1")}
                              << QString() << 2 << "\"G1\" is not a byte";
    QTest::newRow("read address") << QStringList{v, QStringLiteral("read"), QStringLiteral("A1"), QStringLiteral("00")}
                                  << QString() << 2 << "is a read address";
    QTest::newRow("bad clock") << QStringList{v, QStringLiteral("--clock"), QStringLiteral("2000"), QStringLiteral("scan")}
                               << QString() << 2 << "--clock needs";
    QTest::newRow("bad list line") << QStringList{v, QStringLiteral("run")}
                                   << "Expert Mode Data File\r\nA0,Write,Yes,0,00\r\nA0,Send,Yes,0,00\r\n" << 2
                                   << "list.txt:3:";
    QTest::newRow("not a list") << QStringList{v, QStringLiteral("run")} << "hello\r\n" << 2 << "list.txt:1: not a list file";
    QTest::newRow("bad population") << QStringList{QStringLiteral("--virtual-board=/nonexistent/pop.txt"), QStringLiteral("scan")}
                                    << QString() << 2 << "pop.txt";
    QTest::newRow("no board") << QStringList{QStringLiteral("scan")} << QString() << 3 << "no board found";
}

void TstCli::exitCodes()
{
    QFETCH(QStringList, args);
    QFETCH(QString, file);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    // A list file is passed as the last argument, after the verb.
    if (!file.isNull())
        args << write(dir_, QStringLiteral("list.txt"), file.toLatin1());
    const Outcome o = cli(args);
    QCOMPARE(o.exitCode, exitCode);
    if (!err.isEmpty())
        QVERIFY2(o.err.contains(err), qPrintable(o.err));
    else
        QVERIFY2(o.err.isEmpty(), qPrintable(o.err));
}

QTEST_MAIN(TstCli)
#include "tst_cli.moc"
