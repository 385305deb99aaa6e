// The board link against a board that lies or leaves: replies of the wrong length, unknown
// statuses, late and doubled replies, replies that never come, a board that answers every other
// time, a board pulled in the middle of an exchange, and one pulled while the attach sequence
// waits on its message.
#include "support/TestBoard.h"

#include "core/Messages.h"
#include "sim/RegisterFileDevice.h"

#include <QMenu>
#include <QtTest>

using namespace tarrow;
using tarrow::test::TestBoard;
using Lie = sim::VirtualHid::Lie;

namespace {
const QString kBench = QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\nREGFILE 0x40\n");

// A reply buffer whose bytes show whether anything but the status was touched.
Report marked()
{
    Report r;
    for (int i = 0; i < kReportSize; ++i)
        r[static_cast<size_t>(i)] = static_cast<uint8_t>(0xA0 + i);
    return r;
}

struct Bench {
    TestBoard tb{kBench};
    Bench()
    {
        auto *regs = tb.board().i2cAs<sim::RegisterFileDevice>(0x40);
        for (int r = 0; r < 16; ++r)
            regs->setReg(r, static_cast<uint8_t>(0x10 + r));
    }
    // Reads register reg of 0x40 into a marked buffer.
    Report read(int reg)
    {
        Report in = marked();
        tb.link().I2CReadByte(0x40, static_cast<uint8_t>(reg), in);
        return in;
    }
};
}  // namespace

class TestBoardFaults : public QObject {
    Q_OBJECT
private slots:
    void lyingReply_data();
    void lyingReply();
    void everyOtherTime();
    void timeOutAsksForOneSecond();
    void writesUnderLies_data();
    void writesUnderLies();
    void pulledMidExchange_data();
    void pulledMidExchange();
    void pulledDuringAttach_data();
    void pulledDuringAttach();
    void pulledDuringAttachMessage();
    void doubledRepliesThroughout();
};

void TestBoardFaults::lyingReply_data()
{
    QTest::addColumn<int>("lie");
    QTest::addColumn<int>("status");      // of the exchange the board lied in
    QTest::addColumn<QString>("text");    // status panel 0 then
    QTest::addColumn<bool>("dataTaken");  // whether the reply's data reached the buffer
    QTest::newRow("short reply") << int(Lie::ShortReply) << 1 << "Unknown error condition" << false;
    QTest::newRow("unknown status") << int(Lie::UnknownStatus) << 7 << "Unspecified error" << true;
    QTest::newRow("late reply") << int(Lie::LateReply) << 16 << "Transaction timed out" << false;
    QTest::newRow("doubled reply") << int(Lie::DuplicateReply) << 0 << "Transmission successful" << true;
    QTest::newRow("no reply") << int(Lie::NoReply) << 16 << "Transaction timed out" << false;
}

void TestBoardFaults::lyingReply()
{
    QFETCH(int, lie);
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(bool, dataTaken);
    Bench b;
    b.tb.hid().setLie(Lie(lie), 1);
    const Report lied = b.read(3);
    QCOMPARE(int(lied[kReplyStatus]), status);
    QCOMPARE(b.tb.panel(0), text);
    if (dataTaken) {
        QCOMPARE(int(lied[kReplyData]), 0x13);
    } else {
        // Nothing but the status byte changed: no half reply, no stale bytes.
        Report expected = marked();
        expected[kReplyStatus] = lied[kReplyStatus];
        QCOMPARE(lied, expected);
    }
    QVERIFY(b.tb.link().attached());
    // The board tells the truth again: the next exchanges get their own replies, never one left
    // over from the lie (a late or doubled reply would otherwise pass for the answer).
    for (int reg : {5, 6}) {
        const Report next = b.read(reg);
        QCOMPARE(int(next[kReplyStatus]), 0);
        QCOMPARE(int(next[kReplyData]), 0x10 + reg);
    }
    QCOMPARE(b.tb.panel(0), QStringLiteral("Transmission successful"));
}

