// The thermal watchdog sensor models: register forms, read-back, drift, over-temperature state.

#include "sim/ModelCatalogue.h"
#include "sim/VirtualBoard.h"
#include "sim/models/ThermalWatchdogSensor.h"

#include <QtTest>
#include <cmath>
#include <set>

using namespace tarrow::sim;

namespace {

// One sensor on a board whose clock is frozen at 0.
struct Rig {
    // Each Rig owns its board, so two rigs with the same address and clock time are independent
    // devices.
    VirtualBoard board;
    ThermalWatchdogSensor *dev = nullptr;

    // The default 0x90 is the address the bridge request in pointerBeyondRegistersNotAcknowledged
    // targets.
    explicit Rig(const QString &model, uint8_t address = 0x90)
    {
        board.clock().freeze();
        // Advancing by minus the current time sets the frozen clock to 0, so drift and conversion
        // timing start from the same point in every rig.
        board.clock().advance(-board.clock().nowMs());
        const ModelInfo *m = findModel(model);
        auto d = m->makeI2c(model);
        // The catalogue gives a generic I2C device; the cast reaches the sensor-specific calls
        // used by the tests.
        dev = dynamic_cast<ThermalWatchdogSensor *>(d.get());
        board.addI2c(address, std::move(d));
    }
    void writeBytes(std::initializer_list<uint8_t> bytes)
    {
        std::vector<uint8_t> v(bytes);
        // The stop ends the transfer, which tests such as partialAndLongTransfers need before the
        // next transfer.
        QVERIFY(dev->write(v));
        dev->stop();
    }
    // Sets the pointer with a one-byte write, then reads n bytes from it in the same transfer
    // before stopping.
    std::vector<uint8_t> readBytes(uint8_t reg, int n)
    {
        std::vector<uint8_t> out(static_cast<size_t>(n));
        const uint8_t p[] = {reg};
        dev->write(p);
        dev->read(out);
        dev->stop();
        return out;
    }
    uint16_t word(uint8_t reg)
    {
        const auto b = readBytes(reg, 2);
        // The register's first byte is the high byte.
        return static_cast<uint16_t>(b[0] << 8 | b[1]);
    }
    // Pins the temperature and lets one conversion run.
    void convertAt(double celsius)
    {
        dev->setTemperature(celsius);
        // Advancing exactly one conversion period makes the pinned temperature the latest result.
        board.clock().advance(dev->conversionPeriodMs());
    }
};

}  // namespace

class TestTemperatureModels : public QObject {
    Q_OBJECT
private slots:
    void catalogueNames_data();
    void catalogueNames();
    void temperatureForms_data();
    void temperatureForms();
    void registersReadBack_data();
    void registersReadBack();
    void partialAndLongTransfers();
    void pointerBeyondRegistersNotAcknowledged();
    void driftsAroundRoomTemperature();
    void comparatorFollowsTosAndThyst_data();
    void comparatorFollowsTosAndThyst();
    void interruptModeClearedByRead();
    void alertBitFollowsPolarity();
    void conversionRates_data();
    void conversionRates();
    void shutDownAndOneShot();
    void generalCallReset();
};

// Name lookup ignores case, but the model reports its name in upper case. TS0003 is built as Kind
// TS0004.
void TestTemperatureModels::catalogueNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("registers");
    QTest::newRow("TS0001A") << "TS0001A" << int(ThermalWatchdogSensor::Kind::TS0001) << 4;
    QTest::newRow("TS0001B") << "ts0001b" << int(ThermalWatchdogSensor::Kind::TS0001) << 4;
    QTest::newRow("TS0002") << "TS0002" << int(ThermalWatchdogSensor::Kind::TS0002) << 5;
    QTest::newRow("TS0003") << "TS0003" << int(ThermalWatchdogSensor::Kind::TS0004) << 4;
    QTest::newRow("TS0004") << "TS0004" << int(ThermalWatchdogSensor::Kind::TS0004) << 4;
}

