// The non-volatile register panel (TfrmNV0501) on its virtual devices: latched register bits,
// reads that write nothing, mode commands, EEPROM bytes and per-group addresses.
#include "PanelFixture.h"

#include "panels/clock_memory/NV0501.h"
#include "panels/common/LedMatrixDisplay.h"
#include "sim/models/NonVolatileRegisters.h"

#include <QLabel>

using namespace tarrow;
using namespace tarrow::test;

namespace {
// The four non-volatile models sit at 0x98, 0x9A, 0x9C and 0x9E, and the group address lists open
// on 0x98, so a test must select another entry to reach the 0x9A or 0x9E model.
const QString kBoard = QStringLiteral(
    "REGFILE 0xD0\nREGFILE 0x56\nNV0601 0x98\nNV0502 0x9A\nNV0501 0x9C\nNV0602 0x9E\n");

// tb is declared before panel, so the board exists when the member initialiser opens TfrmNV0501,
// the constructor then clears what opening recorded, and the destructor closes the panel's window.
struct Fixture {
    TestBoard tb{kBoard};
    QWidget *panel = openPanel(tb, QStringLiteral("TfrmNV0501"));
    Fixture() { tb.clearRecord(); }
    ~Fixture() { closeWindowOf(panel); }
    template <class T = QWidget> T *find(const QString &name) { return child<T>(panel, name); }
    void click(const QString &name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }
    QString text(const QString &name) { return find<QLabel>(name)->text(); }
    // Returns the recorded transfers as text and clears the record, so each call yields only what
    // happened since the previous one.
    QStringList take()
    {
        const QStringList t = transfers(tb.requests());
        tb.clearRecord();
        return t;
    }
    // Gives the device at address a typed as T, for checks made directly on the model.
    template <class T> T *device(uint8_t a) { return tb.board().i2cAs<T>(a); }
};
}  // namespace

class TestNV0501 : public QObject {
    Q_OBJECT
private slots:
    void creation();
    void latchedBitsAndAutoWrite();
    void latchedReadWritesNothing();
    void modeCommands();
    void eepromBytesAndAddresses();
    void emptyEepromEditSendsNothing();
    void keyFilter();
};

void TestNV0501::creation()
{
    Fixture f;
    QCOMPARE(f.panel->windowTitle(), QStringLiteral("NV0501 / NV0601 / NV0502 / NV0602 Non-volatile Registers"));
    // Opening fills the fixed NV0501 address and the empty data byte without touching the bus,
    // which the final check confirms.
    QCOMPARE(f.text("edtNV0501Address"), QStringLiteral("9C"));
    QCOMPARE(f.text("lblNV0501Data"), QStringLiteral("00"));
    for (const char *c : {"cmbNV0601Address", "cmbNV0602Address", "cmbNV0502Address"}) {
        QCOMPARE(f.find<QComboBox>(c)->currentText(), QStringLiteral("0x98"));
        QCOMPARE(f.find<QComboBox>(c)->count(), 4);
    }
    QCOMPARE(f.find<QComboBox>("cmbNV0601Address")->property("tag").toInt(), 1);
    QCOMPARE(f.find<QComboBox>("cmbNV0602Address")->property("tag").toInt(), 2);
    QCOMPARE(f.find<QComboBox>("cmbNV0502Address")->property("tag").toInt(), 3);
    QCOMPARE(f.find<QComboBox>("cmbNV0602Special")->count(), 9);
    QCOMPARE(f.find<QComboBox>("cmbNV0602Special")->itemText(4), QStringLiteral("MUX_SELECT overridden.  MUX_IN"));
    QCOMPARE(f.find<QComboBox>("cmbNV0502Special")->currentText(), QStringLiteral("MUX_OUT from EEPROM 0"));
    QCOMPARE(f.find<QLineEdit>("edtNV0602EE3")->text(), QStringLiteral("FF"));
    QCOMPARE(f.find<QAbstractButton>("chbNV0501Bit4")->text(), QStringLiteral("Non-muxed data"));
    QCOMPARE(f.find<QAbstractButton>("chbNV0601Bit5")->text(), QStringLiteral("Non-muxed data"));
    QCOMPARE(f.find<QAbstractButton>("chbNV0601Bit4")->text(), QStringLiteral("Mux Data E"));
    QVERIFY(f.find<QAbstractButton>("chbNV0501AutoWrite")->isChecked());
    QVERIFY(f.tb.requests().empty());
}