void TestBoardFaults::everyOtherTime()
{
    Bench b;
    b.tb.hid().setLie(Lie::EveryOtherTime);
    QList<int> statuses, values;
    for (int reg = 0; reg < 6; ++reg) {
        const Report in = b.read(reg);
        statuses << in[kReplyStatus];
        values << (in[kReplyStatus] == 0 ? in[kReplyData] : -1);
    }
    QCOMPARE(statuses, (QList<int>{0, 16, 0, 16, 0, 16}));
    QCOMPARE(values, (QList<int>{0x10, -1, 0x12, -1, 0x14, -1}));
    b.tb.hid().setLie(Lie::None);
    QCOMPARE(int(b.read(7)[kReplyData]), 0x17);
}

void TestBoardFaults::timeOutAsksForOneSecond()
{
    // The virtual board answers at once or never, so a time-out costs no real second here; the
    // link still asks the device to wait one second for each reply.
    Bench b;
    b.tb.hid().setLie(Lie::NoReply, 3);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(int(b.read(1)[kReplyStatus]), int(Status::TimedOut));
    QVERIFY(t.elapsed() < 1000);
    QCOMPARE(b.tb.hid().lastReadTimeoutMs(), BoardLink::kReplyTimeoutMs);
    QCOMPARE(BoardLink::kReplyTimeoutMs, 1000);
}

void TestBoardFaults::writesUnderLies_data()
{
    QTest::addColumn<int>("lie");
    QTest::addColumn<int>("status");
    QTest::newRow("short reply") << int(Lie::ShortReply) << 1;
    QTest::newRow("unknown status") << int(Lie::UnknownStatus) << 7;
    QTest::newRow("late reply") << int(Lie::LateReply) << 16;
    QTest::newRow("no reply") << int(Lie::NoReply) << 16;
}

void TestBoardFaults::writesUnderLies()
{
    // A write the board did carry out but lied about is reported as failed (the caller then
    // switches Auto Write off); it is never reported as successful.
    QFETCH(int, lie);
    QFETCH(int, status);
    Bench b;
    b.tb.hid().setLie(Lie(lie), 1);
    QCOMPARE(int(b.tb.link().I2CWriteByte(0x40, 2, 0x77)), status);
    QCOMPARE(int(b.tb.link().I2CWriteByte(0x40, 3, 0x88)), 0);
    QCOMPARE(int(b.read(3)[kReplyData]), 0x88);
}

void TestBoardFaults::pulledMidExchange_data()
{
    QTest::addColumn<bool>("afterWrite");
    QTest::newRow("before the request") << false;
    QTest::newRow("between request and reply") << true;
}

void TestBoardFaults::pulledMidExchange()
{
    QFETCH(bool, afterWrite);
    Bench b;
    b.tb.hid().unplugDuringExchange(2, afterWrite);
    QCOMPARE(int(b.read(1)[kReplyStatus]), 0);
    const Report pulled = b.read(2);
    QCOMPARE(int(pulled[kReplyStatus]), int(Status::NoHardware));
    Report expected = marked();
    expected[kReplyStatus] = Status::NoHardware;
    QCOMPARE(pulled, expected);
    // Released at once, before the desktop's notification arrives.
    QVERIFY(!b.tb.link().attached());
    QVERIFY(!b.tb.main().mnuOptions->isEnabled());
    QVERIFY(!b.tb.main().statusPanels()->isEnabled());
    QCOMPARE(b.tb.panel(0), QStringLiteral("No Hardware Connected"));
    QCOMPARE(b.tb.panel(2), QStringLiteral("USB-I2C Hardware Not Detected"));
    QCoreApplication::processEvents();  // the notification
    QVERIFY(!b.tb.link().attached());
    QVERIFY(!b.tb.main().mnuOptions->isEnabled());
    b.tb.clearRecord();
    QCOMPARE(int(b.read(1)[kReplyStatus]), int(Status::NoHardware));
    QVERIFY(b.tb.requests().empty());

    b.tb.hid().plug();
    QVERIFY(b.tb.link().attached());
    QVERIFY(b.tb.link().FMPlusDetected);
    QVERIFY(b.tb.main().mnuOptions->isEnabled());
    QVERIFY(b.tb.main().statusPanels()->isEnabled());
    QCOMPARE(b.tb.panel(2), QStringLiteral("USB-I2C Hardware Detected"));
    QCOMPARE(int(b.read(4)[kReplyData]), 0x14);
}

