// The register-less expander panels as the Device menu opens them: per-model caption, address
// list and hidden groups (two models side by side), the port reads and writes, the device ID read
// and the general call software reset.
#include "ExpanderFixture.h"

#include "panels/expanders/XP0812.h"
#include "panels/expanders/XP1607.h"
#include "shell/Catalogue.h"
#include "sim/models/LatchExpander.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

using namespace tarrow;
using namespace tarrow::test;

namespace {
// Looks the caption up in the catalogue and opens that row the way the Device menu does.
// Processing events afterwards lets the new window settle its title, address list and group
// visibility before the caller inspects it. Callers QVERIFY the pointer before using it.
QWidget *openModel(TestBoard &tb, const char *caption)
{
    QWidget *w = tb.main().openDevice(catalogue::indexOf(QString::fromLatin1(caption)));
    QCoreApplication::processEvents();
    return w;
}
}  // namespace

namespace {
// The probe devices and the devices these tests talk to.
const QString kPopulation = QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\nXP0812 0x20\nXP1607 0x22\nXP0814A 0x02\nXP0802 0x4C\n");
}  // namespace

class TestXpLatch : public QObject {
    Q_OBJECT
private slots:
    void modelSetUp_data();
    void modelSetUp();
    void twoModelsSideBySide();
    void eightBitReadWrite();
    void sixteenBitPorts();
    void deviceIdAndReset();
};

// Each row gives the caption expected in the title bar, the number of cmbAddress entries with the
// first and last one, and whether the device ID and software reset groups are shown. The 8-entry
// lists fit a step of two: 0x40 + 7 × 2 = 0x4E, and 0x70 + 14 = 0x7E. The rows marked true are the
// only ones expecting the two extra groups.
void TestXpLatch::modelSetUp_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<bool>("idShown");
    struct Row {
        const char *entry, *title;
        int items;
        const char *first, *last;
        bool id;
    };
    const Row rows[] = {
        {"XP0802", "XP0802 8-bit IO Expander", 8, "0x40", "0x4E", false},
        {"XP0802A", "XP0802A 8-bit IO Expander", 8, "0x70", "0x7E", false},
        {"XP0818", "XP0818 8-bit I/O Expander", 8, "0x40", "0x4E", false},
        {"XP0818A", "XP0818A 8-bit I/O Expander", 8, "0x70", "0x7E", false},
        {"XP0812", "XP0812 8-bit IO Expander", 64, "0x20", "0xEE", true},
        {"XP0813", "XP0813 8-bit I/O Expander", 16, "0x20", "0x56", true},
        {"XP0814", "XP0814 8-bit I/O Expander", 64, "0x20", "0xEE", true},
        {"XP0814A", "XP0814A 8-bit I/O Expander", 62, "0x02", "0xFE", true},
        {"XP1602", "XP1602 16-bit I/O Expander", 8, "0x40", "0x4E", false},
        {"XP1610", "XP1610 16-bit I/O Expander", 8, "0x40", "0x4E", false},
        {"XP1607", "XP1607 16-bit I/O Expander", 64, "0x20", "0xEE", true},
        {"XP1608", "XP1608 16-bit I/O Expander", 16, "0x20", "0x5E", true},
        {"XP1609", "XP1609 16-bit I/O Expander", 64, "0x20", "0xEE", true},
    };
    for (const Row &r : rows)
        QTest::newRow(r.entry) << r.entry << r.title << r.items << r.first << r.last << r.id;
}

