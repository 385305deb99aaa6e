// The bus traffic window: the decoder over every request kind, the ring, the filter and export,
// and the dock receiving a panel's writes on the virtual board.
#include "panels/PanelFixture.h"

#include "panels/common/DevicePanel.h"
#include "shell/BusTraffic.h"
#include "shell/PanelAddresses.h"
#include "tools/TrafficDecoder.h"
#include "tools/TrafficModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarrow;
using namespace tarrow::test;

// Registering Report as a metatype lets it serve as a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(tarrow::Report)

namespace {

// Builds a report from the leading bytes, then overwrites bytes from offset onward with data. For
// example, reply(0, {0x12, 0x34}) gives status 0 in byte 2, 0x12 in byte 3 and 0x34 in byte 4.
Report withBytes(std::initializer_list<int> leading, int offset = 0, std::initializer_list<int> data = {})
{
    Report r = report(leading);
    int i = offset;
    for (int b : data)
        r[static_cast<size_t>(i++)] = static_cast<uint8_t>(b);
    return r;
}

// The reply status sits in byte 2 and read data starts at byte 3.
Report reply(int status, std::initializer_list<int> data = {}) { return withBytes({0, 0, status}, 3, data); }

}  // namespace

class TstBusTraffic : public QObject {
    Q_OBJECT
private slots:
    void decoder_data();
    void decoder();
    void ringDropsOldest();
    void filterAndExport();
    void pollLoopStaysBounded();
    void windowShowsPanelWrites();
    void doubleClickOpensPanel();
};

void TstBusTraffic::decoder_data()
{
    QTest::addColumn<Report>("request");
    QTest::addColumn<Report>("answer");
    // written: the request reached the board. replied: an answer came back. When either is false,
    // the status text comes from that flag, not from the reply byte, as the "not written" and
    // "timed out" rows show.
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("replied");
    QTest::addColumn<QString>("decoded");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("read");
    QTest::addColumn<bool>("error");

    QTest::newRow("write byte") << report({0, 8, 5, 2, 0, 0, 0x40, 0x02, 0x5A}) << reply(0) << true << true
                                << "I2C write 0x40 reg 0x02: 5A" << "Transmission successful" << "" << false;
    QTest::newRow("write single") << report({0, 7, 5, 1, 0, 0, 0x70, 0x06}) << reply(0) << true << true
                                  << "I2C write 0x70: 06" << "Transmission successful" << "" << false;
    QTest::newRow("read register") << report({0, 7, 5, 1, 2, 0, 0xA0, 0x10}) << reply(0, {0x12, 0x34}) << true << true
                                   << "I2C read 0xA0 reg 0x10, 2 bytes" << "Transmission successful" << "12 34" << false;
    QTest::newRow("plain read") << report({0, 6, 5, 0, 1, 0, 0xC0}) << reply(0, {0x7F}) << true << true
                                << "I2C read 0xC0, 1 byte" << "Transmission successful" << "7F" << false;
    QTest::newRow("nacked read") << report({0, 6, 5, 0, 1, 0, 0x12}) << reply(2, {0xFF}) << true << true
                                 << "I2C read 0x12, 1 byte" << "Slave address nAcked" << "" << true;
    QTest::newRow("message write") << report({0, 9, 3, 3, 0, 11, 0xA0, 0x00, 0x12, 0x34}) << reply(0) << true << true
                                   << "Message write A0 (0xA0), 3 bytes, stop, ignore ack, flags 0B: 00 12 34"
                                   << "Transmission successful" << "" << false;
    QTest::newRow("message read") << report({0, 8, 4, 2, 0, 13, 0xA1, 0xFF, 0xFF}) << reply(0, {1, 2}) << true << true
                                  << "Message read A1 (0xA0), 2 bytes, no stop, flags 0D" << "Transmission successful"
                                  << "01 02" << false;
    QTest::newRow("spi write then read") << report({0, 8, 7, 2, 3, 0, 0x03, 0x00}) << reply(0, {9, 8, 7}) << true << true
                                         << "SPI send 03 00, then read 3 bytes" << "Transmission successful"
                                         << "09 08 07" << false;
    QTest::newRow("spi frame") << report({0, 9, 9, 3, 3, 0, 0x9F, 0, 0}) << reply(0, {0x00, 0xC2, 0x20}) << true << true
                               << "SPI frame 9F 00 00" << "Transmission successful" << "00 C2 20" << false;
    // The clock is four little-endian bytes: 0x00061A80 = 400000.
    QTest::newRow("i2c clock") << report({0, 10, 1, 0x80, 0x1A, 0x06, 0x00, 1, 0, 0, 0}) << reply(0) << true << true
                               << "Set I2C clock 400000 Hz" << "Transmission successful" << "" << false;
    QTest::newRow("spi clock") << report({0, 4, 8, 35, 0}) << reply(0) << true << true
                               << "Set SPI clock divider 35, mode 0" << "Transmission successful" << "" << false;
    // Printable reply bytes show as text and the rest as dots.
    QTest::newRow("firmware") << report({0, 2, 6}) << withBytes({0, 0, 6}, 3, {'M', 'C', '0', '0', '0', '1'}) << true
                              << true << "Read firmware revision" << "Firmware revision read success"
                              << "\"MC0001...........\"" << false;
    QTest::newRow("refused by the board") << report({0, 7, 5, 1, 62, 0, 0x40, 0}) << reply(18) << true << true
                                          << "I2C read 0x40 reg 0x00, 62 bytes"
                                          << "Invalid parameters are provided for the given Request" << "" << true;
    QTest::newRow("not written") << report({0, 8, 5, 2, 0, 0, 0x40, 0x02, 0x5A}) << reply(170) << false << false
                                 << "I2C write 0x40 reg 0x02: 5A" << "No Hardware Connected (request not written)"
                                 << "" << true;
    QTest::newRow("timed out") << report({0, 8, 5, 2, 0, 0, 0x40, 0x02, 0x5A}) << reply(16) << true << false
                               << "I2C write 0x40 reg 0x02: 5A" << "Transaction timed out (no reply)" << "" << true;
    // An unknown request code is shown in decimal: 0x42 = 66.
    QTest::newRow("unknown request") << report({0, 2, 0x42}) << reply(17) << true << true
                                     << "Request 66 (unknown), length 2"
                                     << "Invalid HID_I2C Request or Request not supported" << "" << true;
    // Counts of 255 run past the report's end. For this row only the number of spaces in the
    // request text is checked, not its wording.
    QTest::newRow("counts past the report") << report({0, 255, 9, 255, 255, 0}) << reply(0) << true << true
                                            << QString() << "Transmission successful" << QString() << false;
}

