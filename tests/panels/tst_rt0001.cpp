// The RT0001 clock panel against the clock model on the virtual board: creation, every control's
// write, the group reads, Reset and Write All, the timer edit, and the cyclic read.
#include "support/TestBoard.h"

#include "panels/clock_memory/RT0001.h"
#include "panels/common/UpDownButtons.h"
#include "panels/common/ClockDisplay.h"
#include "panels/common/DigitDisplay.h"
#include "core/PanelRegistry.h"
#include "sim/models/RT0001Device.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace tarrow;
using tarrow::test::bytes;
using tarrow::test::TestBoard;

namespace {

// The panel open on a board whose clock stands still at a known time.
struct Fixture {
    explicit Fixture(const QDateTime &wall = QDateTime(QDate(2024, 5, 1), QTime(12, 0, 0)))
    {
        // Freezing first keeps nowMs fixed, so the start time set on the next line puts the
        // board's wall time exactly at the requested moment, for example 12:00:00 by default, and
        // keeps it there until a test calls advance.
        tb.board().clock().freeze();
        tb.board().clock().setStartWallTime(wall.addMSecs(-tb.board().clock().nowMs()));
        // The clock model at I2C address 0xA2, the same address the panel reports as its
        // deviceAddress and that writes() filters on.
        dev = tb.board().i2cAs<sim::RT0001Device>(0xA2);
        tb.main().show();
        // The main window is shown and activated before the panel exists, and the result of the
        // wait is thrown away, so a window that never becomes active does not stop the fixture
        // from being built.
        tb.main().activateWindow();
        (void)QTest::qWaitForWindowActive(&tb.main());
        // The panel is created by its class name; qobject_cast leaves panel null if the created
        // window is of another type, which creation checks first.
        panel = qobject_cast<TfrmRT0001 *>(createChildWindow(&tb.main(), QStringLiteral("TfrmRT0001")));
    }
    // Looks a child up by object name anywhere below the panel, so nested group boxes need no
    // path.
    template <class T> T *find(const QString &name) const { return panel->findChild<T *>(name); }
    QAbstractButton *button(const QString &name) const { return find<QAbstractButton>(name); }
    void click(const QString &name) { button(name)->click(); }
    // Clicks the up or the down arrow of a TUpDownButtons; this is the only way the tests change
    // the spin-style values.
    void step(const QString &name, bool up)
    {
        auto *s = find<TUpDownButtons>(name);
        (up ? s->upButton() : s->downButton())->click();
    }
    // Runs "click:chbSTOP", "up:spnDay", "down:spnYear", "combo:cmbTimer=2", separated by spaces.
    void run(const QString &actions)
    {
        // Empty parts are skipped, so extra spaces in a data row do no harm.
        for (const QString &a : actions.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // kind is the text before the first colon and what is everything after it;
            // "combo:cmbTimer=2" gives kind "combo" and what "cmbTimer=2", which the combo branch
            // splits again at '=' into the name cmbTimer and the index 2.
            const QString kind = a.section(QLatin1Char(':'), 0, 0), what = a.section(QLatin1Char(':'), 1);
            // QFAIL records the failure and returns from run only; the calling test goes on but is
            // already marked failed.
            if (kind == QLatin1String("click"))
                click(what);
            else if (kind == QLatin1String("up") || kind == QLatin1String("down"))
                step(what, kind == QLatin1String("up"));
            else if (kind == QLatin1String("combo"))
                find<QComboBox>(what.section(QLatin1Char('='), 0, 0))->setCurrentIndex(what.section(QLatin1Char('='), 1).toInt());
            else
                QFAIL(qPrintable(QStringLiteral("unknown action ") + a));
        }
    }
    // Register writes to 0xA2 since the last clearRecord, as "0C=84" words.
    QString writes() const
    {
        // Each recorded request becomes one word, in order: those with 5, 2 and 0 at indices 2 to
        // 4 and 0xA2 at index 6 give register and value from indices 7 and 8, and every other
        // request, reads included, gives "other".
        QStringList out;
        for (const Report &r : tb.requests()) {
            if (r[2] == 5 && r[3] == 2 && r[4] == 0 && r[6] == 0xA2)
                out << QStringLiteral("%1=%2").arg(r[7], 2, 16, QLatin1Char('0')).arg(r[8], 2, 16, QLatin1Char('0')).toUpper();
            else
                out << QStringLiteral("other");
        }
        // With nothing recorded the result is the empty string, which autoWriteOffWritesNothing
        // compares against QString().
        return out.join(QLatin1Char(' '));
    }
    // The sixteen grid cells for registers 0x00 to 0x0F, space-separated, in the format of the
    // expected strings in readAllAndCaptionsFromRead and resetThenWriteAll.
    QString cells() const
    {
        QStringList c;
        for (int r = 0; r < 16; ++r)
            c << panel->cell(r);
        return c.join(QLatin1Char(' '));
    }
    // Hands the bytes straight to the model; as readDateYears builds it, the first byte is the
    // start register and the rest are the values, so {0x02, 0xC5} sets register 02 alone.
    void setDevice(std::initializer_list<uint8_t> bytes) { dev->write(std::vector<uint8_t>(bytes)); }

