// The basic expander models on the virtual board: input composition, polarity, pair transfers,
// the slowly changing input level, the 4-bit pins, and every accepted model name.
#include "support/TestBoard.h"

#include "sim/ModelCatalogue.h"
#include "sim/models/BasicExpander.h"

#include <QtTest>

using namespace tarrow;
using tarrow::test::TestBoard;

class TestXpModels : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void inputComposition_data();
    void inputComposition();
    void pairTransfers();
    void eightBitKeepsPointer();
    void inputLevelChangesSlowly();
};

// Each accepted name comes with its register count and the reset values of output and polarity
// register 0. The 16-bit names have 8 registers, and the 8-bit and 4-bit names have 4. XP0809 and
// XP0810 are the only ones starting with output 00 and polarity F0.
void TestXpModels::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("registers");
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("polarity");
    for (const char *n : {"XP1601A", "XP1603", "XP1603A", "XP1603C", "XP1604", "XP1604A", "XP1604R", "XP1605", "XP1605A"})
        QTest::newRow(n) << n << 8 << 0xFF << 0x00;
    for (const char *n : {"XP0801A", "XP0806", "XP0807", "XP0807A", "XP0808", "XP0808A", "XP0808B", "XP0808C"})
        QTest::newRow(n) << n << 4 << 0xFF << 0x00;
    for (const char *n : {"XP0809", "XP0810"})
        QTest::newRow(n) << n << 4 << 0x00 << 0xF0;
    for (const char *n : {"XP0401", "XP0402"})
        QTest::newRow(n) << n << 4 << 0xFF << 0x00;
}

// The catalogue is searched with the lower-cased name, but the device is built from the name as
// given, and model() must return that exact spelling. Configuration register 0 resets to FF in
// every row.
void TestXpModels::names()
{
    QFETCH(QString, name);
    QFETCH(int, registers);
    QFETCH(int, output);
    QFETCH(int, polarity);
    const sim::ModelInfo *m = sim::findModel(name.toLower());
    QVERIFY(m);
    auto dev = m->makeI2c(name);
    auto *x = dynamic_cast<sim::BasicExpander *>(dev.get());
    QVERIFY(x);
    QCOMPARE(x->model(), name);
    QCOMPARE(x->layout().size, registers);
    QCOMPARE(int(x->reg(x->outputReg(0))), output);
    QCOMPARE(int(x->reg(x->polarityReg(0))), polarity);
    QCOMPARE(int(x->reg(x->configReg(0))), 0xFF);
}

void TestXpModels::inputComposition_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("external");
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("polarity");
    QTest::addColumn<int>("config");
    QTest::addColumn<int>("input");
    // A config bit of 1 makes the pin read its external level, and 0 makes it read its latch. In
    // "mixed", external 0x5A gives the low nibble A through config 0x0F, and output 0x81 gives the
    // high nibble 8, producing 0x8A. Polarity FF then inverts every bit to 0x75.
    QTest::newRow("all inputs") << "XP0808" << 0x5A << 0x00 << 0x00 << 0xFF << 0x5A;
    QTest::newRow("all outputs show latch") << "XP0808" << 0x5A << 0x3C << 0x00 << 0x00 << 0x3C;
    QTest::newRow("mixed") << "XP0808" << 0x5A << 0x81 << 0x00 << 0x0F << 0x8A;
    QTest::newRow("polarity inverts") << "XP0808" << 0x5A << 0x81 << 0xFF << 0x0F << 0x75;
    // XP0401 has four pins. Bits 4–7 read 1, and polarity inverts only bits 0–3, so external 0x05
    // reads 0xFA.
    QTest::newRow("4-bit upper pins read 1") << "XP0401" << 0x00 << 0x00 << 0x00 << 0xFF << 0xF0;
    QTest::newRow("4-bit polarity on pins only") << "XP0401" << 0x05 << 0x00 << 0xFF << 0xFF << 0xFA;
}

