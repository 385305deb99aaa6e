// The extended I/O expander models: inputs from latch, configuration, polarity and the external
// level; interrupt status and input latch set on input changes and cleared by reading the input;
// interrupt edge and clear; pointer movement with and without the auto-increment flag; SPI frames;
// software reset and device ID through the virtual board.
#include "board/Report.h"
#include "sim/ModelCatalogue.h"
#include "sim/VirtualBoard.h"
#include "sim/models/ExtendedExpander.h"
#include "sim/models/ExtendedExpanderModels.h"

#include <QtTest>

using namespace tarrow;
using namespace tarrow::sim;

namespace {

std::vector<int> transfer(I2cDevice &d, std::initializer_list<uint8_t> write, int read = 0)
{
    const std::vector<uint8_t> w(write);
    d.write(w);
    std::vector<uint8_t> r(static_cast<size_t>(read));
    if (read)
        d.read(r);
    d.stop();
    return {r.begin(), r.end()};
}

std::vector<int> frame(SpiDevice &d, std::vector<uint8_t> mosi, int read = 0)
{
    mosi.resize(mosi.size() + static_cast<size_t>(read), 0);
    std::vector<uint8_t> miso(mosi.size(), 0);
    d.transfer(mosi, miso);
    return {miso.end() - read, miso.end()};
}

}  // namespace

class TestExtendedExpanderModels : public QObject {
    Q_OBJECT
private slots:
    void everyCatalogueNameBuildsItsDevice();
    void resetValuesAndInput();
    void interruptStatusAndLatchClearOnInputRead();
    void interruptEdgeAndClear();
    void i2cWritesStayInTheirBank();
    void flagReadsRunOnThroughTheMap();
    void spiFrames();
    void resetAndDeviceIdThroughTheBoard();
};

void TestExtendedExpanderModels::everyCatalogueNameBuildsItsDevice()
{
    for (const char *name : {"XP1611A", "XP1612A", "XP1613A", "XP1614A", "XP0815A", "XP0816A", "XP0817B", "XP0817C",
                             "XP2401"}) {
        const ModelInfo *m = findModel(QString::fromLatin1(name));
        QVERIFY2(m && !m->spi && m->makeI2c, name);
        QCOMPARE(m->makeI2c(QString::fromLatin1(name))->model(), QString::fromLatin1(name));
    }
    const ModelInfo *spi = findModel(QStringLiteral("XS2201"));
    QVERIFY(spi && spi->spi && spi->makeSpi);
}

void TestExtendedExpanderModels::resetValuesAndInput()
{
    ExtendedExpanderI2c d(QStringLiteral("XP1614A"), ExtendedExpanderCore::Kind::Bits16);
    // Output, configuration, drive, PU/PD select and mask FF; the rest 00; 0x4E is outside the map.
    QCOMPARE(transfer(d, {0x02}, 2), (std::vector<int>{0xFF, 0xFF}));
    QCOMPARE(transfer(d, {0x40}, 2), (std::vector<int>{0xFF, 0xFF}));
    QCOMPARE(transfer(d, {0x44}, 2), (std::vector<int>{0x00, 0x00}));
    QCOMPARE(transfer(d, {0x48}, 2), (std::vector<int>{0xFF, 0xFF}));
    QCOMPARE(transfer(d, {0x4A}, 2), (std::vector<int>{0xFF, 0xFF}));
    QCOMPARE(transfer(d, {0x4E}, 1), (std::vector<int>{0xFF}));
    // Port 0: pins 7-4 outputs (latch 0xA0), pins 3-0 inputs at 0x05, polarity inverting bit 0.
    d.core().setExternal(0, 0x05);
    transfer(d, {0x02, 0xAF, 0xFF});
    transfer(d, {0x06, 0x0F, 0xFF});
    transfer(d, {0x04, 0x01, 0x00});
    QCOMPARE(transfer(d, {0x00}, 1), (std::vector<int>{0xA4}));
    // Writes to the input and the interrupt status are ignored.
    transfer(d, {0x00, 0x00});
    transfer(d, {0x4C, 0xFF});
    QCOMPARE(d.core().reg(0x4C), uint8_t(0x00));
}