    // tb is declared first, so the board exists before the constructor body uses it.
    TestBoard tb;
    // Neither pointer is owned: Fixture never deletes the model or the panel.
    sim::RT0001Device *dev = nullptr;
    TfrmRT0001 *panel = nullptr;
};

}  // namespace

// Each slot is one test; a slot named with _data supplies the rows that QFETCH reads in the slot
// of the same name.
class TestRt0001 : public QObject {
    Q_OBJECT
private slots:
    void creation();
    void controlWrites_data();
    void controlWrites();
    void autoWriteOffWritesNothing();
    void readTimeWithIntegrityBit();
    void readDateYears_data();
    void readDateYears();
    void timerEdit();
    void timerEditFilteredKeys_data();
    void timerEditFilteredKeys();
    void readRegister();
    void readAllAndCaptionsFromRead();
    void resetThenWriteAll();
    void cyclicRead();
    void cyclicReadStops_data();
    void cyclicReadStops();
    void screenshot();
};

void TestRt0001::creation()
{
    // The panel seeds its date from the PC clock, not from the frozen board clock, so the expected
    // values are derived from the current date read just before creation.
    const QDateTime before = QDateTime::currentDateTime();
    Fixture f;
    QVERIFY(f.panel);
    QCOMPARE(f.panel->windowTitle(), QStringLiteral("RT0001 Real time clock/calendar"));
    QCOMPARE(f.panel->property("deviceAddress").toInt(), 0xA2);
    QCOMPARE(instanceReference(QStringLiteral("TfrmRT0001")).data(), static_cast<QWidget *>(f.panel));

    // Seeded from the PC's date; the one write is the alarm weekday with its alarm disabled.
    const QDate d = before.date();
    // Qt numbers Monday 1 to Sunday 7; the panel counts Sunday as 1 and Saturday as 7, so Sunday 7
    // gives 7 % 7 + 1 = 1, Wednesday 3 gives 4.
    const int wd = d.dayOfWeek() % 7 + 1;
    // The record is not cleared, so creation must produce exactly one write; a Wednesday gives
    // 0x80 | 4 and the word "0C=84".
    QCOMPARE(f.writes(), QStringLiteral("0C=%1").arg(0x80 | wd, 2, 16, QLatin1Char('0')).toUpper());
    QCOMPARE(f.panel->cell(0x05), QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')));
    QCOMPARE(f.panel->cell(0x06), QStringLiteral("0%1").arg(wd));
    // Cell 08 holds only the last two digits of the year while LEDyear shows all four.
    QCOMPARE(f.panel->cell(0x08), QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0')));
    QCOMPARE(f.find<ui::TDigitDisplay>("LEDyear")->value(), d.year());
    QCOMPARE(f.find<ui::TDigitDisplay>("LEDalarmday")->value(), d.day());
    for (int r : {0x00, 0x01})
        QCOMPARE(f.panel->cell(r), QStringLiteral("00"));
    QCOMPARE(f.panel->cell(0x09), QStringLiteral("80"));
    QCOMPARE(f.panel->cell(0x0A), QStringLiteral("80"));
    // Only the first digit of cell 0B is checked: 0x80 plus the tens of the day, so day 25 gives 8
    // + 2, shown as the hex digit "A".
    QCOMPARE(f.panel->cell(0x0B).left(1), QStringLiteral("%1").arg(8 + d.day() / 10, 0, 16).toUpper());
    // Registers 0D, 0E and 0F read as one string must be "80", "03" and "FF".
    QCOMPARE(f.panel->cell(0x0D) + f.panel->cell(0x0E) + f.panel->cell(0x0F), QStringLiteral("8003FF"));
    QCOMPARE(f.find<QComboBox>("cmbTimer")->currentText(), QStringLiteral("1/60 Hz"));
    QCOMPARE(f.find<QComboBox>("cmbCLKOUT")->currentText(), QStringLiteral("32.768 kHz"));
    QCOMPARE(f.button("chbVL")->text(), QStringLiteral("not guaranteed"));
    QVERIFY(!f.button("chbVL")->isChecked());
    QCOMPARE(f.button("chbAutoWrite")->text(), QStringLiteral("Auto Write"));
    QCOMPARE(f.button("btnCyclic")->text(), QStringLiteral("Cyclic Read Start"));
    QCOMPARE(f.find<QLabel>("lblActive")->text(), QStringLiteral("Active Register = 0x00"));
    QCOMPARE(f.button("chbSTOP")->toolTip(), QStringLiteral("0: RTC source clock runs\n1: the RTC clock is stopped"));
    QCOMPARE(f.button("btnReset")->toolTip(),
             QStringLiteral("Reset all the registers to 0x00 (no write to RT0001). No I2C data is transmitted."));
    // The device got it.
    QCOMPARE(int(f.dev->current(0x0C)), 0x80 | wd);
}

void TestRt0001::controlWrites_data()
{
    // Every row starts after Reset: cells 00 .. 00 80 80 80 80 00 00 00, clock 00:00:00, day and
    // month 0, weekday 0, year 2000, alarm 00:00 on day 1, weekday 1, alarms disabled.
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("writes");
    QTest::addColumn<QString>("shown");  // "name=text" of a control or "cell0D=80"
    // The control register collects bits: TEST1 gives 80 alone, STOP gives 20 and TESTC then adds
    // 08, so the second write is 28.
    QTest::newRow("TEST") << "click:chbTEST1" << "00=80" << "cell00=80";
    QTest::newRow("STOP then TESTC") << "click:chbSTOP click:chbTESTC" << "00=20 00=28" << "cell00=28";
    QTest::newRow("TI/TP") << "click:chbTI" << "01=10" << "cell01=10";
    QTest::newRow("AF on and off") << "click:chbAF click:chbAF" << "01=08 01=00" << "cell01=00";
    // Time values wrap at their limits: seconds 00 down gives 59, hours 00 down gives 23.
    QTest::newRow("seconds up") << "up:spnSeconds" << "02=01" << "Clock=00:00:01";
    QTest::newRow("seconds down wraps") << "down:spnSeconds" << "02=59" << "Clock=00:00:59";
    QTest::newRow("minutes down wraps") << "down:spnMinutes" << "03=59" << "Clock=00:59:00";
    QTest::newRow("hours down wraps") << "down:spnHours" << "04=23" << "Clock=23:00:00";
    // The integrity box sets bit 0x80 of the seconds register and stepping keeps it, so 80 goes to
    // 81.
    QTest::newRow("integrity on, seconds up") << "click:chbVL up:spnSeconds" << "02=80 02=81" << "chbVL=not guaranteed";
    QTest::newRow("integrity on and off") << "click:chbVL click:chbVL" << "02=80 02=00" << "chbVL=guaranteed";
    // Day, weekday and month start at 0 after Reset; down from 0 goes to the top of the range (31,
    // 7, 12) and up goes to 1.
    QTest::newRow("day up from 0") << "up:spnDay" << "05=01" << "LEDday=01";
    QTest::newRow("day down from 0") << "down:spnDay" << "05=31" << "LEDday=31";
    QTest::newRow("weekday down from 0") << "down:spnWeekday" << "06=07" << "lblWeekday=SAT";
    QTest::newRow("weekday up from 0") << "up:spnWeekday" << "06=01" << "lblWeekday=SUN";
    QTest::newRow("weekday 1 down to 7") << "up:spnWeekday down:spnWeekday" << "06=01 06=07" << "lblWeekday=SAT";
    QTest::newRow("month down from 0") << "down:spnMonth" << "07=12" << "LEDmonth=12";
    QTest::newRow("year up") << "up:spnYear" << "08=01" << "LEDyear=2001";
    // Stepping the year from 2000 down to 1999 writes the year 99 and then sets the century bit
    // 0x80 in the month register, so two words appear; stepping back to 2000 clears it again with
    // 00.
    QTest::newRow("year down into 19xx") << "down:spnYear" << "08=99 07=80" << "cell07=80";
    QTest::newRow("year back into 20xx") << "down:spnYear up:spnYear" << "08=99 07=80 08=00 07=00" << "cell08=00";
    // With the century bit set, month up from 0 writes 0x80 | 0x01, so the century survives a
    // month change.
    QTest::newRow("month keeps the century") << "down:spnYear up:spnMonth" << "08=99 07=80 07=81" << "cell07=81";
    // Each alarm register carries the disable bit 0x80 with the BCD value: alarm hours down from 0
    // gives 0x80 | 0x23 = A3, alarm day down from 1 gives 0x80 | 0x31 = B1.
    QTest::newRow("alarm minutes up") << "up:spnAlarmMinutes" << "09=81" << "AlarmClock=00:01";
    QTest::newRow("alarm hours down") << "down:spnAlarmHours" << "0A=A3" << "AlarmClock=23:00";
    QTest::newRow("alarm day down from 1, up from 31")
        << "down:spnAlarmDay up:spnAlarmDay" << "0B=B1 0B=81" << "LEDalarmday=01";
    QTest::newRow("alarm weekday down from 1") << "down:spnAlarmWeekday" << "0C=87" << "lblAlarmWeekday=SAT";
    QTest::newRow("alarm weekday up from 7")
        << "down:spnAlarmWeekday up:spnAlarmWeekday" << "0C=87 0C=81" << "lblAlarmWeekday=SUN";
    // After Reset the alarm boxes are checked with 0x80 in their registers; one click clears the
    // bit and enables that alarm, a second click sets it again.
    QTest::newRow("minute alarm enabled") << "click:chbMinuteAlarm" << "09=00" << "chbMinuteAlarm=Minute Alarm Enabled";
    QTest::newRow("hour alarm enabled, hour up") << "click:chbHourAlarm up:spnAlarmHours" << "0A=00 0A=01"
                                                 << "chbHourAlarm=Hour Alarm Enabled";
    QTest::newRow("day alarm off again") << "click:chbDayAlarm click:chbDayAlarm" << "0B=00 0B=80"
                                         << "chbDayAlarm=Day Alarm Disabled";
    QTest::newRow("weekday alarm enabled") << "click:chbWeekdayAlarm" << "0C=00" << "chbWeekdayAlarm=Weekday Alm Enabled";
    QTest::newRow("weekday alarm disabled") << "click:chbWeekdayAlarm click:chbWeekdayAlarm" << "0C=00 0C=80"
                                            << "chbWeekdayAlarm=Weekday Alm Disabled";
    // The CLKOUT box sets bit 0x80 of register 0D; choosing a frequency writes the combo index
    // into the low bits and leaves the active bit clear, so index 3 gives 03.
    QTest::newRow("CLKOUT active") << "click:chbCLKOUT" << "0D=80" << "chbCLKOUT=CLKOUT active";
    QTest::newRow("CLKOUT frequency") << "combo:cmbCLKOUT=3" << "0D=03" << "chbCLKOUT=CLKOUT inactive";
    // Register 0E works the same way: the enable box gives 80, the timer frequency index 2 gives
    // 02.
    QTest::newRow("timer enabled") << "click:chbTimerDisable" << "0E=80" << "chbTimerDisable=Timer Enabled";
    QTest::newRow("timer frequency") << "combo:cmbTimer=2" << "0E=02" << "chbTimerDisable=Timer Disabled";
}

void TestRt0001::controlWrites()
{
    QFETCH(QString, actions);
    QFETCH(QString, writes);
    QFETCH(QString, shown);
    Fixture f;
    // Reset sends nothing to the device, so each row starts from the same local image, and the
    // record is cleared so only the row's own writes are compared.
    f.click(QStringLiteral("btnReset"));
    f.tb.clearRecord();
    f.run(actions);
    QCOMPARE(f.writes(), writes);
    // shown is split at its first '='; for "cell07=80" the name is cell07 and the text 80.
    const QString name = shown.section(QLatin1Char('='), 0, 0), text = shown.section(QLatin1Char('='), 1);
    QString actual;
    // "cellNN" is parsed as hex, so cell0D is register 13; other names are tried as clock display,
    // digit display, label and button in this order, and the first type under which the name is
    // found supplies the text. If none matches, actual stays empty.
    if (name.startsWith(QLatin1String("cell")))
        actual = f.panel->cell(name.mid(4).toInt(nullptr, 16));
    else if (auto *c = f.find<ui::TClockDisplay>(name))
        actual = c->text();
    else if (auto *d = f.find<ui::TDigitDisplay>(name))
        actual = d->text();
    else if (auto *l = f.find<QLabel>(name))
        actual = l->text();
    else if (auto *b = f.find<QAbstractButton>(name))
        actual = b->text();
    QCOMPARE(actual, text);
    // What was written is what the grid shows.
    const QString last = writes.section(QLatin1Char(' '), -1);
    QCOMPARE(f.panel->cell(last.left(2).toInt(nullptr, 16)), last.mid(3));
}

void TestRt0001::autoWriteOffWritesNothing()
{
    Fixture f;
    f.tb.clearRecord();
    // Auto Write starts checked, so this click turns it off; the caption stays "Auto Write" either
    // way.
    f.click(QStringLiteral("chbAutoWrite"));
    QCOMPARE(f.button("chbAutoWrite")->text(), QStringLiteral("Auto Write"));
    // None of these controls may send anything or raise a message, yet the grid still follows
    // them: STOP alone leaves cell 00 at 20.
    f.run(QStringLiteral("click:chbSTOP up:spnSeconds up:spnYear click:chbCLKOUT combo:cmbTimer=1"));
    f.find<QLineEdit>("edtTimer")->selectAll();
    QTest::keyClicks(f.find<QLineEdit>("edtTimer"), QStringLiteral("1"));
    QCOMPARE(f.writes(), QString());
    QCOMPARE(f.tb.takeMessages(), QStringList());
    QCOMPARE(f.panel->cell(0x00), QStringLiteral("20"));
    // Write Register writes the selected cell whatever Auto Write says.
    f.find<QTableWidget>("stgRegisters")->setCurrentCell(0x0E, 1);
    QCOMPARE(f.find<QLabel>("lblActive")->text(), QStringLiteral("Active Register = 0x0E"));
    f.click(QStringLiteral("btnWriteRegister"));
    QCOMPARE(f.writes(), QStringLiteral("0E=01"));
    QCOMPARE(int(f.dev->current(0x0E)), 0x01);
}

void TestRt0001::readTimeWithIntegrityBit()
{
    Fixture f(QDateTime(QDate(2024, 5, 1), QTime(13, 27, 45)));
    // Seconds 45 with the integrity bit 0x80 gives C5, while minutes and hours come from the board
    // time 13:27.
    f.setDevice({0x02, 0xC5});
    f.tb.clearRecord();
    f.click(QStringLiteral("btnReadTime"));
    const auto rq = f.tb.requests();
    // bytes(r, a, b) takes indices a to b inclusive, as the counts show: indices 2 to 7 give six
    // values here and indices 1 to 7 give seven in resetThenWriteAll.
    QCOMPARE(rq.size(), size_t(1));
    QCOMPARE(bytes(rq[0], 2, 7), (std::vector<int>{5, 1, 3, 0, 0xA2, 0x02}));
    QCOMPARE(f.find<ui::TClockDisplay>("Clock")->text(), QStringLiteral("13:27:45"));
    QVERIFY(f.button("chbVL")->isChecked());
    QCOMPARE(f.button("chbVL")->text(), QStringLiteral("not guaranteed"));
    QCOMPARE(f.panel->cell(0x02), QStringLiteral("C5"));
    f.tb.clearRecord();
    // Stepping keeps the integrity bit read from the device: C5 goes to C6.
    f.step(QStringLiteral("spnSeconds"), true);
    QCOMPARE(f.writes(), QStringLiteral("02=C6"));
    // The integrity box alone: 45 s with the bit, then without.
    f.step(QStringLiteral("spnSeconds"), false);
    f.tb.clearRecord();
    f.click(QStringLiteral("chbVL"));
    f.click(QStringLiteral("chbVL"));
    QCOMPARE(f.writes(), QStringLiteral("02=45 02=C5"));
    QCOMPARE(int(f.dev->current(0x02)), 0xC5);
    // A failed read changes nothing.
    f.tb.hid().forceStatusNext(2);
    f.setDevice({0x02, 0x10});
    f.click(QStringLiteral("btnReadTime"));
    QCOMPARE(f.find<ui::TClockDisplay>("Clock")->text(), QStringLiteral("13:27:45"));
}

void TestRt0001::readDateYears_data()
{
    QTest::addColumn<QByteArray>("date");  // registers 0x05..0x08 on the device
    QTest::addColumn<QString>("shown");    // day.month.year, weekday
    QTest::addColumn<QString>("cells");    // cells 05..08
    QTest::newRow("2024") << QByteArray::fromHex("29040224") << "29.02.2024 WED" << "29 04 02 24";
    // The weekday is the second byte and 1 stands for Sunday, so 04 is WED and 02 is MON; a month
    // byte of 85 is the century bit with month 05, which turns year 24 into 1924.
    QTest::newRow("1924 from the century bit") << QByteArray::fromHex("01028524") << "01.05.1924 MON" << "01 02 85 24";
    QTest::newRow("1999") << QByteArray::fromHex("31069299") << "31.12.1999 FRI" << "31 06 92 99";
    // The cells keep the raw bytes while the displays show the panel's own decoding of them.
    QTest::newRow("out of range shown as decoded") << QByteArray::fromHex("3F001FFA") << "39.12.2099 SUN" << "3F 00 1F FA";
}

void TestRt0001::readDateYears()
{
    QFETCH(QByteArray, date);
    QFETCH(QString, shown);
    QFETCH(QString, cells);
    Fixture f;
    // The start register 05 goes in front of the four data bytes so the model's write fills
    // registers 05 to 08.
    std::vector<uint8_t> w{0x05};
    w.insert(w.end(), date.begin(), date.end());
    f.dev->write(w);
    f.tb.clearRecord();
    f.click(QStringLiteral("btnReadDate"));
    const auto rq = f.tb.requests();
    QCOMPARE(rq.size(), size_t(1));
    QCOMPARE(bytes(rq[0], 2, 7), (std::vector<int>{5, 1, 9, 0, 0xA2, 0x05}));
    const QString actual = QStringLiteral("%1.%2.%3 %4")
                               .arg(f.find<ui::TDigitDisplay>("LEDday")->text(), f.find<ui::TDigitDisplay>("LEDmonth")->text(),
                                    f.find<ui::TDigitDisplay>("LEDyear")->text(), f.find<QLabel>("lblWeekday")->text());
    QCOMPARE(actual, shown);
    QCOMPARE(QStringList({f.panel->cell(5), f.panel->cell(6), f.panel->cell(7), f.panel->cell(8)}).join(' '), cells);
}

void TestRt0001::timerEdit()
{
    Fixture f;
    auto *edit = f.find<QLineEdit>("edtTimer");
    edit->setFocus();
    edit->selectAll();
    // Backspace on the selected text empties the field, which the panel tries to convert at once.
    QTest::keyClick(edit, Qt::Key_Backspace);
    // An empty field cannot be converted: the message, no write, the cell keeps its value.
    QCOMPARE(f.tb.takeMessages(), QStringList{QStringLiteral("'' is not a valid hexadecimal value")});
    f.tb.clearRecord();
    // One digit already writes 07, while the cell keeps FF until the field holds two digits.
    QTest::keyClicks(edit, QStringLiteral("7"));
    QCOMPARE(f.writes(), QStringLiteral("0F=07"));
    QCOMPARE(f.panel->cell(0x0F), QStringLiteral("FF"));
    QTest::keyClicks(edit, QStringLiteral("a"));
    // Lower-case input is shown upper-case, and the write and the cell follow the two-digit value.
    QCOMPARE(edit->text(), QStringLiteral("7A"));
    QCOMPARE(f.panel->cell(0x0F), QStringLiteral("7A"));
    QCOMPARE(f.writes(), QStringLiteral("0F=07 0F=7A"));
    QCOMPARE(int(f.dev->current(0x0F)), 0x7A);
    // Leaving the field rewrites one digit as two.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    f.tb.takeMessages();
    QTest::keyClicks(edit, QStringLiteral("f"));
    f.tb.clearRecord();
    // Moving focus away pads the field to two digits and writes it again as 0F, without a message.
    f.find<QPushButton>("btnReadAll")->setFocus();
    QCOMPARE(edit->text(), QStringLiteral("0F"));
    QCOMPARE(f.panel->cell(0x0F), QStringLiteral("0F"));
    QCOMPARE(f.writes(), QStringLiteral("0F=0F"));
    QCOMPARE(f.tb.takeMessages(), QStringList());
}

void TestRt0001::timerEditFilteredKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::newRow("letters past F") << "GzZ" << "";
    QTest::newRow("space and punctuation") << " .,-+" << "";
    QTest::newRow("non-Latin") << QString::fromUtf8("äß€") << "";
    // Only the hex characters get through and come out upper-case: "x1!c" leaves "1C".
    QTest::newRow("hex among others") << "x1!c" << "1C";
}

void TestRt0001::timerEditFilteredKeys()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    Fixture f;
    auto *edit = f.find<QLineEdit>("edtTimer");
    edit->setFocus();
    edit->clear();
    f.tb.takeMessages();
    f.tb.clearRecord();
    for (const QChar c : typed) {
        // ASCII characters go as ordinary key clicks; the others are sent as Key_unknown events
        // carrying only their text.
        if (c.unicode() < 128) {
            QTest::keyClick(edit, c.toLatin1());
        } else {  // characters without a key of their own, as an input method sends them
            QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    QCOMPARE(edit->text(), text);
    // A write must happen exactly when at least one character was accepted.
    QCOMPARE(f.writes().isEmpty(), text.isEmpty());
}

void TestRt0001::readRegister()
{
    Fixture f;
    auto *grid = f.find<QTableWidget>("stgRegisters");
    // Row 0x0E is selected; the column does not matter to Read Register.
    grid->setCurrentCell(0x0E, 2);
    f.setDevice({0x0E, 0x82});
    // The first read gets the forced status, so cell 0E keeps its creation value 03 and the timer
    // box stays unchecked.
    f.tb.hid().forceStatusNext(2);
    f.tb.clearRecord();
    f.click(QStringLiteral("btnReadRegister"));
    QCOMPARE(f.panel->cell(0x0E), QStringLiteral("03"));
    QVERIFY(!f.button("chbTimerDisable")->isChecked());
    f.click(QStringLiteral("btnReadRegister"));
    const auto rq = f.tb.requests();
    QCOMPARE(rq.size(), size_t(2));
    QCOMPARE(bytes(rq[1], 2, 7), (std::vector<int>{5, 1, 1, 0, 0xA2, 0x0E}));
    // The second read takes one register: 0x82 checks the timer box through bit 0x80, and the low
    // bits 02 pick "1Hz" in the combo.
    QCOMPARE(f.panel->cell(0x0E), QStringLiteral("82"));
    QVERIFY(f.button("chbTimerDisable")->isChecked());
    QCOMPARE(f.button("chbTimerDisable")->text(), QStringLiteral("Timer Enabled"));
    QCOMPARE(f.find<QComboBox>("cmbTimer")->currentText(), QStringLiteral("1Hz"));
    // The failed and the good read are both recorded and neither is a write.
    QCOMPARE(f.writes(), QStringLiteral("other other"));  // the reads only
}

void TestRt0001::readAllAndCaptionsFromRead()
{
    Fixture f(QDateTime(QDate(2024, 5, 1), QTime(23, 59, 58)));
    // Register 00 is given FF but reads back as A8, exactly the TEST1, STOP and TESTC bits checked
    // below; register 01 reads 13 with TI and TIE but not AF.
    f.setDevice({0x00, 0xFF, 0x1F});
    f.setDevice({0x09, 0x7F, 0x3F, 0x00, 0x00, 0x01, 0x7E, 0x5A});
    f.tb.clearRecord();
    f.click(QStringLiteral("btnReadAll"));
    QCOMPARE(f.writes(), QStringLiteral("other"));
    // The time cells are the board time 23:59:58, the date cells the fixture's seeded date, and
    // cells 0B to 0F hold what the second setDevice wrote, as the model returns it.
    QCOMPARE(f.cells(), QStringLiteral("A8 13 58 59 23 01 04 05 24 7F 3F 00 00 01 02 5A"));
    QVERIFY(f.button("chbAutoWrite")->isChecked());
    QCOMPARE(f.find<ui::TClockDisplay>("AlarmClock")->text(), QStringLiteral("23:79"));
    QCOMPARE(f.find<ui::TDigitDisplay>("LEDalarmday")->text(), QStringLiteral("01"));
    QCOMPARE(f.find<QLabel>("lblAlarmWeekday")->text(), QStringLiteral("SUN"));
    // The captions set by a read are checked apart from those set by clicks in controlWrites_data.
    QCOMPARE(f.button("chbWeekdayAlarm")->text(), QStringLiteral("Weekday Alarm Enabled"));
    QCOMPARE(f.button("chbMinuteAlarm")->text(), QStringLiteral("Minute Alarm Enabled"));
    QCOMPARE(f.button("chbCLKOUT")->text(), QStringLiteral("CLKOUT Inactive"));
    QCOMPARE(f.find<QComboBox>("cmbCLKOUT")->currentText(), QStringLiteral("1024 Hz"));
    QCOMPARE(f.find<QLineEdit>("edtTimer")->text(), QStringLiteral("5A"));
    QVERIFY(f.button("chbTEST1")->isChecked() && f.button("chbSTOP")->isChecked() && f.button("chbTESTC")->isChecked());
    QVERIFY(f.button("chbTI")->isChecked() && !f.button("chbAF")->isChecked() && f.button("chbTIE")->isChecked());
    // The image follows the read: a click changes one bit of what was read.
    f.tb.clearRecord();
    f.click(QStringLiteral("chbSTOP"));
    // Clicking STOP clears 0x20 from the A8 just read, so the write is 88.
    QCOMPARE(f.writes(), QStringLiteral("00=88"));
}

void TestRt0001::resetThenWriteAll()
{
    Fixture f;
    f.setDevice({0x0F, 0xAA});
    f.tb.clearRecord();
    f.click(QStringLiteral("btnReset"));
    // Reset sends nothing and keeps Auto Write as it was: checked here, unchecked further down.
    QVERIFY(f.tb.requests().empty());
    QVERIFY(f.button("chbAutoWrite")->isChecked());
    QCOMPARE(f.cells(), QStringLiteral("00 00 00 00 00 00 00 00 00 80 80 80 80 00 00 00"));
    QCOMPARE(f.find<ui::TClockDisplay>("Clock")->text(), QStringLiteral("00:00:00"));
    QCOMPARE(f.button("chbVL")->text(), QStringLiteral("guaranteed"));
    QCOMPARE(f.find<ui::TDigitDisplay>("LEDday")->text() + f.find<ui::TDigitDisplay>("LEDmonth")->text(), QStringLiteral("0000"));
    QCOMPARE(f.find<QLabel>("lblWeekday")->text(), QStringLiteral("SUN"));
    QCOMPARE(f.find<ui::TDigitDisplay>("LEDyear")->value(), 2000);
    QCOMPARE(f.find<ui::TClockDisplay>("AlarmClock")->text(), QStringLiteral("00:00"));
    QCOMPARE(f.find<ui::TDigitDisplay>("LEDalarmday")->value(), 1);
    QCOMPARE(f.find<QLabel>("lblAlarmWeekday")->text(), QStringLiteral("SUN"));
    // The alarm boxes are checked while their registers hold 0x80.
    for (const char *b : {"chbMinuteAlarm", "chbHourAlarm", "chbDayAlarm", "chbWeekdayAlarm"})
        QVERIFY(f.button(QLatin1String(b))->isChecked());
    QCOMPARE(f.button("chbCLKOUT")->text(), QStringLiteral("CLKOUT Inactive"));
    QCOMPARE(f.find<QComboBox>("cmbCLKOUT")->currentText(), QStringLiteral("32.768 kHz"));
    QCOMPARE(f.button("chbTimerDisable")->text(), QStringLiteral("Timer Disabled"));
    QCOMPARE(f.find<QComboBox>("cmbTimer")->currentText(), QStringLiteral("4096 Hz"));
    QCOMPARE(f.find<QLineEdit>("edtTimer")->text(), QStringLiteral("00"));

    // Reset with Auto Write off leaves it off.
    f.click(QStringLiteral("chbAutoWrite"));
    f.click(QStringLiteral("btnReset"));
    QVERIFY(!f.button("chbAutoWrite")->isChecked());

    f.click(QStringLiteral("btnWriteAll"));
    const auto rq = f.tb.requests();
    QCOMPARE(rq.size(), size_t(1));
    // Write All is one request that starts at register 00 and carries 16 values, at indices 8 to
    // 23, in the order of the grid.
    QCOMPARE(bytes(rq[0], 1, 7), (std::vector<int>{23, 5, 16, 0, 0, 0xA2, 0x00}));
    QCOMPARE(bytes(rq[0], 8, 23), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0, 0, 0}));
    // All sixteen registers reached the device, the timer register too.
    std::vector<int> device;
    for (int r = 0; r < 16; ++r)
        device.push_back(f.dev->reg(r));
    QCOMPARE(device, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0, 0, 0}));
}

