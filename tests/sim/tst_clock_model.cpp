// The RT0001 clock model: time from the board's wall clock, counting and carries, the integrity
// and STOP bits, the alarm and the countdown timer, registers that read back.
#include "support/TestBoard.h"

#include "sim/models/RT0001Device.h"

#include <QtTest>

using namespace tarrow;
using tarrow::sim::RT0001Device;

namespace {

// A board with the clock at 0xA2 whose time is frozen at the given wall time.
struct Fixture {
    // Freezes the board clock and moves its start wall time so that the frozen instant reads as
    // wall. Every test then starts from an exact moment that only advance() changes.
    explicit Fixture(const QDateTime &wall)
    {
        board.addI2c(0xA2, std::make_unique<RT0001Device>());
        // Raw pointer into the board, which keeps ownership of the device added on the line above.
        dev = board.i2cAs<RT0001Device>(0xA2);
        board.clock().freeze();
        // Freezing first keeps nowMs() from moving between being read here and being used. Start =
        // wall − now maps the current instant onto wall exactly: with now at 1234 ms, the start
        // lies 1.234 s before wall.
        board.clock().setStartWallTime(wall.addMSecs(-board.clock().nowMs()));
    }
    // One write: the first byte sets the register pointer and any further bytes are stored from
    // there onward, as the 0xC5 seconds write shows by reading back.
    void write(std::initializer_list<uint8_t> bytes) { dev->write(std::vector<uint8_t>(bytes)); }
    // Two-step register read: a one-byte write moves the pointer to from, then count bytes are
    // read onward from it, wrapping past 0x0F to 0x00.
    QByteArray read(uint8_t from, int count)
    {
        dev->write(std::vector<uint8_t>{from});
        QByteArray out(count, 0);
        dev->read(std::span(reinterpret_cast<uint8_t *>(out.data()), static_cast<size_t>(count)));
        return out;
    }
    void advance(int64_t ms) { board.clock().advance(ms); }
    // Tests bits of register 0x01 straight from the device. These tests use 0x08 for the alarm
    // flag and 0x04 for the timer flag.
    bool flag(uint8_t mask) { return (dev->current(0x01) & mask) != 0; }

