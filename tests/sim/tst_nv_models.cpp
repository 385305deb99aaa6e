// The clock-and-memory family's non-volatile models: the two-address population form of the
// expander with EEPROM, its write cycle and its port; the default population's new devices.
#include "sim/ModelCatalogue.h"
#include "sim/Population.h"
#include "sim/VirtualBoard.h"
#include "sim/models/ExpanderEeprom.h"
#include "sim/models/NonVolatileRegisters.h"

#include <QtTest>

using namespace tarrow;
using namespace tarrow::sim;

// Each slot builds its own board, so no device or clock state carries over between tests.
class TestNvModels : public QObject {
    Q_OBJECT
private slots:
    void twoAddressLines_data();
    void twoAddressLines();
    void functionsShareOneDevice();
    void writeCycleRefusesTransfers();
    void defaultPopulationHasThem();
};

// Each row gives population text and the expected error. An empty error means the text must parse
// into exactly one entry that has a second address.
void TestNvModels::twoAddressLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");  // empty: parses
    QTest::newRow("both") << "XP0803 0xB0 0x30" << "";
    QTest::newRow("XP0804") << "xp0804 0xB2 0x32  # comment" << "";
    QTest::newRow("one address") << "XP0803 0xB0" << "answers at two addresses";
    // The second address obeys the same address rules as the first: odd and malformed values are
    // refused with the same wording.
    QTest::newRow("odd second") << "XP0803 0xB0 0x31" << "odd address \"0x31\"";
    QTest::newRow("malformed second") << "XP0803 0xB0 30" << "malformed address \"30\"";
    QTest::newRow("same twice") << "XP0803 0xB0 0xB0" << "two devices at address 0xB0";
    QTest::newRow("second taken") << "XP0809 0x30\nXP0803 0xB0 0x30" << "2: two devices at address 0x30";
    // A model without a two-address form gets the ordinary word-count error for two addresses.
    QTest::newRow("three words elsewhere") << "XP0809 0x30 0x32" << "expected a model name and an address";
    QTest::newRow("behind a switch") << "BM0801 0xE0\nXP0803 0xB0 0x30 behind BM0801 0xE0 channel 1"
                                     << "cannot sit behind a switch";
}

void TestNvModels::twoAddressLines()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    const PopulationResult r = parsePopulation(text, QStringLiteral("f"));
    if (error.isEmpty()) {
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.entries.size(), size_t(1));
        QVERIFY(r.entries[0].secondAddress.has_value());
    } else {
        QVERIFY(!r.ok());
        // Matches with contains rather than a prefix, because these rows leave out the file and
        // line that may lead the message.
        QVERIFY2(r.error.contains(error), qPrintable(r.error));
    }
}

void TestNvModels::functionsShareOneDevice()
{
    // Parses and builds in one step. The EEPROM answers at 0xB0 and the port at 0x30, both from
    // the one line.
    const auto board = buildBoard(parsePopulation(QStringLiteral("XP0803 0xB0 0x30"), QString()).entries);
    auto *ee = board->i2cAs<ExpanderEeprom::EepromFunction>(0xB0);
    auto *port = board->i2cAs<ExpanderEeprom::PortFunction>(0x30);
    QVERIFY(ee && port);
    QCOMPARE(ee->model(), QStringLiteral("XP0803"));
    QCOMPARE(port->model(), QStringLiteral("XP0803"));
    const uint8_t w[] = {0x5A};
    // A write at the port address shows up in the EEPROM function's state, so the two functions
    // share one state.
    QVERIFY(port->write(w));
    QCOMPARE(int(ee->state().port), 0x5A);
    port->setExternalLow(0x02);
    uint8_t r[1] = {};
    QVERIFY(port->read(r));
    // External pull-low of bit 1 masks the driven value when read: 0x5A & ~0x02 = 0x58.
    QCOMPARE(int(r[0]), 0x58);
}

void TestNvModels::writeCycleRefusesTransfers()
{
    VirtualBoard board;
    // make returns the EEPROM function first and the port second, and they are placed at those two
    // addresses by hand.
    auto functions = ExpanderEeprom::make(QStringLiteral("XP0803"));
    board.addI2c(0xB0, std::move(functions[0]));
    board.addI2c(0x30, std::move(functions[1]));
    // Freezing the clock keeps the write cycle from ending until the test advances time.
    board.clock().freeze();
    auto *ee = board.i2cAs<ExpanderEeprom::EepromFunction>(0xB0);
    // A page write running past the 8-byte page end wraps to the page start.
    const uint8_t page[] = {0x06, 1, 2, 3};
    QVERIFY(ee->write(page));
    // The stop ends the page write and starts the write cycle that busy() reports.
    ee->stop();
    QCOMPARE(int(ee->byteAt(6)), 1);
    QCOMPARE(int(ee->byteAt(7)), 2);
    QCOMPARE(int(ee->byteAt(0)), 3);
    // Byte 8 sits in the next page and keeps 0xFF, so the wrap stayed inside the first page.
    QCOMPARE(int(ee->byteAt(8)), 0xFF);
    // Programming: nothing is acknowledged until the write cycle is over; the port still answers.
    QVERIFY(ee->busy());
    QVERIFY(!ee->write({}));
    uint8_t out[2] = {};
    QVERIFY(!ee->read(out));
    QVERIFY(board.i2c(0x30)->read(out));
    // One millisecond short of kWriteCycleMs the cycle is still running; the next millisecond ends
    // it.
    board.clock().advance(ExpanderEeprom::kWriteCycleMs - 1);
    QVERIFY(ee->busy());
    board.clock().advance(1);
    QVERIFY(!ee->busy());
    const uint8_t address[] = {0x06};
    QVERIFY(ee->write(address));
    QVERIFY(ee->read(out));
    QCOMPARE(int(out[0]), 1);
    QCOMPARE(int(out[1]), 2);
    // Two transfers were refused, both while busy: the empty write and the read.
    QCOMPARE(ee->refused(), 2);
}

void TestNvModels::defaultPopulationHasThem()
{
    const auto board = buildBoard(defaultPopulation());
    QVERIFY(board->i2cAs<NvMuxEeprom>(0x9A));
    QVERIFY(board->i2cAs<NvLatchedRegister>(0x9C));
    // The default population must keep 0x9E unoccupied, so a transfer there gets no answer.
    QVERIFY(!board->i2c(0x9E));  // kept free: a test's address where nobody answers
    QVERIFY(board->i2cAs<ExpanderEeprom::EepromFunction>(0xA4));
    QVERIFY(board->i2cAs<ExpanderEeprom::PortFunction>(0x3A));
}

QTEST_MAIN(TestNvModels)
#include "tst_nv_models.moc"
