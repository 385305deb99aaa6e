// Bus switches, multiplexers and the master selector on the virtual board: their control
// registers, and devices behind their channels that answer only while the channel is on.
#include "support/TestBoard.h"

#include "sim/models/BasicExpander.h"
#include "sim/models/BusSwitchDevices.h"

#include <QtTest>

using namespace tarrow;
using tarrow::test::TestBoard;

namespace {

// Every board in this file is built from this text plus the test's own lines, so the devices under
// test always share the main bus with two REGFILE devices at 0xD0 and 0x56.
const QString kProbes = QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\n");

// Reads register 3 (configuration) of the 8-bit expander at 0x40: its status.
uint8_t probeExpander(TestBoard &tb, uint8_t address = 0x40)
{
    // The reply's status byte is AddressNacked when no device at the address is reachable, so the
    // tests use it to see whether a channel is currently connected; the default 0x40 matches every
    // expander placed below.
    Report in{};
    tb.main().I2CReadByte(address, 3, in);
    return in[kReplyStatus];
}

uint8_t readControl(TestBoard &tb, uint8_t address)
{
    Report in{};
    tb.main().I2CRead(address, in);
    // A failed read gives 0xEE, which differs from every control value these tests expect, so a
    // failure still makes the comparison fail.
    return in[kReplyStatus] == Status::Success ? in[kReplyData] : 0xEE;
}

}  // namespace

// Each slot builds its own TestBoard from a population text and drives it through the main bus,
// checking either reply statuses or the devices the board reports as reachable.
class TestBusSwitchModels : public QObject {
    Q_OBJECT
private slots:
    void deviceBehindMultiplexer();
    void devicesBehindSwitch();
    void deviceBehindMasterSelector();
    void multiplexerSelectsOneChannel_data();
    void multiplexerSelectsOneChannel();
    void switchAndInterruptBits();
    void masterSelectorRegisters();
    void badBehindLines_data();
    void badBehindLines();
};

void TestBusSwitchModels::deviceBehindMultiplexer()
{
    // The multiplexer must be listed before the line that places the expander behind its channel
    // 2.
    TestBoard tb(kProbes + QStringLiteral("BM0801 0xE0\nXP0808 0x40 behind BM0801 0xE0 channel 2\n"));
    QVERIFY(tb.board().i2cBehindAs<sim::BasicExpander>(0xE0, 2, 0x40));
    QCOMPARE(probeExpander(tb), uint8_t(Status::AddressNacked));
    // 0x0A is 0b1010: bit 3 enables the multiplexer and the low bits pick channel 2.
    QCOMPARE(tb.main().I2CWrite(0xE0, 0x0A), uint8_t(Status::Success));  // enable, channel 2
    QCOMPARE(probeExpander(tb), uint8_t(Status::Success));
    QCOMPARE(tb.main().I2CWriteByte(0x40, 1, 0x5A), uint8_t(Status::Success));
    tb.main().I2CWrite(0xE0, 0x0B);  // channel 3: the expander is cut off
    QCOMPARE(probeExpander(tb), uint8_t(Status::AddressNacked));
    QCOMPARE(tb.main().I2CWriteByte(0x40, 1, 0x00), uint8_t(Status::AddressNacked));
    // 0x02 has the channel number but not bit 3, so no channel is selected.
    tb.main().I2CWrite(0xE0, 0x02);  // channel number without enable: nothing
    QCOMPARE(probeExpander(tb), uint8_t(Status::AddressNacked));
    tb.main().I2CWrite(0xE0, 0x0A);  // back: it kept its register
    Report in{};
    // The 0x5A written while channel 2 was on must survive the two deselections.
    tb.main().I2CReadByte(0x40, 1, in);
    QCOMPARE(int(in[kReplyData]), 0x5A);
}

void TestBusSwitchModels::devicesBehindSwitch()
{
    // Same address on two channels and on the main bus of another switch's segment.
    TestBoard tb(kProbes + QStringLiteral("BW0402A 0xE8\nXP0808 0x40 behind BW0402A 0xE8 channel 0\n"
                                          "XP0809 0x40 behind BW0402A 0xE8 channel 3\n"));
    // Both expanders use address 0x40 but sit on different channels, so the board must keep them
    // as two separate devices.
    auto *first = tb.board().i2cBehindAs<sim::BasicExpander>(0xE8, 0, 0x40);
    auto *second = tb.board().i2cBehindAs<sim::BasicExpander>(0xE8, 3, 0x40);
    QVERIFY(first && second && first != second);
    QCOMPARE(probeExpander(tb), uint8_t(Status::AddressNacked));
    // A switch has one bit per channel: 0x08 turns on channel 3 only, 0x01 channel 0 only.
    tb.main().I2CWrite(0xE8, 0x08);
    QCOMPARE(tb.board().reachable(0x40), second);
    tb.main().I2CWrite(0xE8, 0x01);
    QCOMPARE(tb.board().reachable(0x40), first);
    // With 0x09 both channels are connected, and reachable() resolves the clash to the device
    // listed first in the text.
    tb.main().I2CWrite(0xE8, 0x09);  // both on: the one placed first answers
    QCOMPARE(tb.board().reachable(0x40), first);
    tb.main().I2CWrite(0xE8, 0x00);
    QCOMPARE(tb.board().reachable(0x40), nullptr);
}