void TestTemperatureModels::catalogueNames()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(int, registers);
    const ModelInfo *m = findModel(name);
    QVERIFY(m);
    QVERIFY(!m->spi);
    auto d = m->makeI2c(name.toUpper());
    auto *s = dynamic_cast<ThermalWatchdogSensor *>(d.get());
    QVERIFY(s);
    QCOMPARE(int(s->kind()), kind);
    QCOMPARE(s->model(), name.toUpper());
    // The last register is acknowledged and the one past it is not. That proves the register
    // count.
    const uint8_t last[] = {uint8_t(registers - 1)}, beyond[] = {uint8_t(registers)};
    QVERIFY(s->write(last));
    QVERIFY(!s->write(beyond));
}

// The 11-bit form puts steps of 0.125 °C in bits 15..5: 25.125 / 0.125 = 201 = 0xC9, and 0xC9 << 5
// = 0x1920. The 12-bit form puts steps of 0.0625 °C in bits 15..4: 25 / 0.0625 = 400, and 400 << 4
// = 0x1900.
void TestTemperatureModels::temperatureForms_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<double>("celsius");
    QTest::addColumn<int>("word");
    QTest::newRow("11-bit 25.125") << "TS0001A" << false << 25.125 << 0x1920;
    QTest::newRow("11-bit -0.125") << "TS0001A" << false << -0.125 << 0xFFE0;
    QTest::newRow("11-bit -54.875") << "TS0002" << false << -54.875 << 0xC920;
    QTest::newRow("11-bit 127.875") << "TS0002" << false << 127.875 << 0x7FE0;
    // 25.07 / 0.125 = 200.56, which rounds to 201 and gives the same word as 25.125.
    QTest::newRow("11-bit rounds to the nearest step") << "TS0001A" << false << 25.07 << 0x1920;
    QTest::newRow("11-bit clamps high") << "TS0001A" << false << 300.0 << 0x7FE0;
    QTest::newRow("11-bit clamps low") << "TS0001A" << false << -300.0 << 0x8000;
    QTest::newRow("12-bit 25") << "TS0004" << false << 25.0 << 0x1900;
    QTest::newRow("12-bit -25") << "TS0004" << false << -25.0 << 0xE700;
    QTest::newRow("12-bit 0.0625") << "TS0003" << false << 0.0625 << 0x0010;
    QTest::newRow("12-bit clamps at 127.9375") << "TS0004" << false << 150.0 << 0x7FF0;
    // The 13-bit form shifts by 3 and sets bit 0: 400 << 3 = 0xC80, | 1 = 0xC81. It reaches 150
    // °C, where the 12-bit form clamps.
    QTest::newRow("13-bit 25, bit 0 marks the form") << "TS0004" << true << 25.0 << 0x0C81;
    QTest::newRow("13-bit 150") << "TS0004" << true << 150.0 << 0x4B01;
    QTest::newRow("13-bit -0.0625") << "TS0004" << true << -0.0625 << 0xFFF9;
}

void TestTemperatureModels::temperatureForms()
{
    QFETCH(QString, model);
    QFETCH(bool, extended);
    QFETCH(double, celsius);
    QFETCH(int, word);
    Rig rig(model);
    if (extended)
        rig.writeBytes({0x01, 0x60, 0xB0});
    rig.convertAt(celsius);
    QCOMPARE(rig.word(0), uint16_t(word));
    // registerValue reads the register without a bus transfer and must agree with what the bus
    // returns.
    QCOMPARE(rig.dev->registerValue(0), uint16_t(word));
    // Writes to the temperature register are acknowledged and change nothing.
    rig.writeBytes({0x00, 0x12, 0x34});
    QCOMPARE(rig.word(0), uint16_t(word));
}