void TestExtendedExpanderModels::interruptStatusAndLatchClearOnInputRead()
{
    ExtendedExpanderI2c d(QStringLiteral("XP0816A"), ExtendedExpanderCore::Kind::Bits8);
    d.core().setExternal(0, 0x00);
    transfer(d, {0x45, 0xF0});  // pins 3-0 unmasked
    transfer(d, {0x42, 0x01});  // pin 0 latched
    d.core().setExternal(0, 0x11);  // pins 0 and 4 go high
    QCOMPARE(transfer(d, {0x46}, 1), (std::vector<int>{0x01}));  // pin 4 is masked
    d.core().setExternal(0, 0x10);  // pin 0 back low: its latch holds the high level
    QCOMPARE(transfer(d, {0x00}, 1), (std::vector<int>{0x11}));
    // Reading the input released the latch and cleared the status.
    QCOMPARE(transfer(d, {0x46}, 1), (std::vector<int>{0x00}));
    QCOMPARE(transfer(d, {0x00}, 1), (std::vector<int>{0x10}));
}

void TestExtendedExpanderModels::interruptEdgeAndClear()
{
    ExtendedExpanderI2c d(QStringLiteral("XP2401"), ExtendedExpanderCore::Kind::Bits24);
    d.core().setExternal(1, 0x00);
    transfer(d, {0x55, 0x00});        // port 1 unmasked
    transfer(d, {0x62, 0x02, 0x01});  // pin 1.0 falling edge only, pin 1.4 rising
    d.core().setExternal(1, 0x13);    // 1.0, 1.1, 1.4 rise
    QCOMPARE(transfer(d, {0x59}, 1), (std::vector<int>{0x12}));
    // Input status shows the levels without clearing anything.
    QCOMPARE(transfer(d, {0x6D}, 1), (std::vector<int>{0x13}));
    QCOMPARE(transfer(d, {0x59}, 1), (std::vector<int>{0x12}));
    d.core().setExternal(1, 0x00);  // all fall: 1.0 and 1.1 (level) trigger
    QCOMPARE(transfer(d, {0x59}, 1), (std::vector<int>{0x13}));
    // Interrupt clear: 1s clear the status bits; it reads 00.
    transfer(d, {0x69, 0x11});
    QCOMPARE(transfer(d, {0x59}, 1), (std::vector<int>{0x02}));
    QCOMPARE(transfer(d, {0x69}, 1), (std::vector<int>{0x00}));
}

void TestExtendedExpanderModels::i2cWritesStayInTheirBank()
{
    ExtendedExpanderI2c d(QStringLiteral("XP2401"), ExtendedExpanderCore::Kind::Bits24);
    // A block write with one byte too many: the extra byte does not reach polarity 0x08.
    transfer(d, {0x84, 0x11, 0x22, 0x33, 0x44});
    QCOMPARE(transfer(d, {0x84}, 3), (std::vector<int>{0x11, 0x22, 0x33}));
    QCOMPARE(d.core().reg(0x08), uint8_t(0x00));
    // Debounce enable without the flag: 0x74, 0x75, and nothing back onto 0x74.
    transfer(d, {0x74, 0x0F, 0xF0, 0x00});
    QCOMPARE(d.core().reg(0x74), uint8_t(0x0F));
    QCOMPARE(d.core().reg(0x75), uint8_t(0xF0));
    // 16-bit pairs toggle within the pair.
    ExtendedExpanderI2c x(QStringLiteral("XP1614A"), ExtendedExpanderCore::Kind::Bits16);
    transfer(x, {0x03, 0x12, 0x34});
    QCOMPARE(x.core().reg(0x03), uint8_t(0x12));
    QCOMPARE(x.core().reg(0x02), uint8_t(0x34));
}

void TestExtendedExpanderModels::flagReadsRunOnThroughTheMap()
{
    ExtendedExpanderI2c d(QStringLiteral("XP2401"), ExtendedExpanderCore::Kind::Bits24);
    // Without the flag a read wraps in its bank; with it the read goes on to the next bank.
    QCOMPARE(transfer(d, {0x09}, 3), (std::vector<int>{0x00, 0x00, 0x00}));
    transfer(d, {0x8C, 0x01, 0x02, 0x03});
    QCOMPARE(transfer(d, {0x0D}, 3), (std::vector<int>{0x02, 0x03, 0x01}));
    QCOMPARE(transfer(d, {0x8D}, 3), (std::vector<int>{0x02, 0x03, 0xFF}));  // then drive 0x40
    QCOMPARE(transfer(d, {0xF6}, 2), (std::vector<int>{0x00, d.core().input(0)}));  // 0x76, then 0x00
}

