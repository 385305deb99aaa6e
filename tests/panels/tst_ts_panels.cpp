// The thermal watchdog sensor panels on the virtual board: exact requests, texts on screen,
// entry commits, steps, selectors, Read All / Write All, the Poll loop.

#include "support/PickyDevice.h"
#include "support/TestBoard.h"

#include "panels/temperature/ThermalWatchdogPanel.h"
#include "core/PanelRegistry.h"
#include "sim/RegisterFileDevice.h"
#include "sim/models/ThermalWatchdogSensor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <set>

using namespace tarrow;
using tarrow::test::bytes;
using tarrow::test::PickyDevice;
using tarrow::test::TestBoard;

namespace {

// Probe devices, register files at the first address of each panel.
const QString kRegFiles = QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\nREGFILE 0x90\nREGFILE 0x50\n");

// Wraps one panel created on the test board. Its methods drive controls the way a user does, with
// mouse clicks, key clicks and focus moves, so the panel's own handlers run.
struct Panel {
    TestBoard &tb;
    TThermalWatchdogPanel *w = nullptr;

    // Showing the main window and making it active lets focus changes and key clicks reach the
    // panel. Clearing the record drops anything logged while the panel was built.
    Panel(TestBoard &board, const QString &cls) : tb(board)
    {
        tb.main().show();
        w = qobject_cast<TThermalWatchdogPanel *>(createChildWindow(&tb.main(), cls));
        Q_ASSERT(w);
        QApplication::setActiveWindow(&tb.main());
        tb.clearRecord();
    }
    template <class T> T *get(const QString &name) const
    {
        T *c = w->findChild<T *>(name);
        // A missing control aborts the whole run, because every later step would otherwise use a
        // null pointer.
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    QString text(const QString &name) const
    {
        // Some values sit in labels and others in line edits, so a label with that name is tried
        // first.
        if (auto *l = w->findChild<QLabel *>(name))
            return l->text();
        return get<QLineEdit>(name)->text();
    }
    void click(const QString &name) { QTest::mouseClick(get<QAbstractButton>(name), Qt::LeftButton); }
    void spin(const QString &name, bool up)
    {
        auto *s = get<TUpDownButtons>(name);
        // The up/down widget exposes its two buttons, and clicking one goes through the normal
        // mouse path.
        QTest::mouseClick(up ? s->upButton() : s->downButton(), Qt::LeftButton);
    }
    void type(const QString &name, const QString &text)
    {
        auto *e = get<QLineEdit>(name);
        // Focus first, then select all, so the typed text replaces the old text and the field
        // counts as edited.
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    void enter(const QString &name) { QTest::keyClick(get<QLineEdit>(name), Qt::Key_Return); }
    // Leaves the field by moving the focus to the address box.
    void leave() { get<QComboBox>(QStringLiteral("cmbAddress"))->setFocus(Qt::TabFocusReason); }
    // The user steps a selector with the keyboard to the wanted item.
    void choose(const QString &name, int index)
    {
        auto *c = get<QComboBox>(name);
        c->setFocus();
        // Key presses are used rather than setCurrentIndex, so each intermediate item is a user
        // change and the panel's user-change handling runs for each one.
        while (c->currentIndex() < index)
            QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > index)
            QTest::keyClick(c, Qt::Key_Up);
    }
    // The panel sits inside an MDI sub-window, and closing that sub-window is how the tests close
    // the panel.
    QMdiSubWindow *sub() const { return qobject_cast<QMdiSubWindow *>(w->parentWidget()); }
};

// Request 5 as sent by I2CWriteArray: byte 1 = count + 7, byte 3 = count.
std::vector<int> writeArray(int address, int reg, int count, int hi, int lo)
{
    // The elements follow the request from byte 1: length, 5, count, two zeros, address, register,
    // high byte, low byte, then a trailing zero.
    return {7 + count, 5, count, 0, 0, address, reg, hi, lo, 0};
}

// The register byte and the counts of each request, for sequence checks: "W1.2" puts two bytes
// on the bus (register 1 and its value, byte 1 - 6); "R0.2" reads two bytes from register 0.
QStringList sequence(const std::vector<Report> &rq)
{
    QStringList out;
    // A nonzero byte 4 is a read of that many bytes. Otherwise the request is a write whose bus
    // byte count is byte 1 minus 6, so a threshold write with byte 1 = 9 shows as W2.3 or W3.3.
    for (const auto &r : rq)
        out << (r[4] ? QStringLiteral("R%1.%2").arg(r[7]).arg(r[4]) : QStringLiteral("W%1.%2").arg(r[7]).arg(r[1] - 6));
    return out;
}

}  // namespace

// Drives the three sensor panels on a simulated board, and checks both the screen texts and the
// exact requests the test board records.
class TestTsPanels : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void creationDefaults_data();
    void creationDefaults();
    void addressSelection();
    void temperatureWords_data();
    void temperatureWords();
    void thresholdEntries_data();
    void thresholdEntries();
    void notANumberChangesNothing();
    void enterThenLeaveCommitsOnce();
    void steps_data();
    void steps();
    void autoWriteForSpins();
    void selectors8();
    void selectors16_data();
    void selectors16();
    void thresholdsAndConfigRead();
    void tidle_data();
    void tidle();
    void readAllAndWriteAllStopRules_data();
    void readAllAndWriteAllStopRules();
    void readAllShowsTheDevicesForm();
    void pollShowsChangingTemperature();
    void closingWhilePollingRefused();
    void failedReadEndsPolling();
    void pollLoopPerformance();
    void screenshots();
};

void TestTsPanels::cleanup()
{
    // Tests that switch the default locale rely on this reset, so later tests format in the C
    // locale again.
    QLocale::setDefault(QLocale::c());
}

void TestTsPanels::creationDefaults_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("config");
    // Each class has its own caption, first address and configuration text. The TS0004 panel shows
    // a 16-bit word and the other two show a byte.
    QTest::newRow("TfrmTS0001A") << "TfrmTS0001A" << "TS0001A/TS0001B Digital Temperature and Thermal Watchdog" << 0x90
                                 << "0x00";
    QTest::newRow("TfrmTS0002") << "TfrmTS0002" << "TS0002 Fm+ Temperature Sensor with 1°C accuracy " << 0x50 << "0x00";
    QTest::newRow("TfrmTS0004") << "TfrmTS0004" << "TS0003 Fm+ Temperature Sensor with 1°C accuracy " << 0x90
                                << "0x60A0";
}

