// The board link against the virtual board: byte-exact requests, gates, statuses, connection.
#include "support/TestBoard.h"

#include "board/TraceFile.h"
#include "sim/RegisterFileDevice.h"

#include <QLabel>
#include <QMenu>
#include <QtTest>

using namespace tarrow;
using tarrow::test::bytes;
using tarrow::test::TestBoard;

// Each slot is run by Qt Test in declaration order. A slot ending in _data supplies the table rows
// for the slot of the same name, which then runs once per row.
class TestBoardLink : public QObject {
    Q_OBJECT
private slots:
    void statusTexts_data();
    void statusTexts();
    void requestLayouts();
    void writeArrayTakesOneMoreByte();
    void readArrayReturnsData();
    void clockArithmetic_data();
    void clockArithmetic();
    void spiClock();
    void gatesWithoutFmPlusDevices();
    void refusedWithoutBoard();
    void oversizeRequestsRefused_data();
    void oversizeRequestsRefused();
    void shortWrite();
    void timeOutDoesNotHang();
    void timeOutOnUnpluggedBoardDetaches();
    void attachReadsRevisionAndProbes();
    void probeOrder();
    void unplugAndReplug();
    void unrelatedDeviceRerunsAttach();
    void secondBoardIgnored();
    void permissionDenied();
    void traceObserverSeesEveryReport();
};

// Maps status codes to the text and colour that ErrorMessage puts in panel 0. Code 4 deliberately
// shares the text of 2, and 11 stands for a code with no text of its own, so it falls back to the
// generic error.
void TestBoardLink::statusTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colour");
    QTest::newRow("0") << 0 << "Transmission successful" << "clGreen";
    QTest::newRow("2") << 2 << "Slave address nAcked" << "clRed";
    QTest::newRow("4 same as 2") << 4 << "Slave address nAcked" << "clRed";
    QTest::newRow("6") << 6 << "Firmware revision read success" << "clGreen";
    QTest::newRow("11 unknown") << 11 << "Unspecified error" << "clRed";
    QTest::newRow("16") << 16 << "Transaction timed out" << "clRed";
    QTest::newRow("64") << 64 << "Partial transfer completed" << "clWhite";
    QTest::newRow("80") << 80 << "Data not send unsuccessful" << "clWhite";
    QTest::newRow("170") << 170 << "No Hardware Connected" << "clRed";
    QTest::newRow("255") << 255 << "Hardware Not Detected" << "clRed";
}

void TestBoardLink::statusTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, colour);
    TestBoard tb;
    tb.link().ErrorMessage(static_cast<uint8_t>(code));
    QCOMPARE(tb.panel(0), text);
    // The markup is compared whole, so code 0 must give exactly <P align="center"><FONT
    // color="clGreen">Transmission successful</FONT>.
    QCOMPARE(tb.panelMarkup(0), QStringLiteral("<P align=\"center\"><FONT color=\"%1\">%2</FONT>").arg(colour, text));
}

// Each link call must leave exactly one recorded request, in call order. bytes(r, a, b) takes an
// inclusive range, so (0, 8) yields nine values. Across the I2C requests, byte 1 equals 6 plus the
// write count in byte 3: 7 for one written byte, 8 for two, and 6 for the pure read of four bytes
// (byte 4 = 4).
void TestBoardLink::requestLayouts()
{
    TestBoard tb;
    Report in{};
    const uint8_t data[] = {0x11, 0x22, 0x33, 0x44};
    tb.link().I2CWrite(0xD0, 0x7E);
    tb.link().I2CWriteByte(0xD0, 0x03, 0xA5);
    tb.link().I2CReadByte(0xD0, 0x03, in);
    tb.link().I2CReadCount(0xD0, 4, in);
    tb.link().SPIWriteArray(3, 0, data, in);
    tb.link().SPIWriteRead(3, data, in);
    const auto rq = tb.requests();
    QCOMPARE(rq.size(), size_t(6));
    QCOMPARE(bytes(rq[0], 0, 8), (std::vector<int>{0, 7, 5, 1, 0, 0, 0xD0, 0x7E, 0}));
    QCOMPARE(bytes(rq[1], 0, 9), (std::vector<int>{0, 8, 5, 2, 0, 0, 0xD0, 0x03, 0xA5, 0}));
    QCOMPARE(bytes(rq[2], 0, 8), (std::vector<int>{0, 7, 5, 1, 1, 0, 0xD0, 0x03, 0}));
    QCOMPARE(bytes(rq[3], 0, 7), (std::vector<int>{0, 6, 5, 0, 4, 0, 0xD0, 0}));
    // SPI request 7 sending 3 bytes and reading none: byte 1 = 9, byte 3 = 3, byte 4 = 0, T + 1 data bytes.
    QCOMPARE(bytes(rq[4], 0, 11), (std::vector<int>{0, 9, 7, 3, 0, 0, 0x11, 0x22, 0x33, 0x44, 0, 0}));
    // SPIWriteRead uses request type 9 and puts the same count, 3, in both byte 3 and byte 4, so
    // it reads as many bytes as it sends.
    QCOMPARE(bytes(rq[5], 0, 11), (std::vector<int>{0, 9, 9, 3, 3, 0, 0x11, 0x22, 0x33, 0x44, 0, 0}));
}