void TestExtendedExpanderModels::spiFrames()
{
    ExtendedExpanderSpi d(QStringLiteral("XS2201"));
    d.attach(nullptr, 0x40);
    d.core().setExternal(2, 0xFF);
    // Write one register, a block of three, then read them back.
    frame(d, {0x40, 0x05, 0x0F});
    frame(d, {0x40, 0x08, 0x01, 0x02, 0x03});
    QCOMPARE(frame(d, {0x41, 0x08}, 3), (std::vector<int>{0x01, 0x02, 0x03}));
    QCOMPARE(frame(d, {0x41, 0x05}, 1), (std::vector<int>{0x0F}));
    // Pins 2.6 and 2.7 do not exist (read 0); polarity 0x03 inverts pins 2.1 and 2.0.
    QCOMPARE(frame(d, {0x41, 0x02}, 1), (std::vector<int>{0x3C}));
    // A frame for another address is ignored and leaves MISO low.
    frame(d, {0x42, 0x05, 0x77});
    QCOMPARE(frame(d, {0x43, 0x05}, 1), (std::vector<int>{0x00}));
    QCOMPARE(d.core().reg(0x05), uint8_t(0x0F));
    // With the flag one frame walks the whole map: 52 registers from 0x00, 49 from 0x04.
    std::vector<uint8_t> all{0x40, 0x84};
    for (int i = 0; i < 49; ++i)
        all.push_back(static_cast<uint8_t>(0x80 + i));
    frame(d, all);
    QCOMPARE(d.core().reg(0x04), uint8_t(0x80));
    QCOMPARE(d.core().reg(0x40), uint8_t(0x89));
    QCOMPARE(d.core().reg(0x76), uint8_t(0x80 + 48));
    const auto back = frame(d, {0x41, 0x80}, 52);
    QCOMPARE(back[3], 0x80);
    QCOMPARE(back[51], 0x80 + 48);
}

void TestExtendedExpanderModels::resetAndDeviceIdThroughTheBoard()
{
    VirtualBoard board;
    board.addI2c(0x46, findModel(QStringLiteral("XP2401"))->makeI2c(QStringLiteral("XP2401")));
    auto *d = board.i2cAs<ExtendedExpanderI2c>(0x46);
    auto request = [&](int address, std::initializer_list<int> write, int read) {
        Report rq{};
        rq[1] = static_cast<uint8_t>(6 + write.size());
        rq[2] = RequestCode::I2CTransfer;
        rq[3] = static_cast<uint8_t>(write.size());
        rq[4] = static_cast<uint8_t>(read);
        rq[6] = static_cast<uint8_t>(address);
        int i = 7;
        for (int b : write)
            rq[static_cast<size_t>(i++)] = static_cast<uint8_t>(b);
        return board.handle(rq);
    };
    request(0x46, {0x84, 0x00, 0x00, 0x00}, 0);
    request(0x46, {0x76, 0x20}, 0);
    QCOMPARE(d->core().reg(0x04), uint8_t(0x00));
    QCOMPARE(request(0x00, {0x06}, 0)[2], uint8_t(0));
    QCOMPARE(d->core().reg(0x04), uint8_t(0xFF));
    QCOMPARE(d->core().reg(0x76), uint8_t(0x00));
    const Report id = request(0xF8, {0x47}, 3);
    QCOMPARE(id[2], uint8_t(0));
    QCOMPARE(id[3], ExtendedExpanderModels::kXP2401Id[0]);
    QCOMPARE(id[4], ExtendedExpanderModels::kXP2401Id[1]);
    QCOMPARE(id[5], ExtendedExpanderModels::kXP2401Id[2]);
}

QTEST_GUILESS_MAIN(TestExtendedExpanderModels)
#include "tst_extended_expander_models.moc"