void TestNV0501::latchedBitsAndAutoWrite()
{
    Fixture f;
    // With Auto Write on, each click writes the whole byte with no register byte: bit 0 gives 01,
    // adding bit 4 gives 0x11, and clearing bit 0 leaves 0x10, which the model keeps.
    f.click("chbNV0501Bit0");
    f.click("chbNV0501Bit4");
    QCOMPARE(f.text("lblNV0501Data"), QStringLiteral("11"));
    f.click("chbNV0501Bit0");
    QCOMPARE(f.take(), (QStringList{"9C W 01", "9C W 11", "9C W 10"}));
    QCOMPARE(int(f.device<sim::NvLatchedRegister>(0x9C)->value()), 0x10);

    // NV0601 with its own Auto Write off: clicks only change the byte; Write sends it to its address.
    f.click("chbNV0601AutoWrite");
    QCOMPARE(f.find<QAbstractButton>("chbNV0601AutoWrite")->text(), QStringLiteral("Auto Write Off"));
    QVERIFY(f.find<QAbstractButton>("chbNV0501AutoWrite")->isChecked());
    // Bits 5 and 1 give 0x20 | 0x02 = 0x22, shown at once but not sent until Write.
    f.click("chbNV0601Bit5");
    f.click("chbNV0601Bit1");
    QCOMPARE(f.text("lblNV0601Data"), QStringLiteral("22"));
    QVERIFY(f.take().isEmpty());
    f.click("btnNV0601Write");
    QCOMPARE(f.take(), (QStringList{"98 W 22"}));
    QCOMPARE(int(f.device<sim::NvLatchedRegister>(0x98)->value()), 0x22);
}

void TestNV0501::latchedReadWritesNothing()
{
    Fixture f;
    // 0x2A has bits 1, 3 and 5 set, so the read ticks those three boxes, and the read itself is
    // one byte with no register byte sent first.
    f.device<sim::NvLatchedRegister>(0x98)->write(std::vector<uint8_t>{0x2A});
    f.click("btnNV0601Read");
    QCOMPARE(f.text("lblNV0601Data"), QStringLiteral("2A"));
    QCOMPARE(f.take(), (QStringList{"98 R #1"}));
    QStringList ticked;
    for (int bit = 0; bit < 6; ++bit)
        if (f.find<QAbstractButton>(QStringLiteral("chbNV0601Bit%1").arg(bit))->isChecked())
            ticked << f.find<QAbstractButton>(QStringLiteral("chbNV0601Bit%1").arg(bit))->text();
    QCOMPARE(ticked, (QStringList{"Mux Data B", "Mux Data D", "Non-muxed data"}));
    // A failed read leaves the display as it was.
    f.tb.board().removeI2c(0x9C);
    f.click("btnNV0501Read");
    QCOMPARE(f.text("lblNV0501Data"), QStringLiteral("00"));
}

void TestNV0501::modeCommands()
{
    Fixture f;
    auto *addr = f.find<QComboBox>("cmbNV0602Address");
    // Choosing a mode sends nothing, and Write then sends it as the single command byte 0xF8,
    // which the model records as its mode.
    addr->setCurrentIndex(3);  // 0x9E
    auto *mode = f.find<QComboBox>("cmbNV0602Special");
    mode->setCurrentIndex(mode->findText(QStringLiteral("MUX_SELECT overridden. Register 2")));
    QVERIFY(f.take().isEmpty());
    f.click("btnNV0602Write");
    QCOMPARE(f.take(), (QStringList{"9E W F8"}));
    QCOMPARE(f.device<sim::NvMuxEeprom>(0x9E)->mode(), std::optional<uint8_t>(0xF8));

    // MUX_IN is register 0xFF; on the NV0502 0xFF is also a command: the read is no command.
    f.find<QComboBox>("cmbNV0502Address")->setCurrentIndex(1);
    // The mux read shows the model's MUX_IN value 0x15 and leaves its mode unset, while the entry
    // at index 3 then writes 0xFF on its own and sets it.
    f.device<sim::NvMuxEeprom>(0x9A)->setMuxIn(0x15);
    f.click("btnNV0502Mux");
    QCOMPARE(f.find<ui::LedMatrixDisplay>("edtNV0502")->text(), QStringLiteral("15"));
    QCOMPARE(f.device<sim::NvMuxEeprom>(0x9A)->mode(), std::nullopt);
    f.find<QComboBox>("cmbNV0502Special")->setCurrentIndex(3);
    f.click("btnNV0502Special");
    QCOMPARE(f.take(), (QStringList{"9A R FF #1", "9A W FF"}));
    QCOMPARE(f.device<sim::NvMuxEeprom>(0x9A)->mode(), std::optional<uint8_t>(0xFF));
    f.device<sim::NvMuxEeprom>(0x9E)->setMuxIn(0x3C);
    // Here the MUX_IN display shows the 0x3C set on the 0x9E model.
    f.click("btnMuxIn");
    QCOMPARE(f.find<ui::LedMatrixDisplay>("edtMuxIn")->text(), QStringLiteral("3C"));
}