    sim::VirtualBoard board;
    RT0001Device *dev = nullptr;
};

QDateTime at(const char *text)
{
    // Parses a local time with milliseconds; text not in exactly this form gives an invalid
    // QDateTime.
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

}  // namespace

class TestClockModel : public QObject {
    Q_OBJECT
private slots:
    void seedsFromWallTime_data();
    void seedsFromWallTime();
    void counting_data();
    void counting();
    void integrityBitKeptAndStopHoldsTime();
    void alarm_data();
    void alarm();
    void flagsClearOnlyByWritingZero();
    void timer_data();
    void timer();
    void registersReadBackAndPointerWraps();
    void inDefaultPopulation();
};

void TestClockModel::seedsFromWallTime_data()
{
    QTest::addColumn<QDateTime>("wall");
    QTest::addColumn<QByteArray>("time");  // registers 0x02..0x08
    // Each expected string holds the seven time registers in BCD: seconds, minutes, hours, day,
    // weekday, month, year. Weekday counts Sunday as 1, and the month byte carries a century bit
    // 0x80 that is set for 19xx years, so December 1999 gives 0x92.
    QTest::newRow("leap day, Thursday") << at("2024-02-29 23:59:58.000") << QByteArray::fromHex("58592329050224");
    QTest::newRow("19xx sets century, Friday") << at("1999-12-31 07:05:09.500") << QByteArray::fromHex("09050731069299");
    QTest::newRow("Sunday is 1") << at("2023-01-01 00:00:00.000") << QByteArray::fromHex("00000001010123");
    QTest::newRow("Saturday is 7") << at("2022-12-31 12:30:45.000") << QByteArray::fromHex("45301231071222");
}

void TestClockModel::seedsFromWallTime()
{
    QFETCH(QDateTime, wall);
    QFETCH(QByteArray, time);
    Fixture f(wall);
    QCOMPARE(f.read(0x02, 7).toHex(), time.toHex());
    // A second read gives the same seconds because the clock moves only through advance(), so the
    // .500 fraction in the 1999 row never carries.
    QCOMPARE(f.read(0x02, 1).toHex(), time.left(1).toHex());  // still frozen
}

void TestClockModel::counting_data()
{
    QTest::addColumn<QByteArray>("set");  // written to 0x02..0x08
    QTest::addColumn<qint64>("advanceMs");
    QTest::addColumn<QByteArray>("expect");
    const QByteArray base = QByteArray::fromHex("58592329050224");  // 2024-02-29 23:59:58 Thu
    QTest::newRow("under a second") << base << qint64(999) << base;
    QTest::newRow("one second") << base << qint64(1000) << QByteArray::fromHex("59592329050224");
    // Two seconds from 23:59:58 on the leap day roll seconds, minutes, hours and day at once, and
    // the weekday steps from 5 to 6.
    QTest::newRow("leap day to March") << base << qint64(2000) << QByteArray::fromHex("00000001060324");
    QTest::newRow("28 Feb in a leap year")
        << QByteArray::fromHex("59592328040224") << qint64(1000) << QByteArray::fromHex("00000029050224");
    QTest::newRow("28 Feb in a common year")
        << QByteArray::fromHex("59592328040223") << qint64(1000) << QByteArray::fromHex("00000001050323");
    QTest::newRow("30 April")
        << QByteArray::fromHex("59592330020424") << qint64(1000) << QByteArray::fromHex("00000001030524");
    // The century bit in the month byte flips as the year wraps from 99 to 00. It is cleared here
    // (0x92 to 0x01) and set in the next row (0x12 to 0x81).
    QTest::newRow("1999 to 2000 clears century, Sat to Sun")
        << QByteArray::fromHex("59592331079299") << qint64(1000) << QByteArray::fromHex("00000001010100");
    QTest::newRow("2099 to 2100 sets century")
        << QByteArray::fromHex("59592331071299") << qint64(1000) << QByteArray::fromHex("00000001018100");
    // 5,400,000 ms is 90 minutes, so 08:30:00 becomes 10:00:00 with no date change. The next row's
    // 86,401,000 ms is a day plus a second, stepping day and weekday.
    QTest::newRow("an hour and a half")
        << QByteArray::fromHex("00300810031124") << qint64(5400000) << QByteArray::fromHex("00001010031124");
    QTest::newRow("a day and a second")
        << QByteArray::fromHex("00000010031124") << qint64(86401000) << QByteArray::fromHex("01000011041124");
    // 0x7F is not valid BCD seconds, yet the next tick still takes it to 00 and carries into the
    // minutes. Before that tick it reads back unchanged, as the next row checks.
    QTest::newRow("seconds 0x7F roll over")
        << QByteArray::fromHex("7F000010031124") << qint64(1000) << QByteArray::fromHex("00010010031124");
    QTest::newRow("seconds 0x7F stay until counted")
        << QByteArray::fromHex("7F000010031124") << qint64(500) << QByteArray::fromHex("7F000010031124");
    // A weekday written as 0 is expected to read 2 once the day rolls over, not 1.
    QTest::newRow("weekday 0 counts on to 2")
        << QByteArray::fromHex("59592310001124") << qint64(1000) << QByteArray::fromHex("00000011021124");
}

void TestClockModel::counting()
{
    QFETCH(QByteArray, set);
    QFETCH(qint64, advanceMs);
    QFETCH(QByteArray, expect);
    // The wall time has a .250 fraction, yet the rows expect no tick at 999 ms and one at 1000 ms.
    // Writing the time must therefore restart the sub-second count; otherwise 750 ms would already
    // tick.
    Fixture f(at("2020-06-15 10:00:00.250"));
    // Pointer byte 0x02 followed by the seven time bytes, so one write sets the whole time block.
    std::vector<uint8_t> bytes{0x02};
    bytes.insert(bytes.end(), set.begin(), set.end());
    f.dev->write(bytes);
    f.advance(advanceMs);
    QCOMPARE(f.read(0x02, 7).toHex(), expect.toHex());
}

void TestClockModel::integrityBitKeptAndStopHoldsTime()
{
    Fixture f(at("2024-05-01 12:00:00.000"));
    // Bit 7 of the seconds register survives counting: 0xC5 reads back, then ticks to 0xC6 with
    // only the BCD seconds going from 45 to 46. Writing 0x45 clears the bit again.
    f.write({0x02, 0xC5});
    QCOMPARE(f.read(0x02, 1).toHex(), QByteArray("c5"));
    f.advance(1000);
    QCOMPARE(f.read(0x02, 1).toHex(), QByteArray("c6"));
    f.write({0x02, 0x45});
    QCOMPARE(f.read(0x02, 1).toHex(), QByteArray("45"));

    // With STOP set, five seconds pass without counting. The three bytes from 0x00 show 0x20 as
    // written, register 0x01 at 00, and the seconds still at 45.
    f.write({0x00, 0x20});  // STOP
    f.advance(5000);
    QCOMPARE(f.read(0x00, 3).toHex(), QByteArray("200045"));
    // Clearing STOP restarts the sub-second count from zero, so the first tick comes a full 1000
    // ms later, not at 999.
    f.write({0x00, 0x00});
    f.advance(999);
    QCOMPARE(f.read(0x02, 1).toHex(), QByteArray("45"));
    f.advance(1);
    QCOMPARE(f.read(0x02, 1).toHex(), QByteArray("46"));
}

void TestClockModel::alarm_data()
{
    QTest::addColumn<QByteArray>("alarm");  // 0x09..0x0C
    QTest::addColumn<qint64>("advanceMs");
    QTest::addColumn<bool>("af");
    // The clock starts at 2024-05-01 (Wednesday, 4) 23:58:30.
    QTest::newRow("minute matches at 23:59") << QByteArray::fromHex("59808080") << qint64(30000) << true;
    QTest::newRow("not yet at 23:58:59") << QByteArray::fromHex("59808080") << qint64(29999) << false;
    // Bit 7 set in an alarm byte turns that field off. With all four off, AF never sets, though
    // 0xD9 holds the matching minute 59 under bit 7.
    QTest::newRow("all fields off") << QByteArray::fromHex("d9a3b1c4") << qint64(30000) << false;
    QTest::newRow("minute and hour") << QByteArray::fromHex("59238080") << qint64(30000) << true;
    QTest::newRow("hour does not match") << QByteArray::fromHex("59228080") << qint64(30000) << false;
    // 90 s from 23:58:30 is 00:00:00 on 2 May, a Thursday (weekday 5). The day and weekday alarms
    // match at exactly that tick and not a millisecond before.
    QTest::newRow("day 2 at midnight") << QByteArray::fromHex("80800280") << qint64(90000) << true;
    QTest::newRow("weekday 5 at midnight") << QByteArray::fromHex("80808005") << qint64(90000) << true;
    QTest::newRow("weekday 5 before midnight") << QByteArray::fromHex("80808005") << qint64(89999) << false;
    // Minute 57 lies behind the start, and the 90 s run never counts into it again, so AF stays
    // clear.
    QTest::newRow("matching minute passed a day ago") << QByteArray::fromHex("57808080") << qint64(90000) << false;
}

void TestClockModel::alarm()
{
    QFETCH(QByteArray, alarm);
    QFETCH(qint64, advanceMs);
    QFETCH(bool, af);
    Fixture f(at("2024-05-01 23:58:30.000"));
    std::vector<uint8_t> bytes{0x09};
    bytes.insert(bytes.end(), alarm.begin(), alarm.end());
    f.dev->write(bytes);
    f.advance(advanceMs);
    QCOMPARE(f.flag(0x08), af);
    QCOMPARE(f.read(0x09, 4).toHex(), alarm.toHex());  // read back as written
}

void TestClockModel::flagsClearOnlyByWritingZero()
{
    Fixture f(at("2024-05-01 23:58:30.000"));
    f.write({0x01, 0x1F});  // AF and TF cannot be set by writing
    // 0x1F reads back as 0x13: bits 0x08 (AF) and 0x04 (TF) are dropped while the other written
    // bits stay.
    QCOMPARE(f.read(0x01, 1).toHex(), QByteArray("13"));
    f.write({0x09, 0x59});
    f.write({0x0E, 0x82, 0x01});  // 1 Hz, one period
    // 30 s reaches the 23:59 alarm minute and lets the 1 Hz single-period timer fire, so both
    // flags show in 0x1f.
    f.advance(30000);
    QCOMPARE(f.read(0x01, 1).toHex(), QByteArray("1f"));
    f.write({0x01, 0x1B});  // clears TF, keeps AF
    QCOMPARE(f.read(0x01, 1).toHex(), QByteArray("1b"));
    f.write({0x01, 0x00});
    QCOMPARE(f.read(0x01, 1).toHex(), QByteArray("00"));
    f.advance(1000);  // the timer counts on and fires again
    QVERIFY(f.flag(0x04));
}

void TestClockModel::timer_data()
{
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("reload");
    QTest::addColumn<qint64>("advanceMs");
    QTest::addColumn<bool>("tf");
    QTest::addColumn<int>("count");
    // Bit 7 of the control byte enables the timer, and its low two bits pick 4096 Hz, 64 Hz, 1 Hz
    // or 1/60 Hz. Sixteen 4096 Hz periods take about 3.9 ms, so at 3 ms twelve have passed and 16
    // − 12 = 4 remain.
    QTest::newRow("4096 Hz, 16 periods not yet") << 0x80 << 16 << qint64(3) << false << 4;
    // When the count runs out, TF sets and the counter reloads, so it reads the reload value 16
    // again.
    QTest::newRow("4096 Hz, 16 periods") << 0x80 << 16 << qint64(4) << true << 16;
    QTest::newRow("64 Hz, 64 periods") << 0x81 << 64 << qint64(1000) << true << 64;
    QTest::newRow("64 Hz, half way") << 0x81 << 64 << qint64(500) << false << 32;
    QTest::newRow("1 Hz, 5 s not yet") << 0x82 << 5 << qint64(4999) << false << 1;
    QTest::newRow("1 Hz, 5 s") << 0x82 << 5 << qint64(5000) << true << 5;
    QTest::newRow("1/60 Hz, a minute") << 0x83 << 1 << qint64(60000) << true << 1;
    QTest::newRow("1/60 Hz, not yet") << 0x83 << 1 << qint64(59999) << false << 1;
    // 0x02 lacks bit 7, so nothing counts and the count stays at its reload of 5.
    QTest::newRow("disabled") << 0x02 << 5 << qint64(60000) << false << 5;
    // A reload of 0 leaves the counter at 0 and never sets TF, even with the timer enabled.
    QTest::newRow("reload 0 never fires") << 0x80 << 0 << qint64(60000) << false << 0;
}

void TestClockModel::timer()
{
    QFETCH(int, control);
    QFETCH(int, reload);
    QFETCH(qint64, advanceMs);
    QFETCH(bool, tf);
    QFETCH(int, count);
    Fixture f(at("2024-05-01 10:00:00.000"));
    f.write({0x0E, static_cast<uint8_t>(control), static_cast<uint8_t>(reload)});
    f.advance(advanceMs);
    QCOMPARE(f.flag(0x04), tf);
    QCOMPARE(f.dev->timerCount(), count);
    QByteArray written;
    written.append(static_cast<char>(control)).append(static_cast<char>(reload));
    // Control and reload read back exactly as written, whatever the timer has done since.
    QCOMPARE(f.read(0x0E, 2).toHex(), written.toHex());
}

void TestClockModel::registersReadBackAndPointerWraps()
{
    Fixture f(at("2024-05-01 10:00:00.000"));
    // Reset values from 0x09: the four alarm fields off with bit 7 set, then the timer control and
    // reload.
    QCOMPARE(f.read(0x09, 7).toHex(), QByteArray("80808080800300"));  // at start
    f.write({0x09, 0x12, 0x34, 0x56, 0x07, 0x83, 0x03, 0xA5});
    QCOMPARE(f.read(0x09, 7).toHex(), QByteArray("123456078303a5"));
    // Reading on from 0x0F wraps to 0x00; unused control bits read 0.
    f.write({0x00, 0xFF});
    QCOMPARE(f.read(0x0F, 2).toHex(), QByteArray("a5a8"));
    // A date read of nine bytes from 0x05 reaches 0x0D.
    QCOMPARE(f.read(0x05, 9).toHex(), QByteArray("010405241234560783"));
}

void TestClockModel::inDefaultPopulation()
{
    test::TestBoard tb;
    Report in{};
    // The default test board already carries the clock at 0xA2. The three-byte time read through
    // the link is expected to leave byte 2 of the reply at 0.
    tb.link().I2CReadArray(0xA2, 0x02, 3, in);
    QCOMPARE(int(in[2]), 0);
    QVERIFY(tb.board().i2cAs<RT0001Device>(0xA2));
}

QTEST_MAIN(TestClockModel)
#include "tst_clock_model.moc"