void TestTsPanels::creationDefaults()
{
    QFETCH(QString, cls);
    QFETCH(QString, caption);
    QFETCH(int, address);
    QFETCH(QString, config);
    TestBoard tb;
    Panel p(tb, cls);
    QCOMPARE(p.w->windowTitle(), caption);
    QCOMPARE(p.w->property("deviceAddress").toInt(), address);
    QCOMPARE(p.get<QComboBox>("cmbAddress")->currentIndex(), 0);
    // Temperature fields hold placeholders until a read. The thresholds start at 75.0 and 80.0,
    // which are counts 150 and 160.
    QCOMPARE(p.text("txtTempHex"), QStringLiteral("0xXXXX"));
    QCOMPARE(p.text("txtTemp"), QStringLiteral("XX °C"));
    QCOMPARE(p.text("txtThystHex"), QStringLiteral("0x4B00"));
    QCOMPARE(p.text("edtThyst"), QStringLiteral("75.0"));
    QCOMPARE(p.text("txtTOSHex"), QStringLiteral("0x5000"));
    QCOMPARE(p.text("edtTOS"), QStringLiteral("80.0"));
    QCOMPARE(p.text("txtConfig"), config);
    QCOMPARE(p.get<QCheckBox>("chbAutoWrite")->isChecked(), true);
    QCOMPARE(p.get<QCheckBox>("chbAutoWrite")->text(), QStringLiteral("Auto Write On"));
    QCOMPARE(p.get<QPushButton>("btnPoll")->text(), QStringLiteral("Poll"));
    QCOMPARE(p.w->findChild<QLineEdit *>("edtTidle") != nullptr, cls == QLatin1String("TfrmTS0002"));
    if (cls == QLatin1String("TfrmTS0002")) {
        QCOMPARE(p.text("txtTidleHex"), QStringLiteral("0x01"));
        QCOMPARE(p.text("edtTidle"), QStringLiteral("100"));
        // Only the TS0002 panel has the idle field, starting at 1, shown as 100 ms, and its
        // address list has 27 entries.
        QCOMPARE(p.get<QComboBox>("cmbAddress")->count(), 27);
    }
    if (cls == QLatin1String("TfrmTS0004")) {
        QCOMPARE(p.get<QComboBox>("cmbOS")->currentText(), QStringLiteral("-"));
        QCOMPARE(p.get<QComboBox>("cmbConversion")->currentText(), QStringLiteral("4.00 Hz"));
        QCOMPARE(p.get<QComboBox>("cmbTMMode")->currentIndex(), 0);
        QVERIFY(p.get<QCheckBox>("chbAL")->isChecked());
    } else {
        for (const char *s : {"cmbShutdown", "cmbOSMode", "cmbPolarity", "cmbOSFault"})
            QCOMPARE(p.get<QComboBox>(QLatin1String(s))->currentIndex(), 0);
    }
    // Nothing is read at creation.
    QVERIFY(tb.requests().empty());
}

void TestTsPanels::addressSelection()
{
    TestBoard tb;
    {
        Panel p(tb, QStringLiteral("TfrmTS0001A"));
        // Index 3 of the TS0001A list is 0x96, and the next read carries that address in byte 6.
        p.choose(QStringLiteral("cmbAddress"), 3);
        QCOMPARE(p.w->property("deviceAddress").toInt(), 0x96);
        QVERIFY(tb.requests().empty());  // a change of address reads nothing
        p.click(QStringLiteral("btnReadTemp"));
        QCOMPARE(int(tb.requests().at(0)[6]), 0x96);
    }
    Panel p(tb, QStringLiteral("TfrmTS0002"));
    p.choose(QStringLiteral("cmbAddress"), 8);
    QCOMPARE(p.get<QComboBox>("cmbAddress")->currentText(), QStringLiteral("0x6A"));
    QCOMPARE(p.w->property("deviceAddress").toInt(), 0x6A);
    // Index 26, the last of the 27 entries, is 0xEE.
    p.choose(QStringLiteral("cmbAddress"), 26);
    QCOMPARE(p.w->property("deviceAddress").toInt(), 0xEE);
}

void TestTsPanels::temperatureWords_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("configLow");  // 13-bit form when bit 4 is set; -1: configuration not read
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("text");
    QTest::newRow("0x1920") << "TfrmTS0001A" << 0x1920 << -1 << "C" << "0x1920" << "25.125°C";
    QTest::newRow("0xFFE0") << "TfrmTS0001A" << 0xFFE0 << -1 << "C" << "0xFFE0" << "-0.125°C";
    QTest::newRow("0xC920") << "TfrmTS0002" << 0xC920 << -1 << "C" << "0xC920" << "-54.875°C";
    QTest::newRow("0x7FF0") << "TfrmTS0002" << 0x7FF0 << -1 << "C" << "0x7FF0" << "127.875°C";
    QTest::newRow("German") << "TfrmTS0001A" << 0x1920 << -1 << "de_DE" << "0x1920" << "25,125°C";
    QTest::newRow("TS0004 12-bit") << "TfrmTS0004" << 0x1900 << 0x00 << "C" << "0x1900" << "25.0000°C";
    QTest::newRow("TS0004 13-bit") << "TfrmTS0004" << 0x1900 << 0x10 << "C" << "0x1900" << "50.0000°C";
    QTest::newRow("TS0004 -25") << "TfrmTS0004" << 0xE700 << -1 << "C" << "0xE700" << "-25.0000°C";
}

void TestTsPanels::temperatureWords()
{
    QFETCH(QString, cls);
    QFETCH(int, word);
    QFETCH(int, configLow);
    QFETCH(QString, locale);
    QFETCH(QString, hex);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(locale));
    // kRegFiles puts register files at each panel's first address, so any word placed in a
    // register shows how the panel decodes it.
    TestBoard tb(kRegFiles);
    Panel p(tb, cls);
    const int address = int(p.w->deviceAddress());
    auto *dev = tb.board().i2cAs<sim::RegisterFileDevice>(uint8_t(address));
    // The register file serves the temperature from registers 0-1 and the configuration from 1-2.
    dev->setReg(0, uint8_t(word >> 8));
    dev->setReg(1, uint8_t(word));
    dev->setReg(2, uint8_t(configLow < 0 ? 0 : configLow));
    // The configuration is read first only when the row gives one. The record is then cleared, so
    // only the temperature read is checked.
    if (configLow >= 0) {
        p.click(QStringLiteral("btnReadConfig"));
        tb.clearRecord();
    }
    p.click(QStringLiteral("btnReadTemp"));
    QCOMPARE(tb.requests().size(), size_t(1));
    // The temperature read sends one byte, register pointer 0, and asks for two bytes back from
    // the chosen address.
    QCOMPARE(bytes(tb.requests()[0], 1, 8), (std::vector<int>{7, 5, 1, 2, 0, address, 0x00, 0}));
    QCOMPARE(p.text("txtTempHex"), hex);
    QCOMPARE(p.text("txtTemp"), text);
}

