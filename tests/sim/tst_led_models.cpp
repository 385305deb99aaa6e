// The LED dimmer and blinker models: register maps, the control byte, pointer wrap and the input
// registers sampled from the selectors and generators.
#include "sim/ModelCatalogue.h"
#include "sim/Population.h"
#include "sim/SimClock.h"
#include "sim/models/LedBlinkerDevice.h"

#include <QtTest>

using namespace tarrow::sim;

namespace {

// Builds a model through the catalogue and keeps it only if it is an LED device, returning null
// for an unknown name or another kind of device. The device is attached at address 0xC0 to the
// given clock, which is null for tests that need no time.
std::unique_ptr<LedBlinkerDevice> make(const QString &model, const SimClock *clock = nullptr)
{
    const ModelInfo *info = findModel(model);
    if (!info)
        return nullptr;
    auto base = info->makeI2c(model);
    auto *device = dynamic_cast<LedBlinkerDevice *>(base.get());
    if (!device)
        return nullptr;
    // Ownership moves to the typed pointer only after the cast has succeeded. On failure, base
    // still owns the device and frees it on return.
    base.release();
    std::unique_ptr<LedBlinkerDevice> d(device);
    d->attach(clock, 0xC0);
    return d;
}

void send(I2cDevice &d, std::initializer_list<uint8_t> bytes)
{
    const std::vector<uint8_t> v(bytes);
    QVERIFY(d.write(v));
    // stop() ends the transfer, but the register pointer carries over to the next read, as the
    // repeated register 2 reads show.
    d.stop();
}

std::vector<int> receive(I2cDevice &d, int count)
{
    std::vector<uint8_t> v(static_cast<size_t>(count));
    // Reads start at the register pointer left by the last send.
    d.read(v);
    d.stop();
    return {v.begin(), v.end()};
}

}  // namespace

class TestLedModels : public QObject {
    Q_OBJECT
private slots:
    void registerMapAndWrap_data();
    void registerMapAndWrap();
    void writesWithAndWithoutFlag();
    void inputsFollowSelectors_data();
    void inputsFollowSelectors();
    void inputsSampleGenerators_data();
    void inputsSampleGenerators();
    void defaultPopulation();
};

void TestLedModels::registerMapAndWrap_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("controlByte");
    // What a read of the whole map from controlByte returns at reset: the registers in pointer
    // order, wrapping from the last to register 0 (input registers read 0: every output is off).
    QTest::addColumn<std::vector<int>>("reply");
    // Control byte 0x11 is register 1 with the auto-increment flag 0x10. The reply runs from
    // register 1 to the last, then wraps to register 0; LD0201 gives seven bytes.
    QTest::newRow("LD0201") << "LD0201" << 0x11 << std::vector<int>{0x00, 0x80, 0x00, 0x80, 0x00, 0x00, 0x00};
    QTest::newRow("LD0401") << "LD0401" << 0x11 << std::vector<int>{0x00, 0x80, 0x00, 0x80, 0x00, 0x00, 0x00};
    QTest::newRow("LB0401") << "LB0401" << 0x11 << std::vector<int>{0xFF, 0x80, 0xFF, 0x80, 0x55, 0x00, 0xFF};
    // Lower-case name: the catalogue lookup accepts it, and model() reports it in upper case,
    // which the test compares against.
    QTest::newRow("LD0801") << "ld0801" << 0x11 << std::vector<int>{0x00, 0x80, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00};
    QTest::newRow("LB0801") << "LB0801" << 0x11 << std::vector<int>{0xFF, 0x80, 0xFF, 0x80, 0x55, 0x55, 0x00, 0xFF};
    QTest::newRow("LD1601 read all") << "LD1601" << 0x11
                                     << std::vector<int>{0x00, 0x00, 0x80, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    QTest::newRow("LB1601 read input") << "LB1601" << 0x19 << std::vector<int>{0x55, 0x00, 0x00, 0xFF};
    // Bits 7-5 of the control byte play no part, so 0xF9 reads exactly as 0x19 does.
    QTest::newRow("bits 7-5 ignored") << "LB1601" << 0xF9 << std::vector<int>{0x55, 0x00, 0x00, 0xFF};
}