void TestXpLatch::modelSetUp()
{
    QFETCH(QString, entry);
    QFETCH(QString, title);
    QFETCH(int, items);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(bool, idShown);
    TestBoard tb(kPopulation);
    tb.main().show();
    QWidget *w = openModel(tb, entry.toLatin1().constData());
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), title);
    auto *cmb = child<QComboBox>(w, "cmbAddress");
    QCOMPARE(cmb->count(), items);
    QCOMPARE(cmb->currentText(), first);
    QCOMPARE(cmb->itemText(items - 1), last);
    // isVisibleTo(w) judges visibility relative to the panel itself, so the result does not depend
    // on whether the panel's window is already on screen.
    QCOMPARE(child(w, "grbDeviceID")->isVisibleTo(w), idShown);
    QCOMPARE(child(w, "grbSoftwareReset")->isVisibleTo(w), idShown);
    // The first item is addressed at once.
    tb.clearRecord();
    // 8-bit panels have a single btnRead, while 16-bit panels have btnReadPort0 among others.
    // Either way, one byte is read from the default address.
    click(w, w->findChild<QPushButton *>("btnRead") ? "btnRead" : "btnReadPort0");
    // first.mid(2) strips the "0x" prefix, so for XP0802 the expected transfer is "40 R #1". The
    // read goes to the first list entry without the user picking an address.
    QCOMPARE(transfers(tb.requests()), QStringList{first.mid(2) + " R #1"});
}

void TestXpLatch::twoModelsSideBySide()
{
    TestBoard tb(kPopulation);
    tb.main().show();
    // Opening XP0802 a second time must give a separate window (a != c). The XP0814A opened in
    // between checks that one model's settings do not carry into the other windows.
    QWidget *a = openModel(tb, "XP0802");
    QWidget *b = openModel(tb, "XP0814A");
    QWidget *c = openModel(tb, "XP0802");
    QVERIFY(a && b && c && a != c);
    QCOMPARE(a->windowTitle(), QStringLiteral("XP0802 8-bit IO Expander"));
    QCOMPARE(b->windowTitle(), QStringLiteral("XP0814A 8-bit I/O Expander"));
    QCOMPARE(child<QComboBox>(a, "cmbAddress")->count(), 8);
    QCOMPARE(child<QComboBox>(b, "cmbAddress")->count(), 62);
    QVERIFY(!child(a, "grbDeviceID")->isVisibleTo(a));
    QVERIFY(child(b, "grbDeviceID")->isVisibleTo(b));
    // The screenshot is taken only when TARROW_SCREENSHOTS is set. Tiling inside the 1400×900
    // window puts the panels next to each other in the picture.
    if (const QString dir = qEnvironmentVariable("TARROW_SCREENSHOTS"); !dir.isEmpty()) {
        tb.main().resize(1400, 900);
        tb.main().mdiArea()->tileSubWindows();
        QCoreApplication::processEvents();
        QVERIFY(tb.main().grab().save(QDir(dir).filePath(QStringLiteral("registerless-side-by-side.png"))));
    }
    // XP0802's list runs 0x40, 0x42 and so on, so index 6 is 0x40 + 6 × 2 = 0x4C, where
    // kPopulation places an XP0802.
    child<QComboBox>(a, "cmbAddress")->setCurrentIndex(6);  // 0x4C
    tb.clearRecord();
    click(a, "btnWrite");
    // b keeps its default first entry, 0x02, where the XP0814A sits. Both writes send the
    // untouched FF, so each panel must address its own device.
    click(b, "btnWrite");
    QCOMPARE(transfers(tb.requests()), (QStringList{"4C W FF", "02 W FF"}));
}

