// The instrument-style displays of the clock panel: what they show, out-of-range values included.
#include "panels/common/ClockDisplay.h"
#include "panels/common/DigitDisplay.h"

#include <QHBoxLayout>
#include <QtTest>

using namespace tarrow::ui;

// Checks the text each display renders for given values, and saves a picture of four displays side
// by side.
class TestRt0001Displays : public QObject {
    Q_OBJECT
private slots:
    void digits_data();
    void digits();
    void clock();
    void screenshot();
};

void TestRt0001Displays::digits_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("day 5") << 2 << 0 << 5 << "05";
    QTest::newRow("day 45 as it is") << 2 << 0 << 45 << "45";
    QTest::newRow("month 0 after Reset") << 2 << 0 << 0 << "00";
    // A value too wide for the digit count shows as all nines, while value() still returns what
    // was set, here 150.
    QTest::newRow("two digits hold 99") << 2 << 0 << 150 << "99";
    QTest::newRow("year 2024") << 4 << 1 << 2024 << "2024";
    QTest::newRow("year 999") << 4 << 1 << 999 << "0999";
    // The minimum affects only the text: 0 shows as 0001, while value() still reports 0.
    QTest::newRow("year below its limit") << 4 << 1 << 0 << "0001";
}

void TestRt0001Displays::digits()
{
    QFETCH(int, digits);
    QFETCH(int, minimum);
    QFETCH(int, value);
    QFETCH(QString, text);
    TDigitDisplay d(digits);
    d.setMinimum(minimum);
    d.setValue(value);
    QCOMPARE(d.text(), text);
    QCOMPARE(d.value(), value);
    QCOMPARE(d.digitCount(), digits);
}

void TestRt0001Displays::clock()
{
    TClockDisplay c;
    // Clock fields are shown as given, with no range check, so 79 seconds appears as 79.
    c.setTime(12, 5, 79);
    QCOMPARE(c.text(), QStringLiteral("12:05:79"));
    c.setSeconds(7);
    QCOMPARE(c.text(), QStringLiteral("12:05:07"));
    // Built with false, the display has no seconds field and shows hours and minutes only.
    TClockDisplay alarm(false);
    alarm.setHours(23);
    alarm.setMinutes(59);
    QCOMPARE(alarm.text(), QStringLiteral("23:59"));
}

void TestRt0001Displays::screenshot()
{
    QWidget w;
    auto *l = new QHBoxLayout(&w);
    auto *c = new TClockDisplay(true);
    c->setTime(23, 59, 79);
    auto *a = new TClockDisplay(false);
    a->setTime(7, 30);
    auto *d = new TDigitDisplay(2);
    d->setValue(31);
    auto *y = new TDigitDisplay(4);
    y->setValue(1924);
    for (QWidget *x : {static_cast<QWidget *>(c), static_cast<QWidget *>(a), static_cast<QWidget *>(d), static_cast<QWidget *>(y)})
        l->addWidget(x);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Saving needs an exposed window, so this slot needs a display, and it needs write access to
    // /tmp.
    QVERIFY(w.grab().save(QStringLiteral("/tmp/rt0001_displays.png")));
}

QTEST_MAIN(TestRt0001Displays)
#include "tst_rt0001_displays.moc"