void TestNV0501::eepromBytesAndAddresses()
{
    Fixture f;
    f.find<QComboBox>("cmbNV0502Address")->setCurrentIndex(1);  // 0x9A; the others stay on 0x98
    typeInto(f.find<QLineEdit>("edtNV0502EE0"), QStringLiteral("12"));
    typeInto(f.find<QLineEdit>("edtNV0502EE1"), QStringLiteral("14"));
    // Write All sends both bytes in one request: address 0x9A, start register 0x00, then 0x12 and
    // 0x14.
    f.click("btnNV0502WriteAll");
    const auto rq = f.tb.requests();
    QCOMPARE(rq.size(), size_t(1));
    QCOMPARE(bytes(rq[0], 1, 9), (std::vector<int>{9, 5, 2, 0, 0, 0x9A, 0x00, 0x12, 0x14}));
    auto *nv0502 = f.device<sim::NvMuxEeprom>(0x9A);
    QCOMPARE(int(nv0502->eeprom(0)), 0x12);
    QCOMPARE(int(nv0502->eeprom(1)), 0x14);
    f.tb.clearRecord();

    nv0502->setEeprom(0, 0x07);
    nv0502->setEeprom(1, 0x1E);
    // Read All fetches both bytes with one two-byte read from register 0x00 and shows each as two
    // upper-case hex digits.
    f.click("btnNV0502ReadAll");
    QCOMPARE(f.find<QLineEdit>("edtNV0502EE0")->text(), QStringLiteral("07"));
    QCOMPARE(f.find<QLineEdit>("edtNV0502EE1")->text(), QStringLiteral("1E"));

    // NV0602 byte 2: write, change on the device, read back.
    f.find<QComboBox>("cmbNV0602Address")->setCurrentIndex(3);
    // Lower-case 2b is accepted and written as 0x2B to register 2 of the 0x9E model.
    typeInto(f.find<QLineEdit>("edtNV0602EE2"), QStringLiteral("2b"));
    f.click("btnNV0602WriteEE2");
    QCOMPARE(int(f.device<sim::NvMuxEeprom>(0x9E)->eeprom(2)), 0x2B);
    f.device<sim::NvMuxEeprom>(0x9E)->setEeprom(2, 0x31);
    f.click("btnNV0602ReadEE2");
    QCOMPARE(f.find<QLineEdit>("edtNV0602EE2")->text(), QStringLiteral("31"));
    QCOMPARE(f.take(), (QStringList{"9A R 00 #2", "9E W 02 2B", "9E R 02 #1"}));
    // The NV0601 group still uses its own address.
    f.click("btnNV0601Write");
    QCOMPARE(f.take(), (QStringList{"98 W 00"}));
}

void TestNV0501::emptyEepromEditSendsNothing()
{
    Fixture f;
    // With the byte edit emptied, the single write and Write All each send nothing and each leave
    // one message.
    typeInto(f.find<QLineEdit>("edtNV0502EE1"), QString());
    f.click("btnNV0502WriteEE1");
    f.click("btnNV0502WriteAll");
    QVERIFY(f.tb.requests().empty());
    QCOMPARE(f.tb.takeMessages().size(), 2);
}

void TestNV0501::keyFilter()
{
    Fixture f;
    auto *edit = f.find<QLineEdit>("edtNV0602EE0");
    // The edit's key filter drops x, Z and -, so of xZ-3 only the 3 remains.
    typeInto(edit, QStringLiteral("xZ-3"));
    QCOMPARE(edit->text(), QStringLiteral("3"));
}

QTEST_MAIN(TestNV0501)
#include "tst_nv0501.moc"