void TestTemperatureModels::registersReadBack_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("reset");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<int>("readBack");
    const auto b = [](std::initializer_list<int> v) {
        QByteArray a;
        for (int x : v)
            a.append(char(x));
        return a;
    };
    // Columns: register, its reset value, the bytes written after the pointer, and the value
    // expected back.
    QTest::newRow("8-bit config") << "TS0001A" << 1 << 0x00 << b({0x1F}) << 0x1F;
    QTest::newRow("8-bit config keeps the upper bits") << "TS0002" << 1 << 0x00 << b({0xE5}) << 0xE5;
    QTest::newRow("Thyst") << "TS0001A" << 2 << 0x4B00 << b({0x4B, 0x80}) << 0x4B80;
    QTest::newRow("TOS negative") << "TS0002" << 3 << 0x5000 << b({0xF5, 0x80}) << 0xF580;
    // A threshold keeps whole half-degree steps only: 0x507F becomes 0x5000.
    QTest::newRow("threshold drops bits below 0.5 °C") << "TS0001B" << 3 << 0x5000 << b({0x50, 0x7F}) << 0x5000;
    // TS0004 keeps 0.0625 °C steps, so only the low nibble is dropped: 0x4BFF becomes 0x4BF0.
    QTest::newRow("TS0004 threshold keeps 0.0625 °C") << "TS0004" << 2 << 0x4B00 << b({0x4B, 0xFF}) << 0x4BF0;
    QTest::newRow("Tidle") << "TS0002" << 4 << 0x01 << b({0x1F}) << 0x1F;
    QTest::newRow("Tidle whole byte") << "TS0002" << 4 << 0x01 << b({0xFF}) << 0xFF;
    // One-shot reads 0, resolution reads 11, AL is the output level (POL high, inactive: 0),
    // bits 3..0 read 0.
    QTest::newRow("16-bit config") << "TS0004" << 1 << 0x60A0 << b({0x9F, 0x5F}) << 0x7F50;
    QTest::newRow("16-bit config, AL cannot be written") << "TS0003" << 1 << 0x60A0 << b({0x60, 0x80}) << 0x60A0;
}

void TestTemperatureModels::registersReadBack()
{
    QFETCH(QString, model);
    QFETCH(int, reg);
    QFETCH(int, reset);
    QFETCH(QByteArray, written);
    QFETCH(int, readBack);
    Rig rig(model);
    // Configuration on TS0001* and TS0002 and register 4 are one byte wide. Every other register
    // is read as a word.
    const int width = (reg == 1 && model.startsWith(QLatin1String("TS0001"))) || (reg == 1 && model == QLatin1String("TS0002"))
                              || reg == 4
                          ? 1
                          : 2;
    auto read = [&] { return width == 1 ? int(rig.readBytes(uint8_t(reg), 1)[0]) : int(rig.word(uint8_t(reg))); };
    QCOMPARE(read(), reset);
    std::vector<uint8_t> bytes{uint8_t(reg)};
    for (char c : written)
        bytes.push_back(uint8_t(c));
    // Writes the pointer and data in one transfer, then stops, as writeBytes does.
    QVERIFY(rig.dev->write(bytes));
    rig.dev->stop();
    QCOMPARE(read(), readBack);
    QCOMPARE(int(rig.dev->registerValue(reg)), readBack);
}

void TestTemperatureModels::partialAndLongTransfers()
{
    Rig rig(QStringLiteral("TS0001A"));
    rig.writeBytes({0x02, 0x4B, 0x80});
    // A write that stops after the first byte changes that byte only.
    rig.writeBytes({0x02, 0x50});
    QCOMPARE(rig.word(2), uint16_t(0x5080));
    // Bytes beyond the register's width are ignored, the next register is untouched.
    rig.writeBytes({0x02, 0x46, 0x00, 0x11, 0x22});
    // Register 3 still holds its reset value, 0x5000.
    QCOMPARE(rig.word(2), uint16_t(0x4600));
    QCOMPARE(rig.word(3), uint16_t(0x5000));
    // Reads repeat the register's bytes; the pointer stays.
    QCOMPARE(rig.readBytes(0x02, 5), (std::vector<uint8_t>{0x46, 0x00, 0x46, 0x00, 0x46}));
    std::vector<uint8_t> again(2);
    rig.dev->read(again);
    // A new read without a new pointer starts again at register 2's first byte.
    QCOMPARE(again, (std::vector<uint8_t>{0x46, 0x00}));
    // A one-byte register repeats its single byte.
    QCOMPARE(rig.readBytes(0x01, 3), (std::vector<uint8_t>{0x00, 0x00, 0x00}));
}

