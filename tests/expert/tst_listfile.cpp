// The list-file core and the I2C list file as plain data: the code page, line ends, parsing,
// formatting, records, the safe write.
#include "expert/HexText.h"
#include "expert/I2cListFile.h"
#include "core/ListFileIO.h"

#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

using namespace tarrow;
using namespace tarrow::expert;

// Registers QList<int> as a metatype so that parse_data can use it as the type of its overLimit
// and overLong columns.
Q_DECLARE_METATYPE(QList<int>)

namespace {
// Wraps listfile::splitLines so that test text with any line end becomes the same line list that
// parseI2cList takes from a file.
QStringList lines(const QString &text) { return listfile::splitLines(text); }
QString header() { return kI2cFileHeader + QLatin1Char('\n'); }
// Joins count copies of byte with commas: bytesOf(3) gives "AB,AB,AB", and bytesOf(0) gives an
// empty string. The 48 and 49 byte rows use it to sit on either side of the per-message limit.
QString bytesOf(int count, const QString &byte = QStringLiteral("AB"))
{
    QStringList b;
    for (int i = 0; i < count; ++i)
        b << byte;
    return b.join(QLatin1Char(','));
}
// Copies r[from] through r[to], both ends included, into a vector so one QCOMPARE shows the whole
// range on a mismatch. Both indices must lie inside the Report.
std::vector<int> recordBytes(const Report &r, int from, int to)
{
    std::vector<int> out;
    for (int i = from; i <= to; ++i)
        out.push_back(r[static_cast<size_t>(i)]);
    return out;
}
}  // namespace

class TestListFile : public QObject {
    Q_OBJECT
private slots:
    void codePage_data();
    void codePage();
    void everyByteRoundTrips();
    void lineEnds();
    void parse_data();
    void parse();
    void recordsFromFile();
    void pasteRecord();
    void writeUntouchedList();
    void emptyRowsKeepTheirNumbers();
    void roundTripThroughFile();
    void failedWriteKeepsOldFile();
    void refusesHugeFile();
};

// Each row pairs a text with the exact bytes expected for it, and codePage checks the pair in both
// directions.
void TestListFile::codePage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QStringLiteral("A0,Write") << QByteArray("A0,Write");
    QTest::newRow("latin-1 accents") << QStringLiteral("café ÀÿØ") << QByteArray("caf\xE9 \xC0\xFF\xD8");
    QTest::newRow("0x80 euro") << QStringLiteral("5 €") << QByteArray("5 \x80");
    QTest::newRow("0x80-0x9F specials") << QStringLiteral("‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ")
                                         << QByteArray("\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96"
                                                       "\x97\x98\x99\x9A\x9B\x9C\x9E\x9F");
    // These five bytes decode to the characters with the same code and encode back to the same
    // bytes, which is what lets everyByteRoundTrips hold for all 256 values.
    QTest::newRow("unassigned bytes") << QString(QChar(0x81)) + QChar(0x8D) + QChar(0x8F) + QChar(0x90) + QChar(0x9D)
                                      << QByteArray("\x81\x8D\x8F\x90\x9D");
}

void TestListFile::codePage()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(listfile::encodeWindows1252(text), bytes);
    QCOMPARE(listfile::decodeWindows1252(bytes), text);
}

// Decoding and then re-encoding every byte value must give the input back unchanged, so no two
// bytes may decode to the same character.
void TestListFile::everyByteRoundTrips()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    QCOMPARE(listfile::encodeWindows1252(listfile::decodeWindows1252(all)), all);
    // Characters the code page cannot hold become one '?' each, also outside the BMP.
    QCOMPARE(listfile::encodeWindows1252(QStringLiteral("Ā→x😀")), QByteArray("??x?"));
    // This shows the reverse direction of the euro row: the character U+0080 itself has no byte of
    // its own, even though byte 0x80 exists.
    QCOMPARE(listfile::encodeWindows1252(QString(QChar(0x80))), QByteArray("?"));  // a C1 control the page has no byte for
}

// CRLF, a lone LF and a lone CR each end a line. A final line end adds no empty line, but an empty
// line between two line ends is kept, and an empty text gives no lines at all.
void TestListFile::lineEnds()
{
    QCOMPARE(lines(QStringLiteral("a\r\nb\nc\rd")), QStringList({"a", "b", "c", "d"}));
    QCOMPARE(lines(QStringLiteral("a\r\n\r\nb\r\n")), QStringList({"a", "", "b"}));
    QCOMPARE(lines(QString()), QStringList());
}

