// The 22-bit SPI extended expander panel: the SPI frames of single, block, drive and debounce
// transfers, Read All and Write All in one frame each, and port 2 with six pins.
#include "TabbedPanelFixture.h"

#include "panels/expanders/XS2201.h"
#include "sim/models/ExtendedExpander.h"

#include <QPushButton>
#include <QTabWidget>

using namespace tarrow;
using namespace tarrow::test;

namespace {
// Returns the core of the first SPI device that is an ExtendedExpanderSpi. qFatal ends the whole
// test run if the board has none.
sim::ExtendedExpanderCore &device(TestBoard &tb)
{
    for (const auto &[address, d] : tb.board().spiDevices())
        if (auto *x = dynamic_cast<sim::ExtendedExpanderSpi *>(d.get()))
            return x->core();
    qFatal("no XS2201 on the board");
}

// "40 05 0F" for a frame of three bytes sent, "41 08 #3" for two sent and three read.
QStringList frames(const std::vector<Report> &requests)
{
    QStringList out;
    for (const Report &rq : requests) {
        // Requests whose byte 2 is not 7 are listed as "rq N", so unexpected traffic shows in the
        // comparison instead of being dropped. Otherwise, byte 3 counts the bytes sent, starting
        // at byte 6, and byte 4 counts the bytes read.
        if (rq[2] != 7) {
            out << QStringLiteral("rq %1").arg(rq[2]);
            continue;
        }
        QStringList bytes;
        for (int i = 0; i < rq[3]; ++i)
            bytes << hexText(rq[static_cast<size_t>(6 + i)]);
        if (rq[4])
            bytes << QStringLiteral("#%1").arg(rq[4]);
        out << bytes.join(QLatin1Char(' '));
    }
    return out;
}



}  // namespace

class TestXS2201 : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function. kind() hands out shared state, so resetting
    // its address to 0x40 keeps frames starting with 40 for writes and 41 for reads, whatever
    // earlier tests left.
    void init() { TfrmXS2201::kind().address = 0x40; }
    void formDefaults();
    void writeFrames();
    void readFrames();
    void writeAllIsOneFrame();
    void readAllIsOneFrame();
    void readAllFailureChangesNothing();
};

void TestXS2201::formDefaults()
{
    TestBoard tb;
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXS2201");
    QCOMPARE(p->windowTitle(), QStringLiteral("XS2201 22-bit SPI IO Expander"));
    QCOMPARE(p->findChild<QTabWidget *>(QStringLiteral("pgcRegisters"))->count(), 5);
    QVERIFY(!p->findChild<QWidget *>(QStringLiteral("grbDeviceID")));
    QCOMPARE(child<QComboBox>(p, "cmbAddress")->count(), 2);
    // Port 2 has pins 2.0 to 2.5 only.
    showTabOf(p, child<QWidget>(p, "chbRegister06_5"));
    QVERIFY(child<QWidget>(p, "chbRegister06_5")->isVisible());
    QVERIFY(!child<QWidget>(p, "chbRegister06_6")->isVisible());
    QVERIFY(!child<QWidget>(p, "chbRegister06_7")->isVisible());
    showTabOf(p, child<QWidget>(p, "cmb451"));
    QVERIFY(child<QWidget>(p, "cmb443")->isVisible());  // pin 2.3
    QVERIFY(child<QWidget>(p, "cmb451")->isVisible());  // pin 2.5
    QVERIFY(!child<QWidget>(p, "cmb452")->isVisible());
    QVERIFY(!child<QWidget>(p, "lblcmb653")->isVisible());
}

void TestXS2201::writeFrames()
{
    TestBoard tb;
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXS2201");
    tb.clearRecord();
    typeInto(fieldOnPage(p, "edtRegister5"), "0F");
    typeInto(fieldOnPage(p, "edtRegister76"), "20");  // the debounce count writes on change here
    QCOMPARE(frames(tb.requests()), (QStringList{"40 05 0F", "40 76 20"}));
    // The first request sends three bytes (40, 05, 0F) and reads none.
    QCOMPARE(int(tb.requests()[0][3]), 3);
    QCOMPARE(int(tb.requests()[0][4]), 0);
    QCOMPARE(device(tb).reg(0x05), uint8_t(0x0F));
    QCOMPARE(device(tb).reg(0x76), uint8_t(0x20));
    tb.clearRecord();
    // Block writes send the current field texts. btnWrite04 covers 04–06, with 05 still holding
    // 0F, and btnWrite74 sends two bytes from 74.
    clickOnPage(p, "btnWrite04");
    clickOnPage(p, "btnWrite40");
    clickOnPage(p, "btnWrite74");
    QCOMPARE(frames(tb.requests()),
             (QStringList{"40 04 FF 0F FF", "40 C0 FF FF FF FF FF FF", "40 74 00 00"}));
    // The choice boxes write their register with Auto Write on.
    tb.clearRecord();
    auto *box = child<QComboBox>(p, "cmb631");
    // Picking "falling edge" with Auto Write on writes register 63 immediately.
    box->setCurrentIndex(box->findText(QStringLiteral("falling edge")));
    QCOMPARE(frames(tb.requests()), QStringList{"40 63 08"});
    QCOMPARE(device(tb).reg(0x63), uint8_t(0x08));
}

