// The 16-bit basic expander panel: pair transfers, Read Inputs, Write All order, single reads.
#include "PanelFixture.h"

#include "panels/expanders/XP1605.h"
#include "sim/models/BasicExpander.h"

#include <QPushButton>

using namespace tarrow;
using namespace tarrow::test;

class TestXP1605 : public QObject {
    Q_OBJECT
private slots:
    // A default TestBoard has a BasicExpander at 0x40, as the later i2cAs calls show.
    void init() { TfrmXP1605::kind().address = 0x40; }
    void formDefaults();
    void writePairSendsBothBytes();
    void readPairWritesBackWithAutoWrite_data();
    void readPairWritesBackWithAutoWrite();
    void readInputs();
    void writeAllOrder();
};

// Checks each register pair's field against its box. Output and config registers start at FF with
// checked boxes, and polarity starts at 00 with unchecked boxes. The input field is read-only, and
// the address list offers twelve addresses.
void TestXP1605::formDefaults()
{
    TestBoard tb;
    QWidget *p = openPanel(tb, "TfrmXP1605");
    QCOMPARE(p->windowTitle(), QStringLiteral("XP1603/XP1605/XP1604 16-bit I/O Expander"));
    const struct {
        const char *field, *text, *box, *caption;
        bool checked;
    } rows[] = {
        {"edtRegister2", "FF", "chbReg27", "High", true},       {"edtRegister3", "FF", "chbReg30", "High", true},
        {"edtPolarity0", "00", "chb40", "Not Inverted", false}, {"edtPolarity1", "00", "chb57", "Not Inverted", false},
        {"edtConfig0", "FF", "chb60", "Input", true},           {"edtConfig1", "FF", "chb77", "Input", true},
    };
    // Each row ties a field's default text to one bit box's caption and check state, so one loop
    // covers all six registers.
    for (const auto &r : rows) {
        QCOMPARE(child<QLineEdit>(p, r.field)->text(), QString::fromLatin1(r.text));
        QCOMPARE(child<QCheckBox>(p, r.box)->text(), QString::fromLatin1(r.caption));
        QCOMPARE(child<QCheckBox>(p, r.box)->isChecked(), r.checked);
    }
    QVERIFY(child<QLineEdit>(p, "edtRegister0")->isReadOnly());
    QCOMPARE(child<QLineEdit>(p, "edtRegister1")->text(), QStringLiteral("FF"));
    auto *cmb = child<QComboBox>(p, "cmbAddress");
    QCOMPARE(cmb->count(), 12);
    QCOMPARE(cmb->itemText(8), QStringLiteral("0xE8"));
    QCOMPARE(cmb->currentText(), QStringLiteral("0x40"));
    QVERIFY(p->findChild<QGroupBox *>("grbInput")->title() == QStringLiteral("Input (Registers 1 and 0)"));
    QVERIFY(p->findChild<QGroupBox *>("grbPolarity")->title() == QStringLiteral("Registers 5 and 4"));
}

// The pair button sends register 4 and then register 5 as one transfer that starts at 04.
void TestXP1605::writePairSendsBothBytes()
{
    TestBoard tb;
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP1605");
    // Anything sent while typing is dropped by the clearRecord below, so only the button's
    // transfer is compared.
    QTest::mouseClick(child<QCheckBox>(p, "chbAutoWrite"), Qt::LeftButton);
    typeInto(child<QLineEdit>(p, "edtPolarity0"), "01");
    typeInto(child<QLineEdit>(p, "edtPolarity1"), "80");
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnWriteReg45"), Qt::LeftButton);
    QCOMPARE(transfers(tb.requests()), QStringList{"40 W 04 01 80"});
    auto *dev = tb.board().i2cAs<sim::BasicExpander>(0x40);
    QCOMPARE(dev->reg(4), uint8_t(0x01));
    QCOMPARE(dev->reg(5), uint8_t(0x80));
}

// One two-byte read of registers 2-3 comes first. With Auto Write on, each byte that differs from
// the shown FF is then written back by itself, and a byte that matches sends nothing.
void TestXP1605::readPairWritesBackWithAutoWrite_data()
{
    QTest::addColumn<int>("reg2");
    QTest::addColumn<int>("reg3");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("both differ") << 0x12 << 0x34 << QStringList{"40 R 02 #2", "40 W 02 12", "40 W 03 34"};
    QTest::newRow("one differs") << 0xFF << 0x34 << QStringList{"40 R 02 #2", "40 W 03 34"};
    QTest::newRow("same as shown") << 0xFF << 0xFF << QStringList{"40 R 02 #2"};
}

void TestXP1605::readPairWritesBackWithAutoWrite()
{
    QFETCH(int, reg2);
    QFETCH(int, reg3);
    QFETCH(QStringList, sent);
    TestBoard tb;
    auto *dev = tb.board().i2cAs<sim::BasicExpander>(0x40);
    dev->setReg(2, uint8_t(reg2));
    dev->setReg(3, uint8_t(reg3));
    QWidget *p = openPanel(tb, "TfrmXP1605");
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnReadReg23"), Qt::LeftButton);
    QCOMPARE(transfers(tb.requests()), sent);
    QCOMPARE(child<QLineEdit>(p, "edtRegister3")->text(), hexText(reg3));
    // The bit 2 box follows the value read, for example 0x34 = 0011 0100 leaves it checked.
    QCOMPARE(child<QCheckBox>(p, "chbReg32")->isChecked(), bool(reg3 & 4));
}

// Pins set as inputs show the external level and pins set as outputs show the latch. Port 0: 0xA5
// masked to 0xA0, plus 0x03 from the latch, gives A3. Port 1: 0x0F inverted by polarity 0xFF reads
// F0.
void TestXP1605::readInputs()
{
    TestBoard tb;
    auto *dev = tb.board().i2cAs<sim::BasicExpander>(0x40);
    dev->setExternal(0, 0xA5);
    dev->setExternal(1, 0x0F);
    dev->setReg(6, 0xF0);  // port 0: pins 7-4 inputs, 3-0 outputs
    dev->setReg(2, 0x03);  // output latch
    dev->setReg(5, 0xFF);  // port 1 inverted
    QWidget *p = openPanel(tb, "TfrmXP1605");
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnReadInputs"), Qt::LeftButton);
    QCOMPARE(transfers(tb.requests()), QStringList{"40 R 00 #2"});
    QCOMPARE(child<QLineEdit>(p, "edtRegister0")->text(), QStringLiteral("A3"));
    QCOMPARE(child<QLineEdit>(p, "edtRegister1")->text(), QStringLiteral("F0"));
}

// Write All sends three pair writes from the defaults, for output, polarity and config, and skips
// the read-only input pair.
void TestXP1605::writeAllOrder()
{
    TestBoard tb;
    QWidget *p = openPanel(tb, "TfrmXP1605");
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnWriteAll"), Qt::LeftButton);
    // The raw report bytes 1-10 carry the address 0x40 as shown at byte 6, then register 02 and
    // the two data bytes, followed by a zero.
    QCOMPARE(transfers(tb.requests()), (QStringList{"40 W 02 FF FF", "40 W 04 00 00", "40 W 06 FF FF"}));
    // A pair write is I2CWriteArray with NumBytes 2: byte 1 = 9, byte 3 = 2.
    QCOMPARE(bytes(tb.requests()[0], 1, 10), (std::vector<int>{9, 5, 2, 0, 0, 0x40, 0x02, 0xFF, 0xFF, 0x00}));
}

// Generates main(), which runs each private slot with init() before it.
QTEST_MAIN(TestXP1605)
#include "tst_xp1605.moc"
