// The 40-bit expander panel: the tab strip choosing the bank the shared boxes show (without bus
// traffic), box clicks and reads on the selected bank, the device-wide choice boxes composing
// their shadow bytes, Read All and Write All frames, the device ID and the alert response.
#include "ExpanderFixture.h"

#include "panels/expanders/XP4003.h"
#include "shell/Catalogue.h"
#include "sim/models/Expander40.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

using namespace tarrow;
using namespace tarrow::test;

namespace {
// Picks an item of a choice box as the user does (keyboard on the closed box).
void choose(QWidget *p, const QString &name, int index)
{
    auto *c = child<QComboBox>(p, name);
    c->setFocus();
    while (c->currentIndex() < index)
        QTest::keyClick(c, Qt::Key_Down);
    while (c->currentIndex() > index)
        QTest::keyClick(c, Qt::Key_Up);
}
int boxes(QWidget *p, const QString &prefix)
{
    int v = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (child<QCheckBox>(p, prefix + QString::number(bit))->isChecked())
            v |= 1 << bit;
    return v;
}
}  // namespace

namespace {
// The probe devices and the devices these tests talk to.
const QString kPopulation = QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\nXP1605 0x40\nXP4003 0x4E\n");
}  // namespace

class TestXP4003 : public QObject {
    Q_OBJECT
private slots:
    void tabsShowSelectedBankWithoutTraffic();
    void boxClickAndReadOnSelectedBank();
    void choiceBoxesComposeShadows();
    void readAllAndWriteAll();
    void deviceIdAndAlertResponse();
    void openedForXP4002();
};

// The XP4003 sits at 0x4E.
static QWidget *openAt4E(TestBoard &tb)
{
    QWidget *p = openPanel(tb, "TfrmXP4003");
    auto *cmb = child<QComboBox>(p, "cmbAddress");
    cmb->setCurrentIndex(cmb->findText(QStringLiteral("0x4E")));
    emit cmb->activated(cmb->currentIndex());
    return p;
}

void TestXP4003::tabsShowSelectedBankWithoutTraffic()
{
    TestBoard tb(kPopulation);
    showMain(tb);
    QWidget *p = openAt4E(tb);
    QCOMPARE(p->windowTitle(), QStringLiteral("XP4001 / XP4002 / XP4003 40-bit IO Expander"));
    auto *tabs = child<QTabBar>(p, "AdvTabSet");
    QCOMPARE(tabs->count(), 8);
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(child(p, "grbOUTCONF")->isVisibleTo(p));
    QVERIFY(!child(p, "grbOP")->isVisibleTo(p));
    tabs->setCurrentIndex(1);
    typeInto(child<QLineEdit>(p, "edtOP0"), "0F");
    tabs->setCurrentIndex(4);  // Bank 3
    typeInto(child<QLineEdit>(p, "edtOP3"), "A0");
    tb.clearRecord();
    tabs->setCurrentIndex(1);
    QCOMPARE(boxes(p, "OP"), 0x0F);
    tabs->setCurrentIndex(4);
    QCOMPARE(boxes(p, "OP"), 0xA0);
    QCOMPARE(child<QGroupBox>(p, "grbOP")->title(), QStringLiteral("Output Port 3"));
    QVERIFY(child(p, "edtOP3")->isVisibleTo(p));
    QVERIFY(!child(p, "edtOP0")->isVisibleTo(p));
    QCOMPARE(boxes(p, "IOC"), 0xFF);
    QVERIFY(tb.requests().empty());
    QVERIFY(child<QCheckBox>(p, "btnAutoWrite")->isChecked());
    if (const QString dir = qEnvironmentVariable("TARROW_SCREENSHOTS"); !dir.isEmpty()) {
        tb.main().resize(1024, 720);
        QCoreApplication::processEvents();
        QVERIFY(tb.main().grab().save(QDir(dir).filePath(QStringLiteral("TfrmXP4003-bank3.png"))));
    }
    // Unchecking Auto Write keeps its caption.
    QTest::mouseClick(child<QCheckBox>(p, "btnAutoWrite"), Qt::LeftButton);
    QCOMPARE(child<QCheckBox>(p, "btnAutoWrite")->text(), QStringLiteral("Auto Write On"));
    tabs->setCurrentIndex(6);
    QVERIFY(child(p, "grbDeviceID")->isVisibleTo(p));
    QVERIFY(!child(p, "pnlI2C")->isVisibleTo(p));
}