void TstBusTraffic::decoder()
{
    QFETCH(Report, request);
    QFETCH(Report, answer);
    QFETCH(bool, written);
    QFETCH(bool, replied);
    QFETCH(QString, decoded);
    QFETCH(QString, status);
    QFETCH(QString, read);
    QFETCH(bool, error);

    traffic::TrafficModel model;
    model.record(request, answer, written, replied);
    // Rows are published in batches, not on each record, so flush is needed before the row count
    // can be read.
    model.flush();
    QCOMPARE(model.rowCount(), 1);
    const QStringList texts = model.rowTexts(0);
    if (!decoded.isNull())
        QCOMPARE(texts[traffic::TrafficModel::Request], decoded);
    else  // a frame longer than the report: the bytes stop at its end
        QCOMPARE(texts[traffic::TrafficModel::Request].count(QLatin1Char(' ')), 2 + 58);
    QCOMPARE(texts[traffic::TrafficModel::Status], status);
    if (!read.isNull())
        QCOMPARE(texts[traffic::TrafficModel::Read], read);
    // isError gets a single flag that is true only when the request was both written and answered.
    QCOMPARE(traffic::isError(request, answer, written && replied), error);
    const QColor colour = model.data(model.index(0, traffic::TrafficModel::Status), Qt::ForegroundRole).value<QColor>();
    // Exactly the error rows get a red status.
    QCOMPARE(colour == QColor(Qt::red), error);
}

void TstBusTraffic::ringDropsOldest()
{
    // A ring of 5 rows.
    traffic::TrafficModel model(5);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    for (int i = 0; i < 3; ++i)
        model.record(report({0, 8, 5, 2, 0, 0, 0x40, 0x02, i}), reply(0), true, true);
    QCOMPARE(model.rowCount(), 0);  // published by the batch, not by the exchange
    // QTRY lets the event loop run until the batch publishes. All three rows arrive in a single
    // rowsInserted.
    QTRY_COMPARE(model.rowCount(), 3);
    QCOMPARE(inserted.size(), 1);
    for (int i = 3; i < 8; ++i)
        model.record(report({0, 8, 5, 2, 0, 0, 0x40, 0x02, i}), reply(0), true, true);
    // After eight records, the ring holds writes 3 to 7, oldest first.
    model.flush();
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.rowTexts(0)[traffic::TrafficModel::Request], QStringLiteral("I2C write 0x40 reg 0x02: 03"));
    QCOMPARE(model.rowTexts(4)[traffic::TrafficModel::Request], QStringLiteral("I2C write 0x40 reg 0x02: 07"));
    // A burst larger than the ring between two batches keeps the newest.
    for (int i = 8; i < 20; ++i)
        model.record(report({0, 8, 5, 2, 0, 0, 0x40, 0x02, i}), reply(0), true, true);
    // Writes 8 to 19 overflow the ring, which keeps 15 to 19, so row 0 reads 0F.
    model.flush();
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.rowTexts(0)[traffic::TrafficModel::Request], QStringLiteral("I2C write 0x40 reg 0x02: 0F"));
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    // After clear, recording goes on as before.
    model.record(report({0, 2, 6}), reply(6), true, true);
    model.flush();
    QCOMPARE(model.rowCount(), 1);
}