void TestBoardFaults::pulledDuringAttach_data()
{
    QTest::addColumn<int>("exchange");
    QTest::addColumn<bool>("afterWrite");
    QTest::newRow("firmware revision") << 1 << false;
    QTest::newRow("firmware revision, reply lost") << 1 << true;
    QTest::newRow("first probe") << 2 << false;
    QTest::newRow("last probe, reply lost") << 3 << true;
}

void TestBoardFaults::pulledDuringAttach()
{
    // Pulled while the attach sequence reads the revision and probes: a board gone, not a board
    // without Fast-mode Plus devices (no "FM+ Hardware not detected" for it).
    QFETCH(int, exchange);
    QFETCH(bool, afterWrite);
    TestBoard tb(kBench, false);
    tb.hid().unplugDuringExchange(exchange, afterWrite);
    tb.link().HIDCtlDeviceChange();
    QVERIFY(tb.takeMessages().isEmpty());
    QVERIFY(!tb.link().attached());
    QVERIFY(!tb.main().mnuOptions->isEnabled());
    QVERIFY(!tb.main().statusPanels()->isEnabled());
    QCOMPARE(tb.panel(2), QStringLiteral("USB-I2C Hardware Not Detected"));
    QCoreApplication::processEvents();  // the notification
    QVERIFY(!tb.link().attached());
    tb.hid().plug();
    QVERIFY(tb.link().attached());
    QVERIFY(tb.link().FMPlusDetected);
    QVERIFY(tb.takeMessages().isEmpty());
    QVERIFY(tb.main().mnuOptions->isEnabled());
}

void TestBoardFaults::pulledDuringAttachMessage()
{
    // A board without Fast-mode Plus devices: the attach shows "FM+ Hardware not detected", and
    // the user pulls the board while the message is up. The notification of that comes while the
    // attach is still running; it must not be lost, or the program would show a board that is gone.
    TestBoard tb(QStringLiteral("REGFILE 0x40\n"), false);
    QStringList shown;
    ui::setMessageHandler([&](const QString &text, QMessageBox::StandardButtons) {
        shown << text;
        if (tb.hid().isPlugged())
            tb.hid().unplug();
        return QMessageBox::Ok;
    });
    tb.link().HIDCtlDeviceChange();
    QCOMPARE(shown, QStringList{QStringLiteral("FM+ Hardware not detected")});
    QVERIFY(!tb.link().attached());
    QVERIFY(!tb.main().mnuOptions->isEnabled());
    QVERIFY(!tb.main().statusPanels()->isEnabled());
    QCOMPARE(tb.panel(2), QStringLiteral("USB-I2C Hardware Not Detected"));
    ui::setMessageHandler([&](const QString &text, QMessageBox::StandardButtons) {
        shown << text;
        return QMessageBox::Ok;
    });
    tb.hid().plug();
    QVERIFY(tb.link().attached());
    QVERIFY(tb.main().mnuOptions->isEnabled());
    QCOMPARE(shown.size(), 2);
}

void TestBoardFaults::doubledRepliesThroughout()
{
    // A board that answers every request twice: each exchange still gets its own reply.
    Bench b;
    b.tb.hid().setLie(Lie::DuplicateReply);
    for (int reg = 0; reg < 40; ++reg) {
        const Report in = b.read(reg % 16);
        QCOMPARE(int(in[kReplyStatus]), 0);
        QCOMPARE(int(in[kReplyData]), 0x10 + reg % 16);
    }
}

QTEST_MAIN(TestBoardFaults)
#include "tst_board_faults.moc"