void TestListFile::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("headerOk");
    // Rows come back as parsed structures and are compared only after formatMessageLine turns them
    // back into text, so normalisation shows up as changed text.
    QTest::addColumn<QStringList>("messageLines");  // the rows read, written back as lines
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<int>("errorLine");
    // These are line numbers of messages read past the first 64 and left out of rows.
    QTest::addColumn<QList<int>>("overLimit");
    // These are line numbers of messages with more than 48 data bytes; such a message is left out
    // of rows, but reading goes on past it.
    QTest::addColumn<QList<int>>("overLong");

    QTest::newRow("example") << header() + "A0,Write,Yes,0,00,12,34\r\nA1,Read,Yes,10,FF,FF,Comments: two bytes back\r\nSequence:01,02\r\n"
                             << true << QStringList{"A0,Write,Yes,0,00,12,34", "A1,Read,Yes,10,FF,FF,Comments: two bytes back"}
                             << "01,02" << 0 << QList<int>{} << QList<int>{};
    QTest::newRow("note with commas and accents")
        << header() + "A0,Write,No,5,01,Comments: gain, offset, réglé à 5 €" << true
        << QStringList{"A0,Write,No,5,01,Comments: gain, offset, réglé à 5 €"} << "" << 0 << QList<int>{} << QList<int>{};
    // Blank lines, lines of spaces and lines starting with "//" are skipped even when the rest
    // would be a valid message. When there are several Sequence lines, the last one read is kept.
    QTest::newRow("comments and blank lines skipped, last sequence wins")
        << header() + "Sequence:01\n// first\nA0,Write,Yes,0,01\n\n   \n//A0,Write,Yes,0,02\nSequence:02,01\nA0,Write,Yes,0,03\n"
        << true << QStringList{"A0,Write,Yes,0,01", "A0,Write,Yes,0,03"} << "02,01" << 0 << QList<int>{} << QList<int>{};
    // The address "a" becomes "0A", the delay " 007 " becomes "7" and the data bytes become upper
    // case, so the parser trims and normalises each field.
    QTest::newRow("lower case and blanks normalised")
        << header() + "a,Write,Yes, 007 ,ab,cd" << true << QStringList{"0A,Write,Yes,7,AB,CD"} << "" << 0 << QList<int>{}
        << QList<int>{};
    // An empty row and a row holding only a note are kept as rows, so the rows after them keep
    // their positions.
    QTest::newRow("note-only row and empty row read back")
        << header() + "A0,Write,Yes,0,01\n,,,,\n,,,,,Comments: just a note\nA0,Write,Yes,0,02" << true
        << QStringList{"A0,Write,Yes,0,01", ",,,,", ",,,,,Comments: just a note", "A0,Write,Yes,0,02"} << "" << 0
        << QList<int>{} << QList<int>{};
    QTest::newRow("48 bytes load") << header() + "A0,Write,Yes,0," + bytesOf(48) << true
                                   << QStringList{"A0,Write,Yes,0," + bytesOf(48)} << "" << 0 << QList<int>{} << QList<int>{};
    QTest::newRow("49 bytes refused on their line")
        << header() + "A0,Write,Yes,0,01\nA0,Write,Yes,0," + bytesOf(49) + "\nA0,Write,Yes,0,02" << true
        << QStringList{"A0,Write,Yes,0,01", "A0,Write,Yes,0,02"} << "" << 0 << QList<int>{} << QList<int>{3};
    // Any first line other than the exact header gives headerOk false and no rows. An empty text
    // is treated the same way.
    QTest::newRow("wrong first line") << "Expert Mode Data File 2\nA0,Write,Yes,0,01" << false << QStringList{} << "" << 0
                                      << QList<int>{} << QList<int>{};
    QTest::newRow("empty file") << "" << false << QStringList{} << "" << 0 << QList<int>{} << QList<int>{};
    const QString good = QStringLiteral("A0,Write,Yes,0,01\n");
    QTest::newRow("address not hex") << header() + good + "ZZ,Write,Yes,0,01\n" + good << true << QStringList{"A0,Write,Yes,0,01"}
                                     << "" << 3 << QList<int>{} << QList<int>{};
    QTest::newRow("address too long") << header() + "1A0,Write,Yes,0,01" << true << QStringList{} << "" << 2 << QList<int>{}
                                      << QList<int>{};
    QTest::newRow("data not hex") << header() + good + "A0,Write,Yes,0,01,ZZ" << true << QStringList{"A0,Write,Yes,0,01"} << "" << 3
                                  << QList<int>{} << QList<int>{};
    // "0102" is not split into two bytes; each data field must be a single two-digit pair.
    QTest::newRow("data not pairs") << header() + "A0,Write,Yes,0,0102" << true << QStringList{} << "" << 2 << QList<int>{}
                                    << QList<int>{};
    QTest::newRow("missing fields") << header() + "A0,Write,Yes" << true << QStringList{} << "" << 2 << QList<int>{} << QList<int>{};
    // The direction word is matched with case: "write" is refused where "Write" is accepted.
    QTest::newRow("bad direction") << header() + "A0,write,Yes,0,01" << true << QStringList{} << "" << 2 << QList<int>{}
                                   << QList<int>{};
    // A delay of 60001 is refused.
    QTest::newRow("delay out of range") << header() + "A0,Write,Yes,60001,01" << true << QStringList{} << "" << 2 << QList<int>{}
                                        << QList<int>{};
    QTest::newRow("bad sequence") << header() + good + "Sequence:1,2" << true << QStringList{"A0,Write,Yes,0,01"} << "" << 3
                                  << QList<int>{} << QList<int>{};

    QString many = header();
    QStringList first64;
    for (int i = 1; i <= 66; ++i) {
        const QString line = QStringLiteral("A0,Write,Yes,0,%1").arg(hexByte(static_cast<uint8_t>(i)));
        many += line + QLatin1Char('\n');
        if (i <= 64)
            first64 << line;
    }
    QTest::newRow("more than 64 messages") << many + "Sequence:64" << true << first64 << "64" << 0 << QList<int>{66, 67}
                                           << QList<int>{};
}