void TestLedModels::registerMapAndWrap()
{
    QFETCH(QString, model);
    QFETCH(int, controlByte);
    QFETCH(std::vector<int>, reply);
    auto d = make(model);
    QVERIFY(d);
    QCOMPARE(d->model(), model.toUpper());
    send(*d, {static_cast<uint8_t>(controlByte)});
    QCOMPARE(receive(*d, static_cast<int>(reply.size())), reply);
}

void TestLedModels::writesWithAndWithoutFlag()
{
    auto d = make(QStringLiteral("LD0401"));
    // With the flag: register 5, then the wrap to the read-only input register, then register 1.
    send(*d, {0x15, 0xAA, 0xBB, 0x07});
    // 0x15 is register 5 with the flag: 0xAA lands there, the pointer wraps to read-only input
    // register 0 where 0xBB is dropped, and 0x07 lands in register 1.
    QCOMPARE(d->reg(5), 0xAA);
    QCOMPARE(d->reg(0), 0x00);
    QCOMPARE(d->reg(1), 0x07);
    // Without it every byte lands in the same register, and reads repeat it.
    send(*d, {0x02, 0x11, 0x22});
    QCOMPARE(d->reg(2), 0x22);
    QCOMPARE(d->reg(3), 0x00);
    QCOMPARE(receive(*d, 3), (std::vector<int>{0x22, 0x22, 0x22}));
    // A single-byte write of the 16-output map lands where the panels expect it.
    auto w = make(QStringLiteral("LB1601"));
    // 0x09 without the flag writes only register 9; register 8 keeps its reset value 0x55.
    send(*w, {0x09, 0x01});
    QCOMPARE(w->reg(9), 0x01);
    QCOMPARE(w->reg(8), 0x55);
}

void TestLedModels::inputsFollowSelectors_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<std::vector<int>>("selectors");  // LS0, LS1, ... as written
    QTest::addColumn<std::vector<int>>("inputs");     // INPUT (or INPUT0, INPUT1)
    QTest::newRow("dimmer: code 1 is on") << "LD0801" << std::vector<int>{0x55, 0x00} << std::vector<int>{0x0F};
    // Each selector byte holds a two-bit code per output, lowest output in the low bits. 0x04
    // gives output 1 code 1 and 0x40 gives output 7 code 1; code 1 is on for a dimmer, so the
    // input reads 0x82.
    QTest::newRow("dimmer: mixed") << "LD0801" << std::vector<int>{0x04, 0x40} << std::vector<int>{0x82};
    QTest::newRow("blinker: code 0 is on") << "LB0801" << std::vector<int>{0x00, 0x55} << std::vector<int>{0x0F};
    QTest::newRow("2 outputs: missing pins read 0") << "LD0201" << std::vector<int>{0x55} << std::vector<int>{0x03};
    // On a blinker code 0 is on. 0x10 puts output 2 at code 1 and leaves outputs 0, 1 and 3 on,
    // giving 0x0B.
    QTest::newRow("4 outputs") << "LB0401" << std::vector<int>{0x10} << std::vector<int>{0x0B};
    QTest::newRow("16 outputs: output 12") << "LD1601" << std::vector<int>{0x00, 0x00, 0x00, 0x01}
                                          << std::vector<int>{0x00, 0x10};
    QTest::newRow("16 outputs: blinker") << "LB1601" << std::vector<int>{0x55, 0x00, 0x55, 0x54}
                                         << std::vector<int>{0xF0, 0x10};
}

void TestLedModels::inputsFollowSelectors()
{
    QFETCH(QString, model);
    QFETCH(std::vector<int>, selectors);
    QFETCH(std::vector<int>, inputs);
    auto d = make(model);
    // Selector registers sit at a model-dependent offset. The frame starts at firstSelector() with
    // the flag set, so one write fills every selector.
    const uint8_t first = static_cast<uint8_t>(d->firstSelector());
    std::vector<uint8_t> frame{static_cast<uint8_t>(0x10 | first)};
    for (int s : selectors)
        frame.push_back(static_cast<uint8_t>(s));
    QVERIFY(d->write(frame));
    // Control 0x10 is register 0 with the flag, so a two-byte read on 16-output models goes on
    // into the second input register.
    send(*d, {static_cast<uint8_t>(0x10)});
    QCOMPARE(receive(*d, static_cast<int>(inputs.size())), inputs);
}

