// The 8-bit extended expander panel: single-byte transfers of every register, the drive-strength
// choice boxes, Read All (no writes, stop at the first failed read) and Write All.
#include "PanelFixture.h"

#include "panels/expanders/XP0816A.h"
#include "sim/ModelCatalogue.h"
#include "sim/models/ExtendedExpander.h"

#include <QPushButton>

using namespace tarrow;
using namespace tarrow::test;

namespace {
// A device that stops acknowledging after a number of transfers.
class FailingAfter : public sim::I2cDevice {
public:
    // Wraps a device so that only the first `transfers` write calls reach it. The test relies on
    // Read All going through write() for each register, so the limit cuts off the sequence of
    // reads.
    FailingAfter(std::unique_ptr<sim::I2cDevice> inner, int transfers) : inner_(std::move(inner)), left_(transfers) {}
    QString model() const override { return inner_->model(); }
    // The post-decrement tests the old count: with 3 the first three calls see 3, 2 and 1 and pass
    // on, and the fourth sees 0 and fails. Short-circuiting means a refused call never reaches the
    // inner device. The count keeps falling after that, so every later write also fails.
    bool write(std::span<const uint8_t> bytes) override { return left_-- > 0 && inner_->write(bytes); }
    // Reads are not counted and always go to the wrapped device.
    bool read(std::span<uint8_t> out) override { return inner_->read(out); }

private:
    // Owns the wrapped device, which removeI2c handed back from the board.
    std::unique_ptr<sim::I2cDevice> inner_;
    // Write calls still allowed. It goes negative once they are used up.
    int left_;
};

// The probe devices and the expander where its panel opens (0xE0 holds a multiplexer by default).
const QString kPopulation = QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\nXP0816A 0xE0\n");

// Reaches the simulated register file directly, for setting up state and checking results without
// the panel. Tests that swap the device at 0xE0 call this before the swap.
sim::ExtendedExpanderCore &device(TestBoard &tb) { return tb.board().i2cAs<sim::ExtendedExpanderI2c>(0xE0)->core(); }
}  // namespace

class TestXP0816A : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before every test slot. kind() is shared state across panel instances, so
    // resetting the address here stops one test's address from carrying into the next.
    void init() { TfrmXP0816A::kind().address = 0xE0; }
    void formDefaults();
    void fieldChangeWritesItsRegister();
    void driveChoiceWritesBothRegisters();
    void leavingDriveFieldCompletesAndWrites();
    void readAllShowsAndWritesNothing();
    void readAllStopsAtTheFirstFailure();
    void writeAllAtOnce();
};

// A freshly opened panel that has done no transfers: the read field is blank, output boxes start
// partially checked with no caption, only one open-drain box exists, drive boxes show 1.00, and
// the address list holds four entries with 0xE0 selected.
void TestXP0816A::formDefaults()
{
    TestBoard tb(kPopulation);
    QWidget *p = openPanel(tb, "TfrmXP0816A");
    QCOMPARE(p->windowTitle(), QStringLiteral("XP0815A/XP0816/XP0817 8-bit Low Voltage I/O Expander"));
    QCOMPARE(child<QLineEdit>(p, "edtRead")->text(), QString());
    QCOMPARE(child<QCheckBox>(p, "chbReg07")->checkState(), Qt::PartiallyChecked);
    QCOMPARE(child<QCheckBox>(p, "chbReg07")->text(), QString());
    QCOMPARE(child<QCheckBox>(p, "chbL3")->text(), QStringLiteral("Not Latched"));
    QCOMPARE(child<QCheckBox>(p, "chbPUD3")->text(), QStringLiteral("Pull-up"));
    QCOMPARE(child<QCheckBox>(p, "chbODEN0")->text(), QStringLiteral("Push-pull"));
    QVERIFY(!p->findChild<QCheckBox *>("chbODEN1"));
    QCOMPARE(child<QComboBox>(p, "cmbCC7")->currentText(), QStringLiteral("1.00"));
    QCOMPARE(child<QGroupBox>(p, "grbRegister46")->title(), QStringLiteral("Register 46"));
    auto *cmb = child<QComboBox>(p, "cmbAddress");
    QCOMPARE(cmb->count(), 4);
    QCOMPARE(cmb->currentText(), QStringLiteral("0xE0"));
}