void TestTsPanels::thresholdEntries_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("count");
    QTest::newRow("75.9") << "C" << "Thyst" << "75.9" << "75.5" << "0x4B80" << 151;
    QTest::newRow("200") << "C" << "Thyst" << "200" << "127.5" << "0x7F80" << 255;
    QTest::newRow("-200") << "C" << "Thyst" << "-200" << "-128" << "0x8000" << -256;
    QTest::newRow("-10.7") << "C" << "TOS" << "-10.7" << "-10.5" << "0xF580" << -21;
    QTest::newRow("-0.3") << "C" << "TOS" << "-0.3" << "-0" << "0x0000" << 0;
    QTest::newRow("75") << "C" << "TOS" << "75" << "75" << "0x4B00" << 150;
    QTest::newRow("German -10,7") << "de_DE" << "Thyst" << "-10,7" << "-10,5" << "0xF580" << -21;
}

void TestTsPanels::thresholdEntries()
{
    QFETCH(QString, locale);
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, hex);
    QFETCH(int, count);
    QLocale::setDefault(QLocale(locale));
    TestBoard tb;
    Panel p(tb, QStringLiteral("TfrmTS0001A"));
    // Under the German default the creation value already shows with a comma, before anything is
    // typed.
    if (locale != QLatin1String("C"))
        QCOMPARE(p.text("edtThyst"), QStringLiteral("75,0"));
    p.type("edt" + edit, typed);
    // Typing alone sends nothing; the commit happens on Enter.
    QVERIFY(tb.requests().empty());
    p.enter("edt" + edit);
    QCOMPARE(p.text("edt" + edit), shown);
    QCOMPARE(p.text("txt" + edit + "Hex"), hex);
    QCOMPARE(edit == QLatin1String("Thyst") ? p.w->thystCount() : p.w->tosCount(), count);
    // Auto Write: the register image goes out, high byte first, with the count covering the
    // register byte and both data bytes.
    const int word = (count * 128) & 0xFFFF;
    // The word is the count times 128, wrapped to 16 bits. For example, -21 gives 0xF580, sent as
    // 0xF5 and then 0x80.
    QCOMPARE(tb.requests().size(), size_t(1));
    QCOMPARE(bytes(tb.requests()[0], 1, 10), writeArray(0x90, edit == QLatin1String("Thyst") ? 2 : 3, 2, word >> 8, word & 0xFF));
    QCOMPARE(tb.panel(0), QStringLiteral("Transmission successful"));
    // Both bytes reach the sensor, the half degree included.
    auto *dev = tb.board().i2cAs<sim::ThermalWatchdogSensor>(0x90);
    // The simulated sensor's register then holds the whole word, so neither byte was lost on the
    // way.
    QCOMPARE(int(dev->registerValue(edit == QLatin1String("Thyst") ? 2 : 3)), word);
}

void TestTsPanels::notANumberChangesNothing()
{
    TestBoard tb;
    Panel p(tb, QStringLiteral("TfrmTS0002"));
    p.type(QStringLiteral("edtThyst"), QStringLiteral("7x5"));
    p.enter(QStringLiteral("edtThyst"));
    // A failed parse reports a message and leaves the count and hex text as they were. The field
    // stays marked edited, so a corrected entry can still commit.
    QCOMPARE(tb.takeMessages(), QStringList{QStringLiteral("'7x5' is not a valid floating point value")});
    QCOMPARE(p.w->thystCount(), 150);
    QCOMPARE(p.text("txtThystHex"), QStringLiteral("0x4B00"));
    QVERIFY(p.w->thystEdited());
    QVERIFY(tb.requests().empty());
    // Corrected, the entry goes through.
    p.type(QStringLiteral("edtThyst"), QStringLiteral("70"));
    // Leaving the field commits in the same way as Enter: 70 becomes count 140.
    p.leave();
    QCOMPARE(p.w->thystCount(), 140);
    QCOMPARE(tb.requests().size(), size_t(1));
    QVERIFY(tb.takeMessages().isEmpty());

    p.type(QStringLiteral("edtTidle"), QStringLiteral("ten"));
    p.leave();
    QCOMPARE(tb.takeMessages(), QStringList{QStringLiteral("'ten' is not a valid integer value")});
    // An invalid integer in the idle field likewise leaves its value at 1.
    QCOMPARE(p.text("txtTidleHex"), QStringLiteral("0x01"));
    QCOMPARE(p.w->tidleValue(), 1);
}

void TestTsPanels::enterThenLeaveCommitsOnce()
{
    TestBoard tb;
    Panel p(tb, QStringLiteral("TfrmTS0001A"));
    // Enter without typing does nothing.
    p.get<QLineEdit>("edtTOS")->setFocus();
    p.enter(QStringLiteral("edtTOS"));
    p.leave();
    QVERIFY(tb.requests().empty());
    // Typing then Enter commits once; leaving afterwards does not commit again.
    p.type(QStringLiteral("edtTOS"), QStringLiteral("90"));
    QVERIFY(p.w->tosEdited());
    p.enter(QStringLiteral("edtTOS"));
    // The commit clears the edited flag, and that is what keeps the second Enter and the Tab from
    // writing again.
    QVERIFY(!p.w->tosEdited());
    p.enter(QStringLiteral("edtTOS"));
    QTest::keyClick(p.get<QLineEdit>("edtTOS"), Qt::Key_Tab);
    QVERIFY(!p.get<QLineEdit>("edtTOS")->hasFocus());
    QCOMPARE(sequence(tb.requests()), QStringList{"W3.3"});
    // Typing then leaving commits once; a later Enter does nothing.
    tb.clearRecord();
    p.type(QStringLiteral("edtTOS"), QStringLiteral("85"));
    p.click(QStringLiteral("btnReadTemp"));  // the click moves the focus: the entry goes first
    QCOMPARE(sequence(tb.requests()), (QStringList{"W3.3", "R0.2"}));
    // 85 degrees is count 170, and it was written before the read.
    QCOMPARE(p.w->tosCount(), 170);
    // This Enter finds the field unedited, so the request count stays at two.
    p.enter(QStringLiteral("edtTOS"));
    QCOMPARE(tb.requests().size(), size_t(2));
}