void TestTemperatureModels::pointerBeyondRegistersNotAcknowledged()
{
    // Through the bridge: the device does not acknowledge, the transfer answers 2.
    Rig rig(QStringLiteral("TS0001A"));
    tarrow::Report rq{};
    // Byte 6 is the rig's address. Bytes 7 and 8 are the bytes sent; 0x04 is one past TS0001A's
    // four registers.
    rq[1] = 8; rq[2] = 5; rq[3] = 2; rq[4] = 0; rq[6] = 0x90; rq[7] = 0x04; rq[8] = 0x12;
    QCOMPARE(int(rig.board.handle(rq)[2]), 2);
    rq[7] = 0x03;
    // With pointer 0x03, a register that exists, the same request answers 0.
    QCOMPARE(int(rig.board.handle(rq)[2]), 0);
}

void TestTemperatureModels::driftsAroundRoomTemperature()
{
    // a and b share an address on separate boards; other has a different address. Every board's
    // clock is advanced together.
    Rig a(QStringLiteral("TS0001A"), 0x90), b(QStringLiteral("TS0001A"), 0x90), other(QStringLiteral("TS0001A"), 0x92);
    std::set<uint16_t> seen;
    int changes = 0;
    uint16_t last = a.word(0);
    bool differs = false;
    for (int s = 0; s < 1800; ++s) {  // half an hour, one read a second
        for (Rig *r : {&a, &b, &other})
            r->board.clock().advance(1000);
        const uint16_t w = a.word(0);
        // Sign-extends the 11-bit reading and multiplies by 0.125 to get degrees.
        const double c = (int16_t(w) >> 5) * 0.125;
        QVERIFY2(c > 19.5 && c < 26.0, qPrintable(QString::number(c)));
        // The five bits below the 11-bit reading must stay zero.
        QCOMPARE(w & 0x1F, 0);
        // Slow: never more than a few steps from one second to the next.
        QVERIFY(std::abs((int16_t(w) >> 5) - (int16_t(last) >> 5)) <= 3);
        changes += w != last;
        seen.insert(w);
        last = w;
        // The same clock time gives the same reading; another address drifts differently.
        QCOMPARE(b.word(0), w);
        differs |= other.word(0) != w;
    }
    QVERIFY(differs);
    // At least 15 distinct readings over half an hour.
    QVERIFY2(seen.size() >= 15, qPrintable(QString::number(seen.size())));
    // Polling sees movement: the value changes in most seconds.
    QVERIFY2(changes > 900, qPrintable(QString::number(changes)));
    // A frozen clock gives a steady value.
    const uint16_t w = a.word(0);
    QCOMPARE(a.word(0), w);
}

// Each row gives a fault-queue index, a run of conversions after the configuration write, and
// whether the alert is active after each one.
void TestTemperatureModels::comparatorFollowsTosAndThyst_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("faultIndex");
    QTest::addColumn<QList<double>>("temps");
    QTest::addColumn<QList<bool>>("active");
    // TOS 80 °C, Thyst 75 °C (reset values).
    QTest::newRow("1 fault") << "TS0001A" << 0 << QList<double>{79.875, 80.0, 77.0, 75.0, 74.875, 79.0}
                             << QList<bool>{false, true, true, true, false, false};
    // With two faults needed, activation takes 81 then 82. Clearing also takes two conversions
    // below Thyst in a row: 74, 76 (back above), 74, 74 clears at step 5.
    QTest::newRow("2 faults") << "TS0002" << 1 << QList<double>{81, 82, 74, 76, 74, 74, 76}
                              << QList<bool>{false, true, true, true, true, false, false};
    // The 79 breaks the run of 81s, so four fresh faults at 81 are needed and the alert comes on
    // only at step 7.
    QTest::newRow("4 faults") << "TS0001B" << 2 << QList<double>{81, 81, 81, 79, 81, 81, 81, 81}
                              << QList<bool>{false, false, false, false, false, false, false, true};
    QTest::newRow("TS0004 1 fault") << "TS0004" << 0 << QList<double>{79.9375, 80.0, 74.9375}
                                    << QList<bool>{false, true, false};
    QTest::newRow("TS0004 6 faults") << "TS0004" << 3 << QList<double>{90, 90, 90, 90, 90, 90}
                                     << QList<bool>{false, false, false, false, false, true};
}