void TestBoardLink::writeArrayTakesOneMoreByte()
{
    // 0x44 is populated alongside 0xC0 because probeOrder shows that 0xC0 alone fails FM+
    // detection, and the gated calls would then return 170 without sending.
    TestBoard tb(QStringLiteral("REGFILE 0xC0\nREGFILE 0x44"));
    auto *dev = tb.board().i2cAs<sim::RegisterFileDevice>(0xC0);
    // These presets tell a written register from an untouched one: 0xFE must end up 0 and 0xFF
    // must keep 0x66.
    dev->setReg(0xFE, 0x77);
    dev->setReg(0xFF, 0x66);
    const uint8_t caller[] = {0x34, 0x12};  // shorter than NumBytes + 1: the rest goes out as 0
    QCOMPARE(tb.link().I2CWriteArray(0xC0, 0xFC, 3, caller), uint8_t(0));
    const auto rq = tb.requests();
    QCOMPARE(rq.size(), size_t(1));
    // NumBytes is 3, yet byte 1 is 10 rather than 6 + 3 = 9. The register byte and NumBytes + 1
    // data bytes are packed, hence the extra trailing 0 before the terminator.
    QCOMPARE(bytes(rq[0], 1, 11), (std::vector<int>{10, 5, 3, 0, 0, 0xC0, 0xFC, 0x34, 0x12, 0, 0}));
    QCOMPARE(tb.panel(0), QStringLiteral("Transmission successful"));
    // The virtual bridge sizes the transfer by byte 1: the register byte and NumBytes data bytes.
    // A caller that counts register + data (3 here, for two bytes) writes its third byte, the 0
    // from beyond its buffer, into the next register; the report's last byte stays off the bus.
    QCOMPARE(dev->reg(0xFC), uint8_t(0x34));
    QCOMPARE(dev->reg(0xFD), uint8_t(0x12));
    QCOMPARE(dev->reg(0xFE), uint8_t(0x00));
    QCOMPARE(dev->reg(0xFF), uint8_t(0x66));
}

void TestBoardLink::readArrayReturnsData()
{
    TestBoard tb(QStringLiteral("REGFILE 0xC0\nREGFILE 0x44"));
    auto *dev = tb.board().i2cAs<sim::RegisterFileDevice>(0xC0);
    // Registers 0x20..0x2F hold 0xA0..0xAF, so each returned byte identifies the register it came
    // from.
    for (int r = 0; r < 16; ++r)
        dev->setReg(0x20 + r, static_cast<uint8_t>(0xA0 + r));
    Report in{};
    tb.link().I2CReadArray(0xC0, 0x20, 16, in);
    const auto rq = tb.requests();
    // A register read sends one byte (the register, byte 3 = 1) and asks for 16 back (byte 4). The
    // reply carries the status in byte 2 and the data from byte 3 on.
    QCOMPARE(bytes(rq[0], 1, 7), (std::vector<int>{7, 5, 1, 16, 0, 0xC0, 0x20}));
    QCOMPARE(int(in[2]), 0);
    for (int i = 0; i < 16; ++i)
        QCOMPARE(int(in[3 + i]), 0xA0 + i);
}