void TestTsPanels::steps_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("start");  // typed first ("" keeps the creation value)
    QTest::addColumn<QString>("clicks");  // u / d
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("hex");
    QTest::newRow("Thyst up from 75.0") << "Thyst" << "" << "uu" << QStringList{"75.5", "76"} << QStringList{"0x4B80", "0x4C00"};
    QTest::newRow("TOS up from 80.0") << "TOS" << "" << "uu" << QStringList{"80.5", "81.0"} << QStringList{"0x5080", "0x5100"};
    QTest::newRow("Thyst down") << "Thyst" << "" << "dd" << QStringList{"74.5", "74.0"} << QStringList{"0x4A80", "0x4A00"};
    // Typing 0.5 first makes the second step cross zero, from count 0 to -1, which is word 0xFF80.
    QTest::newRow("TOS down through 0") << "TOS" << "0.5" << "dd" << QStringList{"0.0", "-0.5"} << QStringList{"0x0000", "0xFF80"};
    // A start of 200 is clamped to 255 on commit, so the single up press is at the limit: the text
    // stays as the commit left it and nothing more is written.
    QTest::newRow("Thyst up at 255") << "Thyst" << "200" << "u" << QStringList{"127.5"} << QStringList{"0x7F80"};
    QTest::newRow("TOS down at -256") << "TOS" << "-200" << "d" << QStringList{"-128"} << QStringList{"0x8000"};
    QTest::newRow("TOS down from the top") << "TOS" << "200" << "d" << QStringList{"127.0"} << QStringList{"0x7F00"};
}

void TestTsPanels::steps()
{
    QFETCH(QString, edit);
    QFETCH(QString, start);
    QFETCH(QString, clicks);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, hex);
    TestBoard tb;
    Panel p(tb, QStringLiteral("TfrmTS0001A"));
    if (!start.isEmpty()) {
        p.type("edt" + edit, start);
        p.enter("edt" + edit);
        tb.clearRecord();
    }
    // before is the count after any starting commit. A first press that leaves it unchanged means
    // the value was already at its limit.
    const int before = edit == QLatin1String("Thyst") ? p.w->thystCount() : p.w->tosCount();
    int writes = 0;
    for (int i = 0; i < clicks.size(); ++i) {
        p.spin("spn" + edit, clicks[i] == QLatin1Char('u'));
        QCOMPARE(p.text("edt" + edit), texts[i]);
        QCOMPARE(p.text("txt" + edit + "Hex"), hex[i]);
        const int now = edit == QLatin1String("Thyst") ? p.w->thystCount() : p.w->tosCount();
        // Only a first press can hit a limit in these rows, so later presses are each expected to
        // write once.
        const bool atLimit = now == before && i == 0;
        writes += atLimit ? 0 : 1;
        // Auto Write: one write per click that changed the value, nothing at a limit.
        QCOMPARE(int(tb.requests().size()), writes);
    }
}

void TestTsPanels::autoWriteForSpins()
{
    TestBoard tb;
    Panel p(tb, QStringLiteral("TfrmTS0001A"));
    p.spin(QStringLiteral("spnTOS"), true);
    // One TOS step up from 160 gives 161, which is 0x5080, written at once while Auto Write is on.
    QCOMPARE(bytes(tb.requests().at(0), 1, 10), writeArray(0x90, 3, 2, 0x50, 0x80));
    tb.clearRecord();
    p.click(QStringLiteral("chbAutoWrite"));
    QCOMPARE(p.get<QCheckBox>("chbAutoWrite")->text(), QStringLiteral("Auto Write Off"));
    p.spin(QStringLiteral("spnTOS"), true);
    p.spin(QStringLiteral("spnThyst"), false);
    p.choose(QStringLiteral("cmbOSFault"), 2);
    // Fault index 2 writes 10 into bits 4..3, giving 0x10 in the configuration byte. With Auto
    // Write off, nothing goes out.
    QCOMPARE(p.text("txtConfig"), QStringLiteral("0x10"));
    QVERIFY(tb.requests().empty());
    p.click(QStringLiteral("btnWriteTOS"));
    // The explicit write sends the current count: two steps up from 160 give 162, which is 0x5100.
    QCOMPARE(bytes(tb.requests().at(0), 1, 10), writeArray(0x90, 3, 2, 0x51, 0x00));
    tb.clearRecord();
    p.click(QStringLiteral("btnWriteAll"));
    const auto rq = tb.requests();
    // Write All sends configuration, Thyst and TOS in that order. Thyst was stepped down from 150
    // to 149, which is 0x4A80.
    QCOMPARE(sequence(rq), (QStringList{"W1.2", "W2.3", "W3.3"}));
    QCOMPARE(bytes(rq[0], 1, 9), (std::vector<int>{8, 5, 2, 0, 0, 0x90, 0x01, 0x10, 0}));
    QCOMPARE(bytes(rq[1], 7, 10), (std::vector<int>{0x02, 0x4A, 0x80, 0}));
    // Checking the box again sends nothing; a failed write leaves Auto Write on.
    tb.clearRecord();
    p.click(QStringLiteral("chbAutoWrite"));
    QCOMPARE(p.get<QCheckBox>("chbAutoWrite")->text(), QStringLiteral("Auto Write On"));
    QVERIFY(tb.requests().empty());
    // 0x9E, index 7, has no device on the default board, so the write fails.
    p.choose(QStringLiteral("cmbAddress"), 7);  // nobody at 0x9E
    p.spin(QStringLiteral("spnThyst"), true);
    QCOMPARE(tb.panel(0), QStringLiteral("Slave address nAcked"));
    // The failed write neither unticks Auto Write nor undoes the step: 149 plus one is 150.
    QVERIFY(p.get<QCheckBox>("chbAutoWrite")->isChecked());
    QCOMPARE(p.w->thystCount(), 150);  // the edited value stays
}