void TestListFile::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, headerOk);
    QFETCH(QStringList, messageLines);
    QFETCH(QString, sequence);
    QFETCH(int, errorLine);
    QFETCH(QList<int>, overLimit);
    QFETCH(QList<int>, overLong);

    const I2cListParse p = parseI2cList(lines(text));
    QCOMPARE(p.headerOk, headerOk);
    QStringList got;
    for (const auto &row : p.rows)
        got << formatMessageLine(row);
    QCOMPARE(got, messageLines);
    QCOMPARE(p.sequence, sequence);
    QCOMPARE(p.errorLine, errorLine);
    // An error text must be present exactly when errorLine is nonzero.
    QCOMPARE(!p.error.isEmpty(), errorLine != 0);
    QCOMPARE(p.overLimitLines, overLimit);
    QCOMPARE(p.overLongLines, overLong);
}

// The four file rows are a two-byte read with "No", a one-byte read at an even address, a two-byte
// write at an odd address, and a 48-byte write. They are composed with false, the mode used for
// rows read from a file.
void TestListFile::recordsFromFile()
{
    const I2cListParse p = parseI2cList(lines(header() + "A1,Read,No,0,FF,FF\nA0,Read,Yes,0,FF\nA1,Write,Yes,0,01,02\nA0,Write,Yes,0," +
                                              bytesOf(48, "5A")));
    QCOMPARE(p.rows.size(), 4);
    Report r;
    QVERIFY(composeI2cRecord(p.rows[0], false, r));
    // Here r[1] is the data count plus 6 (2+6=8) and r[3] is the data count. The address is at
    // r[6] and the data start at r[7]. r[5] is 13 for this "No" row and 15 for the "Yes" rows
    // below and in pasteRecord.
    QCOMPARE(recordBytes(r, 0, 8), (std::vector<int>{0, 8, 4, 2, 0, 13, 0xA1, 0xFF, 0xFF}));
    // The byte after the last data byte is zero, so a shorter record leaves nothing from the
    // previous content of r.
    QCOMPARE(int(r[9]), 0);
    QVERIFY(composeI2cRecord(p.rows[1], false, r));
    QCOMPARE(int(r[6]), 0xA1);  // a read sets the read bit
    QVERIFY(composeI2cRecord(p.rows[2], false, r));
    // The write keeps r[6]=0xA1 as written in the file, and r[2] is 3 here against 4 for the
    // reads.
    QCOMPARE(recordBytes(r, 1, 8), (std::vector<int>{8, 3, 2, 0, 15, 0xA1, 0x01, 0x02}));  // a write keeps the file's bit 0
    QVERIFY(composeI2cRecord(p.rows[3], false, r));
    // With 48 bytes, r[1]=48+6=54 and r[3]=48. The data fill r[7] to r[54] (7+47), and r[55] is
    // zero.
    QCOMPARE(int(r[1]), 54);
    QCOMPARE(int(r[3]), 48);
    QCOMPARE(int(r[54]), 0x5A);
    QCOMPARE(int(r[55]), 0);
}

