// The numbers behind the thermal watchdog sensor panels, without widgets.

#include "panels/temperature/ThermalConversions.h"

#include <QtTest>

using namespace tarrow::ts;

// Checks the sensor arithmetic with no widgets involved: decoding temperature words, parsing typed
// thresholds and idle times, stepping them, and editing configuration bits through selector
// indexes.
class TestTsConversions : public QObject {
    Q_OBJECT
private slots:
    void temperatureWords_data();
    void temperatureWords();
    void thresholdEntries_data();
    void thresholdEntries();
    void thresholdWords_data();
    void thresholdWords();
    void thresholdSteps_data();
    void thresholdSteps();
    void tidleEntries_data();
    void tidleEntries();
    void tidleSteps_data();
    void tidleSteps();
    void configuration16_data();
    void configuration16();
    void configuration8_data();
    void configuration8();
};

namespace {
// The two locales cover both decimal separators: English writes 25.125 and German writes 25,125.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);
}  // namespace

void TestTsConversions::temperatureWords_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("config");  // -1: 11-bit form
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    // In the 11-bit form the signed word counts 1/256 of a degree in steps of 1/8. For example,
    // 0x1920 is 0x19 = 25 plus 0x20/256 = 0.125, and 0xFFE0 is -32/256 = -0.125. For 0x7FF0 the
    // bits below bit 5 are dropped, leaving 0x7FE0, which is 127.875.
    QTest::newRow("0x1920") << 0x1920 << -1 << english << "25.125°C";
    QTest::newRow("0xFFE0") << 0xFFE0 << -1 << english << "-0.125°C";
    QTest::newRow("0xC920") << 0xC920 << -1 << english << "-54.875°C";
    QTest::newRow("0x7FF0 low bits dropped") << 0x7FF0 << -1 << english << "127.875°C";
    QTest::newRow("0x8000") << 0x8000 << -1 << english << "-128.000°C";
    QTest::newRow("0x0000") << 0x0000 << -1 << english << "0.000°C";
    QTest::newRow("11-bit, German") << 0x1920 << -1 << german << "25,125°C";
    // Bit 4 of the configuration chooses the 13-bit form. Under 0x60A0 the word 0x1900 shifted
    // right by 4 gives 0x190 sixteenths, which is 25. Under 0x60B0 it is shifted right by 3,
    // giving 0x320 sixteenths, which is 50.
    QTest::newRow("12-bit 0x1900") << 0x1900 << 0x60A0 << english << "25.0000°C";
    QTest::newRow("13-bit 0x1900") << 0x1900 << 0x60B0 << english << "50.0000°C";
    QTest::newRow("12-bit 0xE700") << 0xE700 << 0x60A0 << english << "-25.0000°C";
    QTest::newRow("12-bit 0x0010") << 0x0010 << 0x0000 << english << "0.0625°C";
    // In the 13-bit form bit 0 is a flag outside the value: 0x0C81 shifted right by 3 is 0x190,
    // which is 400 sixteenths, or 25 degrees.
    QTest::newRow("13-bit with its flag bit") << 0x0C81 << 0x0010 << english << "25.0000°C";
    QTest::newRow("12-bit low nibble ignored") << 0x190F << 0x60A0 << english << "25.0000°C";
    QTest::newRow("12-bit, German") << 0xFFF0 << 0x60A0 << german << "-0,0625°C";
}

void TestTsConversions::temperatureWords()
{
    QFETCH(int, word);
    QFETCH(int, config);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    // The 11-bit form is printed with 3 decimals and the 12- and 13-bit forms with 4, one more
    // than each form's resolution needs to show exactly.
    if (config < 0)
        QCOMPARE(temperatureText(temperature11(uint16_t(word)), 3, locale), text);
    else
        QCOMPARE(temperatureText(temperature12or13(uint16_t(word), uint16_t(config)), 4, locale), text);
}