// Requested rates are not always sent unchanged: 999 kHz goes out as 1000000 Hz and 700 kHz as
// 705882 Hz. The panel shows the sent rate cut down to whole kHz, so 705882 Hz appears as 705.
void TestBoardLink::clockArithmetic_data()
{
    QTest::addColumn<int>("khz");
    QTest::addColumn<int>("hz");
    QTest::addColumn<QString>("panel");
    QTest::newRow("1000") << 1000 << 1000000 << "I2C: 1000 kHz";
    QTest::newRow("999") << 999 << 1000000 << "I2C: 1000 kHz";
    QTest::newRow("400") << 400 << 400000 << "I2C: 400 kHz";
    QTest::newRow("700") << 700 << 705882 << "I2C: 705 kHz";
    QTest::newRow("1") << 1 << 1000 << "I2C: 1 kHz";
}

void TestBoardLink::clockArithmetic()
{
    QFETCH(int, khz);
    QFETCH(int, hz);
    QFETCH(QString, panel);
    TestBoard tb;
    tb.link().HID_UpdateClock(static_cast<uint32_t>(khz), true);
    const auto rq = tb.requests();
    QCOMPARE(rq.size(), size_t(1));
    // The rate sent is a little-endian 32-bit value in bytes 3 to 6. For example, 400000 Hz is
    // 0x00061A80, sent as 80 1A 06 00.
    const uint32_t sent = uint32_t(rq[0][3]) | uint32_t(rq[0][4]) << 8 | uint32_t(rq[0][5]) << 16 | uint32_t(rq[0][6]) << 24;
    QCOMPARE(int(sent), hz);
    QCOMPARE(bytes(rq[0], 1, 2), (std::vector<int>{10, 1}));
    QCOMPARE(bytes(rq[0], 7, 11), (std::vector<int>{1, 0, 0, 0, 0}));
    // The link keeps the rate actually sent, not the one asked for, and the virtual board must
    // agree with it.
    QCOMPARE(int(tb.link().I2CClock), hz);
    QCOMPARE(tb.panel(4), panel);
    QVERIFY(tb.panelMarkup(4).contains(QLatin1String("clBlue")));
    QCOMPARE(int(tb.board().i2cClockHz()), hz);
}

void TestBoardLink::spiClock()
{
    TestBoard tb;
    tb.link().HID_UpdateClock(700, true);
    QCOMPARE(tb.link().HID_SPI_SCLK(8, 0), uint8_t(0));
    // The SPI clock request is four bytes long, type 8, with the divider in byte 3. Setting it
    // leaves the I2C panel showing the earlier 705 kHz.
    QCOMPARE(bytes(tb.requests().back(), 0, 5), (std::vector<int>{0, 4, 8, 8, 0, 0}));
    QCOMPARE(tb.panel(4), QStringLiteral("I2C: 705 kHz"));
    QCOMPARE(int(tb.board().spiDivider()), 8);
}

void TestBoardLink::gatesWithoutFmPlusDevices()
{
    TestBoard tb(QStringLiteral("REGFILE 0x56\nREGFILE 0x40"));  // group A missing
    // The failed detection is reported once as a message, but the panels stay enabled because a
    // board is attached.
    QCOMPARE(tb.takeMessages(), QStringList{QStringLiteral("FM+ Hardware not detected")});
    QVERIFY(tb.main().statusPanels()->isEnabled());
    Report in{};
    tb.link().I2CRead(0x40, in);  // ungated: reaches the bus
    QCOMPARE(int(in[2]), 0);
    QCOMPARE(tb.requests().size(), size_t(1));
    // Cleared so that the 170 read in byte 2 next can only come from the refused I2CReadByte.
    in.fill(0);
    tb.link().I2CReadByte(0x40, 0, in);
    QCOMPARE(int(in[2]), 170);
    QCOMPARE(tb.link().I2CWriteByte(0x40, 0, 1), uint8_t(170));
    QCOMPARE(tb.panel(0), QStringLiteral("No Hardware Connected"));
    QCOMPARE(tb.link().I2CDeviceWrite(Report{}), uint8_t(170));
    // All three gated calls were refused before reaching the bus: only the first ungated read was
    // recorded.
    QCOMPARE(tb.requests().size(), size_t(1));  // nothing more was sent
}