void TestTsPanels::selectors8()
{
    TestBoard tb;
    Panel p(tb, QStringLiteral("TfrmTS0002"));
    auto *dev = tb.board().i2cAs<sim::ThermalWatchdogSensor>(0x50);
    p.choose(QStringLiteral("cmbShutdown"), 1);
    p.choose(QStringLiteral("cmbOSMode"), 1);
    p.choose(QStringLiteral("cmbPolarity"), 1);
    p.choose(QStringLiteral("cmbOSFault"), 3);
    QCOMPARE(p.text("txtConfig"), QStringLiteral("0x1F"));
    // Each user change writes the byte at once.
    QCOMPARE(sequence(tb.requests()).size(), 6);  // 1 + 1 + 1 + 3 key steps
    // The last write carries the final byte 0x1F: bits 0, 1 and 2 set, plus 11 in bits 4..3.
    QCOMPARE(bytes(tb.requests().back(), 1, 9), (std::vector<int>{8, 5, 2, 0, 0, 0x50, 0x01, 0x1F, 0}));
    QCOMPARE(int(dev->registerValue(1)), 0x1F);
    // The upper bits read from the device are kept.
    dev->write(std::vector<uint8_t>{0x01, 0xE0});
    // The device's register 1 was set to 0xE0 directly, without the panel, so this read is the
    // panel's only way to learn it.
    p.click(QStringLiteral("btnReadConfig"));
    QCOMPARE(p.text("txtConfig"), QStringLiteral("0xE0"));
    // The selectors follow the low bits of 0xE0, which are all zero, and setting them writes
    // nothing.
    QCOMPARE(p.get<QComboBox>("cmbOSFault")->currentIndex(), 0);
    QCOMPARE(p.get<QComboBox>("cmbShutdown")->currentIndex(), 0);
    tb.clearRecord();
    p.choose(QStringLiteral("cmbOSFault"), 1);
    // Fault index 1 puts 01 into bits 4..3 and keeps the read upper bits, giving 0xE8. Byte 8 of
    // the request is that data byte.
    QCOMPARE(p.text("txtConfig"), QStringLiteral("0xE8"));
    QCOMPARE(int(tb.requests().back()[8]), 0xE8);
}

void TestTsPanels::selectors16_data()
{
    QTest::addColumn<int>("deviceConfig");  // -1: the creation value 0x60A0, nothing read
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QList<int>>("indexes");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("Start Conversion, then -") << -1 << "cmbOS" << QList<int>{1, 0} << QStringList{"0xE0A0", "0x60A0"};
    QTest::newRow("1.00 Hz from 0x60A5") << 0x60A5 << "cmbConversion" << QList<int>{1} << QStringList{"0x6060"};
    QTest::newRow("Active High keeps bits 3..0") << 0x60A5 << "cmbPolarity" << QList<int>{1, 0} << QStringList{"0x64A5", "0x60A0"};
    QTest::newRow("fault queue") << -1 << "cmbOSFault" << QList<int>{3} << QStringList{"0x78A0"};
    QTest::newRow("Interrupt, Comparator") << -1 << "cmbTMMode" << QList<int>{1, 0} << QStringList{"0x62A0", "0x60A0"};
    QTest::newRow("Shut-down") << -1 << "cmbShutdown" << QList<int>{1} << QStringList{"0x61A0"};
}

void TestTsPanels::selectors16()
{
    QFETCH(int, deviceConfig);
    QFETCH(QString, selector);
    QFETCH(QList<int>, indexes);
    QFETCH(QStringList, values);
    TestBoard tb(kRegFiles);
    Panel p(tb, QStringLiteral("TfrmTS0004"));
    if (deviceConfig >= 0) {
        auto *dev = tb.board().i2cAs<sim::RegisterFileDevice>(0x90);
        dev->setReg(1, uint8_t(deviceConfig >> 8));
        dev->setReg(2, uint8_t(deviceConfig));
        p.click(QStringLiteral("btnReadConfig"));
        QCOMPARE(bytes(tb.requests().at(0), 1, 8), (std::vector<int>{7, 5, 1, 2, 0, 0x90, 0x01, 0}));
        // The expected text is four uppercase hex digits after a lowercase 0x, for example 0x60A5.
        QCOMPARE(p.text("txtConfig"), QStringLiteral("0x%1").arg(deviceConfig, 4, 16, QLatin1Char('0')).toUpper().replace("0X", "0x"));
        tb.clearRecord();
    }
    for (int i = 0; i < indexes.size(); ++i) {
        tb.clearRecord();
        // Each key step writes the whole 16-bit word, so the check looks at the last request only.
        p.choose(selector, indexes[i]);
        QCOMPARE(p.text("txtConfig"), values[i]);
        // The 0x is stripped and the rest parsed as hex, to rebuild the two bytes expected in the
        // request.
        const int v = values[i].mid(2).toInt(nullptr, 16);
        // WriteConfig: I2CWriteArray with count 3 and the two bytes, high first.
        QCOMPARE(bytes(tb.requests().back(), 1, 11), (std::vector<int>{9, 5, 2, 0, 0, 0x90, 0x01, v >> 8, v & 0xFF, 0, 0}));
    }
}

void TestTsPanels::thresholdsAndConfigRead()
{
    TestBoard tb;
    Panel p(tb, QStringLiteral("TfrmTS0004"));
    // Index 1 of the TS0004 list is 0x92.
    p.choose(QStringLiteral("cmbAddress"), 1);  // the TS0003 of the default population
    auto *dev = tb.board().i2cAs<sim::ThermalWatchdogSensor>(0x92);
    dev->write(std::vector<uint8_t>{0x02, 0xF5, 0x80});
    // 0x4B90 loses its low bits in the count, giving 151 (0x4B80), so the edit shows 75.5 while
    // the hex field keeps 0x4B90.
    dev->write(std::vector<uint8_t>{0x03, 0x4B, 0x90});  // low bits shown as read
    dev->write(std::vector<uint8_t>{0x01, 0x7F, 0x50});
    tb.clearRecord();
    p.click(QStringLiteral("btnReadThyst"));
    p.click(QStringLiteral("btnReadTOS"));
    p.click(QStringLiteral("btnReadConfig"));
    QCOMPARE(sequence(tb.requests()), (QStringList{"R2.2", "R3.2", "R1.2"}));
    QCOMPARE(p.text("txtThystHex"), QStringLiteral("0xF580"));
    QCOMPARE(p.text("edtThyst"), QStringLiteral("-10.5"));
    QCOMPARE(p.text("txtTOSHex"), QStringLiteral("0x4B90"));
    QCOMPARE(p.text("edtTOS"), QStringLiteral("75.5"));
    QCOMPARE(p.w->tosCount(), 151);
    // 0x7F50 has bits 12..11, 10, 9 and 8 set and 01 in bits 7..6, which gives fault index 3,
    // index 1 on polarity, mode and shutdown, and conversion index 1.
    QCOMPARE(p.text("txtConfig"), QStringLiteral("0x7F50"));
    QCOMPARE(p.get<QComboBox>("cmbOSFault")->currentIndex(), 3);
    QCOMPARE(p.get<QComboBox>("cmbPolarity")->currentIndex(), 1);
    QCOMPARE(p.get<QComboBox>("cmbTMMode")->currentIndex(), 1);
    QCOMPARE(p.get<QComboBox>("cmbShutdown")->currentIndex(), 1);
    QCOMPARE(p.get<QComboBox>("cmbConversion")->currentIndex(), 1);
    QVERIFY(!p.get<QCheckBox>("chbAL")->isChecked());
    // Setting the controls from reads wrote nothing.
    QCOMPARE(tb.requests().size(), size_t(3));
}

