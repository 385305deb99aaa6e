// The SPI list file as plain data: parsing, formatting, records.
#include "core/ListFileIO.h"
#include "expert/SpiListFile.h"

#include <QtTest>

using namespace tarrow;
using namespace tarrow::expert;
using P = SpiListParse::Problem;

// Registers QList<int> with the meta-type system so it can serve as the type of the problemLines
// test column and be fetched by QFETCH.
Q_DECLARE_METATYPE(QList<int>)

namespace {
// Flattens parsed rows into one string, "delay|data|notes" per row with rows joined by "/", so a
// whole parse result compares in a single QCOMPARE and a mismatch prints readably; an empty list
// gives an empty string.
QString rowsText(const QList<SpiRowTexts> &rows)
{
    QStringList s;
    for (const auto &r : rows)
        s << r.delay + QLatin1Char('|') + r.data + QLatin1Char('|') + r.notes;
    return s.join(QLatin1Char('/'));
}
}  // namespace

class TestSpiListFile : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void format_data();
    void format();
    void dataLikeNotesStaysData();
    void record_data();
    void record();
};

void TestSpiListFile::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("headerOk");
    QTest::addColumn<QString>("rows");  // delay|data|notes per row, rows joined by "/"
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<QList<int>>("problemLines");  // in file order
    // Hex data comes back in upper case, and the text after "Comments:" becomes the notes with its
    // comma kept; four lines give four rows.
    QTest::newRow("two messages") << "SPI Data File\n5,9f,00,00,Comments: id, twice\n,00,C2,20\n0,03\n,00\nSequence:02,01\n"
                                  << true << "5|9F,00,00|id, twice/|00,C2,20|/0|03|/|00|" << "02,01" << QList<int>{};
    // CRLF endings, blank lines and "//" lines are skipped, and spaces around fields are trimmed;
    // of the two Sequence lines the later one is kept. The single message row is followed by an
    // empty row, so rows come in pairs.
    QTest::newRow("second header, blanks, comments, sequence anywhere")
        << "SPI Data File 2\r\n\r\n// comment\r\nSequence:03\r\n 1 , 11 ,Comments: see http://x.invalid\r\nSequence:04\r\n"
        << true << "1|11|see http://x.invalid/||" << "04" << QList<int>{};
    QTest::newRow("wrong header") << "Expert Mode Data File\n0,11\n" << false << "" << "" << QList<int>{};
    // The header must match exactly: a trailing blank is enough to reject it, and then no rows are
    // returned.
    QTest::newRow("header with blank") << "SPI Data File \n0,11\n" << false << "" << "" << QList<int>{};
    QTest::newRow("no comma: all delay") << "SPI Data File\n12\n" << true << "12||/||" << "" << QList<int>{};
    QTest::newRow("faults listed, rows kept")
        << "SPI Data File\n0," + QString("AB,").repeated(48) + "AB\n,\n0,9F,0\nnot hex\nx,11\n,\nSequence:1,2\n"
        << true << "0|" + QString("AB,").repeated(48) + "AB|/||/0|9F,0|/not hex||/x|11|/||" << "" << QList<int>{2, 4, 6, 8};
}

void TestSpiListFile::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, headerOk);
    QFETCH(QString, rows);
    QFETCH(QString, sequence);
    QFETCH(QList<int>, problemLines);
    const SpiListParse r = parseSpiList(listfile::splitLines(text));
    QCOMPARE(r.headerOk, headerOk);
    QCOMPARE(rowsText(r.rows), rows);
    QCOMPARE(r.sequence, sequence);
    QList<int> lines;
    for (const auto &n : r.notes)
        lines << n.line;
    QCOMPARE(lines, problemLines);
    // Only the faulty row has notes spread over several problem kinds, so it alone is checked per
    // kind.
    if (QTest::currentDataTag() == QLatin1String("faults listed, rows kept")) {
        QCOMPARE(r.lines(P::TooLong), QList<int>{2});
        QCOMPARE(r.lines(P::BadData), QList<int>{4});
        QCOMPARE(r.lines(P::BadDelay), QList<int>{6});
        QCOMPARE(r.lines(P::BadSequence), QList<int>{8});
    }
}