void TestBoardLink::refusedWithoutBoard()
{
    TestBoard tb(QString(), /*attach=*/false);
    // No board was ever attached, so the panel turns grey here, whereas unplugAndReplug shows red
    // after losing an attached board.
    tb.hid().unplug();  // the first device change finds no board: still grey
    QCOMPARE(tb.panel(2), QStringLiteral("USB-I2C Hardware Not Detected"));
    QVERIFY(tb.panelMarkup(2).contains(QLatin1String("clGray")));
    QVERIFY(!tb.main().statusPanels()->isEnabled());
    QVERIFY(!tb.main().mnuOptions->isEnabled());
    Report in{};
    tb.link().I2CRead(0xD0, in);
    QCOMPARE(int(in[2]), 170);
    // The SPI clock call still returns 0 without a board, but no request is recorded.
    QCOMPARE(tb.link().HID_SPI_SCLK(8, 0), uint8_t(0));
    QCOMPARE(tb.panel(0), QStringLiteral("No Hardware Connected"));
    QVERIFY(tb.requests().empty());
}

// Each row name gives the size that must be refused. The second half of the test shows that one
// less still goes out, for the write array (56) and read array (62) cases.
void TestBoardLink::oversizeRequestsRefused_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("write array 57") << 0;
    QTest::newRow("read array 63") << 1;
    QTest::newRow("read count 63") << 2;
    QTest::newRow("spi tx 59") << 3;
    QTest::newRow("spi rx 63") << 4;
    QTest::newRow("spi write-read 59") << 5;
}

void TestBoardLink::oversizeRequestsRefused()
{
    QFETCH(int, which);
    TestBoard tb;
    // 64 bytes is more than any row asks for, so a refusal can only come from the size check, not
    // from a short buffer.
    std::vector<uint8_t> data(64, 0xAB);
    Report in{};
    int status = 0;
    switch (which) {
    case 0: status = tb.link().I2CWriteArray(0xD0, 0, 57, data); break;
    case 1: tb.link().I2CReadArray(0xD0, 0, 63, in); status = in[2]; break;
    case 2: tb.link().I2CReadCount(0xD0, 63, in); status = in[2]; break;
    case 3: status = tb.link().SPIWriteArray(59, 0, data, in); break;
    case 4: status = tb.link().SPIWriteArray(1, 63, data, in); break;
    case 5: status = tb.link().SPIWriteRead(59, data, in); break;
    }
    // Status 18 is returned or placed in byte 2 before anything is sent: the request list stays
    // empty.
    QCOMPARE(status, 18);
    QCOMPARE(tb.panel(0), QStringLiteral("Invalid parameters are provided for the given Request"));
    QVERIFY(tb.requests().empty());
    // The largest requests that fit still go out.
    QCOMPARE(tb.link().I2CWriteArray(0xD0, 0, 56, data), uint8_t(0));
    tb.link().I2CReadArray(0xD0, 0, 62, in);
    QCOMPARE(int(in[2]), 0);
}

void TestBoardLink::shortWrite()
{
    TestBoard tb;
    Report in;
    // 0x5A acts as a sentinel. After byte 2 is restored on the line after the call, any other
    // changed byte would make the comparison fail.
    in.fill(0x5A);
    tb.hid().shortWriteNext(20);
    tb.link().I2CReadByte(0xD0, 0, in);
    QCOMPARE(int(in[2]), 170);
    in[2] = 0x5A;
    Report expected;
    expected.fill(0x5A);
    QCOMPARE(in, expected);  // nothing but byte 2 was touched
    QCOMPARE(tb.panel(0), QStringLiteral("No Hardware Connected"));
    // A short write reports 170 but does not count as losing the board.
    QVERIFY(tb.link().attached());  // the board is still there
}

void TestBoardLink::timeOutDoesNotHang()
{
    TestBoard tb;
    tb.hid().timeOutNext();
    QElapsedTimer t;
    t.start();
    QCOMPARE(tb.link().I2CWriteByte(0xD0, 0, 1), uint8_t(16));
    // Status 16 must come back well inside 1.5 s, so the link's wait for a reply is bounded rather
    // than indefinite.
    QVERIFY(t.elapsed() < 1500);
    QCOMPARE(tb.panel(0), QStringLiteral("Transaction timed out"));
    QVERIFY(tb.link().attached());
    // The late reply does not confuse the next exchange.
    QCOMPARE(tb.link().I2CWriteByte(0x10, 0, 1), uint8_t(2));
    QCOMPARE(tb.link().I2CWriteByte(0xD0, 0, 1), uint8_t(0));
}

