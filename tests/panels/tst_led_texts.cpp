// The LED dimmer and blinker panels' arithmetic and member table, without widgets.
#include "panels/led/LedMembers.h"

#include <QtTest>

using namespace tarrow::led;

class TestLedTexts : public QObject {
    Q_OBJECT
private slots:
    void periodAndFrequency_data();
    void periodAndFrequency();
    void duty_data();
    void duty();
    void userLocale();
    void selectorFields_data();
    void selectorFields();
    void registerNumbers_data();
    void registerNumbers();
};

// The rows expect period = (prescaler + 1) / rate and frequency = rate / (prescaler + 1). For
// example, blinker 255 gives 256 / 40 = 6.400 sec and 40 / 256 = 0.15625 Hz.
void TestLedTexts::periodAndFrequency_data()
{
    QTest::addColumn<int>("prescaler");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("frequency");
    QTest::newRow("dimmer 0") << 0 << 152 << 3 << "0.007 sec" << "152.000 Hz";
    // 256 / 152 = 1.6842 gives 1.684 sec. 152 / 256 = 0.59375 gives 0.594 Hz, so the text is
    // rounded, not truncated.
    QTest::newRow("dimmer 255") << 255 << 152 << 3 << "1.684 sec" << "0.594 Hz";
    QTest::newRow("blinker 0") << 0 << 40 << 3 << "0.025 sec" << "40.000 Hz";
    // The decimals argument reaches only the frequency text; the period stays at three places.
    QTest::newRow("blinker 0, 5 decimals") << 0 << 40 << 5 << "0.025 sec" << "40.00000 Hz";
    QTest::newRow("blinker 255") << 255 << 40 << 3 << "6.400 sec" << "0.156 Hz";
    QTest::newRow("blinker 255, 5 decimals") << 255 << 40 << 5 << "6.400 sec" << "0.15625 Hz";
}

void TestLedTexts::periodAndFrequency()
{
    QFETCH(int, prescaler);
    QFETCH(int, rate);
    QFETCH(int, decimals);
    QFETCH(QString, period);
    QFETCH(QString, frequency);
    // The C locale fixes the decimal point, so the expected strings do not depend on the machine's
    // locale.
    const QLocale c(QLocale::C);
    QCOMPARE(periodText(prescaler, rate, c), period);
    QCOMPARE(frequencyText(prescaler, rate, decimals, c), frequency);
}

// The texts expect duty / 256 × 100 with two decimals, or (256 − duty) / 256 × 100 when inverted.
// So 128 gives 50.00 % either way, and 255 gives 99.61 % plain and 1 / 256 = 0.39 % inverted.
void TestLedTexts::duty_data()
{
    QTest::addColumn<int>("duty");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain 0") << 0 << false << "0.00 %";
    QTest::newRow("plain 128") << 128 << false << "50.00 %";
    QTest::newRow("plain 255") << 255 << false << "99.61 %";
    QTest::newRow("inverted 0") << 0 << true << "100.00 %";
    QTest::newRow("inverted 128") << 128 << true << "50.00 %";
    QTest::newRow("inverted 255") << 255 << true << "0.39 %";
}

void TestLedTexts::duty()
{
    QFETCH(int, duty);
    QFETCH(bool, inverted);
    QFETCH(QString, text);
    QCOMPARE(dutyText(duty, inverted, QLocale(QLocale::C)), text);
}

void TestLedTexts::userLocale()
{
    // The user's decimal separator, and no group separator in the thousands.
    const QLocale german(QLocale::German, QLocale::Germany);
    QCOMPARE(frequencyText(255, 40, 5, german), QStringLiteral("0,15625 Hz"));
    QCOMPARE(dutyText(255, false, german), QStringLiteral("99,61 %"));
    // The default locale is saved before setDefault and restored afterwards, so later tests in
    // this process see it again. The overloads without a locale argument use the default.
    const QLocale saved;
    QLocale::setDefault(german);
    QCOMPARE(periodText(255, 152), QStringLiteral("1,684 sec"));
    // With German grouping this would read 1.520,0; the expected text shows that grouping is
    // turned off.
    QCOMPARE(frequencyText(0, 1520, 1), QStringLiteral("1520,0 Hz"));
    QLocale::setDefault(saved);
}