void TestRt0001::cyclicRead()
{
    Fixture f(QDateTime(QDate(2024, 5, 1), QTime(8, 15, 30)));
    auto *cyclic = f.button("btnCyclic");
    f.tb.clearRecord();
    cyclic->click();
    QCOMPARE(cyclic->text(), QStringLiteral("Cyclic Read Stop"));
    // The button turns red while reading and navy when stopped.
    QVERIFY(cyclic->styleSheet().contains(QLatin1String("red")));
    auto *timer = f.panel->findChild<QTimer *>(QStringLiteral("Timer"));
    QCOMPARE(timer->interval(), 450);
    QVERIFY(timer->isActive());
    // Starting sends nothing at once; the first read comes from the timer, 450 ms later.
    QVERIFY(f.tb.requests().empty());  // the click itself reads nothing
    auto *clock = f.find<ui::TClockDisplay>("Clock");
    QTRY_COMPARE_WITH_TIMEOUT(clock->text(), QStringLiteral("08:15:30"), 2000);
    // Board time only moves when advanced, so after 2000 ms a later tick must show two more
    // seconds.
    f.tb.board().clock().advance(2000);
    QTRY_COMPARE_WITH_TIMEOUT(clock->text(), QStringLiteral("08:15:32"), 2000);
    // Every request while reading cyclically is the same time read as Read Time.
    for (const Report &r : f.tb.requests())
        QCOMPARE(bytes(r, 2, 7), (std::vector<int>{5, 1, 3, 0, 0xA2, 0x02}));
    cyclic->click();
    QCOMPARE(cyclic->text(), QStringLiteral("Cyclic Read Start"));
    QVERIFY(cyclic->styleSheet().contains(QLatin1String("navy")));
    QVERIFY(!timer->isActive());
    f.tb.clearRecord();
    // 600 ms is longer than one 450 ms interval, so a timer still running would record at least
    // one read.
    QTest::qWait(600);
    QVERIFY(f.tb.requests().empty());
}