void TestBusSwitchModels::deviceBehindMasterSelector()
{
    TestBoard tb(kProbes + QStringLiteral("BS0201 0xF0\nXP0808 0x40 behind BS0201 0xF0 channel 0\n"));
    QCOMPARE(probeExpander(tb), uint8_t(Status::AddressNacked));
    // Register 1 is the control register: bit 2 connects the bus, and bit 0 must also be set for
    // this master to own it.
    tb.main().I2CWriteByte(0xF0, 1, 0x04);  // connected, but the other master owns it
    QCOMPARE(probeExpander(tb), uint8_t(Status::AddressNacked));
    tb.main().I2CWriteByte(0xF0, 1, 0x05);  // ours and connected
    QCOMPARE(probeExpander(tb), uint8_t(Status::Success));
    // Bits 0 and 1 ask for and give up ownership at once, and the expander stays reachable, so the
    // earlier state is kept.
    tb.main().I2CWriteByte(0xF0, 1, 0x03);  // MYBUS and NMYBUS together: no change
    QCOMPARE(probeExpander(tb), uint8_t(Status::Success));
    tb.main().I2CWriteByte(0xF0, 1, 0x08);  // disconnected
    QCOMPARE(probeExpander(tb), uint8_t(Status::AddressNacked));
}

void TestBusSwitchModels::multiplexerSelectsOneChannel_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("readBack");
    QTest::addColumn<int>("selected");
    // Columns are model, byte written, byte read back and the expected selected() result, where -1
    // means no channel. BM0201B keeps only bit 2 (enable) and bit 0 (channel), so 0x06 loses bit 1
    // and selects channel 0.
    QTest::newRow("BM0201B ch1") << "BM0201B" << 0x05 << 0x05 << 1;
    QTest::newRow("BM0201B bit 1 not kept") << "BM0201B" << 0x06 << 0x04 << 0;
    QTest::newRow("BM0202A upper bits ignored") << "BM0202A" << 0xF4 << 0x04 << 0;
    // BM0401A uses bit 2 as enable and bits 0–1 as channel, so 0x07 selects channel 3 and 0x03
    // selects none.
    QTest::newRow("BM0401A ch3") << "BM0401A" << 0x07 << 0x07 << 3;
    QTest::newRow("BM0401A disabled") << "BM0401A" << 0x03 << 0x03 << -1;
    QTest::newRow("BM0801 ch7") << "BM0801" << 0x0F << 0x0F << 7;
    // BM0801 enables with bit 3, so 0x07 leaves it disabled although the channel bits read 7.
    QTest::newRow("BM0801 bit 2 is not its enable") << "BM0801" << 0x07 << 0x07 << -1;
}

void TestBusSwitchModels::multiplexerSelectsOneChannel()
{
    QFETCH(QString, model);
    QFETCH(int, written);
    QFETCH(int, readBack);
    QFETCH(int, selected);
    TestBoard tb(kProbes + model + QStringLiteral(" 0xE0\n"));
    auto *mux = tb.board().i2cAs<sim::BusMultiplexerDevice>(0xE0);
    QVERIFY(mux);
    QCOMPARE(tb.main().I2CWrite(0xE0, static_cast<uint8_t>(written)), uint8_t(Status::Success));
    QCOMPARE(int(readControl(tb, 0xE0)), readBack);
    QCOMPARE(mux->selected(), selected);
    // Counts the channels switched on, which must be exactly one when a channel is selected and
    // none otherwise.
    int on = 0;
    for (int c = 0; c < mux->channelCount(); ++c)
        on += mux->channelOn(c);
    QCOMPARE(on, selected < 0 ? 0 : 1);
}

void TestBusSwitchModels::switchAndInterruptBits()
{
    TestBoard tb(kProbes + QStringLiteral("BW0201A 0xE2\nBW0801A 0xEA\nBM0202A 0xE6\n"));
    auto *sw2 = tb.board().i2cAs<sim::BusSwitchDevice>(0xE2);
    tb.main().I2CWrite(0xE2, 0xFF);
    // BW0201A has two channels, so of 0xFF only bits 0–1 are kept.
    QCOMPARE(int(readControl(tb, 0xE2)), 0x03);  // only the channel bits are kept
    sw2->setInterrupt(1, true);
    // The interrupt for channel 1 shows as 0x20 above the channel bits, so 0x03 becomes 0x23.
    QCOMPARE(int(readControl(tb, 0xE2)), 0x23);
    tb.main().I2CWrite(0xEA, 0xA5);
    auto *sw8 = tb.board().i2cAs<sim::BusSwitchDevice>(0xEA);
    // 0xA5 is 0b10100101: channels 0, 2, 5 and 7 on and channel 1 off; an eight-channel switch
    // keeps the whole byte.
    QVERIFY(sw8->channelOn(0) && !sw8->channelOn(1) && sw8->channelOn(7));
    QCOMPARE(int(readControl(tb, 0xEA)), 0xA5);
    tb.board().i2cAs<sim::BusMultiplexerDevice>(0xE6)->setInterrupt(0, true);
    // The interrupt bit 0x10, raised before the write, survives it and is ORed with the stored
    // 0x05 to give 0x15.
    tb.main().I2CWrite(0xE6, 0x05);
    QCOMPARE(int(readControl(tb, 0xE6)), 0x15);
}