void TestTemperatureModels::comparatorFollowsTosAndThyst()
{
    QFETCH(QString, model);
    QFETCH(int, faultIndex);
    QFETCH(QList<double>, temps);
    QFETCH(QList<bool>, active);
    Rig rig(model);
    // One normal conversion first, so the alert starts from a reading well below Thyst.
    rig.convertAt(25.0);
    if (model == QLatin1String("TS0004"))
        rig.writeBytes({0x01, uint8_t(0x60 | faultIndex << 3), 0xA0});
    else
        rig.writeBytes({0x01, uint8_t(faultIndex << 3)});
    for (int i = 0; i < temps.size(); ++i) {
        rig.convertAt(temps[i]);
        QVERIFY2(rig.dev->alertActive() == active[i], qPrintable(QStringLiteral("step %1").arg(i)));
        // Active low by default.
        QCOMPARE(rig.dev->outputHigh(), !active[i]);
    }
}

// After a read clears it, the interrupt-mode alert waits for the other threshold: first TOS, then
// below Thyst, then TOS again.
void TestTemperatureModels::interruptModeClearedByRead()
{
    Rig rig(QStringLiteral("TS0001A"));
    rig.writeBytes({0x01, 0x02});  // interrupt mode
    rig.convertAt(70.0);
    QVERIFY(!rig.dev->alertActive());
    rig.convertAt(81.0);
    QVERIFY(rig.dev->alertActive());
    rig.convertAt(82.0);
    QVERIFY(rig.dev->alertActive());  // stays until read
    rig.readBytes(0x00, 2);
    QVERIFY(!rig.dev->alertActive());
    rig.convertAt(85.0);
    // 85 is above TOS but no longer triggers: after the read the device looks for a drop below
    // Thyst.
    QVERIFY(!rig.dev->alertActive());  // now waiting for Thyst
    rig.convertAt(76.0);
    QVERIFY(!rig.dev->alertActive());
    rig.convertAt(74.5);
    // 74.5 is below the 75 °C Thyst, so the alert fires again.
    QVERIFY(rig.dev->alertActive());
    rig.readBytes(0x03, 2);
    QVERIFY(!rig.dev->alertActive());
    rig.convertAt(80.0);
    // 80 °C equals TOS and triggers, as in the comparator row where 80.0 became active.
    QVERIFY(rig.dev->alertActive());
}

void TestTemperatureModels::alertBitFollowsPolarity()
{
    Rig rig(QStringLiteral("TS0004"));
    rig.convertAt(25.0);
    // AL is bit 0x20 of the low byte. It reads the output level, not whether the alert is active.
    QCOMPARE(rig.word(1), uint16_t(0x60A0));  // active low, inactive: AL reads 1
    rig.convertAt(85.0);
    QCOMPARE(rig.word(1), uint16_t(0x6080));
    rig.writeBytes({0x01, 0x64, 0x80});  // active high
    // Still at 85 °C, the alert is active; with active-high polarity the output is high, so AL
    // reads 1.
    QCOMPARE(rig.word(1), uint16_t(0x64A0));
    QVERIFY(rig.dev->outputHigh());
    rig.convertAt(70.0);
    // 70 °C is below Thyst, so the alert clears and the active-high output goes low.
    QCOMPARE(rig.word(1), uint16_t(0x6480));
}

void TestTemperatureModels::conversionRates_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("config");  // register and bytes written first
    QTest::addColumn<int>("periodMs");
    // An empty configuration keeps reset values. The TS0002 rows fit 100 ms × (Tidle + 1): reset
    // Tidle 1 gives 200 ms, and 31 gives 3200 ms.
    QTest::newRow("TS0001A") << "TS0001A" << QByteArray() << 100;
    QTest::newRow("TS0002 Tidle 1") << "TS0002" << QByteArray() << 200;
    QTest::newRow("TS0002 Tidle 0") << "TS0002" << QByteArray("\x04\x00", 2) << 100;
    QTest::newRow("TS0002 Tidle 31") << "TS0002" << QByteArray("\x04\x1F", 2) << 3200;
    // The TS0004 rate sits in bits 7..6 of the low byte: 00, 01 and 11 give 4000, 1000 and 125 ms.
    // Reset 0xA0 (bits 10) gives 250 ms.
    QTest::newRow("TS0004 0.25 Hz") << "TS0004" << QByteArray("\x01\x60\x00", 3) << 4000;
    QTest::newRow("TS0004 1 Hz") << "TS0004" << QByteArray("\x01\x60\x40", 3) << 1000;
    QTest::newRow("TS0004 4 Hz") << "TS0004" << QByteArray() << 250;
    QTest::newRow("TS0004 8 Hz") << "TS0004" << QByteArray("\x01\x60\xC0", 3) << 125;
}