// XP0812 at 0x20.
void TestXpLatch::eightBitReadWrite()
{
    TestBoard tb(kPopulation);
    showMain(tb);
    // The simulated device is reached directly, so the test can set external pin levels and
    // inspect the latch without going through the panel.
    auto *dev = tb.board().i2cAs<sim::LatchExpander>(0x20);
    dev->setExternal(0, 0xF5);
    QWidget *p = openModel(tb, "XP0812");
    QCOMPARE(child<QLineEdit>(p, "edtRead")->text(), QStringLiteral("??"));
    // All eight write boxes start checked, matching a latch of FF.
    QCOMPARE(boxesChecked(child(p, "chbWriteRegister")).size(), 8);
    tb.clearRecord();
    // Unchecking P0 writes FE at once (Auto Write on).
    QTest::mouseClick(boxCaptioned(child(p, "chbWriteRegister"), "P0"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(p, "edtWrite")->text(), QStringLiteral("FE"));
    // With Auto Write on, typing sends at once. 0x3C is 0011 1100, so exactly P5 to P2 end up
    // checked.
    typeInto(child<QLineEdit>(p, "edtWrite"), "3c");
    QCOMPARE(boxesChecked(child(p, "chbWriteRegister")), (QStringList{"P5", "P4", "P3", "P2"}));
    QCOMPARE(transfers(tb.requests()), (QStringList{"20 W FE", "20 W 3C"}));
    QCOMPARE(dev->latch(0), uint8_t(0x3C));
    // A pin written 0 reads 0, a pin written 1 the external level.
    tb.clearRecord();
    click(p, "btnRead");
    QCOMPARE(transfers(tb.requests()), QStringList{"20 R #1"});
    // Each pin reads latch AND external level: 0x3C & 0xF5 = 0x34, which is bits 5, 4 and 2. P3
    // stays clear although it was written 1, because external bit 3 is 0.
    QCOMPARE(child<QLineEdit>(p, "edtRead")->text(), QStringLiteral("34"));
    QCOMPARE(boxesChecked(child(p, "chbReadRegister")), (QStringList{"P5", "P4", "P2"}));
    // Leaving the field: one digit is completed, an empty text is a conversion error.
    typeInto(child<QLineEdit>(p, "edtWrite"), "7");
    // Moving focus to btnRead triggers the field's completion, turning "7" into "07".
    leave(p, child(p, "btnRead"));
    QCOMPARE(child<QLineEdit>(p, "edtWrite")->text(), QStringLiteral("07"));
    // Earlier messages are drained, so the comparison below sees only the one raised by the empty
    // field.
    tb.takeMessages();
    typeInto(child<QLineEdit>(p, "edtWrite"), "");
    leave(p, child(p, "btnRead"));
    QCoreApplication::processEvents();
    QCOMPARE(tb.takeMessages(), QStringList{hexConversionError(QString())});
    // A failed write leaves Auto Write on.
    child<QComboBox>(p, "cmbAddress")->setCurrentIndex(3);  // 0x26, free
    // With Auto Write on, typing tries the write immediately. No device answers at that address,
    // so the write fails.
    typeInto(child<QLineEdit>(p, "edtWrite"), "01");
    QVERIFY(child<QCheckBox>(p, "chbAuto")->isChecked());
}

// XP1607 at 0x22.
void TestXpLatch::sixteenBitPorts()
{
    TestBoard tb(kPopulation);
    showMain(tb);
    auto *dev = tb.board().i2cAs<sim::LatchExpander>(0x22);
    // Port 0 pins 0–3 and port 1 pins 12–15 are externally high. With both latches at FF, every
    // pin reads its external level.
    dev->setExternal(0, 0x0F);
    dev->setExternal(1, 0xF0);
    QWidget *p = openModel(tb, "XP1607");
    child<QComboBox>(p, "cmbAddress")->setCurrentIndex(1);  // 0x22
    tb.clearRecord();
    // Unchecking P15 clears bit 7 of port 1, making it 0x7F. The panel writes both ports in one
    // transfer, port 0 first.
    QTest::mouseClick(boxCaptioned(child(p, "chbWriteRegister"), "P15"), Qt::LeftButton);
    QCOMPARE(transfers(tb.requests()), QStringList{"22 W FF 7F"});
    QCOMPARE(child<QLineEdit>(p, "edtWritePort1")->text(), QStringLiteral("7F"));
    QCOMPARE(dev->latch(1), uint8_t(0x7F));
    // Checking P15 again writes FF FF before the record is cleared, so the following read sees the
    // raw external levels 0F and F0.
    QTest::mouseClick(boxCaptioned(child(p, "chbWriteRegister"), "P15"), Qt::LeftButton);
    tb.clearRecord();
    click(p, "btnReadPorts");
    QCOMPARE(transfers(tb.requests()), QStringList{"22 R #2"});
    QCOMPARE(child<QLineEdit>(p, "edtReadPort0")->text(), QStringLiteral("0F"));
    QCOMPARE(child<QLineEdit>(p, "edtReadPort1")->text(), QStringLiteral("F0"));
    QCOMPARE(boxesChecked(child(p, "chbReadRegister")), (QStringList{"P15", "P14", "P13", "P12", "P3", "P2", "P1", "P0"}));
    // Read Port 0 changes only the port 0 boxes.
    dev->setExternal(0, 0x80);
    click(p, "btnReadPort0");
    QCOMPARE(boxesChecked(child(p, "chbReadRegister")), (QStringList{"P15", "P14", "P13", "P12", "P7"}));
    // The write buttons.
    typeInto(child<QLineEdit>(p, "edtWritePort0"), "A5");
    // Clicking chbAuto turns Auto Write off, so typing 5A into port 1 sends nothing. Port 0's A5
    // was already sent while Auto Write was still on, before the record was cleared.
    QTest::mouseClick(child<QCheckBox>(p, "chbAuto"), Qt::LeftButton);
    typeInto(child<QLineEdit>(p, "edtWritePort1"), "5A");
    tb.clearRecord();
    // btnWritePort0 sends port 0 alone, while btnWritePorts sends both fields in a single
    // transfer.
    click(p, "btnWritePort0");
    click(p, "btnWritePorts");
    QCOMPARE(transfers(tb.requests()), (QStringList{"22 W A5", "22 W A5 5A"}));
    QCOMPARE(dev->latch(0), uint8_t(0xA5));
    QCOMPARE(dev->latch(1), uint8_t(0x5A));
}

void TestXpLatch::deviceIdAndReset()
{
    TestBoard tb(kPopulation);
    auto *dev = tb.board().i2cAs<sim::LatchExpander>(0x22);
    QWidget *p = openModel(tb, "XP1607");
    child<QComboBox>(p, "cmbAddress")->setCurrentIndex(1);  // 0x22
    // Before any read, the manufacturer label shows a placeholder of x characters.
    QCOMPARE(child<QLabel>(p, "lblManufacturerID")->text(), QStringLiteral("Manufacturer ID : xxxxxxxxxxxx"));
    tb.clearRecord();
    click(p, "btnReadDeviceID");
    // The ID read is addressed to F8 and sends 23, one above the selected 0x22, then reads three
    // bytes.
    QCOMPARE(transfers(tb.requests()), QStringList{"F8 R 23 #3"});
    // The expected label texts are built from the simulated device's own ID bytes. deviceId() is
    // dereferenced, so this model must provide one.
    const auto id = *dev->deviceId();
    QCOMPARE(child<QLabel>(p, "DeviceID0")->text(), hexText(id[0]));
    QCOMPARE(child<QLabel>(p, "DeviceID2")->text(), hexText(id[2]));
    // The manufacturer value is shown as three hex digits. For this model, the part and revision
    // come out as 0x161 and 0x0.
    QCOMPARE(child<QLabel>(p, "lblManufacturerID")->text(),
             QStringLiteral("Manufacturer ID : 0x") + hexText(sim::kVirtualManufacturer, 3));
    QCOMPARE(child<QLabel>(p, "lblPartID")->text(), QStringLiteral("Part ID : 0x161"));
    QCOMPARE(child<QLabel>(p, "lblRevision")->text(), QStringLiteral("Revision : 0x0"));
    // Nothing changes when the read fails (no device at 0x20... the XP0812 sits there: pick 0x24).
    child<QComboBox>(p, "cmbAddress")->setCurrentIndex(2);
    click(p, "btnReadDeviceID");
    // The part label still holds the value from the earlier successful read.
    QCOMPARE(child<QLabel>(p, "lblPartID")->text(), QStringLiteral("Part ID : 0x161"));
    // The software reset: the general call, latches back to FF.
    child<QComboBox>(p, "cmbAddress")->setCurrentIndex(1);
    // The test writes both ports, then types 00 into port 0 with Auto Write on. This drives latch
    // 0 to 00, so the reset has something to undo.
    click(p, "btnWritePorts");
    typeInto(child<QLineEdit>(p, "edtWritePort0"), "00");
    QCOMPARE(dev->latch(0), uint8_t(0x00));
    tb.clearRecord();
    click(p, "btnSoftwareReset");
    // The reset is a write of 06 to address 00, not to the selected device, yet the XP1607 at 0x22
    // responds and its latch returns to FF.
    QCOMPARE(transfers(tb.requests()), QStringList{"00 W 06"});
    QCOMPARE(dev->latch(0), uint8_t(0xFF));
}

QTEST_MAIN(TestXpLatch)
#include "tst_xp_latch.moc"