void TestTsConversions::thresholdEntries_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("hex");
    // A typed threshold becomes a count of half degrees, truncated toward zero and clamped to
    // -256..255. For example, 75.9 doubles to 151.8 and becomes 151, shown as 75.5 and stored as
    // 151*128 = 0x4B80. Likewise -10.7 gives -21, not -22.
    QTest::newRow("75.9") << english << "75.9" << 151 << "75.5" << "0x4B80";
    QTest::newRow("200") << english << "200" << 255 << "127.5" << "0x7F80";
    QTest::newRow("-200") << english << "-200" << -256 << "-128" << "0x8000";
    QTest::newRow("-10.7") << english << "-10.7" << -21 << "-10.5" << "0xF580";
    // -0.3 truncates to count 0, but the shown text keeps the minus sign; typing -0 shows a plain
    // 0.
    QTest::newRow("-0.3") << english << "-0.3" << 0 << "-0" << "0x0000";
    QTest::newRow("75") << english << "75" << 150 << "75" << "0x4B00";
    // Whole values are shown without decimals in the entry text, so 75.0 comes back as 75.
    QTest::newRow("75.0 shows 75") << english << "75.0" << 150 << "75" << "0x4B00";
    QTest::newRow("-0") << english << "-0" << 0 << "0" << "0x0000";
    QTest::newRow("127.75") << english << "127.75" << 255 << "127.5" << "0x7F80";
    QTest::newRow("-128") << english << "-128" << -256 << "-128" << "0x8000";
    QTest::newRow("-127.9") << english << "-127.9" << -255 << "-127.5" << "0x8080";
    QTest::newRow("blanks around") << english << " 80 " << 160 << "80" << "0x5000";
    // Any form the locale parses counts as a number, exponents included, so 1e3 is clamped to 255.
    QTest::newRow("exponent") << english << "1e3" << 255 << "127.5" << "0x7F80";
    QTest::newRow("German comma") << german << "-10,7" << -21 << "-10,5" << "0xF580";
    QTest::newRow("German 75,9") << german << "75,9" << 151 << "75,5" << "0x4B80";
    // Not numbers: the error leaves everything as it was.
    QTest::newRow("letters") << english << "abc" << 0 << QString() << QString();
    QTest::newRow("empty") << english << "" << 0 << QString() << QString();
    // A group separator makes the entry invalid, so 1,000 is refused rather than read as one
    // thousand.
    QTest::newRow("group separator") << english << "1,000" << 0 << QString() << QString();
    QTest::newRow("German with a point") << german << "75.5" << 0 << QString() << QString();
    QTest::newRow("nan") << english << "nan" << 0 << QString() << QString();
    QTest::newRow("inf") << english << "inf" << 0 << QString() << QString();
    QTest::newRow("two numbers") << english << "7 5" << 0 << QString() << QString();
}

void TestTsConversions::thresholdEntries()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(int, count);
    QFETCH(QString, shown);
    QFETCH(QString, hex);
    const ThresholdEntry e = commitThreshold(typed, locale);
    // A null expected text marks an error row: only the message is compared, and the other fields
    // are not looked at.
    if (shown.isNull()) {
        QCOMPARE(e.error, QStringLiteral("'%1' is not a valid floating point value").arg(typed));
        return;
    }
    QVERIFY2(e.error.isEmpty(), qPrintable(e.error));
    QCOMPARE(e.count, count);
    QCOMPARE(e.text, shown);
    QCOMPARE(hexWord(e.word), hex);
}

void TestTsConversions::thresholdWords_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("fixed");
    // thresholdCount keeps the top nine bits as a signed count of half degrees, so 0x4B7F & 0xFF80
    // = 0x4B00 gives 150. The fixed text always has one decimal, unlike the entry text.
    QTest::newRow("0x4B00") << 0x4B00 << 150 << "75.0";
    QTest::newRow("0x4B80") << 0x4B80 << 151 << "75.5";
    QTest::newRow("0x4B7F low bits dropped") << 0x4B7F << 150 << "75.0";
    QTest::newRow("0xF580") << 0xF580 << -21 << "-10.5";
    QTest::newRow("0x8000") << 0x8000 << -256 << "-128.0";
    QTest::newRow("0xFF80") << 0xFF80 << -1 << "-0.5";
}

void TestTsConversions::thresholdWords()
{
    QFETCH(int, word);
    QFETCH(int, count);
    QFETCH(QString, fixed);
    QCOMPARE(thresholdCount(uint16_t(word)), count);
    QCOMPARE(thresholdFixedText(count, english), fixed);
    // Converting the count back cannot restore the dropped low bits, so they are masked out of the
    // expected word.
    QCOMPARE(int(thresholdWord(count)), word & 0xFF80);
}