// Typed hex is written at once as a single byte, in upper case. With 0xA5 = 1010 0101, bit 7 is
// set and bit 6 is clear, which gives the Enabled and Disabled captions.
void TestXP0816A::fieldChangeWritesItsRegister()
{
    TestBoard tb(kPopulation);
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP0816A");
    tb.clearRecord();
    typeInto(child<QLineEdit>(p, "edt43"), "a5");
    QCOMPARE(transfers(tb.requests()), QStringList{"E0 W 43 A5"});
    QCOMPARE(device(tb).reg(0x43), uint8_t(0xA5));
    QCOMPARE(child<QCheckBox>(p, "chbPE7")->text(), QStringLiteral("Enabled"));
    QCOMPARE(child<QCheckBox>(p, "chbPE6")->text(), QStringLiteral("Disabled"));
    // A box click writes through the field.
    tb.clearRecord();
    // Register 0x4F starts at 00, so ticking bit 0 sends 01 and flips the box caption.
    QTest::mouseClick(child<QCheckBox>(p, "chbODEN0"), Qt::LeftButton);
    QCOMPARE(transfers(tb.requests()), QStringList{"E0 W 4F 01"});
    QCOMPARE(child<QCheckBox>(p, "chbODEN0")->text(), QStringLiteral("Open-Drain"));
}

// Each drive register holds four 2-bit codes. Choosing 0.50 for pin 3 turns 0xFF into 0x7F, so
// bits 7-6 become 01. The panel then writes both drive registers, sending 0x41 unchanged as FF.
void TestXP0816A::driveChoiceWritesBothRegisters()
{
    TestBoard tb(kPopulation);
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP0816A");
    tb.clearRecord();
    auto *box = child<QComboBox>(p, "cmbCC3");  // pin 3: bits 7-6 of register 0x40
    box->setCurrentIndex(box->findText(QStringLiteral("0.50")));
    QCOMPARE(child<QLineEdit>(p, "edtCC0")->text(), QStringLiteral("7F"));
    QCOMPARE(transfers(tb.requests()), (QStringList{"E0 W 40 7F", "E0 W 41 FF"}));
    QCOMPARE(device(tb).reg(0x40), uint8_t(0x7F));
    // A field value sets the four boxes of its register, lowest bits first.
    typeInto(child<QLineEdit>(p, "edtCC1"), "1B");
    QCOMPARE(child<QComboBox>(p, "cmbCC4")->currentText(), QStringLiteral("1.00"));
    QCOMPARE(child<QComboBox>(p, "cmbCC5")->currentText(), QStringLiteral("0.75"));
    QCOMPARE(child<QComboBox>(p, "cmbCC6")->currentText(), QStringLiteral("0.50"));
    QCOMPARE(child<QComboBox>(p, "cmbCC7")->currentText(), QStringLiteral("0.25"));
}

void TestXP0816A::leavingDriveFieldCompletesAndWrites()
{
    TestBoard tb(kPopulation);
    showMain(tb);
    QWidget *p = openPanel(tb, "TfrmXP0816A");
    tb.clearRecord();
    // A single digit is not yet a full value, so nothing is sent while typing.
    typeInto(child<QLineEdit>(p, "edtCC0"), "5");
    QVERIFY(tb.requests().empty());
    // Leaving the panel pads the field to two digits and only then writes both drive registers.
    leave(p);
    QCOMPARE(child<QLineEdit>(p, "edtCC0")->text(), QStringLiteral("05"));
    QCOMPARE(transfers(tb.requests()), (QStringList{"E0 W 40 05", "E0 W 41 FF"}));
}