void TestSpiListFile::format_data()
{
    QTest::addColumn<QString>("rows");  // delay|data|notes per row, rows joined by "/"
    QTest::addColumn<QStringList>("lines");
    // Four blank rows write only the header and the sequence line; each written row has a delay,
    // then data, then ",Comments:" and the notes when there are any.
    QTest::newRow("nothing") << "||/||/||/||" << QStringList{"SPI Data File", "Sequence:01"};
    QTest::newRow("trailing empty pairs dropped")
        << "5|9F,00|id/|00,C2|/||/||" << QStringList{"SPI Data File", "5,9F,00,Comments: id", ",00,C2", "Sequence:01"};
    // A blank pair ahead of a message is written as two "," lines, and the blank row paired with
    // the message row is kept; only blank pairs at the end are dropped.
    QTest::newRow("empty pair before a message kept")
        << "||/||/0|11|/||" << QStringList{"SPI Data File", ",", ",", "0,11", ",", "Sequence:01"};
    QTest::newRow("MISO row alone counts") << "||/|00|" << QStringList{"SPI Data File", ",", ",00", "Sequence:01"};
}

void TestSpiListFile::dataLikeNotesStaysData()
{
    // A data text that is not hex but begins like the notes separator: saved, it must not come
    // back as a note.
    const QList<SpiRowTexts> rows{SpiRowTexts{QStringLiteral("Comments: e:04"), QStringLiteral("1"), QString()},
                                  SpiRowTexts{}};
    const QStringList lines = formatSpiList(rows, QStringLiteral("01"));
    // The data field is written after a space, so the line does not contain ",Comments:"; parsing
    // trims the space again, and the row comes back with its data intact.
    QCOMPARE(lines.at(1), QStringLiteral("1, Comments: e:04"));
    const SpiListParse again = parseSpiList(lines);
    QCOMPARE(again.rows, rows);
}

void TestSpiListFile::format()
{
    QFETCH(QString, rows);
    QFETCH(QStringList, lines);
    QList<SpiRowTexts> list;
    // The SpiRowTexts aggregate order is data, delay, notes, so the fields of "delay|data|notes"
    // are passed as f[1], f[0], f[2].
    for (const QString &r : rows.split(QLatin1Char('/'))) {
        const QStringList f = r.split(QLatin1Char('|'));
        list << SpiRowTexts{f[1], f[0], f[2]};
    }
    QCOMPARE(formatSpiList(list, QStringLiteral("01")), lines);
    // And back.
    const SpiListParse again = parseSpiList(lines);
    QVERIFY(again.complete());
    // Brings the input into the form the parser returns. Trailing blank rows are dropped, then an
    // odd count is padded with one blank row. Example: "||/||/0|11|/||" loses its last row,
    // leaving 3 rows, and gets one blank row added, giving 4.
    while (!list.isEmpty() && list.last().isBlank())
        list.removeLast();
    if (list.size() % 2)
        list << SpiRowTexts{};
    QCOMPARE(again.rows, list);
}

void TestSpiListFile::record_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("n");
    // Data is comma-separated hex bytes; lower case is accepted. 48 bytes is the largest message,
    // 49 is refused, and an odd digit is refused.
    QTest::newRow("three") << "9F,00,0a" << true << 3;
    QTest::newRow("empty") << "" << true << 0;
    QTest::newRow("48 bytes") << QString("01,").repeated(47) + "01" << true << 48;
    QTest::newRow("49 bytes") << QString("01,").repeated(48) + "01" << false << 0;
    QTest::newRow("odd digit") << "9F,0" << false << 0;
}

void TestSpiListFile::record()
{
    QFETCH(QString, data);
    QFETCH(bool, ok);
    QFETCH(int, n);
    Report r;
    // Fills the report with 0xEE first, so any byte the composer leaves untouched fails the zero
    // check below.
    r.fill(0xEE);
    QCOMPARE(composeSpiRecord(data, r), ok);
    QCOMPARE(spiMessageLength(r), n);
    // Apart from byte 3, every byte outside the n message bytes starting at index 4 must be zero.
    // A refused message has n = 0, so its report must be cleared as well.
    for (int i = 0; i < kReportSize; ++i) {
        if (i == 3 || (i >= 4 && i < 4 + n))
            continue;
        QCOMPARE(int(r[static_cast<size_t>(i)]), 0);
    }
    if (n == 3)
        QCOMPARE((std::vector<int>{r[4], r[5], r[6]}), (std::vector<int>{0x9F, 0x00, 0x0A}));
}

QTEST_MAIN(TestSpiListFile)
#include "tst_spilistfile.moc"