void TestBusSwitchModels::masterSelectorRegisters()
{
    TestBoard tb(kProbes + QStringLiteral("BS0201 0xE0\n"));
    Report in{};
    // Reads register r into the shared reply and returns its data byte, so each call sees fresh
    // contents.
    auto readReg = [&](uint8_t r) {
        tb.main().I2CReadByte(0xE0, r, in);
        return int(in[kReplyData]);
    };
    QCOMPARE(readReg(1), 0x0A);  // power-up: not ours, disconnected
    tb.main().I2CWriteByte(0xE0, 0, 0x0F);
    QCOMPARE(readReg(0), 0x0F);
    tb.main().I2CWriteByte(0xE0, 1, 0x15);  // MYBUS, BUSON, BUSINIT
    // BUSINIT (0x10) is not kept in register 1; the written MYBUS and BUSON read back as 0x05.
    QCOMPARE(readReg(1), 0x05);
    tb.main().I2CWriteByte(0xE0, 2, 0xFF);  // read-only
    // Register 2 ignores the 0xFF written to it and reports the status bits raised by the previous
    // control write.
    QCOMPARE(readReg(2), 0x06);             // BUSOK and BUSINIT
    QCOMPARE(readReg(2), 0x00);             // cleared by the read
    tb.main().I2CWriteByte(0xE0, 1, 0x40);  // test interrupt
    QCOMPARE(readReg(2), 0x40);
    tb.main().I2CWriteByte(0xE0, 1, 0x0A);  // give it up
    QCOMPARE(readReg(1), 0x0A);
}

void TestBusSwitchModels::badBehindLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    const QString mux = QStringLiteral("BM0801 0xE0\n");
    // A behind line can only refer to a switch already placed on the main bus, so the order of
    // lines matters; errors are prefixed with the file name and line number.
    QTest::newRow("switch listed later") << "XP0808 0x40 behind BM0801 0xE0 channel 2\nBM0801 0xE0"
                                         << "f.txt:1: no BM0801 at 0xE0 on the main bus";
    QTest::newRow("wrong model at address") << mux + "XP0808 0x40 behind BW0801A 0xE0 channel 2"
                                            << "f.txt:2: no BW0801A at 0xE0";
    QTest::newRow("not a switch") << "XP0808 0x40\nREGFILE 0x42 behind XP0808 0x40 channel 0"
                                  << "f.txt:2: XP0808 is not a bus switch";
    QTest::newRow("channel too high") << mux + "XP0808 0x40 behind BM0801 0xE0 channel 8"
                                      << "f.txt:2: BM0801 has channels 0 to 7";
    // A missing "channel" keyword and a channel that is not a number give the same usage message.
    QTest::newRow("no channel word") << mux + "XP0808 0x40 behind BM0801 0xE0 2"
                                     << "f.txt:2: expected \"behind SWITCH 0x.. channel N\"";
    QTest::newRow("bad channel") << mux + "XP0808 0x40 behind BM0801 0xE0 channel x"
                                 << "f.txt:2: expected \"behind SWITCH 0x.. channel N\"";
    // The clash is reported on the second line to claim address 0x40 on channel 1.
    QTest::newRow("two on one channel") << mux + "XP0808 0x40 behind BM0801 0xE0 channel 1\n"
                                                 "REGFILE 0x40 behind BM0801 0xE0 channel 1"
                                        << "f.txt:3: two devices at address 0x40 behind one channel";
    QTest::newRow("spi") << mux + "spi SF0001 0x60 behind BM0801 0xE0 channel 1"
                         << "f.txt:2: an SPI device cannot sit behind";
}

void TestBusSwitchModels::badBehindLines()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    const auto r = sim::parsePopulation(text, QStringLiteral("f.txt"));
    // Only the prefix is compared, so the parser may append more detail after the expected text.
    QVERIFY2(r.error.startsWith(error), qPrintable(r.error));
    // On any error the parser returns no entries at all, not the lines read before the failure.
    QVERIFY(r.entries.empty());
    // The same device on different channels, and beside the main bus's own, is fine.
    const auto good = sim::parsePopulation(
        QStringLiteral("XP0808 0x40\nBM0801 0xE0\nXP0808 0x40 behind BM0801 0xE0 channel 1\n"
                       "XP0808 0x40 behind bm0801 0XE0 CHANNEL 2\n"),
        QStringLiteral("g.txt"));
    QVERIFY2(good.ok(), qPrintable(good.error));
    QCOMPARE(good.entries[3].channel, 2);
    QCOMPARE(int(good.entries[3].switchAddress), 0xE0);
}

// Generates main(), which runs each private slot in turn, once per data row for the slots that
// have a _data function.
QTEST_MAIN(TestBusSwitchModels)
#include "tst_bus_switch_models.moc"
