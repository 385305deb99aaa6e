// The temperature monitor panels (TfrmTR0001, TfrmTR0002) and the memory-module sensor panels
// (TfrmTM0001, TfrmTM0002) on the virtual board: exact requests, texts, write orders, the
// cyclic reads, the trip-limit steps at the ends of the register's range.

#include "PanelFixture.h"
#include "support/PickyDevice.h"

#include "core/PanelRegistry.h"
#include "panels/common/StateBoxes.h"
#include "panels/common/UpDownButtons.h"
#include "panels/temperature/MemoryModulePanel.h"
#include "panels/temperature/MonitorConversions.h"
#include "panels/temperature/TR0002.h"
#include "shell/Catalogue.h"
#include "sim/RegisterFileDevice.h"
#include "sim/models/MemoryModuleSensor.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

using namespace tarrow;
using namespace tarrow::test;

namespace {

// Every fixture board starts with these two register-file devices, and the population a test
// passes is appended after them, each line naming a device kind and an address.
const QString kProbes = QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\n");

// Builds a board from kProbes plus the test's population, shows the main window and opens the
// named panel class, keeping the panel in w for every lookup below.
struct Fixture {
    TestBoard tb;
    QWidget *w = nullptr;
    Fixture(const QString &population, const QString &cls) : tb(kProbes + population)
    {
        showMain(tb);
        w = openPanel(tb, cls);
        // Clearing after the panel opens keeps whatever opening sent out of every later sent()
        // result, so a test compares only the requests it caused itself.
        tb.clearRecord();
    }
    template <class T = QWidget> T *get(const QString &name) const { return child<T>(w, name); }
    QString label(const QString &name) const { return get<QLabel>(name)->text(); }
    QString title(const QString &name) const { return get<QGroupBox>(name)->title(); }
    // Check boxes are toggled through QAbstractButton::click(), and every other button gets a
    // simulated left-button press and release at its centre.
    void click(const QString &name)
    {
        auto *b = get<QAbstractButton>(name);
        if (qobject_cast<QCheckBox *>(b))
            b->click();
        else
            QTest::mouseClick(b, Qt::LeftButton);
    }
    // Returns the recorded transfers as text, such as 30 W 0C C8, and clears the record, so two
    // consecutive calls never return the same request.
    QStringList sent() { auto t = transfers(tb.requests()); tb.clearRecord(); return t; }
    // Yields null when the device at that address is not a RegisterFileDevice, so only tests whose
    // population places a REGFILE there call it.
    sim::RegisterFileDevice *regs(int address) { return dynamic_cast<sim::RegisterFileDevice *>(tb.board().i2c(address)); }
    // Presses the up or down arrow of a TUpDownButtons with the mouse, one step of the panel's
    // value per press.
    void step(const QString &name, bool up)
    {
        auto *s = get<TUpDownButtons>(name);
        QTest::mouseClick(up ? s->upButton() : s->downButton(), Qt::LeftButton);
    }
};

// A flag box counts as red when its markup caption contains clRed, and tmTemperatureFlags requires
// this to agree with the box's checked state.
bool isRed(TMarkupCheckBox *b) { return b->caption().contains(QLatin1String("clRed")); }

}  // namespace