void TestTsConversions::thresholdSteps_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");  // == from: nothing happens
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hex");
    // The Threshold kind is stored as an int in the table and cast back in thresholdSteps.
    const int thyst = int(Threshold::Thyst), tos = int(Threshold::TOS);
    // Each step moves one half degree, and the text depends on the threshold and the direction.
    // Thyst up to 152 shows 76, Thyst down to 150 shows 75.0, and TOS up to 162 shows 81.0.
    QTest::newRow("Thyst up 75.0") << thyst << true << 150 << 151 << "75.5" << "0x4B80";
    QTest::newRow("Thyst up 75.5") << thyst << true << 151 << 152 << "76" << "0x4C00";
    QTest::newRow("Thyst down 76") << thyst << false << 152 << 151 << "75.5" << "0x4B80";
    QTest::newRow("Thyst down 75.5") << thyst << false << 151 << 150 << "75.0" << "0x4B00";
    QTest::newRow("TOS up 80.0") << tos << true << 160 << 161 << "80.5" << "0x5080";
    QTest::newRow("TOS up 80.5") << tos << true << 161 << 162 << "81.0" << "0x5100";
    QTest::newRow("TOS down") << tos << false << 160 << 159 << "79.5" << "0x4F80";
    QTest::newRow("Thyst up to the top") << thyst << true << 254 << 255 << "127.5" << "0x7F80";
    // At 255 going up, or at -256 going down, no step happens, so these rows leave text and hex
    // blank.
    QTest::newRow("Thyst up at the top") << thyst << true << 255 << 255 << "" << "";
    QTest::newRow("TOS down at the bottom") << tos << false << -256 << -256 << "" << "";
    QTest::newRow("Thyst down to the bottom") << thyst << false << -255 << -256 << "-128.0" << "0x8000";
    QTest::newRow("Thyst up below zero") << thyst << true << -2 << -1 << "-0.5" << "0xFF80";
    QTest::newRow("TOS down through zero") << tos << false << 0 << -1 << "-0.5" << "0xFF80";
}

void TestTsConversions::thresholdSteps()
{
    QFETCH(int, which);
    QFETCH(bool, up);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, text);
    QFETCH(QString, hex);
    // Both step functions return an optional that is empty at a limit. Only the text function
    // needs to know which threshold it is.
    const auto next = up ? thresholdStepUp(from) : thresholdStepDown(from);
    if (to == from) {
        QVERIFY(!next);
        return;
    }
    QCOMPARE(*next, to);
    QCOMPARE(thresholdStepText(Threshold(which), up, *next, english), text);
    QCOMPARE(hexWord(thresholdWord(*next)), hex);
}

void TestTsConversions::tidleEntries_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("error");
    // The idle time is kept in units of 100 ms, truncated and clamped to 31. So 250 gives 2 and
    // shows 200, 3099 gives 30, and both 5000 and an 11-digit number give 31, shown as 3100.
    QTest::newRow("250") << "250" << 2 << "200" << "";
    QTest::newRow("5000") << "5000" << 31 << "3100" << "";
    QTest::newRow("3100") << "3100" << 31 << "3100" << "";
    QTest::newRow("3101") << "3101" << 31 << "3100" << "";
    QTest::newRow("3099") << "3099" << 30 << "3000" << "";
    QTest::newRow("99") << "99" << 0 << "0" << "";
    QTest::newRow("0") << "0" << 0 << "0" << "";
    QTest::newRow("huge") << "99999999999" << 31 << "3100" << "";
    // A negative integer gets a range message, while anything that is not an integer, the empty
    // text included, gets a different message that quotes the typed text.
    QTest::newRow("negative refused") << "-100" << 0 << ""
                                      << "'-100' is not a valid idle time: enter 0 to 3100 ms";
    QTest::newRow("decimal") << "12.5" << 0 << "" << "'12.5' is not a valid integer value";
    QTest::newRow("letters") << "abc" << 0 << "" << "'abc' is not a valid integer value";
    QTest::newRow("empty") << "" << 0 << "" << "'' is not a valid integer value";
}

void TestTsConversions::tidleEntries()
{
    QFETCH(QString, typed);
    QFETCH(int, value);
    QFETCH(QString, shown);
    QFETCH(QString, error);
    const TidleEntry e = commitTidle(typed, english);
    QCOMPARE(e.error, error);
    if (!error.isEmpty())
        return;
    QCOMPARE(int(e.value), value);
    QCOMPARE(e.text, shown);
    // tidleText must render a stored value exactly as the commit shows it.
    QCOMPARE(tidleText(e.value, english), shown);
}

void TestTsConversions::tidleSteps_data()
{
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");  // -1: nothing happens
    // Stepping up stops at 31, even from a read value above the range such as 255. Stepping down
    // from 255 still moves to 254, and stops only at 0.
    QTest::newRow("up from 1") << true << 1 << 2;
    QTest::newRow("up from 30") << true << 30 << 31;
    QTest::newRow("up at 31") << true << 31 << -1;
    QTest::newRow("up from a read 255") << true << 255 << -1;
    QTest::newRow("down at 0") << false << 0 << -1;
    QTest::newRow("down from 1") << false << 1 << 0;
    QTest::newRow("down from a read 255") << false << 255 << 254;
}