// The true argument is the paste mode, which differs from file mode in how the address low bit is
// treated for a write.
void TestListFile::pasteRecord()
{
    I2cRowTexts t{QStringLiteral("A0"), QStringLiteral("Read"), QStringLiteral("01,02"), QStringLiteral("Yes"), QStringLiteral("0"), {}};
    Report r;
    QVERIFY(composeI2cRecord(t, true, r));
    QCOMPARE(recordBytes(r, 0, 8), (std::vector<int>{0, 8, 4, 2, 0, 15, 0xA1, 0x01, 0x02}));
    t.rw = QStringLiteral("Write");
    t.address = QStringLiteral("A1");
    // In paste mode a write to "A1" gives r[6]=0xA0, so the low bit is cleared, unlike the
    // file-mode write at 193.
    QVERIFY(composeI2cRecord(t, true, r));
    QCOMPARE(int(r[2]), 3);
    QCOMPARE(int(r[6]), 0xA0);
    // A row without an address (an empty row copied) gives an empty record, not a conversion error.
    QVERIFY(composeI2cRecord(I2cRowTexts{}, true, r));
    QVERIFY(std::all_of(r.begin(), r.end(), [](uint8_t b) { return b == 0; }));
}

void TestListFile::writeUntouchedList()
{
    // Eight default rows write only the header and an empty "Sequence:" line, so trailing empty
    // rows are dropped.
    QCOMPARE(formatI2cList(QList<I2cRowTexts>(8), QString()), QStringList({"Expert Mode Data File", "Sequence:"}));
}

// Row 1 is empty, row 3 has only a note and row 4 is empty. The empty row in the middle is written
// as ",,,," to keep the numbering, while the empty row at the end is not written.
void TestListFile::emptyRowsKeepTheirNumbers()
{
    QList<I2cRowTexts> rows(5);
    rows[0] = {QStringLiteral("A0"), QStringLiteral("Write"), QStringLiteral("01"), QStringLiteral("Yes"), QStringLiteral("0"), {}};
    rows[2] = rows[0];
    rows[3].notes = QStringLiteral("only a note");
    const QStringList written = formatI2cList(rows, QStringLiteral("03,01"));
    QCOMPARE(written, QStringList({"Expert Mode Data File", "A0,Write,Yes,0,01", ",,,,", "A0,Write,Yes,0,01",
                                   ",,,,,Comments: only a note", "Sequence:03,01"}));
    const I2cListParse back = parseI2cList(written);
    QVERIFY(back.complete());
    // Only the first four rows come back, because the trailing empty row was never written.
    QCOMPARE(back.rows, rows.mid(0, 4));
    QCOMPARE(back.sequence, QStringLiteral("03,01"));
}

// This writes through the real file path, with the note text holding commas and non-ASCII
// characters.
void TestListFile::roundTripThroughFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    QList<I2cRowTexts> rows;
    rows << I2cRowTexts{QStringLiteral("A0"), QStringLiteral("Write"), QStringLiteral("00,12,34"), QStringLiteral("Yes"),
                        QStringLiteral("0"), QStringLiteral("Zürich, 5 €, naïve")};
    QString error;
    QVERIFY(listfile::writeListFile(path, formatI2cList(rows, QStringLiteral("01")), &error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Every line, the last one included, ends in CRLF. The note follows the data after ",Comments:
    // " with its commas unescaped, and each non-ASCII character is stored as one byte of the code
    // page.
    QCOMPARE(f.readAll(), QByteArray("Expert Mode Data File\r\nA0,Write,Yes,0,00,12,34,Comments: Z\xFCrich, 5 \x80, na\xEFve\r\n"
                                     "Sequence:01\r\n"));
    const auto read = listfile::readListFile(path);
    QVERIFY(read.ok);
    const I2cListParse back = parseI2cList(read.lines);
    QVERIFY(back.complete());
    QCOMPARE(back.rows, rows);
}

// The old list is written before the size limit is set, so only the new write hits the limit.
void TestListFile::failedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    const QByteArray old("Expert Mode Data File\r\nSequence:\r\n");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    // Let no file grow past 64 bytes: the new list is longer, so its write fails.
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. With the signal ignored, a write past the
    // limit fails and reports an error instead.
    auto *previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    // The new list is longer than 200 characters, so its write crosses 64 bytes and fails.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool ok = listfile::writeListFile(path, {kI2cFileHeader, QString(200, QLatin1Char('x')), QStringLiteral("Sequence:")}, &error);
    // The limit and the handler are restored before any QVERIFY, because a failing QVERIFY returns
    // at once and would leave them set for the later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    QVERIFY(!ok);
    QVERIFY(!error.isEmpty());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"list.txt"});  // no half-written leftovers
}

// The file is 2048 bytes against a 1024-byte maximum. The refusal must name the file, and a
// missing file must also give ok false.
void TestListFile::refusesHugeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2048, 'x'));
    f.close();
    const auto r = listfile::readListFile(path, 1024);
    QVERIFY(!r.ok);
    QVERIFY(r.error.contains(QStringLiteral("big.txt")));
    QVERIFY(!listfile::readListFile(dir.filePath(QStringLiteral("missing.txt"))).ok);
}

QTEST_GUILESS_MAIN(TestListFile)
#include "tst_listfile.moc"