void TestTsPanels::tidle_data()
{
    QTest::addColumn<QString>("actions");  // "t:<text>" typed + Enter, "u"/"d" steps, "r" read
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("written");  // -1: nothing written by the last action
    QTest::newRow("250") << "t:250" << "200" << "0x02" << 2;
    QTest::newRow("5000") << "t:5000" << "3100" << "0x1F" << 31;
    QTest::newRow("up at 31") << "t:3100 u" << "3100" << "0x1F" << -1;
    QTest::newRow("down at 0") << "t:0 d" << "0" << "0x00" << -1;
    QTest::newRow("up from 100") << "u" << "200" << "0x02" << 2;
    QTest::newRow("down from 100") << "d" << "0" << "0x00" << 0;
    // The refused text stays in the field, but the value stays 1 (0x01) and nothing is written.
    QTest::newRow("negative refused") << "t:-100" << "-100" << "0x01" << -1;
    QTest::newRow("read") << "r" << "700" << "0x07" << -1;
}

void TestTsPanels::tidle()
{
    QFETCH(QString, actions);
    QFETCH(QString, shown);
    QFETCH(QString, hex);
    QFETCH(int, written);
    TestBoard tb;
    Panel p(tb, QStringLiteral("TfrmTS0002"));
    auto *dev = tb.board().i2cAs<sim::ThermalWatchdogSensor>(0x50);
    // Register 4 holds 7 on the device, so a read shows 700, while the panel itself starts at 1.
    dev->write(std::vector<uint8_t>{0x04, 0x07});
    for (const QString &a : actions.split(QLatin1Char(' '))) {
        tb.clearRecord();
        if (a.startsWith(QLatin1String("t:"))) {
            p.type(QStringLiteral("edtTidle"), a.mid(2));
            p.enter(QStringLiteral("edtTidle"));
        } else if (a == QLatin1String("r")) {
            p.click(QStringLiteral("btnReadTidle"));
            // The idle read is a one-byte read of register 4. The record is then cleared, so the
            // final checks see writes only.
            QCOMPARE(sequence(tb.requests()), QStringList{"R4.1"});
            tb.clearRecord();
        } else {
            p.spin(QStringLiteral("spnTidle"), a == QLatin1String("u"));
        }
    }
    QCOMPARE(p.text("edtTidle"), shown);
    QCOMPARE(p.text("txtTidleHex"), hex);
    if (written < 0) {
        QVERIFY(tb.requests().empty());
    } else {
        QCOMPARE(tb.requests().size(), size_t(1));
        // An idle write sends register 4 and one data byte, which shows as W4.2 in sequence form.
        QCOMPARE(bytes(tb.requests()[0], 1, 9), (std::vector<int>{8, 5, 2, 0, 0, 0x50, 0x04, written, 0}));
        QCOMPARE(int(dev->registerValue(4)), written);
    }
    if (actions.contains(QLatin1String("-100")))
        QCOMPARE(tb.takeMessages(), QStringList{"'-100' is not a valid idle time: enter 0 to 3100 ms"});
}

void TestTsPanels::readAllAndWriteAllStopRules_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("failing");  // register the device refuses; -1 none
    QTest::addColumn<QStringList>("requests");
    // Read All goes temperature, configuration, Thyst, TOS. The byte-configuration panels read one
    // configuration byte and never the idle time. TS0004 reads two configuration bytes, and reads
    // them again at the end.
    QTest::newRow("Read All") << "TfrmTS0001A" << "btnReadAll" << -1 << QStringList{"R0.2", "R1.1", "R2.2", "R3.2"};
    QTest::newRow("Read All TS0002 leaves Tidle") << "TfrmTS0002" << "btnReadAll" << -1 << QStringList{"R0.2", "R1.1", "R2.2", "R3.2"};
    QTest::newRow("Read All TS0004") << "TfrmTS0004" << "btnReadAll" << -1 << QStringList{"R0.2", "R1.2", "R2.2", "R3.2", "R1.2"};
    // A failed read stops the sequence right after it, so a refused temperature leaves R0.2 alone.
    QTest::newRow("Read All, temperature fails") << "TfrmTS0001A" << "btnReadAll" << 0 << QStringList{"R0.2"};
    QTest::newRow("Read All TS0004, temperature fails") << "TfrmTS0004" << "btnReadAll" << 0 << QStringList{"R0.2"};
    QTest::newRow("Read All, Thyst fails") << "TfrmTS0004" << "btnReadAll" << 2 << QStringList{"R0.2", "R1.2", "R2.2"};
    QTest::newRow("Write All") << "TfrmTS0001A" << "btnWriteAll" << -1 << QStringList{"W1.2", "W2.3", "W3.3"};
    QTest::newRow("Write All, config fails") << "TfrmTS0002" << "btnWriteAll" << 1 << QStringList{"W1.2"};
    QTest::newRow("Write All, Thyst fails") << "TfrmTS0001A" << "btnWriteAll" << 2 << QStringList{"W1.2", "W2.3"};
    // TS0004 writes its configuration again after the thresholds. A refused TOS write still lets
    // that last write go out, while a refused configuration or Thyst write stops the sequence at
    // once.
    QTest::newRow("Write All TS0004") << "TfrmTS0004" << "btnWriteAll" << -1 << QStringList{"W1.3", "W2.3", "W3.3", "W1.3"};
    QTest::newRow("Write All TS0004, TOS fails") << "TfrmTS0004" << "btnWriteAll" << 3 << QStringList{"W1.3", "W2.3", "W3.3", "W1.3"};
    QTest::newRow("Write All TS0004, Thyst fails") << "TfrmTS0004" << "btnWriteAll" << 2 << QStringList{"W1.3", "W2.3"};
    QTest::newRow("Write All TS0004, config fails") << "TfrmTS0004" << "btnWriteAll" << 1 << QStringList{"W1.3"};
}