// Each selector byte holds four 2-bit fields, and output % 4 picks the field. Output 5 is field 1
// (bits 3-2), so code 2 becomes 0x08, and the other six bits of the shadow are kept: 0xFF gives
// 0xFB.
void TestLedTexts::selectorFields_data()
{
    QTest::addColumn<int>("shadow");
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("result");
    QTest::newRow("output 5 to PWM0 touches bits 3-2 only") << 0x00 << 5 << 2 << 0x08;
    QTest::newRow("output 5 on a full byte") << 0xFF << 5 << 2 << 0xFB;
    // 0x55 has 01 in bits 1-0; replacing it with code 3 gives 0x57.
    QTest::newRow("output 0") << 0x55 << 0 << 3 << 0x57;
    // Bits 7-6 of 0x55 are 01; code 0 clears them, giving 0x15.
    QTest::newRow("output 15 is field 3") << 0x55 << 15 << 0 << 0x15;
}

void TestLedTexts::selectorFields()
{
    QFETCH(int, shadow);
    QFETCH(int, output);
    QFETCH(int, code);
    QFETCH(int, result);
    const uint8_t updated = withSelectorCode(static_cast<uint8_t>(shadow), output, code);
    QCOMPARE(int(updated), result);
    // Reading the code back from the updated byte checks that selectorCode extracts the same field
    // that withSelectorCode wrote.
    QCOMPARE(selectorCode(updated, output), code);
}

// The tables differ in selector count: one for LD0201 and LB0401, two for LD0801, four for LB1601.
// LB1601 also starts its prescaler at register 2 and uses Write All control 0x12 instead of 0x11.
void TestLedTexts::registerNumbers_data()
{
    QTest::addColumn<QString>("className");
    // PSC0, PWM0, PSC1, PWM1, LS0.., then Write All control byte and count, Read All count.
    QTest::addColumn<std::vector<int>>("numbers");
    QTest::newRow("LD0201") << "TfrmLD0201" << std::vector<int>{1, 2, 3, 4, 5, 0x11, 5, 6};
    QTest::newRow("LB0401") << "TfrmLB0401" << std::vector<int>{1, 2, 3, 4, 5, 0x11, 5, 6};
    QTest::newRow("LD0801") << "TfrmLD0801" << std::vector<int>{1, 2, 3, 4, 5, 6, 0x11, 6, 7};
    QTest::newRow("LB1601") << "TfrmLB1601" << std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 0x12, 8, 10};
}

void TestLedTexts::registerNumbers()
{
    QFETCH(QString, className);
    QFETCH(std::vector<int>, numbers);
    // A null result means the class name is not in the table; QVERIFY ends the row before the
    // pointer is used.
    const LedMember *m = findLedMember(className);
    QVERIFY(m);
    std::vector<int> got{m->prescalerRegister(0), m->dutyRegister(0), m->prescalerRegister(1), m->dutyRegister(1)};
    for (int i = 0; i < m->selectors(); ++i)
        got.push_back(m->selectorRegister(i));
    got.push_back(m->writeAllControl());
    got.push_back(m->writeAllCount());
    got.push_back(m->readAllCount());
    QCOMPARE(got, numbers);
    // The last selector covers the last four outputs, so 16 outputs give LED Selector 12-15. A
    // two-output part has a single selector captioned 0-1.
    QCOMPARE(m->registerCaption(m->selectorRegister(m->selectors() - 1)),
             m->outputs == 2 ? QStringLiteral("LED Selector 0-1")
                             : QStringLiteral("LED Selector %1-%2").arg(m->outputs - 4).arg(m->outputs - 1));
}

QTEST_MAIN(TestLedTexts)
#include "tst_led_texts.moc"