void TestRt0001::cyclicReadStops_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("failed read") << "fail";
    QTest::newRow("another window activated") << "deactivate";
    QTest::newRow("closed") << "close";
}

void TestRt0001::cyclicReadStops()
{
    QFETCH(QString, how);
    Fixture f;
    // The QPointer becomes null when the panel is deleted, which the close case waits for.
    QPointer<TfrmRT0001> panel = f.panel;
    auto *cyclic = f.button("btnCyclic");
    cyclic->click();
    QVERIFY(panel->cyclicReading());
    if (how == QLatin1String("fail")) {
        // After unplugging, the next timer read fails; the panel must stop on its own, reset the
        // button, and show "No Hardware Connected" in status bar panel 0.
        f.tb.hid().unplug();
        QTRY_VERIFY_WITH_TIMEOUT(!panel->cyclicReading(), 2000);
        QCOMPARE(cyclic->text(), QStringLiteral("Cyclic Read Start"));
        QVERIFY(cyclic->styleSheet().contains(QLatin1String("navy")));
        QCOMPARE(f.tb.panel(0), QStringLiteral("No Hardware Connected"));
    } else if (how == QLatin1String("deactivate")) {
        auto *other = f.tb.main().mdiArea()->addSubWindow(new QWidget);
        other->show();
        // Activating another subwindow stops reading at once, with no wait needed.
        f.tb.main().mdiArea()->setActiveSubWindow(other);
        QVERIFY(!panel->cyclicReading());
        QCOMPARE(cyclic->text(), QStringLiteral("Cyclic Read Start"));
    } else {
        // Closing the subwindow that holds the panel must end in the panel's deletion.
        panel->parentWidget()->close();
        QTRY_VERIFY(!panel);
    }
    f.tb.clearRecord();
    QTest::qWait(600);
    QVERIFY(f.tb.requests().empty());
}

void TestRt0001::screenshot()
{
    // A board of its own without Fixture: the clock is not frozen and no time is seeded.
    TestBoard tb;
    tb.main().resize(1100, 720);
    tb.main().show();
    auto *panel = qobject_cast<TfrmRT0001 *>(createChildWindow(&tb.main(), QStringLiteral("TfrmRT0001")));
    QVERIFY(QTest::qWaitForWindowExposed(&tb.main()));
    panel->findChild<QAbstractButton *>(QStringLiteral("btnReadAll"))->click();
    panel->findChild<QAbstractButton *>(QStringLiteral("btnCyclic"))->click();
    // 1200 ms spans two timer intervals, so the grabbed image shows the panel during cyclic
    // reading.
    QTest::qWait(1200);
    QVERIFY(panel->cyclicReading());
    QVERIFY(tb.main().grab().save(QStringLiteral("/tmp/rt0001_panel.png")));
}

// QTEST_MAIN creates the application and runs every slot; the moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestRt0001)
#include "tst_rt0001.moc"