void TestBoardLink::timeOutOnUnpluggedBoardDetaches()
{
    TestBoard tb;
    // Pulled out between two exchanges, before the desktop tells us: the failed write releases it.
    tb.hid().setStartNotification(false);
    // With the notification blocked, only the failing exchange can make the link notice the
    // unplug.
    QSignalBlocker block(&tb.hid());  // no device-change notification reaches the link
    tb.hid().unplug();
    QCOMPARE(tb.link().I2CWriteByte(0xD0, 0, 1), uint8_t(170));
    QVERIFY(!tb.link().attached());
    QCOMPARE(tb.panel(2), QStringLiteral("USB-I2C Hardware Not Detected"));
}

void TestBoardLink::attachReadsRevisionAndProbes()
{
    TestBoard tb(QString(), false);
    tb.link().HIDCtlDeviceChange();
    const auto rq = tb.requests();
    QVERIFY(!rq.empty());
    // The revision read is the first request after a device change: four bytes with type 6 and no
    // payload.
    QCOMPARE(bytes(rq[0], 0, 3), (std::vector<int>{0, 2, 6, 0}));
    QCOMPARE(tb.link().firmwareRev, QString::fromLatin1(sim::VirtualBoard::kFirmwareRevision));
    QVERIFY(tb.link().FMPlusDetected);
    QCOMPARE(tb.panel(2), QStringLiteral("USB-I2C Hardware Detected"));
    QVERIFY(tb.panelMarkup(2).contains(QLatin1String("clGreen")));
    QCOMPARE(tb.panel(4), QStringLiteral("I2C: 1000 kHz"));
    QVERIFY(tb.panelMarkup(4).contains(QLatin1String("clBlue")));
    QCOMPARE(tb.panel(5), QStringLiteral("SPI: 1 MHz"));
    QVERIFY(tb.panelMarkup(5).contains(QLatin1String("clBlue")));
    // Attach leaves panel 0 showing the status of its last probe.
    QCOMPARE(tb.panel(0), QStringLiteral("Transmission successful"));  // the last probe answered
    QVERIFY(tb.main().mnuOptions->isEnabled());
    QVERIFY(tb.main().statusPanels()->isEnabled());
    QVERIFY(tb.takeMessages().isEmpty());
}

// A probe is any request of type 5 that reads one byte without writing (byte 3 = 0, byte 4 = 1),
// with the address in byte 6.
void TestBoardLink::probeOrder()
{
    struct Case { QString population; std::vector<int> probed; bool result; };
    // The cases show two groups probed in order: 0xC0 then 0xD0, and 0x44, 0x46, 0x54, 0x56. Each
    // group stops at its first answer, and detection needs one from each. With only 0x44 present,
    // 0xC0 and 0xD0 fail, and 0x44 answers but the result is still false.
    const Case cases[] = {
        {"REGFILE 0xC0\nREGFILE 0x44", {0xC0, 0x44}, true},
        {"REGFILE 0xD0\nREGFILE 0x56", {0xC0, 0xD0, 0x44, 0x46, 0x54, 0x56}, true},
        {"REGFILE 0xD0\nREGFILE 0x54", {0xC0, 0xD0, 0x44, 0x46, 0x54}, true},
        {"REGFILE 0x44", {0xC0, 0xD0, 0x44}, false},
        {"REGFILE 0xC0", {0xC0, 0x44, 0x46, 0x54, 0x56}, false},
    };
    for (const auto &c : cases) {
        TestBoard tb(c.population, false);
        tb.link().HIDCtlDeviceChange();
        std::vector<int> probed;
        for (const auto &r : tb.requests())
            if (r[2] == 5) {
                QCOMPARE(bytes(r, 1, 5), (std::vector<int>{6, 5, 0, 1, 0}));
                probed.push_back(r[6]);
            }
        QCOMPARE(probed, c.probed);
        QCOMPARE(tb.link().FMPlusDetected, c.result);
        // A failed detection leaves exactly one message; a success leaves none.
        QCOMPARE(tb.takeMessages().size(), c.result ? 0 : 1);
    }
}

