// The RT0001 panel's arithmetic: BCD both ways, the year cell and century bit, weekday names and
// the step rules of the up/down buttons.
#include "panels/clock_memory/RT0001Conversions.h"

#include <QtTest>

using namespace tarrow::rt0001;

// Each _data slot fills a table, and QtTest runs the paired slot once per row, so a failure names
// the row that broke.
class TestRt0001Conversions : public QObject {
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void year_data();
    void year();
    void yearFromRegisters_data();
    void yearFromRegisters();
    void weekdays();
    void steps_data();
    void steps();
};

void TestRt0001Conversions::decode_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("value");
    QTest::newRow("0x00") << 0x00 << 0;
    QTest::newRow("0x59") << 0x59 << 59;
    // Nibbles above 9 are capped at 9 rather than rejected: 0x7F reads as 7 and 9, giving 79, and
    // 0xA5 reads as 9 and 5, giving 95.
    QTest::newRow("0x7F low nibble above 9") << 0x7F << 79;
    QTest::newRow("0xA5 high nibble above 9") << 0xA5 << 95;
    QTest::newRow("0xFF") << 0xFF << 99;
    QTest::newRow("0x99") << 0x99 << 99;
}

void TestRt0001Conversions::decode()
{
    QFETCH(int, byte);
    QFETCH(int, value);
    QCOMPARE(bcdDecode(static_cast<uint8_t>(byte)), value);
}

void TestRt0001Conversions::encode_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("byte");
    QTest::newRow("7") << 7 << 0x07;
    QTest::newRow("45") << 45 << 0x45;
    QTest::newRow("0") << 0 << 0x00;
    QTest::newRow("99") << 99 << 0x99;
    // bcdEncode keeps only the last two decimal digits, so 2024 goes out as the nibbles 2 and 4,
    // 0x24.
    QTest::newRow("2024 keeps 24") << 2024 << 0x24;
}

void TestRt0001Conversions::encode()
{
    QFETCH(int, value);
    QFETCH(int, byte);
    QCOMPARE(int(bcdEncode(value)), byte);
}

void TestRt0001Conversions::year_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("century");
    // The cell is always the year modulo 100 as two digits. In these rows years 0-99 and 2000-2099
    // clear the century bit, and every other year sets it, 999 and 9999 included.
    QTest::newRow("1999") << 1999 << "99" << true;
    QTest::newRow("2024") << 2024 << "24" << false;
    QTest::newRow("2000") << 2000 << "00" << false;
    QTest::newRow("1900") << 1900 << "00" << true;
    QTest::newRow("2100 odd century") << 2100 << "00" << true;
    QTest::newRow("9999") << 9999 << "99" << true;
    QTest::newRow("999 keeps its last two digits") << 999 << "99" << true;
    QTest::newRow("100") << 100 << "00" << true;
    QTest::newRow("42") << 42 << "42" << false;
    QTest::newRow("5 gives two digits") << 5 << "05" << false;
    QTest::newRow("1") << 1 << "01" << false;
}

void TestRt0001Conversions::year()
{
    QFETCH(int, year);
    QFETCH(QString, cell);
    QFETCH(bool, century);
    QCOMPARE(yearCell(year), cell);
    // The byte is the cell text read as hexadecimal, so yearByte must be the BCD form of the cell:
    // "24" must become 0x24.
    QCOMPARE(int(yearByte(year)), cell.toInt(nullptr, 16));
    QCOMPARE(centuryBit(year), century);
}

void TestRt0001Conversions::yearFromRegisters_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<bool>("century");
    QTest::addColumn<int>("year");
    // The century bit chooses the base: set adds 1900 and clear adds 2000. So 0x24 gives 1924 or
    // 2024, and 0xFA decodes with capped nibbles to 99, giving 2099.
    QTest::newRow("0x24 with century") << 0x24 << true << 1924;
    QTest::newRow("0x24 without") << 0x24 << false << 2024;
    QTest::newRow("0x99 with century") << 0x99 << true << 1999;
    QTest::newRow("0xFA nibbles above 9") << 0xFA << false << 2099;
}

void TestRt0001Conversions::yearFromRegisters()
{
    QFETCH(int, byte);
    QFETCH(bool, century);
    QFETCH(int, year);
    QCOMPARE(tarrow::rt0001::yearFromRegisters(static_cast<uint8_t>(byte), century), year);
}

void TestRt0001Conversions::weekdays()
{
    // Value 0 is named SUN like value 1, so a register zeroed by Reset still shows a name; values
    // 1-7 run Sunday to Saturday.
    const QStringList names = {"SUN", "SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    for (int v = 0; v < 8; ++v)
        QCOMPARE(weekdayName(v), names[v]);
    QCOMPARE(weekdayValue(QDate(2024, 5, 5)), 1);   // a Sunday
    QCOMPARE(weekdayValue(QDate(2024, 5, 6)), 2);   // Monday
    QCOMPARE(weekdayValue(QDate(2024, 5, 11)), 7);  // Saturday
    // Only the low three bits count, with 0 taken as 1: 0x80 gives 1, 0x87 gives 7, and 0x0B gives
    // 3 although its bit 3 is set.
    QCOMPARE(alarmWeekdayFromRegister(0x80), 1);
    QCOMPARE(alarmWeekdayFromRegister(0x87), 7);
    QCOMPARE(alarmWeekdayFromRegister(0x0B), 3);
}

void TestRt0001Conversions::steps_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("down");
    QTest::addColumn<int>("up");
    // The Step kind is stored as an int so the column needs no registered metatype; steps() casts
    // it back to Step.
    auto row = [](const char *name, Step k, int v, int d, int u) {
        QTest::newRow(name) << int(k) << v << d << u;
    };
    // Each row gives the result of one down press and one up press. Sixty and Hours wrap around
    // both ways.
    row("seconds 0", Step::Sixty, 0, 59, 1);
    row("seconds 45", Step::Sixty, 45, 44, 46);
    row("seconds 59", Step::Sixty, 59, 58, 0);
    // A decoded 79 from capped nibbles steps down normally to 78, but going up it wraps to 0 like
    // 59 does.
    row("seconds 79 decoded", Step::Sixty, 79, 78, 0);
    row("hours 0", Step::Hours, 0, 23, 1);
    row("hours 23", Step::Hours, 23, 22, 0);
    row("day 1", Step::Day, 1, 31, 2);
    row("day 31", Step::Day, 31, 30, 1);
    // Day and Month wrap within 1-31 and 1-12. A 0 left by Reset steps down to the top value and
    // up to 1.
    row("day 0", Step::Day, 0, 31, 1);
    row("month 1", Step::Month, 1, 12, 2);
    row("month 12", Step::Month, 12, 11, 1);
    row("month 0", Step::Month, 0, 12, 1);
    // Year does not wrap: it stops at 1 going down and at 9999 going up.
    row("year 1", Step::Year, 1, 1, 2);
    row("year 2024", Step::Year, 2024, 2023, 2025);
    row("year 9999", Step::Year, 9999, 9998, 9999);
    row("weekday 1", Step::Weekday, 1, 7, 2);
    row("weekday 7", Step::Weekday, 7, 6, 1);
    row("weekday 0 after Reset", Step::Weekday, 0, 7, 1);
}

void TestRt0001Conversions::steps()
{
    QFETCH(int, kind);
    QFETCH(int, value);
    QFETCH(int, down);
    QFETCH(int, up);
    QCOMPARE(step(Step(kind), value, false), down);
    QCOMPARE(step(Step(kind), value, true), up);
}

QTEST_MAIN(TestRt0001Conversions)
#include "tst_rt0001_conversions.moc"