void TestXS2201::readFrames()
{
    TestBoard tb;
    showMain(tb);
    auto &d = device(tb);
    d.setReg(0x08, 0x01);
    d.setReg(0x09, 0x02);
    d.setReg(0x0A, 0x03);
    d.setReg(0x44, 0x1B);
    d.setReg(0x75, 0x0F);
    QWidget *p = openPanel(tb, "TfrmXS2201");
    // chbAutoWrite starts checked, so this click turns Auto Write off before the reads.
    child<QCheckBox>(p, "chbAutoWrite")->click();
    tb.clearRecord();
    clickOnPage(p, "btnRead08");
    clickOnPage(p, "btnRead40");
    clickOnPage(p, "btnRead74");
    clickOnPage(p, "btnRead5C");
    // Each read button sends the command and start register, then reads its block: three bytes
    // from 08, six from C0, two from 74 and one from 5C. The fields and choice boxes then show the
    // values set on the device above.
    QCOMPARE(frames(tb.requests()), (QStringList{"41 08 #3", "41 C0 #6", "41 74 #2", "41 5C #1"}));
    QCOMPARE(child<QLineEdit>(p, "edtRegister8")->text(), QStringLiteral("01"));
    QCOMPARE(child<QLineEdit>(p, "edtRegister9")->text(), QStringLiteral("02"));
    QCOMPARE(child<QLineEdit>(p, "edtRegisterA")->text(), QStringLiteral("03"));
    QCOMPARE(child<QComboBox>(p, "cmb441")->currentText(), QStringLiteral("0.75"));
    QCOMPARE(child<QLineEdit>(p, "edtRegister75")->text(), QStringLiteral("0F"));
}

void TestXS2201::writeAllIsOneFrame()
{
    TestBoard tb;
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXS2201");
    child<QCheckBox>(p, "chbAutoWrite")->click();
    typeInto(fieldOnPage(p, "edtRegister8"), "5A");
    typeInto(fieldOnPage(p, "edtRegister76"), "33");
    tb.clearRecord();
    clickOnPage(p, "btnWriteAll");
    QCOMPARE(tb.requests().size(), size_t(1));
    const Report rq = tb.requests()[0];
    // The frame holds 51 bytes: command 40, start register 84, then 49 register bytes from rq[8]
    // on.
    QCOMPARE(int(rq[3]), 51);
    QCOMPARE(int(rq[6]), 0x40);
    QCOMPARE(int(rq[7]), 0x84);
    QCOMPARE(int(rq[8 + 3]), 0x5A);  // 0x08 after 0x04-0x06
    QCOMPARE(int(rq[8 + 48]), 0x33);  // 0x76 last
    QCOMPARE(device(tb).reg(0x08), uint8_t(0x5A));
    QCOMPARE(device(tb).reg(0x76), uint8_t(0x33));
    // Registers that were not typed into are written as well; 0x45 ends up FF.
    QCOMPARE(device(tb).reg(0x45), uint8_t(0xFF));
}

void TestXS2201::readAllIsOneFrame()
{
    TestBoard tb;
    auto &d = device(tb);
    // All three ports see high external levels, but port 2 has six pins, so its input register
    // reads 0x3F.
    for (int port = 0; port < 3; ++port)
        d.setExternal(port, 0xFF);
    d.setReg(0x0E, 0x3F);
    d.setReg(0x65, 0x40);
    d.setReg(0x74, 0x11);
    d.setReg(0x76, 0x42);
    QWidget *p = openPanel(tb, "TfrmXS2201");
    tb.clearRecord();
    clickOnPage(p, "btnReadAll");
    // The whole register map comes back in a single read of 52 bytes starting at register 80.
    QCOMPARE(frames(tb.requests()), QStringList{"41 80 #52"});
    QCOMPARE(child<QLineEdit>(p, "edtRegister2")->text(), QStringLiteral("3F"));
    QCOMPARE(child<QLineEdit>(p, "edtRegisterE")->text(), QStringLiteral("3F"));
    QCOMPARE(child<QLineEdit>(p, "edtRegister65")->text(), QStringLiteral("40"));
    QCOMPARE(child<QComboBox>(p, "cmb651")->currentText(), QStringLiteral("level-triggered"));
    QCOMPARE(child<QLineEdit>(p, "edtRegister6E")->text(), QStringLiteral("3F"));
    QCOMPARE(child<QLineEdit>(p, "edtRegister74")->text(), QStringLiteral("11"));
    QCOMPARE(child<QLineEdit>(p, "edtRegister76")->text(), QStringLiteral("42"));
    // Loading every field from the read leaves Auto Write on.
    QVERIFY(child<QCheckBox>(p, "chbAutoWrite")->isChecked());
}

void TestXS2201::readAllFailureChangesNothing()
{
    TestBoard tb;
    device(tb).setReg(0x76, 0x42);
    QWidget *p = openPanel(tb, "TfrmXS2201");
    tb.clearRecord();
    // The next request is forced to return status 2. The panel sends exactly one request and does
    // not retry it.
    tb.hid().forceStatusNext(2);
    clickOnPage(p, "btnReadAll");
    QCOMPARE(tb.requests().size(), size_t(1));
    // The fields keep their initial texts, 00 and XX, even though the device holds 0x42 at 0x76.
    QCOMPARE(child<QLineEdit>(p, "edtRegister76")->text(), QStringLiteral("00"));
    QCOMPARE(child<QLineEdit>(p, "edtRegister0")->text(), QStringLiteral("XX"));
    QVERIFY(child<QCheckBox>(p, "chbAutoWrite")->isChecked());
}

QTEST_MAIN(TestXS2201)
#include "tst_xs2201.moc"