void TstBusTraffic::pollLoopStaysBounded()
{
    // A loop exchanging as fast as it can, letting events through once per pass: rows arrive in
    // a few batches, and the ring keeps only the newest.
    TestBoard tb;
    traffic::TrafficModel model(1000);
    tb.link().addExchangeObserver([&model](const Report &rq, const Report &rp, bool w, bool r) { model.record(rq, rp, w, r); });
    QSignalSpy batches(&model, &QAbstractItemModel::rowsInserted);
    for (int i = 0; i < 5000; ++i) {
        // i is cut to a byte: the last pass writes 4999 mod 256 = 135 = 0x87, which is what row
        // 999 shows.
        tb.link().I2CWriteByte(0x40, 0x02, static_cast<uint8_t>(i));
        // Clearing the board's record on each pass keeps it from growing over 5000 exchanges.
        tb.clearRecord();
        QCoreApplication::processEvents();
    }
    model.flush();
    QCOMPARE(model.rowCount(), 1000);
    // Fewer than 500 batches for 5000 exchanges shows that rows are grouped, not sent one by one.
    QVERIFY2(batches.size() < 500, qPrintable(QString::number(batches.size())));
    QCOMPARE(model.rowTexts(999)[traffic::TrafficModel::Request], QStringLiteral("I2C write 0x40 reg 0x02: 87"));
}

void TstBusTraffic::filterAndExport()
{
    TestBoard tb;
    tb.main().showBusTraffic(true);
    TfrmBusTraffic *dock = tb.main().busTraffic();
    QVERIFY(dock);
    QCOMPARE(dock->objectName(), QStringLiteral("frmBusTraffic"));
    tb.link().I2CWriteByte(0x40, 0x02, 0x5A);
    Report in{};
    tb.link().I2CReadByte(0xA0, 0x00, in);
    // The third exchange is the one error, since it gets a nAck.
    tb.link().I2CWriteByte(0x12, 0x00, 0x00);  // nobody there
    dock->model()->flush();
    QCOMPARE(dock->model()->rowCount(), 3);

    auto *address = dock->findChild<QLineEdit *>(QStringLiteral("edtAddressFilter"));
    auto *errors = dock->findChild<QCheckBox *>(QStringLiteral("chbErrorsOnly"));
    // Typing "a1" matches the row for 0xA0.
    QTest::keyClicks(address, QStringLiteral("a1"));  // the read form names the same device
    QCOMPARE(dock->filter()->rowCount(), 1);
    address->clear();
    errors->setChecked(true);
    QCOMPARE(dock->filter()->rowCount(), 1);
    // shownRows maps rows of the filter back to rows of the model.
    QCOMPARE(dock->model()->rowTexts(dock->shownRows().value(0))[traffic::TrafficModel::Status],
             QStringLiteral("Slave address nAcked"));
    errors->setChecked(false);

    QTemporaryDir dir;
    QString error;
    const QString trace = dir.filePath(QStringLiteral("bus.txt"));
    QVERIFY(dock->exportTo(trace, &error));
    QFile f(trace);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    f.close();
    // The text export has two lines per exchange: a timestamped request line marked ">" and a
    // reply line marked "<", so 3 exchanges make 6 lines.
    QCOMPARE(lines.size(), 6);
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d > 00 08 05 02 00 00 40 02 5A 00"))
                .match(lines[0]).hasMatch());
    QVERIFY(lines[1].contains(QStringLiteral(" < 00 ")));

    const QString csv = dir.filePath(QStringLiteral("bus.csv"));
    QVERIFY(dock->exportTo(csv, &error));
    QFile c(csv);
    QVERIFY(c.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(c.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The CSV has a header and one row per exchange, separated by CRLF. A request text that holds
    // a comma may be quoted, so both forms are accepted.
    QCOMPARE(rows.size(), 4);
    QVERIFY(rows[0].startsWith(QStringLiteral("Time (ms),Time of day,Request,Status,Read,")));
    QVERIFY(rows[2].contains(QStringLiteral(",I2C read 0xA0 reg 0x00, 1 byte,")) ||
            rows[2].contains(QStringLiteral(",\"I2C read 0xA0 reg 0x00, 1 byte\",")));

    // A failed export says why and leaves the file that was there.
    QVERIFY(!dock->exportTo(dir.filePath(QStringLiteral("missing/bus.txt")), &error));
    QVERIFY(!error.isEmpty());

    // Copy takes the selected rows, tab-separated.
    dock->view()->selectRow(0);
    dock->copySelection();
    QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("\tI2C write 0x40 reg 0x02: 5A\tTransmission successful\t")));
}