// Read All takes one byte from each of the twelve registers, in address order. It writes nothing
// back, although Auto Write stays on.
void TestXP0816A::readAllShowsAndWritesNothing()
{
    TestBoard tb(kPopulation);
    auto &d = device(tb);
    d.setExternal(0, 0x3C);
    d.setReg(0x40, 0x1B);
    d.setReg(0x44, 0x0F);
    QWidget *p = openPanel(tb, "TfrmXP0816A");
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnReadAll"), Qt::LeftButton);
    QCOMPARE(transfers(tb.requests()),
             (QStringList{"E0 R 00 #1", "E0 R 01 #1", "E0 R 02 #1", "E0 R 03 #1", "E0 R 40 #1", "E0 R 41 #1",
                          "E0 R 42 #1", "E0 R 43 #1", "E0 R 44 #1", "E0 R 45 #1", "E0 R 46 #1", "E0 R 4F #1"}));
    // Port 0's external level 0x3C appears as read.
    QCOMPARE(child<QLineEdit>(p, "edtRead")->text(), QStringLiteral("3C"));
    QCOMPARE(child<QCheckBox>(p, "chbReg05")->text(), QStringLiteral("High"));
    // 0x1B gives 11 in bits 1-0, which is 1.00 for pin 0, and 00 in bits 7-6, which is 0.25 for
    // pin 3.
    QCOMPARE(child<QComboBox>(p, "cmbCC0")->currentText(), QStringLiteral("1.00"));
    QCOMPARE(child<QComboBox>(p, "cmbCC3")->currentText(), QStringLiteral("0.25"));
    QCOMPARE(child<QLineEdit>(p, "edt46")->text(), QStringLiteral("00"));  // reading the input cleared it
    // 0x0F sets bits 0-3 and clears bits 4-7, so pin 0 shows Pull-up and pin 7 shows Pull-down.
    QCOMPARE(child<QCheckBox>(p, "chbPUD0")->text(), QStringLiteral("Pull-up"));
    QCOMPARE(child<QCheckBox>(p, "chbPUD7")->text(), QStringLiteral("Pull-down"));
    QVERIFY(child<QCheckBox>(p, "chbAutoWrite")->isChecked());
    // The interrupt status read on its own shows its boxes and is not written back.
    d.setReg(0x46, 0x81);
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnRead46"), Qt::LeftButton);
    QCOMPARE(transfers(tb.requests()), QStringList{"E0 R 46 #1"});
    QCOMPARE(child<QLineEdit>(p, "edt46")->text(), QStringLiteral("81"));
    QCOMPARE(child<QCheckBox>(p, "chbS7")->text(), QStringLiteral("Int."));
    QCOMPARE(child<QCheckBox>(p, "chbS6")->text(), QStringLiteral("No Int."));
}

// Three writes get through, so registers 0x00-0x02 are read and the fourth request, for 0x03,
// fails. Polarity shows the 5A that was read. Config keeps its FF default instead of the device's
// 00, and nothing after 0x03 is tried.
void TestXP0816A::readAllStopsAtTheFirstFailure()
{
    TestBoard tb(kPopulation);
    device(tb).setReg(0x02, 0x5A);
    device(tb).setReg(0x03, 0x00);
    // The device's registers are set through the real object first, because after wrapping the
    // board holds a FailingAfter at 0xE0.
    auto inner = tb.board().removeI2c(0xE0);
    tb.board().addI2c(0xE0, std::make_unique<FailingAfter>(std::move(inner), 3));
    QWidget *p = openPanel(tb, "TfrmXP0816A");
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnReadAll"), Qt::LeftButton);
    QCOMPARE(tb.requests().size(), size_t(4));
    QCOMPARE(child<QLineEdit>(p, "edtPolarity")->text(), QStringLiteral("5A"));
    QCOMPARE(child<QLineEdit>(p, "edtConfig")->text(), QStringLiteral("FF"));
    // Status area 0 shows the bus error text for the failed transfer.
    QCOMPARE(tb.panel(0), QStringLiteral("Slave address nAcked"));
}

// Write All sends the panel's own values for the ten writable registers in address order. It skips
// input 0x00 and interrupt status 0x46.
void TestXP0816A::writeAllAtOnce()
{
    TestBoard tb(kPopulation);
    QWidget *p = openPanel(tb, "TfrmXP0816A");
    tb.clearRecord();
    QTest::mouseClick(child<QPushButton>(p, "btnWriteAll"), Qt::LeftButton);
    QCOMPARE(transfers(tb.requests()),
             (QStringList{"E0 W 01 FF", "E0 W 02 00", "E0 W 03 FF", "E0 W 40 FF", "E0 W 41 FF", "E0 W 42 00",
                          "E0 W 43 00", "E0 W 44 FF", "E0 W 45 FF", "E0 W 4F 00"}));
    // A failed first write stops it and switches Auto Write off.
    tb.clearRecord();
    // Injects status 2 into the next HID exchange, so the very first write of the sequence fails.
    tb.hid().forceStatusNext(2);
    QTest::mouseClick(child<QPushButton>(p, "btnWriteAll"), Qt::LeftButton);
    // Only the failed transfer is recorded, so none of the remaining nine writes are attempted.
    QCOMPARE(tb.requests().size(), size_t(1));
    QCOMPARE(child<QCheckBox>(p, "chbAutoWrite")->text(), QStringLiteral("Auto Write Off"));
}

// Generates main(), which runs each private slot in turn with init() before each one.
QTEST_MAIN(TestXP0816A)
#include "tst_xp0816a.moc"