void TestTsPanels::readAllAndWriteAllStopRules()
{
    QFETCH(QString, cls);
    QFETCH(QString, button);
    QFETCH(int, failing);
    QFETCH(QStringList, requests);
    TestBoard tb;
    Panel p(tb, cls);
    const bool ts0002 = cls == QLatin1String("TfrmTS0002");
    // A device refusing the given register is added at 0x5C (TS0002, index 6) or at 0x96 (index
    // 3).
    const uint8_t address = ts0002 ? 0x5C : 0x96;
    tb.board().addI2c(address, std::make_unique<PickyDevice>(failing));
    p.choose(QStringLiteral("cmbAddress"), ts0002 ? 6 : 3);
    QCOMPARE(int(p.w->deviceAddress()), int(address));
    p.click(QStringLiteral("chbAutoWrite"));  // neither button changes Auto Write
    // Clearing the record here leaves only the button's requests in the sequence.
    tb.clearRecord();
    p.click(button);
    QCOMPARE(sequence(tb.requests()), requests);
    QVERIFY(!p.get<QCheckBox>("chbAutoWrite")->isChecked());
    if (failing == 0) {
        // The failed read changed nothing on screen.
        QCOMPARE(p.text("txtTempHex"), QStringLiteral("0xXXXX"));
        QCOMPARE(p.text("txtTemp"), QStringLiteral("XX °C"));
    }
}

void TestTsPanels::readAllShowsTheDevicesForm()
{
    // The device works in the 13-bit form while the panel still assumes 12 bits: the
    // temperature of the Read All is shown in the form the configuration reports.
    TestBoard tb;
    Panel p(tb, QStringLiteral("TfrmTS0004"));
    p.choose(QStringLiteral("cmbAddress"), 1);
    auto *dev = tb.board().i2cAs<sim::ThermalWatchdogSensor>(0x92);
    // With the board clock frozen, the sensor sees exactly 1000 ms pass after 25 degrees is set,
    // whatever the wall time.
    tb.board().clock().freeze();
    dev->write(std::vector<uint8_t>{0x01, 0x60, 0xB0});
    dev->setTemperature(25.0);
    tb.board().clock().advance(1000);
    p.click(QStringLiteral("btnReadAll"));
    // 0x0C81 is 25 degrees in the 13-bit form with its flag bit set. Read as 12 bits it would be
    // 0xC8, which is 12.5.
    QCOMPARE(p.text("txtTempHex"), QStringLiteral("0x0C81"));
    QCOMPARE(p.text("txtTemp"), QStringLiteral("25.0000°C"));
    QCOMPARE(p.text("txtConfig"), QStringLiteral("0x60B0"));
    QCOMPARE(p.text("edtThyst"), QStringLiteral("75.0"));
}

void TestTsPanels::pollShowsChangingTemperature()
{
    TestBoard tb;
    Panel p(tb, QStringLiteral("TfrmTS0001A"));
    // From here the board's time moves only when the timer advances it.
    tb.board().clock().freeze();
    QStringList seen;
    QStringList captions;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(5);
    // The timer fires inside the poll loop, which keeps handling events between reads. The 40th
    // tick clicks Poll again to end the loop.
    connect(&timer, &QTimer::timeout, this, [&] {
        // Two seconds of the board's time per tick.
        tb.board().clock().advance(2000);
        seen << p.text("txtTemp");
        captions << p.get<QPushButton>("btnPoll")->text();
        if (++ticks == 40)
            p.click(QStringLiteral("btnPoll"));
    });
    timer.start();
    p.click(QStringLiteral("btnPoll"));  // returns when the loop has ended
    timer.stop();
    QCOMPARE(ticks, 40);
    QCOMPARE(captions.count(QStringLiteral("Stop Poll")), 40);
    QCOMPARE(p.get<QPushButton>("btnPoll")->text(), QStringLiteral("Poll"));
    QVERIFY(!p.get<QPushButton>("btnPoll")->isChecked());
    QVERIFY(!p.w->polling());
    const std::set<QString> distinct(seen.begin(), seen.end());
    // Over 80 s of board time the drifting reading should show at least 8 different texts.
    QVERIFY2(distinct.size() >= 8, qPrintable(seen.join(QLatin1Char(' '))));
    for (const QString &t : seen) {
        // chopped(2) removes the °C suffix before parsing.
        const double c = t.chopped(2).toDouble();
        QVERIFY2(t.endsWith(QStringLiteral("°C")) && c > 19 && c < 26, qPrintable(t));
    }
    // The loop reads more often than the timer ticks, so it makes more than 40 passes.
    QVERIFY(p.w->pollStats().passes > 40);
}

void TestTsPanels::closingWhilePollingRefused()
{
    TestBoard tb;
    Panel p(tb, QStringLiteral("TfrmTS0002"));
    // The QPointer turns null once the panel is deleted, which tells a refused close from a
    // completed one.
    QPointer<QWidget> panel = p.w;
    int step = 0;
    int64_t passesAtClose = 0, passesAtTyping = 0;
    QStringList typedResult;
    QTimer timer;
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, [&] {
        switch (step++) {
        case 0:
            // Closing the sub-window while polling is refused with a message. The pass count is
            // noted so the next tick can show that polling went on.
            p.sub()->close();
            QCOMPARE(tb.takeMessages(), QStringList{"Please stop TS00xx temperature polling, then try closing again."});
            passesAtClose = p.w->pollStats().passes;
            break;
        case 1:
            // Still open and polling; the other controls work between two reads.
            QVERIFY(panel);
            QVERIFY(p.w->polling());
            QVERIFY(p.w->pollStats().passes > passesAtClose);
            tb.clearRecord();
            // Typing and Enter still write between reads. The result is kept and checked after the
            // loop ends.
            p.type(QStringLiteral("edtTOS"), QStringLiteral("90"));
            p.enter(QStringLiteral("edtTOS"));
            typedResult = sequence(tb.requests());
            passesAtTyping = p.w->pollStats().passes;
            break;
        case 2:
            QVERIFY(p.w->pollStats().passes > passesAtTyping);
            tb.main().close();  // Exit: the polling panel refuses, the program stays
            QCOMPARE(tb.takeMessages().size(), 1);
            QVERIFY(panel);
            // Clicking Poll from inside the loop ends it, so the outer click returns.
            p.click(QStringLiteral("btnPoll"));
            break;
        }
    });
    timer.start();
    p.click(QStringLiteral("btnPoll"));
    timer.stop();
    QCOMPARE(typedResult, QStringList{"W3.3"});
    QCOMPARE(step, 3);
    QVERIFY(!p.w->polling());
    // Not polling any more: closing goes ahead.
    p.sub()->close();
    // Deferred deletes are flushed, so the closed panel is really destroyed before the QPointer
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!panel);
    QVERIFY(tb.takeMessages().isEmpty());
    QVERIFY(!instanceReference(QStringLiteral("TfrmTS0002")));
}