void TestLedModels::inputsSampleGenerators_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("code");       // selector code of output 0
    QTest::addColumn<int>("prescaler");
    QTest::addColumn<int>("duty");
    QTest::addColumn<int>("ms");         // board time of the read
    QTest::addColumn<int>("input");
    // Prescaler 39 on a blinker: a one-second period. Duty 64: a quarter of it.
    QTest::newRow("PWM0 lit at start") << "LB1601" << 2 << 39 << 64 << 0 << 1;
    QTest::newRow("PWM0 lit to the quarter") << "LB1601" << 2 << 39 << 64 << 249 << 1;
    QTest::newRow("PWM0 dark after it") << "LB1601" << 2 << 39 << 64 << 250 << 0;
    QTest::newRow("PWM0 next period") << "LB1601" << 2 << 39 << 64 << 1100 << 1;
    QTest::newRow("PWM1 dark duty start") << "LB0801" << 3 << 39 << 64 << 0 << 0;
    QTest::newRow("PWM1 dark duty after quarter") << "LB0801" << 3 << 39 << 64 << 250 << 1;
    QTest::newRow("duty 0 never lit") << "LD0401" << 2 << 0 << 0 << 0 << 0;
    QTest::newRow("dimmer 152 Hz, half") << "LD0401" << 3 << 151 << 128 << 499 << 1;
    QTest::newRow("dimmer 152 Hz, second half") << "LD0401" << 3 << 151 << 128 << 500 << 0;
}

void TestLedModels::inputsSampleGenerators()
{
    QFETCH(QString, model);
    QFETCH(int, code);
    QFETCH(int, prescaler);
    QFETCH(int, duty);
    QFETCH(int, ms);
    QFETCH(int, input);
    SimClock clock;
    clock.freeze();
    // Advancing by minus the current time puts the frozen clock at 0, so each row's ms is the time
    // since start.
    clock.advance(-clock.nowMs());
    auto d = make(model, &clock);
    // Code 2 selects the first generator and code 3 the second. prescaler(code - 2) gives that
    // generator's prescaler register, and its duty register follows at psc + 1.
    const int psc = d->prescaler(code - 2);
    send(*d, {static_cast<uint8_t>(psc), static_cast<uint8_t>(prescaler)});
    send(*d, {static_cast<uint8_t>(psc + 1), static_cast<uint8_t>(duty)});
    // Every other output stays off whatever the model's code for off is.
    const uint8_t off = d->kind().blinker ? 0x55 : 0x00;
    // (off & 0xFC) | code puts the generator code in output 0's two bits and leaves the other
    // three outputs of that selector at the model's off code.
    send(*d, {static_cast<uint8_t>(d->firstSelector()), static_cast<uint8_t>((off & 0xFC) | code)});
    clock.advance(ms);
    // Control 0x00 points at the input register without the flag for a one-byte read.
    send(*d, {0x00});
    QCOMPARE(receive(*d, 1), std::vector<int>{input});
}

void TestLedModels::defaultPopulation()
{
    // Every LED model the default population carries sits at an address its panel offers.
    const std::map<QString, std::vector<int>> offered = {
        {"LD0201", {0xC0, 0xC2}}, {"LD0401", {0xC4, 0xC6}}, {"LB0201", {0xC0, 0xC2}}, {"LB0401", {0xC4, 0xC6}},
        {"LB0801", {0xC0}},       {"LD0801", {0xC0, 0xC2, 0xC4, 0xC6, 0xC8, 0xCA, 0xCC, 0xCE}},
        {"LD1601", {0xC0, 0xC2, 0xC4, 0xC6, 0xC8, 0xCA, 0xCC, 0xCE}},
        {"LB1601", {0xC0, 0xC2, 0xC4, 0xC6, 0xC8, 0xCA, 0xCC, 0xCE}}};
    // Only entries of the listed LED models are counted; other models in the default population
    // are skipped, and exactly seven LED entries are expected.
    int placed = 0;
    for (const auto &e : tarrow::sim::defaultPopulation()) {
        const auto it = offered.find(e.model);
        if (it == offered.end())
            continue;
        ++placed;
        QVERIFY2(std::find(it->second.begin(), it->second.end(), e.address) != it->second.end(),
                 qPrintable(e.model));
    }
    QCOMPARE(placed, 7);
}

QTEST_MAIN(TestLedModels)
#include "tst_led_models.moc"
