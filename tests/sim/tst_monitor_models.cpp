// The virtual temperature monitors and memory-module sensors: register forms, status and alarm
// bits against the limits, the open diode, standby and one-shot, the lock bits.

#include "sim/VirtualBoard.h"
#include "sim/models/MemoryModuleSensor.h"
#include "sim/models/TemperatureMonitor.h"

#include <QtTest>

using namespace tarrow::sim;

namespace {

uint8_t readByte(I2cDevice &d, uint8_t reg)
{
    const uint8_t p[] = {reg};
    d.write(p);
    uint8_t v = 0;
    d.read(std::span<uint8_t>(&v, 1));
    return v;
}

void writeByte(I2cDevice &d, uint8_t reg, uint8_t value)
{
    const uint8_t b[] = {reg, value};
    d.write(b);
}

uint16_t readWord(I2cDevice &d, uint8_t reg)
{
    const uint8_t p[] = {reg};
    d.write(p);
    uint8_t v[2] = {};
    d.read(v);
    return static_cast<uint16_t>(v[0] << 8 | v[1]);
}

void writeWord(I2cDevice &d, uint8_t reg, uint16_t value)
{
    const uint8_t b[] = {reg, static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value & 0xFF), 0x00};
    d.write(b);
}

template <class T, class... A> T &place(VirtualBoard &board, uint8_t address, A &&...args)
{
    auto dev = std::make_unique<T>(std::forward<A>(args)...);
    T &ref = *dev;
    board.addI2c(address, std::move(dev));
    return ref;
}

}  // namespace

class TestMonitorModels : public QObject {
    Q_OBJECT
private slots:
    void tr0001SignedWholeDegreesAndLatchedStatus()
    {
        VirtualBoard board;
        board.clock().freeze();
        auto &d = place<TemperatureMonitor>(board, 0x32, QStringLiteral("TR0001"), TemperatureMonitor::Kind::TR0001, false);
        d.setTemperatures(-5.2, 30.0);
        writeByte(d, 0x0F, 0);  // one-shot
        QCOMPARE(readByte(d, 0x00), uint8_t(0xFB));
        QCOMPARE(readByte(d, 0x01), uint8_t(30));
        QCOMPARE(readByte(d, 0x02), uint8_t(0x00));
        // Remote high limit 25 °C (written at 0x0D, read at 0x07): the flag latches until read.
        writeByte(d, 0x0D, 25);
        QCOMPARE(readByte(d, 0x07), uint8_t(25));
        writeByte(d, 0x0F, 0);
        d.setTemperatures(-5.2, 20.0);
        writeByte(d, 0x0F, 0);
        QCOMPARE(readByte(d, 0x02), uint8_t(0x10));
        QCOMPARE(readByte(d, 0x02), uint8_t(0x00));
        // Standby: no conversions as the clock runs; one-shot still converts.
        writeByte(d, 0x09, 0x40);
        QCOMPARE(readByte(d, 0x03), uint8_t(0x40));
        const auto before = d.conversions();
        board.clock().advance(60000);
        readByte(d, 0x00);
        QCOMPARE(d.conversions(), before);
        writeByte(d, 0x0F, 0);
        QCOMPARE(d.conversions(), before + 1);
    }