class TestMonitorPanels : public QObject {
    Q_OBJECT
private slots:
    // Every panel lays out with room for its captions; with TARROW_SCREENSHOTS set, a picture of
    // it after a read from the default population goes there.
    void panelsLayOut_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("address");
        // address is an index into the panel's cmbAddress list, and -1 leaves the address the
        // panel opened with, as the TR0002 and TS0001A rows do.
        QTest::newRow("TR0001") << QStringLiteral("TfrmTR0001") << 1;
        QTest::newRow("TR0002") << QStringLiteral("TfrmTR0002") << -1;
        QTest::newRow("TM0001") << QStringLiteral("TfrmTM0001") << 3;
        QTest::newRow("TM0002") << QStringLiteral("TfrmTM0002") << 2;
        QTest::newRow("TS0001A with its Plot button") << QStringLiteral("TfrmTS0001A") << -1;
    }
    void panelsLayOut()
    {
        QFETCH(QString, className);
        QFETCH(int, address);
        TestBoard tb;
        // A fixed main-window size gives every panel the same space for the width checks and every
        // screenshot the same size.
        tb.main().resize(1280, 800);
        showMain(tb);
        QWidget *p = openPanel(tb, className);
        QVERIFY(p);
        // Restored at the end, so the address chosen from cmbAddress here does not carry over into
        // later panels of the same kind.
        const QVariant kindAddress = p->property("deviceAddress");  // kept per panel kind
        if (address >= 0)
            p->findChild<QComboBox *>(QStringLiteral("cmbAddress"))->setCurrentIndex(address);
        if (address >= 0)
            p->setProperty("deviceAddress", p->findChild<QComboBox *>(QStringLiteral("cmbAddress"))->currentText().toInt(nullptr, 16));
        // Names a panel lacks are skipped, so the one list presses whichever read buttons each
        // panel has and fills its captions before widths are measured.
        for (const char *b : {"btnReadAll", "btnLocalTemp", "btnReadRemoteTemp", "btnReadStatus", "btnReadCON", "btnReadID"})
            if (auto *button = p->findChild<QPushButton *>(QLatin1String(b)))
                button->click();
        QCoreApplication::processEvents();
        // Arrows inside TUpDownButtons and buttons hidden within the panel are left out, and every
        // other button must be at least as wide as its minimum size hint, with its object name
        // reported on failure.
        for (auto *b : p->findChildren<QAbstractButton *>()) {
            if (!b->isVisibleTo(p) || qobject_cast<TUpDownButtons *>(b->parentWidget()))
                continue;
            QVERIFY2(b->width() >= b->minimumSizeHint().width(), qPrintable(b->objectName()));
        }
        // A screenshot is saved only when TARROW_SCREENSHOTS names a directory, as the class name
        // followed by .png.
        const QString dir = qEnvironmentVariable("TARROW_SCREENSHOTS");
        if (!dir.isEmpty())
            QVERIFY(tb.main().grab().save(QDir(dir).filePath(className + QStringLiteral(".png"))));
        p->setProperty("deviceAddress", kindAddress);
    }

    // --- TfrmTR0001 ---------------------------------------------------------------------------------

    void tr0001SignedDisplayAndLimitWrites()
    {
        // 0xFB read as a signed byte is 251 - 256 = -5, and the RILL value 0xC9 is 201 - 256 =
        // -55, which the two labels must show.
        Fixture f(QStringLiteral("REGFILE 0x30\n"), QStringLiteral("TfrmTR0001"));
        f.regs(0x30)->setReg(0x00, 0xFB);
        f.regs(0x30)->setReg(0x06, 0xC9);
        f.click(QStringLiteral("btnReadReg0"));
        QCOMPARE(f.label(QStringLiteral("lblTempRIT")), QStringLiteral("Internal Temp = -5°C"));
        QCOMPARE(f.title(QStringLiteral("grbRIT")), QStringLiteral("RIT Register(0x00)=0xFB"));
        f.click(QStringLiteral("btnRILL"));
        QCOMPARE(f.title(QStringLiteral("grbRILL")), QStringLiteral("RILL Register(0x06)=0xC9"));
        QCOMPARE(f.label(QStringLiteral("lblRILL")), QStringLiteral("Int Low Temp Limit=-55°C"));
        f.tb.clearRecord();

        // A limit change writes its low 8 bits to the write register, and nothing else.
        auto *spn = f.get<QSpinBox>(QStringLiteral("spnWILL"));
        spn->setFocus();
        // From -55 one Down key gives -56, whose low 8 bits are 0xC8, and setting -55 again writes
        // 0xC9, each change being a single write to register 0x0C.
        QTest::keyClick(spn, Qt::Key_Down);
        QCOMPARE(f.sent(), QStringList{QStringLiteral("30 W 0C C8")});
        spn->setValue(-55);
        QCOMPARE(f.sent(), QStringList{QStringLiteral("30 W 0C C9")});

        // Each click writes the whole WC register: the first sets bit 7 (0x80), the second adds
        // bit 6 (0x80 | 0x40 = 0xC0), and the group title follows the last value.
        f.click(QStringLiteral("chbWCM"));
        f.click(QStringLiteral("chbWCRS"));
        QCOMPARE(f.sent(), (QStringList{QStringLiteral("30 W 09 80"), QStringLiteral("30 W 09 C0")}));
        QCOMPARE(f.title(QStringLiteral("grbWC")), QStringLiteral(" WC Register (0x09)=0xC0"));
        QCOMPARE(f.get<QCheckBox>(QStringLiteral("chbWCM"))->text(), QStringLiteral("Alert interrupt disabled"));
        QCOMPARE(f.get<QCheckBox>(QStringLiteral("chbWCRS"))->text(), QStringLiteral("Standby mode enabled"));
    }

    void tr0001ReadAllAndWriteAll()
    {
        Fixture f(QStringLiteral("REGFILE 0x30\n"), QStringLiteral("TfrmTR0001"));
        f.click(QStringLiteral("btnReadAll"));
        // Read All issues nine reads against a device that acknowledges every one.
        QCOMPARE(f.sent().size(), 9);
        // Write All with Auto Write off: six registers, Auto Write stays off.
        f.click(QStringLiteral("chbAuto"));
        f.click(QStringLiteral("btnWriteAll"));
        // Write All sends registers 0x09 to 0x0E in address order, one byte each from the panel's
        // controls, where 0x7F is +127 and 0xC9 is -55 in the signed form the labels use.
        QCOMPARE(f.sent(), (QStringList{QStringLiteral("30 W 09 00"), QStringLiteral("30 W 0A 02"), QStringLiteral("30 W 0B 7F"),
                                        QStringLiteral("30 W 0C C9"), QStringLiteral("30 W 0D 7F"), QStringLiteral("30 W 0E C9")}));
        QVERIFY(!f.get<QCheckBox>(QStringLiteral("chbAuto"))->isChecked());
        QCOMPARE(f.get<QCheckBox>(QStringLiteral("chbAuto"))->text(), QStringLiteral("Auto Write Off"));
        // A device that is not there: Read All stops after the first read.
        f.tb.board().removeI2c(0x30);
        f.click(QStringLiteral("btnReadAll"));
        QCOMPARE(f.sent().size(), 1);
    }

    // --- TfrmTR0002 ---------------------------------------------------------------------------------

    void tr0002ElevenBitForms_data()
    {
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("low");
        QTest::addColumn<QString>("text");
        // The high byte is signed whole degrees and the top three bits of the low byte are
        // eighths: 0x19 and 0x60 give 25 + 3/8 = 25.375, 0xFF and 0xE0 give -1 + 7/8 = -0.125, and
        // 0x1F sets only the five ignored bits.
        QTest::newRow("25.375") << 0x19 << 0x60 << QStringLiteral("Local Temperature =25.375°C");
        QTest::newRow("-25") << 0xE7 << 0x00 << QStringLiteral("Local Temperature =-25.000°C");
        QTest::newRow("low bits ignored") << 0x00 << 0x1F << QStringLiteral("Local Temperature =0.000°C");
        QTest::newRow("-0.125") << 0xFF << 0xE0 << QStringLiteral("Local Temperature =-0.125°C");
    }
    void tr0002ElevenBitForms()
    {
        QFETCH(int, high);
        QFETCH(int, low);
        QFETCH(QString, text);
        // The C locale makes the decimal separator a point, which the expected texts contain.
        QLocale::setDefault(QLocale::c());
        Fixture f(QStringLiteral("REGFILE 0x98\n"), QStringLiteral("TfrmTR0002"));
        f.regs(0x98)->setReg(0x00, static_cast<uint8_t>(high));
        f.regs(0x98)->setReg(0x22, static_cast<uint8_t>(low));
        f.click(QStringLiteral("btnLocalTemp"));
        // The local temperature is two one-byte reads, high byte from 0x00 then low byte from
        // 0x22, and the two labels show each raw byte in hex.
        QCOMPARE(f.sent(), (QStringList{QStringLiteral("98 R 00 #1"), QStringLiteral("98 R 22 #1")}));
        QCOMPARE(f.label(QStringLiteral("lblLTHB")), QStringLiteral("LTHB=0x") + tr::hex2(high));
        QCOMPARE(f.label(QStringLiteral("lblLTLB")), QStringLiteral("LTLB=0x") + tr::hex2(low));
        QCOMPARE(f.label(QStringLiteral("lblTempLocal")), text);
    }

    void tr0002SetpointsAndRate()
    {
        QLocale::setDefault(QLocale::c());
        Fixture f(QStringLiteral("REGFILE 0x98\n"), QStringLiteral("TfrmTR0002"));
        // Every change of either spin box writes both setpoint bytes, high to 0x0D then low to
        // 0x13, and the low box steps by 0x20, one eighth of a degree, so 0x55 with 0x20 gives 85
        // + 0.125 = 85.125.
        f.get<QSpinBox>(QStringLiteral("spnRHSHB"))->setValue(0x55);
        f.get<QSpinBox>(QStringLiteral("spnRHSLB"))->stepUp();
        QCOMPARE(f.label(QStringLiteral("lblRHS")), QStringLiteral("Remote HIGH Setpoint=85.125°C"));
        QCOMPARE(f.sent(), (QStringList{QStringLiteral("98 W 0D 55"), QStringLiteral("98 W 13 00"), QStringLiteral("98 W 0D 55"),
                                        QStringLiteral("98 W 13 20")}));
        // 0x81 shows -1 and 0x80 shows 0, so for this setpoint the top bit acts as a sign over the
        // low seven bits' magnitude rather than as two's complement.
        f.get<QSpinBox>(QStringLiteral("spnLHS"))->setValue(0x81);
        QCOMPARE(f.label(QStringLiteral("lblLHS")), QStringLiteral("Local HIGH Setpoint=-1°C"));
        f.get<QSpinBox>(QStringLiteral("spnLHS"))->setValue(0x80);
        QCOMPARE(f.label(QStringLiteral("lblLHS")), QStringLiteral("Local HIGH Setpoint=0°C"));
        f.tb.clearRecord();

        // A rate past the list shows as an extra item, and the Write button sends nothing for it.
        auto *cmbCR = f.get<QComboBox>(QStringLiteral("cmbCR"));
        // Register 0x04 holding 12, past the ten listed rates, gets an extra item (12) appended,
        // making eleven, Write then sends nothing, and reading a listed rate removes the extra
        // item again.
        f.regs(0x98)->setReg(0x04, 0x0C);
        f.click(QStringLiteral("btnReadCR"));
        QCOMPARE(cmbCR->currentText(), QStringLiteral("(12)"));
        QCOMPARE(cmbCR->count(), 11);
        f.tb.clearRecord();
        f.click(QStringLiteral("btnWriteCR"));
        QVERIFY(f.sent().isEmpty());
        f.regs(0x98)->setReg(0x04, 0x03);
        f.click(QStringLiteral("btnReadCR"));
        QCOMPARE(cmbCR->currentText(), QStringLiteral("0.50 Hz"));
        QCOMPARE(cmbCR->count(), 10);
    }

    void tr0002WriteAll()
    {
        Fixture f(QStringLiteral("REGFILE 0x98\n"), QStringLiteral("TfrmTR0002"));
        // The configuration image is reached through the class rather than the panel and is set to
        // zero before Write All.
        TfrmTR0002::configImage() = 0x00;
        f.click(QStringLiteral("btnWriteAll"));
        QStringList regs;
        // In a transfer text such as 98 W 09 00 the register sits at characters 5 and 6, so this
        // collects the thirteen register numbers in send order.
        for (const QString &t : f.sent())
            regs << t.mid(5, 2);
        QCOMPARE(regs, QStringLiteral("09 0A 0B 0C 0D 0E 11 12 13 14 19 20 21").split(QLatin1Char(' ')));
        QCOMPARE(f.get<QCheckBox>(QStringLiteral("chbAutoWrite"))->text(), QStringLiteral("On"));

        // A device that does not acknowledge: one write, Auto Write shows "Off".
        f.tb.board().removeI2c(0x98);
        f.click(QStringLiteral("btnWriteAll"));
        QCOMPARE(f.sent().size(), 1);
        QVERIFY(!f.get<QCheckBox>(QStringLiteral("chbAutoWrite"))->isChecked());
        QCOMPARE(f.get<QCheckBox>(QStringLiteral("chbAutoWrite"))->text(), QStringLiteral("Off"));

        // A failure half-way stops there.
        f.tb.board().addI2c(0x98, std::make_unique<PickyDevice>(0x0C));
        f.click(QStringLiteral("btnWriteAll"));
        QCOMPARE(f.sent().size(), 4);
    }

    void tr0002CyclicRead()
    {
        QLocale::setDefault(QLocale::c());
        Fixture f(QStringLiteral("TR0002 0x98\n"), QStringLiteral("TfrmTR0002"));
        // Freezing the board clock keeps the simulated temperatures still, so two ticks in a row
        // must produce the same text.
        f.tb.board().clock().freeze();
        auto *panel = qobject_cast<TfrmTR0002 *>(f.w);
        auto *btn = f.get<QPushButton>(QStringLiteral("btnCyclicRead"));
        QCOMPARE(btn->text(), QStringLiteral("Cyclic Read"));
        f.click(QStringLiteral("btnCyclicRead"));
        QVERIFY(panel->cyclicReadRunning());
        QCOMPARE(btn->text(), QStringLiteral("Cyclic Read Stop"));
        // The tick slot is called directly instead of waiting for the timer, and one tick reads
        // registers 00, 22, 01 and 10, one byte each.
        panel->tmrCyclicReadTimer();
        QCOMPARE(f.sent(), (QStringList{QStringLiteral("98 R 00 #1"), QStringLiteral("98 R 22 #1"), QStringLiteral("98 R 01 #1"),
                                        QStringLiteral("98 R 10 #1")}));
        const QString local = f.label(QStringLiteral("lblTempLocal"));
        QVERIFY2(local.startsWith(QLatin1String("Local Temperature =2")), qPrintable(local));
        // The clock stands still: the next tick shows the same.
        panel->tmrCyclicReadTimer();
        QCOMPARE(f.label(QStringLiteral("lblTempLocal")), local);

        // A failed read stops it.
        auto dev = f.tb.board().removeI2c(0x98);
        panel->tmrCyclicReadTimer();
        QVERIFY(!panel->cyclicReadRunning());
        // After a stop the caption is Cyclic Read Start, not the Cyclic Read it had when the panel
        // opened.
        QCOMPARE(btn->text(), QStringLiteral("Cyclic Read Start"));
        f.tb.board().addI2c(0x98, std::move(dev));

        // The timer's own ticks, then closing the panel ends them.
        f.click(QStringLiteral("btnCyclicRead"));
        f.tb.clearRecord();
        // The real timer must issue a request within three seconds, and after the window closes
        // 1.4 seconds without any request show the timer ended with the panel.
        QTRY_VERIFY_WITH_TIMEOUT(!f.tb.requests().empty(), 3000);
        closeWindowOf(f.w);
        f.tb.clearRecord();
        QTest::qWait(1400);
        QVERIFY(f.tb.requests().empty());
    }

    // --- TfrmTM0001 / TfrmTM0002 --------------------------------------------------------------------

    void tmTemperatureFlags_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("redBoxes");
        // Bit 12 is the sign and the low twelve bits count sixteenths: 0x0194 is 404/16 = 25.25
        // and 0x1FF0 is 8176 - 8192 = -16, so -1.00, while bits 15 and 14 light ACT and AAW and
        // bit 13 lights BAW, so 0x2000 is 0 with BAW only.
        QTest::newRow("25.25") << 0x0194 << QStringLiteral("Temperature = +25.25°C") << QString();
        QTest::newRow("-1") << 0x1FF0 << QStringLiteral("Temperature = -1.00°C") << QString();
        QTest::newRow("ACT AAW") << 0xC194 << QStringLiteral("Temperature = +25.25°C") << QStringLiteral("ACT AAW");
        QTest::newRow("BAW") << 0x2000 << QStringLiteral("Temperature = +0.00°C") << QStringLiteral("BAW");
    }
    void tmTemperatureFlags()
    {
        QFETCH(int, word);
        QFETCH(QString, text);
        QFETCH(QString, redBoxes);
        QLocale::setDefault(QLocale::c());
        Fixture f(QStringLiteral("REGFILE 0x30\n"), QStringLiteral("TfrmTM0002"));
        // The register file holds bytes, so the word's high byte goes in 0x05 and its low byte in
        // 0x06, and one two-byte read from 0x05 returns the word MSB first.
        f.regs(0x30)->setReg(0x05, static_cast<uint8_t>(word >> 8));
        f.regs(0x30)->setReg(0x06, static_cast<uint8_t>(word & 0xFF));
        f.click(QStringLiteral("btnLocalTemp"));
        QCOMPARE(f.sent(), QStringList{QStringLiteral("30 R 05 #2")});
        QCOMPARE(f.label(QStringLiteral("lblTemp")), QStringLiteral("Temperature Register = 0x") + tr::hex4(word));
        QCOMPARE(f.label(QStringLiteral("lblTempLocal")), text);
        QStringList red;
        for (const char *n : {"ACT", "AAW", "BAW"}) {
            auto *b = f.get<TMarkupCheckBox>(QStringLiteral("chb") + QLatin1String(n));
            // Each flag box must be checked exactly when its caption is red, and the red names
            // must match the row's list in ACT, AAW, BAW order.
            QCOMPARE(b->isChecked(), isRed(b));
            if (isRed(b))
                red << QLatin1String(n);
        }
        QCOMPARE(red.join(QLatin1Char(' ')), redBoxes);
    }

    void tmTripLimitSteps()
    {
        QLocale::setDefault(QLocale::c());
        Fixture f(QStringLiteral("TM0002A 0x30\n"), QStringLiteral("TfrmTM0002"));
        // Five coarse steps end at 0x0050 = 80/16 = +5.00 °C, with one write request per step.
        for (int i = 0; i < 5; ++i)
            f.step(QStringLiteral("spnUBATcourse"), true);
        QCOMPARE(f.label(QStringLiteral("lblUBAT")), QStringLiteral("UBAT = 0x0050"));
        QCOMPARE(f.label(QStringLiteral("lblUBT")), QStringLiteral("+5.00°C"));
        const auto rq = f.tb.requests();
        QCOMPARE(rq.size(), size_t(5));
        // I2CWriteArray, count 2: register 2, MSB first.
        QCOMPARE(bytes(rq.back(), 1, 9), (std::vector<int>{9, 5, 2, 0, 0, 0x30, 0x02, 0x00, 0x50}));
        // The model's register 2 holds the new limit, so the write reached the device and not only
        // the label.
        QCOMPARE(dynamic_cast<sim::MemoryModuleSensor *>(f.tb.board().i2c(0x30))->registerValue(0x02), uint16_t(0x0050));
        f.tb.clearRecord();

        // 0x1FFC is the 13-bit form of -4, and -4/16 = -0.25 °C.
        f.step(QStringLiteral("spnLBATfine"), false);
        QCOMPARE(f.label(QStringLiteral("lblLBAT")), QStringLiteral("LBAT = 0x1FFC"));
        QCOMPARE(f.label(QStringLiteral("lblLBT")), QStringLiteral("-0.25°C"));

        // The ends of the register's range: no wrapping from the lowest to a high limit.
        for (int i = 0; i < 300; ++i)
            f.step(QStringLiteral("spnCATcourse"), false);
        // The 300 coarse steps down and this fine step end at the bottom of the range, -255.75 °C,
        // held as 0x1004: 4100 - 8192 = -4092 sixteenths.
        f.step(QStringLiteral("spnCATfine"), false);
        QCOMPARE(f.label(QStringLiteral("lblCAT")), QStringLiteral("-255.75°C"));
        QCOMPARE(f.label(QStringLiteral("lblCATH")), QStringLiteral("CAT = 0x1004"));
        // Stepping up 600 times from the bottom climbs to +255.75, 0x0FFC = 4092 sixteenths, and
        // stops there without wrapping to the other end.
        for (int i = 0; i < 600; ++i)
            f.step(QStringLiteral("spnCATcourse"), true);
        QCOMPARE(f.label(QStringLiteral("lblCAT")), QStringLiteral("+255.75°C"));
        QCOMPARE(f.label(QStringLiteral("lblCATH")), QStringLiteral("CAT = 0x0FFC"));
        f.tb.clearRecord();

        // A limit read shows the register and leaves the held value for the next step.
        const uint8_t upper[] = {0x02, 0x01, 0x40};  // +20.00 °C
        // Written straight to the model, bypassing the panel: register byte 0x02, then the word
        // MSB first, 0x0140 = 320 sixteenths.
        f.tb.board().i2c(0x30)->write(upper);
        f.click(QStringLiteral("btnReadUBT"));
        QCOMPARE(f.label(QStringLiteral("lblUBAT")), QStringLiteral("UBAT = 0x0140"));
        QCOMPARE(f.label(QStringLiteral("lblUBT")), QStringLiteral("+20.00°C"));
        // The fine step starts from the +5.00 the panel still holds from its own steps, not from
        // the +20.00 just read, and lands on +5.25.
        f.step(QStringLiteral("spnUBATfine"), true);
        QCOMPARE(f.label(QStringLiteral("lblUBT")), QStringLiteral("+5.25°C"));
    }

    void tmConfigurationAndReadAll()
    {
        Fixture f(QStringLiteral("REGFILE 0x30\n"), QStringLiteral("TfrmTM0002"));
        auto *hen = f.get<QComboBox>(QStringLiteral("cmbHEN"));
        hen->setFocus();
        // Two Down keys on cmbHEN change only the shown configuration word, to 0x0400, and send no
        // request.
        QTest::keyClick(hen, Qt::Key_Down);
        QTest::keyClick(hen, Qt::Key_Down);
        QCOMPARE(f.title(QStringLiteral("grbConfiguration")), QStringLiteral("Configuration=0x0400"));
        QVERIFY(f.sent().isEmpty());
        // Clicking chbEMD sets bit 0 and writes the whole word: address 0x30, register 0x01, then
        // 0x04 and 0x01, MSB first.
        f.click(QStringLiteral("chbEMD"));
        QCOMPARE(f.title(QStringLiteral("grbConfiguration")), QStringLiteral("Configuration=0x0401"));
        QCOMPARE(bytes(f.tb.requests().back(), 6, 9), (std::vector<int>{0x30, 0x01, 0x04, 0x01}));
        f.tb.clearRecord();

        f.click(QStringLiteral("btnReadAll"));
        QStringList regs;
        for (const QString &t : f.sent())
            regs << t.mid(5, 2);
        // Read All reads these nine registers in this order, not in address order, and leaves Auto
        // Write checked.
        QCOMPARE(regs, QStringLiteral("01 05 02 03 04 22 00 06 07").split(QLatin1Char(' ')));
        QVERIFY(f.get<QCheckBox>(QStringLiteral("chbAutoWrite"))->isChecked());
        f.tb.board().removeI2c(0x30);
        f.click(QStringLiteral("btnReadAll"));
        // A missing device stops Read All after its first read, and unlike TR0002's failed Write
        // All it leaves Auto Write checked.
        QCOMPARE(f.sent().size(), 1);
        QVERIFY(f.get<QCheckBox>(QStringLiteral("chbAutoWrite"))->isChecked());
    }

    void tm0001SMBusAndSecondWindow()
    {
        Fixture f(QStringLiteral("TM0001B 0x30\n"), QStringLiteral("TfrmTM0001"));
        // The click writes the SMBus word 0x00B1 to register 0x22, MSB first.
        f.click(QStringLiteral("chbSTMOUT"));
        QCOMPARE(f.title(QStringLiteral("grbSMBus")), QStringLiteral("SMBus Register=0x00B1"));
        QCOMPARE(bytes(f.tb.requests().back(), 6, 9), (std::vector<int>{0x30, 0x22, 0x00, 0xB1}));
        closeWindowOf(f.w);

        // The menu entry opens a new window at every selection, its address list disabled.
        const int row = catalogue::indexOf(QStringLiteral("TM0001B DDR Memory Module Temperature Sensor with 2kB EEPROM SPD"));
        // Triggering the catalogue entry twice opens two windows rather than reusing the first.
        f.tb.main().deviceAction(row)->trigger();
        f.tb.main().deviceAction(row)->trigger();
        QCoreApplication::processEvents();
        QList<TMemoryModulePanel *> panels;
        for (QMdiSubWindow *s : f.tb.main().mdiArea()->subWindowList())
            if (auto *p = qobject_cast<TMemoryModulePanel *>(s->widget()))
                panels << p;
        QCOMPARE(panels.size(), 2);
        for (auto *p : panels) {
            QCOMPARE(p->windowTitle(), QStringLiteral("TM0001B Temperature Sensor"));
            QVERIFY(!p->findChild<QComboBox *>(QStringLiteral("cmbAddress"))->isEnabled());
        }
        // Both read the one device.
        f.tb.clearRecord();
        // The two panels press different buttons yet both reach the one device at 0x30, reading
        // the two-byte registers 0x06 and 0x07.
        QTest::mouseClick(panels[0]->findChild<QPushButton *>(QStringLiteral("btnReadID")), Qt::LeftButton);
        QTest::mouseClick(panels[1]->findChild<QPushButton *>(QStringLiteral("btnDeviceID")), Qt::LeftButton);
        QCOMPARE(f.sent(), (QStringList{QStringLiteral("30 R 06 #2"), QStringLiteral("30 R 07 #2")}));
        QCOMPARE(panels[0]->findChild<QLabel *>(QStringLiteral("lblID"))->text(), QStringLiteral("Manufacturer ID=0x5154"));
        QCOMPARE(panels[1]->findChild<QLabel *>(QStringLiteral("lblDeviceID"))->text(), QStringLiteral("Device ID=0x0B12"));
    }

    void tmCyclicRead()
    {
        Fixture f(QStringLiteral("TM0002A 0x30\n"), QStringLiteral("TfrmTM0002"));
        f.tb.board().clock().freeze();
        auto *panel = qobject_cast<TMemoryModulePanel *>(f.w);
        f.click(QStringLiteral("btnCyclicRead"));
        // Starting shows Turn Off and sets the LED label's lit property, and one tick reads the
        // two-byte register 0x05.
        QCOMPARE(f.get<QPushButton>(QStringLiteral("btnCyclicRead"))->text(), QStringLiteral("Turn Off"));
        QVERIFY(f.get<QLabel>(QStringLiteral("LED"))->property("lit").toBool());
        panel->tmrCyclicReadTimer();
        QCOMPARE(f.sent(), QStringList{QStringLiteral("30 R 05 #2")});
        f.tb.board().removeI2c(0x30);
        // The tick after the device is removed stops the read, restores the Cyclic Read caption
        // and clears lit.
        panel->tmrCyclicReadTimer();
        QVERIFY(!panel->cyclicReadRunning());
        QCOMPARE(f.get<QPushButton>(QStringLiteral("btnCyclicRead"))->text(), QStringLiteral("Cyclic Read"));
        QVERIFY(!f.get<QLabel>(QStringLiteral("LED"))->property("lit").toBool());
    }
};

QTEST_MAIN(TestMonitorPanels)
#include "tst_monitor_panels.moc"
