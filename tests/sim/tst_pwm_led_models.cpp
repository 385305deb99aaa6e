// The PWM LED driver models: where the bytes of a transfer go (auto-increment ranges, the tail
// an array write puts on the bus past its block), the ALL/PWMALL registers and the reset address.
#include "sim/VirtualBoard.h"
#include "sim/models/LP1601Device.h"
#include "sim/models/PwmLedDriverDevice.h"

#include <QtTest>

using namespace tarrow::sim;

namespace {
bool send(I2cDevice &d, std::initializer_list<int> bytes)
{
    std::vector<uint8_t> b;
    for (int v : bytes)
        b.push_back(static_cast<uint8_t>(v));
    return d.write(b);
}
std::vector<int> readFrom(I2cDevice &d, int control, int count)
{
    send(d, {control});
    std::vector<uint8_t> out(static_cast<size_t>(count));
    d.read(out);
    return {out.begin(), out.end()};
}
}  // namespace

class TestPwmLedModels : public QObject {
    Q_OBJECT
private slots:
    void lp1601Blocks();
    void lwAutoIncrementRanges();
    void lcAllRegisters();
    void softwareResetReachesItsBoardOnly();
};

void TestPwmLedModels::lp1601Blocks()
{
    LP1601Device d;
    // ALL LED ON with the tail byte: the pair is set in every output, ALL LED OFF is left alone.
    send(d, {0xFC, 0x11, 0x02});
    send(d, {0xFA, 0x00, 0x01, 0x00});
    QCOMPARE(int(d.reg(0xFC)), 0x11);
    QCOMPARE(int(d.reg(0x06 + 4 * 7 + 1)), 0x01);  // LED7_ON_H
    QCOMPARE(int(d.reg(0x06 + 4 * 7 + 3)), 0x02);  // LED7_OFF_H
    QCOMPARE(d.dutyPercent(7), (0x211 - 0x100) * 100.0 / 4096);
    // PRESCALE with its tail: MODE1 stays; the prescaler is taken while asleep, at least 3.
    send(d, {0xFE, 0x01, 0x00});
    QCOMPARE(int(d.reg(0xFE)), 3);
    QCOMPARE(int(d.reg(0x00)), 0x31);
    // A block write running past 0x45 does not wrap into MODE1; reads past it give 0.
    send(d, {0x44, 0x12, 0x13, 0x00, 0x00});
    QCOMPARE(int(d.reg(0x00)), 0x31);
    QCOMPARE(readFrom(d, 0x44, 3), (std::vector<int>{0x12, 0x13, 0}));
    // Without auto-increment every byte goes to the register addressed.
    send(d, {0x00, 0x11});
    send(d, {0x06, 0x01, 0x02});
    QCOMPARE(int(d.reg(0x06)), 0x02);
    QCOMPARE(int(d.reg(0x07)), 0x01);  // as the ALL LED ON write left it
    // Awake, the prescaler is kept.
    send(d, {0xFE, 0x80});
    QCOMPARE(int(d.reg(0xFE)), 0x80);
    send(d, {0x00, 0x01});
    send(d, {0xFE, 0x40});
    QCOMPARE(int(d.reg(0xFE)), 0x80);
}

void TestPwmLedModels::lwAutoIncrementRanges()
{
    PwmLedDriverDevice d(QStringLiteral("LW0402"));
    // All registers (MODE1 bits 6-5 = 00): a 14-byte tail past the 13 registers is dropped.
    send(d, {0x80, 0x81, 0x05, 1, 2, 3, 4, 0xFF, 0, 0, 0xE2, 0xE4, 0xE8, 0xE0, 0x00});
    QCOMPARE(int(d.reg(0)), 0x81);
    QCOMPARE(int(d.reg(12)), 0xE0);
    // Brightness only (01): PWM0-PWM3 over and over.
    send(d, {0x00, 0x21});
    QCOMPARE(readFrom(d, 0x82, 6), (std::vector<int>{1, 2, 3, 4, 1, 2}));
    // Group only (10): GRPPWM, GRPFREQ.
    send(d, {0x00, 0x41});
    QCOMPARE(readFrom(d, 0x86, 3), (std::vector<int>{0xFF, 0, 0xFF}));
    // MODE1 bit 7 reads the flag of the last control byte.
    QCOMPARE(readFrom(d, 0x00, 1), (std::vector<int>{0x41}));
    // LEDOUT: output 1 on, output 2 PWM.
    send(d, {0x08, 0x24});
    QCOMPARE(d.outputLevel(1), 1.0);
    QCOMPARE(d.outputLevel(2), 3 / 256.0);
    QCOMPARE(d.outputLevel(0), 0.0);
}

void TestPwmLedModels::lcAllRegisters()
{
    PwmLedDriverDevice d(QStringLiteral("LC1601A"));
    send(d, {68, 0x40});  // PWMALL addressed: every PWM
    QCOMPARE(int(d.reg(8)), 0x40);
    QCOMPARE(int(d.reg(23)), 0x40);
    send(d, {0x80 | 66, 0xAA, 0xBB, 0x00, 0x00});  // reaching PWMALL/IREFALL as the tail: stored only
    QCOMPARE(int(d.reg(8)), 0x40);
    QCOMPARE(int(d.reg(24)), 0);
    QCOMPARE(int(d.reg(67)), 0xBB);
    // Error flags: read only, shown in MODE2 bit 6, cleared by CLRERR.
    d.setFault(2, 1);
    send(d, {70, 0x00});
    QCOMPARE(int(d.reg(70)), 0x10);
    QCOMPARE(int(d.reg(1)) & 0x40, 0x40);
    send(d, {1, 0x11});
    QCOMPARE(int(d.reg(70)), 0);
    QCOMPARE(int(d.reg(1)), 0x01);
}

void TestPwmLedModels::softwareResetReachesItsBoardOnly()
{
    VirtualBoard a, b;
    a.addI2c(0xC0, std::make_unique<PwmLedDriverDevice>(QStringLiteral("LW0801")));
    a.addI2c(0x06, std::make_unique<SoftwareResetListener>());
    b.addI2c(0xC0, std::make_unique<PwmLedDriverDevice>(QStringLiteral("LW0801")));
    auto *da = a.i2cAs<PwmLedDriverDevice>(0xC0);
    auto *db = b.i2cAs<PwmLedDriverDevice>(0xC0);
    send(*da, {0x02, 0x55});
    send(*db, {0x02, 0x55});
    send(*a.i2c(0x06), {0xA5, 0x5A});
    QCOMPARE(int(da->reg(2)), 0);
    QCOMPARE(int(db->reg(2)), 0x55);
    send(*a.i2c(0x06), {0xA5, 0x00});  // any other bytes: no reset
    send(*da, {0x02, 0x66});
    send(*a.i2c(0x06), {0xA5, 0x00});
    QCOMPARE(int(da->reg(2)), 0x66);
}

QTEST_MAIN(TestPwmLedModels)
#include "tst_pwm_led_models.moc"