void TstBusTraffic::windowShowsPanelWrites()
{
    TestBoard tb;
    showMain(tb);
    QAction *entry = tb.main().findChild<QAction *>(QStringLiteral("mnuBusTraffic"));
    QVERIFY(entry);
    QVERIFY(!entry->isChecked());
    // The dock is built only when its entry is first triggered.
    QVERIFY(!tb.main().busTraffic());  // nothing built, nothing recorded until it is asked for
    entry->trigger();
    TfrmBusTraffic *dock = tb.main().busTraffic();
    QVERIFY(dock && dock->isVisible() && dock->recording());

    QWidget *panel = openPanel(tb, QStringLiteral("TfrmXP1605"));
    auto *field = child<QLineEdit>(panel, QStringLiteral("edtRegister2"));
    // Leaving the panel commits the typed value to register 2 of 0x40.
    typeInto(field, QStringLiteral("A5"));
    leave(panel);
    // The row arrives with a batch, so the check waits for it.
    QTRY_VERIFY(dock->model()->rowCount() >= 1);
    const QStringList last = dock->model()->rowTexts(dock->model()->rowCount() - 1);
    QCOMPARE(last[traffic::TrafficModel::Request], QStringLiteral("I2C write 0x40 reg 0x02: A5"));
    QCOMPARE(last[traffic::TrafficModel::Status], QStringLiteral("Transmission successful"));
    // A nAck and an 8-byte read add rows for the screenshot.
    tb.link().I2CWriteByte(0x12, 0x00, 0x00);
    Report in{};
    tb.link().I2CReadArray(0xA0, 0x00, 8, in);
    dock->model()->flush();
    if (const QString dir = qEnvironmentVariable("TARROW_SCREENSHOTS"); !dir.isEmpty())
        QVERIFY(tb.main().grab().save(QDir(dir).filePath(QStringLiteral("bus_traffic.png"))));

    // Paused, and closed: nothing more is recorded.
    const int rows = dock->model()->rowCount();
    // The write made while paused is not recorded. Unticking the entry then hides the dock and
    // stops recording, so the row count stays unchanged.
    dock->findChild<QPushButton *>(QStringLiteral("btnPause"))->click();
    tb.link().I2CWriteByte(0x40, 0x02, 0x11);
    dock->findChild<QPushButton *>(QStringLiteral("btnPause"))->click();
    entry->trigger();
    QVERIFY(!dock->isVisible() && !dock->recording());
    tb.link().I2CWriteByte(0x40, 0x02, 0x22);
    dock->model()->flush();
    QCOMPARE(dock->model()->rowCount(), rows);
    // The dock's close button unticks the entry.
    entry->trigger();
    QVERIFY(dock->isVisible());
    // Closing the dock through its own close button must untick the menu entry too.
    dock->close();
    QVERIFY(!entry->isChecked());
}

void TstBusTraffic::doubleClickOpensPanel()
{
    TestBoard tb;
    showMain(tb);
    tb.main().showBusTraffic(true);
    TfrmBusTraffic *dock = tb.main().busTraffic();
    // 0x70 is offered by several panels, so openPanelFor shows a modal chooser instead of opening
    // a panel straight away.
    tb.link().I2CWriteByte(0x70, 0x01, 0x00);  // served by several 8-bit expander entries
    dock->model()->flush();
    QVERIFY(paneladdresses::entriesServing(&tb.main(), 0x70).size() > 1);
    // The zero-delay timer runs inside the chooser's modal loop. It picks XP0806 and accepts.
    QTimer::singleShot(0, [] {
        auto *chooser = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(chooser && chooser->objectName() == QStringLiteral("dlgPanelChooser"));
        auto *list = chooser->findChild<QListWidget *>(QStringLiteral("lstModels"));
        const auto found = list->findItems(QStringLiteral("XP0806"), Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        list->setCurrentItem(found.first());
        chooser->accept();
    });
    dock->openPanelFor(0);
    // The XP0806 choice opens a TfrmXP0808 panel, set to the row's address with its address combo
    // box matching.
    auto *panel = qobject_cast<TDevicePanel *>(instanceReference(QStringLiteral("TfrmXP0808")).data());
    QVERIFY(panel);
    QCOMPARE(panel->deviceAddress(), uint8_t(0x70));
    QCOMPARE(panel->addressCombo()->currentText(), QStringLiteral("0x70"));
}

QTEST_MAIN(TstBusTraffic)
#include "tst_bustraffic.moc"