void TestTsConversions::tidleSteps()
{
    QFETCH(bool, up);
    QFETCH(int, from);
    QFETCH(int, to);
    const auto next = up ? tidleStepUp(uint8_t(from)) : tidleStepDown(uint8_t(from));
    // An empty optional is mapped to -1 so it compares with the to column.
    QCOMPARE(next ? int(*next) : -1, to);
}

void TestTsConversions::configuration16_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("selector");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("to");
    using S = Selector16;
    // In these rows OS is bit 15 (0x60A0 becomes 0xE0A0), OSFault is bits 12..11, Polarity bit 10,
    // TMMode bit 9, Shutdown bit 8 and Conversion bits 7..6.
    QTest::newRow("Start Conversion") << 0x60A0 << int(S::OS) << 1 << 0xE0A0;
    QTest::newRow("- afterwards") << 0xE0A0 << int(S::OS) << 0 << 0x60A0;
    // Where the start word has bits 3..0 set, every row except Active High expects them cleared.
    // For example, 0x60A5 with Conversion index 1 writes 01 into bits 7..6 and clears the low
    // nibble, giving 0x6060.
    QTest::newRow("1.00 Hz from 0x60A5") << 0x60A5 << int(S::Conversion) << 1 << 0x6060;
    QTest::newRow("8.00 Hz") << 0x60A0 << int(S::Conversion) << 3 << 0x60E0;
    QTest::newRow("6 Faults") << 0x60A5 << int(S::OSFault) << 3 << 0x78A0;
    QTest::newRow("1 Fault") << 0x78A0 << int(S::OSFault) << 0 << 0x60A0;
    QTest::newRow("Active High keeps bits 3..0") << 0x60A5 << int(S::Polarity) << 1 << 0x64A5;
    QTest::newRow("Active Low clears bits 3..0") << 0x64A5 << int(S::Polarity) << 0 << 0x60A0;
    QTest::newRow("Interrupt") << 0x60A0 << int(S::TMMode) << 1 << 0x62A0;
    QTest::newRow("Comparator") << 0x62A3 << int(S::TMMode) << 0 << 0x60A0;
    QTest::newRow("Shut-down") << 0x60A0 << int(S::Shutdown) << 1 << 0x61A0;
    QTest::newRow("Normal") << 0x61AF << int(S::Shutdown) << 0 << 0x60A0;
}

void TestTsConversions::configuration16()
{
    QFETCH(int, from);
    QFETCH(int, selector);
    QFETCH(int, index);
    QFETCH(int, to);
    const uint16_t v = applySelector16(uint16_t(from), Selector16(selector), index);
    QCOMPARE(hexWord(v), hexWord(uint16_t(to)));
    // Reading the index back from the new word checks that applying a selector and reading it
    // agree.
    QCOMPARE(selectorIndex16(v, Selector16(selector)), index);
}

void TestTsConversions::configuration8_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("selector");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("to");
    using S = Selector8;
    // The 8-bit selectors keep all other bits: Shutdown is bit 0, OSMode bit 1, Polarity bit 2 and
    // OSFault bits 4..3. Index 2 writes 10 into 0xE0, giving 0xF0, and index 0 turns 0xFF into
    // 0xE7.
    QTest::newRow("Shut-down") << 0x00 << int(S::Shutdown) << 1 << 0x01;
    QTest::newRow("Normal keeps other bits") << 0xFF << int(S::Shutdown) << 0 << 0xFE;
    QTest::newRow("Interrupt") << 0x00 << int(S::OSMode) << 1 << 0x02;
    QTest::newRow("Comparator") << 0xE7 << int(S::OSMode) << 0 << 0xE5;
    QTest::newRow("High") << 0x00 << int(S::Polarity) << 1 << 0x04;
    QTest::newRow("Fault queue 4") << 0xE0 << int(S::OSFault) << 2 << 0xF0;
    QTest::newRow("Fault queue 1") << 0xFF << int(S::OSFault) << 0 << 0xE7;
}

void TestTsConversions::configuration8()
{
    QFETCH(int, from);
    QFETCH(int, selector);
    QFETCH(int, index);
    QFETCH(int, to);
    const uint8_t v = applySelector8(uint8_t(from), Selector8(selector), index);
    // Comparing hex strings makes a failure print both bytes in hex.
    QCOMPARE(hexByte(v), hexByte(uint8_t(to)));
    QCOMPARE(selectorIndex8(v, Selector8(selector)), index);
}

QTEST_MAIN(TestTsConversions)
#include "tst_ts_conversions.moc"