void TestTemperatureModels::conversionRates()
{
    QFETCH(QString, model);
    QFETCH(QByteArray, config);
    QFETCH(int, periodMs);
    Rig rig(model);
    if (!config.isEmpty()) {
        std::vector<uint8_t> bytes(config.begin(), config.end());
        // Unlike writeBytes, this write has no stop.
        QVERIFY(rig.dev->write(bytes));
    }
    QCOMPARE(rig.dev->conversionPeriodMs(), periodMs);
    // The conversion already due at the old rate runs first.
    rig.board.clock().advance(4000);
    // Calling registerValue brings the conversions up to date with the clock before the count is
    // taken.
    rig.dev->registerValue(0);
    const auto before = rig.dev->conversions();
    rig.board.clock().advance(periodMs * 10);
    rig.dev->registerValue(0);
    // Exactly ten periods must give exactly ten conversions, with no extra one at either end.
    QCOMPARE(rig.dev->conversions() - before, int64_t(10));
}

void TestTemperatureModels::shutDownAndOneShot()
{
    for (const QString &model : {QStringLiteral("TS0001A"), QStringLiteral("TS0004")}) {
        Rig rig(model);
        const bool wide = model == QLatin1String("TS0004");
        rig.convertAt(25.0);
        const uint16_t at25 = rig.word(0);
        // Sets the shut-down bit: bit 0 of the one-byte configuration, or bit 0 of the high byte
        // on TS0004.
        if (wide)
            rig.writeBytes({0x01, 0x61, 0xA0});
        else
            rig.writeBytes({0x01, 0x01});
        const auto count = rig.dev->conversions();
        rig.dev->setTemperature(40.0);
        rig.board.clock().advance(60000);
        // A minute at 40 °C while shut down leaves the reading and the conversion count unchanged.
        QCOMPARE(rig.word(0), at25);
        QCOMPARE(rig.dev->conversions(), count);
        if (wide) {
            // One-shot while shut down: one conversion at once; the bit reads 0.
            rig.writeBytes({0x01, 0xE1, 0xA0});
            // 40 / 0.0625 = 640, and 640 << 4 = 0x2800 in the 12-bit form.
            QCOMPARE(rig.word(0), uint16_t(0x2800));
            QCOMPARE(rig.word(1), uint16_t(0x61A0));
            QCOMPARE(rig.dev->conversions(), count + 1);
            rig.writeBytes({0x01, 0x60, 0xA0});
        } else {
            rig.writeBytes({0x01, 0x00});
        }
        // Awake again: conversions resume.
        rig.dev->setTemperature(30.0);
        // 500 ms is longer than both models' periods (100 and 250 ms), so at least one conversion
        // runs.
        rig.board.clock().advance(500);
        // 30 / 0.125 = 240, and 240 << 5 = 0x1E00; 30 / 0.0625 = 480, and 480 << 4 = 0x1E00.
        QCOMPARE(rig.word(0), uint16_t(0x1E00));  // 30 °C in both forms
    }
}

void TestTemperatureModels::generalCallReset()
{
    Rig rig(QStringLiteral("TS0002"));
    // Changes configuration, Thyst and Tidle away from their reset values before the reset.
    rig.writeBytes({0x01, 0x1F});
    rig.writeBytes({0x02, 0x10, 0x00});
    rig.writeBytes({0x04, 0x07});
    const uint8_t reset[] = {0x06};
    // The general-call byte 0x06 resets the sensor without addressing it.
    rig.dev->generalCall(reset);
    QCOMPARE(rig.readBytes(0x01, 1)[0], uint8_t(0x00));
    QCOMPARE(rig.word(2), uint16_t(0x4B00));
    QCOMPARE(rig.word(3), uint16_t(0x5000));
    // Every register returns to the reset values from registersReadBack, including Tidle back to
    // 1.
    QCOMPARE(rig.readBytes(0x04, 1)[0], uint8_t(0x01));
}

QTEST_MAIN(TestTemperatureModels)
#include "tst_temperature_models.moc"