    void tr0002ElevenBitsCriticalAndOpenDiode()
    {
        VirtualBoard board;
        board.clock().freeze();
        auto &d = place<TemperatureMonitor>(board, 0x98, QStringLiteral("TR0002"), TemperatureMonitor::Kind::TR0002, false);
        d.setTemperatures(25.375, 84.0);
        writeByte(d, 0x12, 0x20);  // remote offset +0.125 °C
        writeByte(d, 0x0F, 0);
        QCOMPARE(readByte(d, 0x00), uint8_t(0x19));
        QCOMPARE(readByte(d, 0x22), uint8_t(0x60));
        QCOMPARE(readByte(d, 0x01), uint8_t(84));
        QCOMPARE(readByte(d, 0x10), uint8_t(0x20));
        // 84.125 °C: above the remote high setpoint (70), below the critical limit (85).
        QCOMPARE(readByte(d, 0x02), uint8_t(0x10));
        d.setTemperatures(25.375, 85.0);
        writeByte(d, 0x0F, 0);
        QCOMPARE(readByte(d, 0x02), uint8_t(0x12));
        // Critical clears only below the limit minus the hysteresis (10 °C).
        d.setTemperatures(25.375, 76.0);
        writeByte(d, 0x0F, 0);
        readByte(d, 0x02);
        QCOMPARE(readByte(d, 0x02) & 0x02, 0x02);
        d.setTemperatures(25.375, 74.0);
        writeByte(d, 0x0F, 0);
        readByte(d, 0x02);
        QCOMPARE(readByte(d, 0x02) & 0x02, 0x00);
        QCOMPARE(readByte(d, 0xFE), uint8_t(0x7A));

        auto &open = place<TemperatureMonitor>(board, 0x9A, QStringLiteral("TR0002-OPEN"), TemperatureMonitor::Kind::TR0002, true);
        QCOMPARE(readByte(open, 0x01), uint8_t(0x7F));
        QCOMPARE(readByte(open, 0x10), uint8_t(0xE0));
        QCOMPARE(readByte(open, 0x02) & 0x04, 0x04);
    }

    void tr0002DriftIsRepeatableOnAFrozenClock()
    {
        VirtualBoard board;
        board.clock().freeze();
        auto &d = place<TemperatureMonitor>(board, 0x98, QStringLiteral("TR0002"), TemperatureMonitor::Kind::TR0002, false);
        const uint8_t a = readByte(d, 0x22);
        QCOMPARE(readByte(d, 0x22), a);
        bool moved = false;
        for (int i = 0; i < 60 && !moved; ++i) {
            board.clock().advance(1000);
            moved = readByte(d, 0x22) != a;
        }
        QVERIFY(moved);
    }

    void tmAlarmBitsAndLocks()
    {
        VirtualBoard board;
        board.clock().freeze();
        auto &d = place<MemoryModuleSensor>(board, 0x30, QStringLiteral("TM0001B"), MemoryModuleSensor::Kind::TM0001B);
        d.setTemperature(25.25);
        // Trips at reset are 0 °C: at or above critical, above the window.
        QCOMPARE(readWord(d, 0x05), uint16_t(0xC000 | 0x0194));
        writeWord(d, 0x02, 0x01E0);  // upper 30 °C
        writeWord(d, 0x03, 0x00A0);  // lower 10 °C
        writeWord(d, 0x04, 0x0550);  // critical 85 °C
        QCOMPARE(readWord(d, 0x05), uint16_t(0x0194));
        d.setTemperature(-1.0);
        QCOMPARE(readWord(d, 0x05), uint16_t(0x2000 | 0x1FF0));
        QCOMPARE(readWord(d, 0x06), uint16_t(0x5154));
        QCOMPARE(readWord(d, 0x22), uint16_t(0x0031));

        // The alarm window lock freezes the upper and lower trips and cannot be undone.
        writeWord(d, 0x01, 0x0040);
        writeWord(d, 0x02, 0x0320);
        QCOMPARE(readWord(d, 0x02), uint16_t(0x01E0));
        writeWord(d, 0x01, 0x0000);
        QCOMPARE(readWord(d, 0x01), uint16_t(0x0040));
        writeWord(d, 0x04, 0x0500);
        QCOMPARE(readWord(d, 0x04), uint16_t(0x0500));
        // Event status in comparator mode with the output enabled: below the window now.
        writeWord(d, 0x01, 0x0008);
        QCOMPARE(readWord(d, 0x01), uint16_t(0x0058));
    }
};

QTEST_MAIN(TestMonitorModels)
#include "tst_monitor_models.moc"