void TestXP4003::boxClickAndReadOnSelectedBank()
{
    TestBoard tb(kPopulation);
    showMain(tb);
    auto *dev = tb.board().i2cAs<sim::Expander40>(0x4E);
    QWidget *p = openAt4E(tb);
    auto *tabs = child<QTabBar>(p, "AdvTabSet");
    tabs->setCurrentIndex(3);  // Bank 2
    tb.clearRecord();
    QTest::mouseClick(child<QCheckBox>(p, "OP3"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(p, "edtOP2")->text(), QStringLiteral("08"));
    QCOMPARE(transfers(tb.requests()), QStringList{"4E W 0A 08"});
    QCOMPARE(dev->reg(0x0A), uint8_t(0x08));
    // Read of the mask group on Bank 4: the byte read is written straight back.
    dev->setReg(0x24, 0x3C);
    tabs->setCurrentIndex(5);
    tb.clearRecord();
    click(p, "btnReadInt");
    QCOMPARE(transfers(tb.requests()), (QStringList{"4E R 24 #1", "4E W 24 3C"}));
    QCOMPARE(child<QLineEdit>(p, "edtMSK4")->text(), QStringLiteral("3C"));
    QCOMPARE(boxes(p, "MSK"), 0x3C);
    // Typing into a field writes once it is full; leaving converts one digit.
    tb.clearRecord();
    typeInto(child<QLineEdit>(p, "edtPOL4"), "5");
    leave(p);
    QCOMPARE(child<QLineEdit>(p, "edtPOL4")->text(), QStringLiteral("05"));
    QCOMPARE(transfers(tb.requests()), QStringList{"4E W 14 05"});
    // A field that is not hexadecimal (no key filter) writes nothing.
    tb.takeMessages();
    tb.clearRecord();
    typeInto(child<QLineEdit>(p, "edtOP4"), "GZ");
    QCOMPARE(child<QLineEdit>(p, "edtOP4")->text(), QStringLiteral("GZ"));
    QCOMPARE(tb.takeMessages(), QStringList{hexConversionError(QStringLiteral("GZ"))});
    QVERIFY(tb.requests().empty());
}

void TestXP4003::choiceBoxesComposeShadows()
{
    TestBoard tb(kPopulation);
    showMain(tb);
    auto *dev = tb.board().i2cAs<sim::Expander40>(0x4E);
    QWidget *p = openAt4E(tb);
    QCOMPARE(child<QLabel>(p, "lblMODE")->text(), QStringLiteral("MODE=0x02"));
    tb.clearRecord();
    choose(p, "cmbOEPOL", 1);
    QCOMPARE(child<QLabel>(p, "lblMODE")->text(), QStringLiteral("MODE=0x03"));
    choose(p, "cmbSMBA", 1);
    QCOMPARE(child<QLabel>(p, "lblMODE")->text(), QStringLiteral("MODE=0x13"));
    QCOMPARE(transfers(tb.requests()), (QStringList{"4E W 2A 03", "4E W 2A 13"}));
    QCOMPARE(dev->reg(0x2A), uint8_t(0x13));
    QCOMPARE(TfrmXP4003::shadows().mode, uint8_t(0x13));
    // OUTCONF: bank 2 open-drain clears bit 5.
    choose(p, "OUT2", 0);
    QCOMPARE(child<QLabel>(p, "lblOUTCONF")->text(), QStringLiteral("OUTCONF=0xDF"));
    // ALLBNK: B1 then BSEL 0; the bank texts change, their selections stay.
    choose(p, "B1", 1);
    QCOMPARE(child<QLabel>(p, "lblALLBNK")->text(), QStringLiteral("ALLBNK=0x82"));
    choose(p, "cmbBSEL", 0);
    QCOMPARE(child<QLabel>(p, "lblALLBNK")->text(), QStringLiteral("ALLBNK=0x02"));
    auto *b0 = child<QComboBox>(p, "B0");
    QCOMPARE(b0->itemText(0), QStringLiteral("0: all IOs configured as output in Bank 0 are programmed with 0"));
    QCOMPARE(child<QComboBox>(p, "B1")->currentIndex(), 1);
    QCOMPARE(child<QComboBox>(p, "B3")->itemText(1),
             QStringLiteral("1: all IOs configured as output in Bank 3 are programmed with actual value"));
    QCOMPARE(dev->reg(0x29), uint8_t(0x02));
    QCOMPARE(dev->reg(0x28), uint8_t(0xDF));
    // A read makes the byte the shadow and sets the boxes without writing.
    dev->setReg(0x2A, 0x08);
    tb.clearRecord();
    click(p, "btnReadMODE");
    QCOMPARE(transfers(tb.requests()), QStringList{"4E R 2A #1"});
    QCOMPARE(child<QComboBox>(p, "cmbIOAC")->currentIndex(), 1);
    QCOMPARE(child<QComboBox>(p, "cmbOEPOL")->currentIndex(), 0);
    QCOMPARE(child<QLabel>(p, "lblMODE")->text(), QStringLiteral("MODE=0x08"));
}

void TestXP4003::readAllAndWriteAll()
{
    TestBoard tb(kPopulation);
    showMain(tb);
    auto *dev = tb.board().i2cAs<sim::Expander40>(0x4E);
    for (int b = 0; b < 5; ++b) {
        dev->setReg(0x08 + b, uint8_t(0x10 + b));
        dev->setReg(0x18 + b, 0x00);  // outputs: the inputs read the latches
    }
    QWidget *p = openAt4E(tb);
    auto *tabs = child<QTabBar>(p, "AdvTabSet");
    // On "Device Configuration": only the eight reads.
    tb.clearRecord();
    click(p, "btnReadAll");
    QCOMPARE(transfers(tb.requests()), (QStringList{"4E R 80 #5", "4E R 88 #5", "4E R 90 #5", "4E R 98 #5",
                                                    "4E R A0 #5", "4E R 28 #1", "4E R 29 #1", "4E R 2A #1"}));
    QCOMPARE(child<QLineEdit>(p, "edtIP3")->text(), QStringLiteral("13"));
    QCOMPARE(child<QLineEdit>(p, "edtOP4")->text(), QStringLiteral("14"));
    QCOMPARE(child<QLineEdit>(p, "edtConfig2")->text(), QStringLiteral("00"));
    // On "Bank 1": the bank's four writable bytes are written back after their blocks.
    tabs->setCurrentIndex(2);
    tb.clearRecord();
    click(p, "btnReadAll");
    QCOMPARE(transfers(tb.requests()),
             (QStringList{"4E R 80 #5", "4E R 88 #5", "4E W 09 11", "4E R 90 #5", "4E W 11 00", "4E R 98 #5",
                          "4E W 19 00", "4E R A0 #5", "4E W 21 FF", "4E R 28 #1", "4E R 29 #1", "4E R 2A #1"}));
    QCOMPARE(boxes(p, "IP"), 0x11);
    // Write All: four blocks of five bytes, then the three shadows.
    tabs->setCurrentIndex(0);
    for (int b = 0; b < 5; ++b) {
        tabs->setCurrentIndex(b + 1);
        typeInto(child<QLineEdit>(p, QStringLiteral("edtOP%1").arg(b)), hexText(0xA0 + b));
        typeInto(child<QLineEdit>(p, QStringLiteral("edtMSK%1").arg(b)), hexText(0xF0 + b));
    }
    leave(p);
    tb.clearRecord();
    click(p, "btnWriteAll");
    const auto rq = tb.requests();
    QCOMPARE(rq.size(), size_t(7));
    QCOMPARE(bytes(rq[0], 6, 12), (std::vector<int>{0x4E, 0x88, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4}));
    QCOMPARE(int(rq[0][3]), 5);
    QCOMPARE(bytes(rq[1], 7, 12), (std::vector<int>{0x90, 0, 0, 0, 0, 0}));
    QCOMPARE(bytes(rq[2], 7, 12), (std::vector<int>{0x98, 0, 0, 0, 0, 0}));
    QCOMPARE(bytes(rq[3], 7, 12), (std::vector<int>{0xA0, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4}));
    QCOMPARE(transfers({rq[4], rq[5], rq[6]}), (QStringList{"4E W 28 FF", "4E W 29 80", "4E W 2A 02"}));
    QCOMPARE(dev->reg(0x08), uint8_t(0xA0));
    QCOMPARE(dev->reg(0x0B), uint8_t(0xA3));
    QCOMPARE(dev->reg(0x0C), uint8_t(0xA4));
    QCOMPARE(dev->reg(0x22), uint8_t(0xF2));
    // Write All stops at the first failure.
    tb.board().removeI2c(0x4E);
    tb.clearRecord();
    click(p, "btnWriteAll");
    QCOMPARE(tb.requests().size(), size_t(1));
}

void TestXP4003::deviceIdAndAlertResponse()
{
    TestBoard tb(kPopulation);
    showMain(tb);
    auto *dev = tb.board().i2cAs<sim::Expander40>(0x4E);
    dev->setDeviceId({0x00, 0x12, 0x34});
    QWidget *p = openAt4E(tb);
    auto *tabs = child<QTabBar>(p, "AdvTabSet");
    tabs->setCurrentIndex(6);
    tb.clearRecord();
    click(p, "btnReadDeviceID");
    QCOMPARE(transfers(tb.requests()), QStringList{"F8 R 4E #3"});
    QCOMPARE(child<QLabel>(p, "lblManufacturerID")->text(), QStringLiteral("Manufacturer ID : 0x001"));
    QCOMPARE(child<QLabel>(p, "lblPartID")->text(), QStringLiteral("Part ID : 0x046"));
    QCOMPARE(child<QLabel>(p, "lblRevision")->text(), QStringLiteral("Revision : 0x4"));
    QCOMPARE(child<QLabel>(p, "DeviceID1")->text(), QStringLiteral("12"));
    // Alert response: nobody answers without a pending interrupt and SMBA.
    tabs->setCurrentIndex(7);
    tb.clearRecord();
    click(p, "btnSMBalert");
    QCOMPARE(transfers(tb.requests()), QStringList{"19 R #1"});
    QCOMPARE(child<QLabel>(p, "lblAlertResponse")->text(), QStringLiteral("??"));
    dev->setExternal(0, 0x00);
    dev->setReg(0x20, 0xFE);  // pin 0.0 unmasked
    dev->setReg(0x2A, 0x12);  // SMBA
    dev->setExternal(0, 0x01);
    QVERIFY(dev->interruptPending());
    click(p, "btnSMBalert");
    QCOMPARE(child<QLabel>(p, "lblAlertResponse")->text(), QStringLiteral("4E"));
    QVERIFY(!dev->interruptPending());
    click(p, "btnSMBalert");
    QCOMPARE(child<QLabel>(p, "lblAlertResponse")->text(), QStringLiteral("??"));
}

void TestXP4003::openedForXP4002()
{
    TestBoard tb(kPopulation);
    QWidget *p = tb.main().openDevice(catalogue::indexOf(QStringLiteral("XP4002")));
    QVERIFY(p);
    auto *cmb = child<QComboBox>(p, "cmbAddress");
    QCOMPARE(cmb->count(), 8);
    QCOMPARE(cmb->currentText(), QStringLiteral("0x40"));
    child<QTabBar>(p, "AdvTabSet")->setCurrentIndex(1);
    tb.clearRecord();
    click(p, "btnReadOP");
    QCOMPARE(transfers(tb.requests()).value(0), QStringLiteral("40 R 08 #1"));
    // XP4003 on the same window leaves the list alone.
    QCOMPARE(tb.main().openDevice(catalogue::indexOf(QStringLiteral("XP4003"))), p);
    QCOMPARE(cmb->count(), 8);
}

QTEST_MAIN(TestXP4003)
#include "tst_xp4003.moc"