void TestXpModels::inputComposition()
{
    QFETCH(QString, model);
    QFETCH(int, external);
    QFETCH(int, output);
    QFETCH(int, polarity);
    QFETCH(int, config);
    QFETCH(int, input);
    TestBoard tb(QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\n%1 0x42").arg(model));
    auto *dev = tb.board().i2cAs<sim::BasicExpander>(0x42);
    dev->setExternal(0, uint8_t(external));
    // Registers 1, 2 and 3 are output, polarity and configuration. Only the first write's return
    // value is checked, and it must be 0.
    QCOMPARE(tb.link().I2CWriteByte(0x42, 1, uint8_t(output)), uint8_t(0));
    tb.link().I2CWriteByte(0x42, 2, uint8_t(polarity));
    tb.link().I2CWriteByte(0x42, 3, uint8_t(config));
    tb.link().I2CWriteByte(0x42, 0, 0x00);  // Input ignores writes
    // Byte 2 of the report must be 0, and byte 3 carries the composed input value.
    Report in{};
    tb.link().I2CReadByte(0x42, 0, in);
    QCOMPARE(int(in[2]), 0);
    QCOMPARE(int(in[3]), input);
}

void TestXpModels::pairTransfers()
{
    TestBoard tb(QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\nXP1605 0x40"));
    auto *dev = tb.board().i2cAs<sim::BasicExpander>(0x40);
    const uint8_t pair[] = {0x12, 0x34};
    // XP1605 handles registers in pairs. A two-byte write from 4 fills 4 and 5. A write from 3
    // puts its second byte into 2, not 4, so register 4 keeps 0x12 from the first write.
    tb.link().I2CWriteArray(0x40, 4, 2, pair);
    QCOMPARE(dev->reg(4), uint8_t(0x12));
    QCOMPARE(dev->reg(5), uint8_t(0x34));
    tb.link().I2CWriteArray(0x40, 3, 2, pair);  // starting at the odd register wraps within the pair
    QCOMPARE(dev->reg(3), uint8_t(0x12));
    QCOMPARE(dev->reg(2), uint8_t(0x34));
    QCOMPARE(dev->reg(4), uint8_t(0x12));
    Report in{};
    tb.link().I2CReadArray(0x40, 4, 2, in);
    QCOMPARE(int(in[3]), 0x12);
    QCOMPARE(int(in[4]), 0x34);
    // Configuration is still at its reset FF, so both ports read external XOR their polarity
    // register.
    dev->setExternal(0, 0xAA);
    dev->setExternal(1, 0x55);
    tb.link().I2CReadArray(0x40, 0, 2, in);
    QCOMPARE(int(in[3]), 0xAA ^ 0x12);  // polarity 4 and 5 set above
    QCOMPARE(int(in[4]), 0x55 ^ 0x34);
}

// An 8-bit model does not advance the register pointer. Both bytes go to register 1, the second
// overwriting the first, and register 2 keeps its reset 00.
void TestXpModels::eightBitKeepsPointer()
{
    TestBoard tb(QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\nXP0808 0x40"));
    auto *dev = tb.board().i2cAs<sim::BasicExpander>(0x40);
    const uint8_t two[] = {0x11, 0x22};
    tb.link().I2CWriteArray(0x40, 1, 2, two);
    QCOMPARE(dev->reg(1), uint8_t(0x22));
    QCOMPARE(dev->reg(2), uint8_t(0x00));
}

// With the clock frozen, the input level moves only when the test advances time. Advancing 400
// must leave it unchanged, while eight steps of 1000 must produce at least two different values.
void TestXpModels::inputLevelChangesSlowly()
{
    TestBoard tb(QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\nXP0808 0x40"));
    tb.board().clock().freeze();
    auto *dev = tb.board().i2cAs<sim::BasicExpander>(0x40);
    const uint8_t first = dev->input(0);
    tb.board().clock().advance(400);
    QCOMPARE(dev->input(0), first);  // steady within a second
    QSet<int> seen{first};
    for (int s = 0; s < 8; ++s) {
        tb.board().clock().advance(1000);
        seen.insert(dev->input(0));
    }
    QVERIFY(seen.size() > 1);
}

QTEST_MAIN(TestXpModels)
#include "tst_xp_models.moc"