void TestBoardLink::unplugAndReplug()
{
    TestBoard tb;
    tb.hid().unplug();
    QVERIFY(!tb.link().attached());
    QCOMPARE(tb.panel(2), QStringLiteral("USB-I2C Hardware Not Detected"));
    // Losing an attached board turns panel 2 red, while both clock panels go grey.
    QVERIFY(tb.panelMarkup(2).contains(QLatin1String("clRed")));
    QVERIFY(tb.panelMarkup(4).contains(QLatin1String("clGray")));
    QVERIFY(tb.panelMarkup(5).contains(QLatin1String("clGray")));
    QVERIFY(!tb.main().mnuOptions->isEnabled());
    QVERIFY(!tb.main().statusPanels()->isEnabled());
    QCOMPARE(tb.link().I2CWriteByte(0xD0, 0, 1), uint8_t(170));
    tb.hid().plug();
    QVERIFY(tb.link().attached());
    QCOMPARE(tb.panel(2), QStringLiteral("USB-I2C Hardware Detected"));
    // Re-plugging reattaches without an explicit HIDCtlDeviceChange call, and exchanges succeed
    // again.
    QCOMPARE(tb.link().I2CWriteByte(0xD0, 0, 1), uint8_t(0));
}

void TestBoardLink::unrelatedDeviceRerunsAttach()
{
    TestBoard tb;
    tb.link().HID_UpdateClock(400, true);
    tb.link().HID_SPI_SCLK(8, 0);
    // Panel 5 is forced to a non-default text so the test can see attach overwrite it.
    tb.main().statusPanels()->setPanelText(5, panelMarkup(QStringLiteral("SPI: 4 MHz"), "clBlue"));
    // Clearing the record makes rq[0] the first request sent after the unrelated device appears.
    tb.clearRecord();
    tb.hid().plugUnrelatedDevice(true);
    const auto rq = tb.requests();
    QVERIFY(!rq.empty());
    QCOMPARE(int(rq[0][2]), 6);  // revision read again, then the probe
    // Rerunning attach resets both clock panels to their defaults, discarding the earlier 400 kHz
    // and divider 8.
    QCOMPARE(tb.panel(4), QStringLiteral("I2C: 1000 kHz"));
    QCOMPARE(tb.panel(5), QStringLiteral("SPI: 1 MHz"));
}

void TestBoardLink::secondBoardIgnored()
{
    TestBoard tb;
    tb.hid().plugSecondBoard(true);
    tb.clearRecord();
    QCOMPARE(tb.link().I2CWriteByte(0xD0, 0, 1), uint8_t(0));  // still talking to the first board
    QCOMPARE(tb.requests().size(), size_t(1));
    tb.hid().plugSecondBoard(false);
    QVERIFY(tb.link().attached());
    tb.clearRecord();
    QCOMPARE(tb.link().I2CWriteByte(0xD0, 0, 1), uint8_t(0));
    // Removing the second board leaves the first attached and still answering with one request per
    // exchange.
    QCOMPARE(tb.requests().size(), size_t(1));
}

void TestBoardLink::permissionDenied()
{
    TestBoard tb(QString(), false);
    tb.hid().setPermissionDenied(true);
    tb.link().HIDCtlDeviceChange();
    QVERIFY(!tb.link().attached());
    QVERIFY(tb.panel(2).contains(QLatin1String("no access")));
    QVERIFY(tb.main().statusPanels()->panel(2)->toolTip().contains(QLatin1String("udev rule")));
}

void TestBoardLink::traceObserverSeesEveryReport()
{
    TestBoard tb;
    QStringList lines;
    // The observer gets a direction character and the full report, and each one becomes a trace
    // line with a fixed time.
    tb.link().addReportObserver([&](char d, const Report &r) { lines << TraceFile::line(d, r, QTime(16, 40, 20, 125)); });
    tb.link().I2CWriteByte(0xD0, 0x01, 0x02);
    // Reports from the main window's link also reach the observer registered through tb.link().
    tb.main().link().I2CWriteByte(0xD0, 0, 0);
    tb.link().I2CWriteArray(0xD0, 0, 60, {});  // refused: nothing sent, nothing traced
    // Two exchanges give a request line and a reply line each. The refused write adds none, so
    // there are four lines.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[0].startsWith(QLatin1String("16:40:20.125 > 00 08 05 02 00 00 D0 01 02 00")));
    QVERIFY(lines[1].startsWith(QLatin1String("16:40:20.125 < 00 02 00 ")));
    // 15 is "16:40:20.125 > " (twelve-character time, space, direction, space). All 65 report
    // bytes follow as "XX " with no trailing space: 15 + 195 − 1 = 209.
    QCOMPARE(lines[0].size(), 15 + 65 * 3 - 1);
}

QTEST_MAIN(TestBoardLink)
#include "tst_boardlink.moc"