void TestTsPanels::failedReadEndsPolling()
{
    TestBoard tb;
    Panel p(tb, QStringLiteral("TfrmTS0001A"));
    std::unique_ptr<sim::I2cDevice> removed;
    // After 20 ms the sensor at 0x90 is taken off the board. Holding it in the unique_ptr keeps it
    // alive until the test returns.
    QTimer::singleShot(20, this, [&] { removed = tb.board().removeI2c(0x90); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // The 5 s watchdog unchecks Poll only if nothing else ended the loop, so a watchdog still
    // active afterwards shows that the failed read stopped it.
    connect(&watchdog, &QTimer::timeout, this, [&] { p.get<QPushButton>("btnPoll")->setChecked(false); });
    watchdog.start(5000);
    p.click(QStringLiteral("btnPoll"));
    QVERIFY(watchdog.isActive());  // ended by the failed read, not by the watchdog
    QVERIFY(!p.get<QPushButton>("btnPoll")->isChecked());
    QCOMPARE(p.get<QPushButton>("btnPoll")->text(), QStringLiteral("Poll"));
    QCOMPARE(tb.panel(0), QStringLiteral("Slave address nAcked"));
    // The last request is a temperature read, register 0.
    QCOMPARE(int(tb.requests().back()[7]), 0);

    // Without a board polling stops after its first read.
    tb.hid().unplug();
    tb.clearRecord();
    const int64_t before = p.w->pollStats().passes;
    Q_UNUSED(before);
    // With no hardware, the loop makes a single pass and sends nothing, and the stats count only
    // this poll's passes.
    p.click(QStringLiteral("btnPoll"));
    QCOMPARE(p.w->pollStats().passes, int64_t(1));
    QCOMPARE(tb.panel(0), QStringLiteral("No Hardware Connected"));
    QVERIFY(tb.requests().empty());
}

void TestTsPanels::pollLoopPerformance()
{
    // Polls for a while against the drifting sensor and reports reads per second, the share of
    // the time spent repainting, and how soon a click between two reads is handled.
    TestBoard tb;
    Panel p(tb, QStringLiteral("TfrmTS0001A"));
    QWidget *top = p.w->window();

    // Time spent in the window's repaints: the update requests that paint and flush it.
    struct PaintTimer : QObject {
        int64_t ns = 0;
        int count = 0;
        bool inside = false;
        // Update requests are sent again from inside the filter, timed, with inside set so that
        // the nested delivery passes through. Returning true stops the original from being
        // delivered twice.
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() != QEvent::UpdateRequest || inside)
                return false;
            QElapsedTimer t;
            t.start();
            inside = true;
            QCoreApplication::sendEvent(o, e);
            inside = false;
            ns += t.nsecsElapsed();
            ++count;
            return true;
        }
    } paints;
    top->installEventFilter(&paints);

    int64_t clickLatencyNs = 0;
    int clicks = 0;
    QElapsedTimer clickTimer;
    // pressed fires when the queued press is handled. The time since posting is the latency, and
    // the largest is kept.
    connect(p.get<QPushButton>("btnReadTemp"), &QPushButton::pressed, this, [&] {
        clickLatencyNs = std::max<int64_t>(clickLatencyNs, clickTimer.nsecsElapsed());
        ++clicks;
    });
    QTimer input;
    input.setInterval(50);
    connect(&input, &QTimer::timeout, this, [&] {
        // A press queued as the window system would deliver it; its delay shows responsiveness.
        auto *b = p.get<QPushButton>("btnReadTemp");
        clickTimer.start();
        // The events are posted rather than sent, so they wait in the queue like real input and
        // the loop must drain them between reads.
        QCoreApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)),
                                                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)),
                                                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    });
    // Unchecking Poll after 2 s ends the loop and lets the outer click return.
    QTimer::singleShot(2000, this, [&] { p.get<QPushButton>("btnPoll")->setChecked(false); });
    input.start();
    p.click(QStringLiteral("btnPoll"));
    input.stop();
    top->removeEventFilter(&paints);

    const auto &s = p.w->pollStats();
    // Every share is taken of the loop's total time from pollStats, and repaint time comes from
    // the filter.
    const double seconds = s.totalNs / 1e9;
    const double readsPerSecond = s.passes / seconds;
    qInfo("Poll loop: %lld reads in %.2f s = %.0f reads/s; exchange and texts %.1f %%, pending messages %.1f %% "
          "(repainting %.1f %% in %d repaints); %d clicks handled, the slowest %.2f ms after it was queued",
          static_cast<long long>(s.passes), seconds, readsPerSecond, 100.0 * s.readNs / s.totalNs,
          100.0 * s.eventsNs / s.totalNs, 100.0 * paints.ns / s.totalNs, paints.count, clicks, clickLatencyNs / 1e6);
    // About 40 presses are posted in 2 s. At least 20 must be handled, none later than 200 ms, and
    // there must be more than 50 reads per second.
    QVERIFY(readsPerSecond > 50);
    QVERIFY(clicks >= 20);
    QVERIFY(clickLatencyNs < 200'000'000);
}

void TestTsPanels::screenshots()
{
    const QString dir = qEnvironmentVariable("TARROW_SCREENSHOTS");
    // QSKIP marks the slot skipped, not failed.
    if (dir.isEmpty())
        QSKIP("set TARROW_SCREENSHOTS to a folder to save the panels' pictures");
    TestBoard tb;
    tb.main().resize(1100, 760);
    for (const char *cls : {"TfrmTS0001A", "TfrmTS0002", "TfrmTS0004"}) {
        Panel p(tb, QLatin1String(cls));
        // TS0004 switches to 0x92, index 1, where Read All finds a sensor.
        if (QLatin1String(cls) == QLatin1String("TfrmTS0004"))
            p.choose(QStringLiteral("cmbAddress"), 1);
        p.click(QStringLiteral("btnReadAll"));
        QCoreApplication::processEvents();
        QVERIFY(tb.main().grab().save(dir + QLatin1Char('/') + QLatin1String(cls) + QStringLiteral(".png")));
        // And while it polls.
        QTimer::singleShot(200, this, [&] {
            tb.main().grab().save(dir + QLatin1Char('/') + QLatin1String(cls) + QStringLiteral("-polling.png"));
            p.click(QStringLiteral("btnPoll"));
        });
        // This click runs the poll loop. The single shot above fires inside it, saves the polling
        // picture and clicks Poll to end it, and only then does the panel close.
        p.click(QStringLiteral("btnPoll"));
        p.sub()->close();
        // The closed panel is deleted before the next class opens, so each picture holds one
        // panel.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QTEST_MAIN(TestTsPanels)
#include "tst_ts_panels.moc"
