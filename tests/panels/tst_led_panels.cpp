// The LED dimmer and blinker panels on the virtual board: single-byte writes, Write All,
// Read Input, Read All, the selector shadows and the address set-up.
#include "support/TestBoard.h"

#include "panels/common/FourPositionSwitch.h"
#include "panels/common/LabelModeIndication.h"
#include "panels/common/LedMatrixDisplay.h"
#include "panels/led/LedMembers.h"
#include "core/PanelRegistry.h"
#include "sim/models/LedBlinkerDevice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

using namespace tarrow;
using tarrow::test::bytes;
using tarrow::test::TestBoard;

namespace {

// Every board made through population() gets two REGFILE devices, at 0xD0 and 0x56, ahead of the
// devices under test. With no devices given, these two are all that answer.
const QString kProbes = QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\n");

QString population(const QString &devices)
{
    return kProbes + devices;
}

// Shows the main window and opens the panel by class name through createChildWindow. It then
// clears the record, so a test's request list starts after the opening.
QWidget *open(TestBoard &tb, const QString &className)
{
    tb.main().show();
    QWidget *w = createChildWindow(&tb.main(), className);
    tb.clearRecord();
    return w;
}

// findChild searches all descendants by object name. On a miss this warns with the name and
// returns nullptr, so a failing test names the missing control first.
template <class T> T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qWarning("no control %s", qPrintable(name));
    return c;
}

QString display(QWidget *w, int reg)
{
    return child<ui::LedMatrixDisplay>(w, QStringLiteral("edtReg%1").arg(reg))->text();
}

// Some panels show an output's mode in a LabelModeIndication and others in a plain QLabel, so the
// first cast is tried and then the second.
QString indication(QWidget *w, int output)
{
    QWidget *i = child<QWidget>(w, QStringLiteral("lblLED%1").arg(output));
    if (auto *l = qobject_cast<ui::LabelModeIndication *>(i))
        return l->text();
    return qobject_cast<QLabel *>(i)->text();
}

// The Auto Write box is named btnAutoWrite on some panels and chbAuto on the rest.
QCheckBox *autoWrite(QWidget *w)
{
    auto *c = w->findChild<QCheckBox *>(QStringLiteral("btnAutoWrite"));
    return c ? c : child<QCheckBox>(w, QStringLiteral("chbAuto"));
}

// Clicks the switch at its horizontal middle, at the height that detentY gives for the code, which
// selects that position.
void clickSwitch(QWidget *w, int output, int code)
{
    auto *sw = child<ui::FourPositionSwitch>(w, QStringLiteral("vswLED%1").arg(output));
    QTest::mouseClick(sw, Qt::LeftButton, {}, QPoint(sw->width() / 2, sw->detentY(code)));
}

void click(QWidget *w, const QString &button)
{
    QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
}

// These are bytes 1 to 8 of the request for a one-byte register write. The last three are the
// address, the register and the value.
std::vector<int> writeByteFrame(int address, int reg, int value)
{
    return {8, 5, 2, 0, 0, address, reg, value};
}

}  // namespace

class TestLedPanels : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void formValues_data();
    void formValues();
    void sliderWrites_data();
    void sliderWrites();
    void switchWrites_data();
    void switchWrites();
    void autoWriteOffWritesNothing();
    void failedWrite_data();
    void failedWrite();
    void writeAll_data();
    void writeAll();
    void readInput_data();
    void readInput();
    void readAllWideMap_data();
    void readAllWideMap();
    void failingReadsChangeNothing();
    void shadowsOutliveTheWindow();
    void addressChoice();
    void screenshots();
};

void TestLedPanels::initTestCase()
{
    // The C locale keeps the decimal point a '.' in the numbers the panels format, which the
    // expected texts assume.
    QLocale::setDefault(QLocale::c());
}

// Qt Test calls init before every test function and every data row. selectorShadows is state kept
// per kind that outlives its windows (see shadowsOutliveTheWindow), so without this reset one
// test's switch clicks would carry into the next.
void TestLedPanels::init()
{
    // Every test starts from the kinds' first state.
    for (const auto &m : led::ledMembers())
        led::selectorShadows(m) = m.initialShadows;
}

// Each row gives the caption, the default address, whether the address box is enabled, the four
// texts named below, every register display's content and output 0's mode text. Dimmers show
// period 0 as 1 / 152 s (152 Hz), and blinkers show 255 as 256 / 40 = 6.400 sec (0.15625 Hz).
// Decimals differ by panel: 152.00 Hz on LD0201, 152.000 Hz on LD1601. An empty string is a
// display that shows nothing until read.
void TestLedPanels::formValues_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("addressEnabled");
    QTest::addColumn<QStringList>("texts");     // stcPeriod0, stcFreq0, stcDC0, stcDC1
    QTest::addColumn<QStringList>("displays");  // edtReg0, 1, ...
    QTest::addColumn<QString>("mode0");
    QTest::newRow("LD0201") << "TfrmLD0201" << "LD0201 2-bit LED Dimmer" << "0xC2" << true
                            << QStringList{"0.007 sec", "152.00 Hz", "50.00 %", "50.00%"}
                            << QStringList{"", "00", "80", "00", "80", "F0"} << "Off";
    QTest::newRow("LB0201") << "TfrmLB0201" << "LB0201 2-bit LED Driver / Blinker" << "0xC0" << true
                            << QStringList{"6.400 sec", "0.15625 Hz", "50.00 %", "50.00%"}
                            << QStringList{"", "FF", "80", "FF", "80", "F5"} << "OFF";
    QTest::newRow("LB0801") << "TfrmLB0801" << "LB0801 8-bit LED Driver / Blinker" << "0xC0" << false
                            << QStringList{"6.400 sec", "0.156 Hz", "50.00 %", "50.00%"}
                            << QStringList{"", "FF", "80", "FF", "80", "55", "55"} << "OFF";
    QTest::newRow("LD1601") << "TfrmLD1601" << "LD1601 16-bit LED Driver / Blinker" << "0xC0" << true
                            << QStringList{"0.007 sec", "152.000 Hz", "50.00 %", "50.00%"}
                            << QStringList{"", "", "00", "80", "00", "80", "00", "00", "00", "00"} << "OFF";
}

void TestLedPanels::formValues()
{
    QFETCH(QString, cls);
    QFETCH(QString, caption);
    QFETCH(QString, address);
    QFETCH(bool, addressEnabled);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, displays);
    QFETCH(QString, mode0);
    TestBoard tb;
    QWidget *w = open(tb, cls);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), caption);
    auto *cmb = child<QComboBox>(w, QStringLiteral("cmbAddress"));
    QCOMPARE(cmb->currentText(), address);
    QCOMPARE(cmb->isEnabled(), addressEnabled);
    // The property must equal the address box's text read as hex after "0x".
    QCOMPARE(w->property("deviceAddress").toInt(), address.mid(2).toInt(nullptr, 16));
    const QStringList names{"stcPeriod0", "stcFreq0", "stcDC0", "stcDC1"};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(child<QLabel>(w, names[i])->text(), texts[i]);
    for (int r = 0; r < displays.size(); ++r)
        QCOMPARE(display(w, r), displays[r]);
    // The display list is complete: no edtReg control exists one past its end.
    QVERIFY(!w->findChild<QWidget *>(QStringLiteral("edtReg%1").arg(displays.size())));
    QCOMPARE(indication(w, 0), mode0);
    // Panels open with Auto Write on, and the box's text follows its state.
    QVERIFY(autoWrite(w)->isChecked());
    QCOMPARE(autoWrite(w)->text(), QStringLiteral("Auto Write On"));
    QVERIFY(tb.requests().empty());  // nothing is read or written when a panel opens
}

void TestLedPanels::sliderWrites_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("key");  // Home to 0, End to 255
    QTest::addColumn<int>("reg");
    QTest::addColumn<QString>("textName");
    QTest::addColumn<QString>("text");
    // Key_End moves a slider to 255, and Key_Home moves it to 0. Dimmer periods follow (value + 1)
    // / 152 s: 256 / 152 = 1.684 sec, and 152 / 256 = 0.594 Hz. Blinker periods follow (value + 1)
    // / 40 s: 0 gives 40 Hz, or 1 / 40 = 0.025 sec. Duty is value / 256, so 255 gives 99.61 %,
    // while LB0401 shows 100.00 % for 0.
    QTest::newRow("dimmer period 255") << "TfrmLD0801" << "LD0801" << "trbPeriod0" << int(Qt::Key_End) << 1
                                       << "stcFreq0" << "0.594 Hz";
    QTest::newRow("dimmer period 255 text") << "TfrmLD0801" << "LD0801" << "trbPeriod1" << int(Qt::Key_End) << 3
                                            << "stcPeriod1" << "1.684 sec";
    QTest::newRow("blinker period 0, 5 decimals") << "TfrmLB0201" << "LB0201" << "trbPeriod1" << int(Qt::Key_Home)
                                                  << 3 << "stcFreq1" << "40.00000 Hz";
    QTest::newRow("blinker period 0, 3 decimals") << "TfrmLB0201" << "LB0201" << "trbPeriod0" << int(Qt::Key_Home)
                                                  << 1 << "stcFreq0" << "40.000 Hz";
    QTest::newRow("16 outputs: DC1 is register 5") << "TfrmLD1601" << "LD1601" << "trbDC1" << int(Qt::Key_End) << 5
                                                   << "stcDC1" << "99.61 %";
    QTest::newRow("16 outputs: period 0 is register 2") << "TfrmLB1601" << "LB1601" << "trbPeriod0"
                                                        << int(Qt::Key_Home) << 2 << "stcPeriod0" << "0.025 sec";
    QTest::newRow("inverted duty") << "TfrmLB0401" << "LB0401" << "trbDC0" << int(Qt::Key_Home) << 2 << "stcDC0"
                                   << "100.00 %";
    QTest::newRow("plain blinker duty") << "TfrmLB1601" << "LB1601" << "trbDC0" << int(Qt::Key_Home) << 3 << "stcDC0"
                                        << "0.00 %";
}

void TestLedPanels::sliderWrites()
{
    QFETCH(QString, cls);
    QFETCH(QString, device);
    QFETCH(QString, slider);
    QFETCH(int, key);
    QFETCH(int, reg);
    QFETCH(QString, textName);
    QFETCH(QString, text);
    // This is the address the panel opens on: the entry of the kind's address list at defaultItem.
    const int address = led::findLedMember(cls)->addresses[static_cast<size_t>(led::findLedMember(cls)->defaultItem)];
    // arg(address, 2, 16) writes lower-case hex, such as "c0", into the population line.
    TestBoard tb(population(QStringLiteral("%1 0x%2\n").arg(device).arg(address, 2, 16)));
    QWidget *w = open(tb, cls);
    QTest::keyClick(child<QSlider>(w, slider), Qt::Key(key));
    const int value = key == Qt::Key_End ? 255 : 0;
    QCOMPARE(child<QLabel>(w, textName)->text(), text);
    QCOMPARE(display(w, reg), value ? QStringLiteral("FF") : QStringLiteral("00"));
    // With Auto Write on, a slider move sends exactly one request, and the register display shows
    // the value in hex.
    const auto rq = tb.requests();
    QCOMPARE(rq.size(), size_t(1));
    QCOMPARE(bytes(rq[0], 1, 8), writeByteFrame(address, reg, value));
    // panel(0) is the status text after the transfer.
    QCOMPARE(tb.panel(0), QStringLiteral("Transmission successful"));
    QCOMPARE(int(tb.board().i2cAs<sim::LedBlinkerDevice>(static_cast<uint8_t>(address))->reg(reg)), value);
}

// Each row gives the output, the switch code, the selector register, the byte written and the mode
// text. LD0801 output 5 at code 2 is 2 << 2 = 0x08 in register 6, and LD1601 output 12 at code 3
// is 0x03 in register 9. The byte keeps the other fields: LB0801's 0x55 with output 0 cleared
// gives 0x54, LD0201's 0xF0 becomes 0xF4, and LB0401's 0x55 with output 3 at 0 is 0x15.
void TestLedPanels::switchWrites_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("shadow");
    QTest::addColumn<QString>("mode");
    QTest::newRow("8 outputs: output 5 to PWM0") << "TfrmLD0801" << 5 << 2 << 6 << 0x08 << "PWM0";
    QTest::newRow("16 outputs: output 12") << "TfrmLD1601" << 12 << 3 << 9 << 0x03 << "PWM1";
    QTest::newRow("blinker: code 0 is on") << "TfrmLB0801" << 0 << 0 << 5 << 0x54 << "ON";
    QTest::newRow("2 outputs keep the unused fields") << "TfrmLD0201" << 1 << 1 << 5 << 0xF4 << "On";
    QTest::newRow("label style blinker") << "TfrmLB0401" << 3 << 0 << 5 << 0x15 << "On";
}

void TestLedPanels::switchWrites()
{
    QFETCH(QString, cls);
    QFETCH(int, output);
    QFETCH(int, code);
    QFETCH(int, reg);
    QFETCH(int, shadow);
    QFETCH(QString, mode);
    const led::LedMember &m = *led::findLedMember(cls);
    const int address = m.addresses[static_cast<size_t>(m.defaultItem)];
    TestBoard tb(population(QStringLiteral("%1 0x%2\n").arg(m.model).arg(address, 2, 16)));
    QWidget *w = open(tb, cls);
    clickSwitch(w, output, code);
    QCOMPARE(indication(w, output), mode);
    // The display shows the written byte as two upper-case hex digits.
    QCOMPARE(display(w, reg), QStringLiteral("%1").arg(shadow, 2, 16, QLatin1Char('0')).toUpper());
    const auto rq = tb.requests();
    QCOMPARE(rq.size(), size_t(1));
    QCOMPARE(bytes(rq[0], 1, 8), writeByteFrame(address, reg, shadow));
    QCOMPARE(int(tb.board().i2cAs<sim::LedBlinkerDevice>(static_cast<uint8_t>(address))->reg(reg)), shadow);
}

void TestLedPanels::autoWriteOffWritesNothing()
{
    TestBoard tb(population(QStringLiteral("LD0801 0xC0\n")));
    QWidget *w = open(tb, QStringLiteral("TfrmLD0801"));
    // This click unticks Auto Write, and the button text follows.
    QTest::mouseClick(autoWrite(w), Qt::LeftButton);
    QCOMPARE(autoWrite(w)->text(), QStringLiteral("Auto Write Off"));
    QTest::keyClick(child<QSlider>(w, QStringLiteral("trbDC0")), Qt::Key_End);
    clickSwitch(w, 7, 3);
    // The controls still update locally: DC0 at 255 shows in register 2, and output 7 at code 3
    // shows as 0xC0 in register 6.
    QCOMPARE(display(w, 2), QStringLiteral("FF"));
    QCOMPARE(display(w, 6), QStringLiteral("C0"));
    QCOMPARE(indication(w, 7), QStringLiteral("PWM1"));
    // Ticking it again sends nothing either.
    QTest::mouseClick(autoWrite(w), Qt::LeftButton);
    QCOMPARE(autoWrite(w)->text(), QStringLiteral("Auto Write On"));
    // Nothing is sent for the changes made while Auto Write was off, neither then nor when it
    // comes back on.
    QVERIFY(tb.requests().empty());
}

// stillOn says whether the panel keeps Auto Write on after a failed write: LD0401 and LB1601 turn
// it off, while LD0201 keeps it on.
void TestLedPanels::failedWrite_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>("stillOn");
    QTest::newRow("through WriteByte") << "TfrmLD0401" << false;
    QTest::newRow("blinker") << "TfrmLB1601" << false;
    QTest::newRow("LD0201 writes directly") << "TfrmLD0201" << true;
}

void TestLedPanels::failedWrite()
{
    QFETCH(QString, cls);
    QFETCH(bool, stillOn);
    TestBoard tb(population(QString()));  // nothing answers at the panel's address
    QWidget *w = open(tb, cls);
    QTest::keyClick(child<QSlider>(w, QStringLiteral("trbDC0")), Qt::Key_End);
    // The status reports that the address was not acknowledged.
    QCOMPARE(tb.panel(0), QStringLiteral("Slave address nAcked"));
    QCOMPARE(autoWrite(w)->isChecked(), stillOn);
    QCOMPARE(autoWrite(w)->text(), stillOn ? QStringLiteral("Auto Write On") : QStringLiteral("Auto Write Off"));
    QTest::keyClick(child<QSlider>(w, QStringLiteral("trbDC0")), Qt::Key_Home);
    // The second slider move is sent only if Auto Write stayed on, so there are two requests or
    // one.
    QCOMPARE(tb.requests().size(), size_t(stillOn ? 2 : 1));
}

// regs follow from the set-up. For 2 outputs: period 0 and duty 0x80 for each output, with DC1 at
// 0xFF, and the selector's 0xF0 with the last output's field at 3 gives 0xFC. For 4 and 16
// outputs, 0x55 becomes 0xD5; for 8 outputs, 0x00 becomes 0xC0.
void TestLedPanels::writeAll_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("address");
    QTest::addColumn<std::vector<int>>("frame");  // request bytes 1 ..
    QTest::addColumn<std::vector<int>>("regs");   // device registers from PSC0 on afterwards
    // Set-up before Write All with Auto Write off: DC1 to 255, the last output's switch to code 3.
    QTest::newRow("2 outputs") << "TfrmLD0201" << 0xC2
                               << std::vector<int>{12, 5, 5, 0, 0, 0xC2, 0x11, 0x00, 0x80, 0x00, 0xFF, 0xFC, 0, 0}
                               << std::vector<int>{0x00, 0x80, 0x00, 0xFF, 0xFC};
    QTest::newRow("4 outputs") << "TfrmLB0401" << 0xC4
                               << std::vector<int>{12, 5, 5, 0, 0, 0xC4, 0x11, 0xFF, 0x80, 0xFF, 0xFF, 0xD5, 0, 0}
                               << std::vector<int>{0xFF, 0x80, 0xFF, 0xFF, 0xD5};
    QTest::newRow("8 outputs") << "TfrmLD0801" << 0xC0
                               << std::vector<int>{13, 5, 6, 0, 0, 0xC0, 0x11, 0x00, 0x80, 0x00, 0xFF, 0x00, 0xC0, 0, 0}
                               << std::vector<int>{0x00, 0x80, 0x00, 0xFF, 0x00, 0xC0};
    QTest::newRow("16 outputs") << "TfrmLB1601" << 0xC0
                                << std::vector<int>{15, 5, 8, 0, 0, 0xC0, 0x12, 0xFF, 0x80, 0xFF, 0xFF, 0x55, 0x55, 0x55,
                                                    0xD5, 0, 0}
                                << std::vector<int>{0xFF, 0x80, 0xFF, 0xFF, 0x55, 0x55, 0x55, 0xD5};
}

void TestLedPanels::writeAll()
{
    QFETCH(QString, cls);
    QFETCH(int, address);
    QFETCH(std::vector<int>, frame);
    QFETCH(std::vector<int>, regs);
    const led::LedMember &m = *led::findLedMember(cls);
    TestBoard tb(population(QStringLiteral("%1 0x%2\n").arg(m.model).arg(address, 2, 16)));
    auto *device = tb.board().i2cAs<sim::LedBlinkerDevice>(static_cast<uint8_t>(address));
    // Registers the transfer must overwrite start out different.
    for (int r = m.prescalerRegister(0); r < device->layout().size; ++r)
        device->setReg(r, 0x33);
    QWidget *w = open(tb, cls);
    // Auto Write is turned off, so the set-up changes reach only the panel.
    QTest::mouseClick(autoWrite(w), Qt::LeftButton);
    QTest::keyClick(child<QSlider>(w, QStringLiteral("trbDC1")), Qt::Key_End);
    clickSwitch(w, m.outputs - 1, 3);
    QVERIFY(tb.requests().empty());
    click(w, QStringLiteral("btnWriteAll"));
    const auto rq = tb.requests();
    QCOMPARE(rq.size(), size_t(1));
    // bytes(r, from, to) takes bytes from to to inclusive, so 1 to 8 gives eight. The next line
    // expects zeros after the frame, up to byte 64.
    QCOMPARE(bytes(rq[0], 1, int(frame.size())), frame);
    QCOMPARE(bytes(rq[0], int(frame.size()) + 1, 64), std::vector<int>(64 - frame.size(), 0));
    for (int i = 0; i < int(regs.size()); ++i)
        QCOMPARE(int(device->reg(m.prescalerRegister(0) + i)), regs[static_cast<size_t>(i)]);
    // Write All acts whatever Auto Write says, and leaves it as it was, also when it fails.
    QVERIFY(!autoWrite(w)->isChecked());
    // Auto Write is re-ticked before the failing Write All, so the last check shows that the
    // failure left it on.
    QTest::mouseClick(autoWrite(w), Qt::LeftButton);
    tb.board().removeI2c(static_cast<uint8_t>(address));
    click(w, QStringLiteral("btnWriteAll"));
    QCOMPARE(tb.panel(0), QStringLiteral("Slave address nAcked"));
    QVERIFY(autoWrite(w)->isChecked());
}

// selectors go into the device's selector registers from firstSelector(), and inputs are the
// expected input displays. A field of 1 sets that output's input bit. 0x41 puts outputs 0 and 3 at
// 1, giving 0x09. On LD1601, 0x05 in the second selector gives 0x30 in edtReg0 for outputs 4 and
// 5, and 0x40 in the fourth gives 0x80 in edtReg1 for output 15.
void TestLedPanels::readInput_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<std::vector<int>>("selectors");  // written to the device
    QTest::addColumn<std::vector<int>>("request");    // bytes 1-7
    QTest::addColumn<QStringList>("inputs");          // edtReg0, edtReg1
    QTest::newRow("8 outputs: register 0") << "TfrmLD0801" << std::vector<int>{0x41, 0x00}
                                           << std::vector<int>{7, 5, 1, 1, 0, 0xC0, 0x00} << QStringList{"09"};
    QTest::newRow("16 outputs: from LS3 round to the inputs")
        << "TfrmLD1601" << std::vector<int>{0x00, 0x05, 0x00, 0x40} << std::vector<int>{7, 5, 1, 3, 0, 0xC0, 0x19}
        << QStringList{"30", "80"};
}

void TestLedPanels::readInput()
{
    QFETCH(QString, cls);
    QFETCH(std::vector<int>, selectors);
    QFETCH(std::vector<int>, request);
    QFETCH(QStringList, inputs);
    const led::LedMember &m = *led::findLedMember(cls);
    TestBoard tb(population(QStringLiteral("%1 0xC0\n").arg(m.model)));
    auto *device = tb.board().i2cAs<sim::LedBlinkerDevice>(0xC0);
    for (int i = 0; i < int(selectors.size()); ++i)
        device->setReg(device->firstSelector() + i, static_cast<uint8_t>(selectors[static_cast<size_t>(i)]));
    QWidget *w = open(tb, cls);
    // The button sends one read request, whose bytes 1 to 7 the row gives.
    click(w, QStringLiteral("btnReadInput"));
    const auto rq = tb.requests();
    QCOMPARE(rq.size(), size_t(1));
    QCOMPARE(bytes(rq[0], 1, 7), request);
    for (int r = 0; r < inputs.size(); ++r)
        QCOMPARE(display(w, r), inputs[r]);
}

void TestLedPanels::readAllWideMap_data()
{
    QTest::addColumn<bool>("autoWriteOn");
    QTest::newRow("Auto Write on") << true;
    QTest::newRow("Auto Write off") << false;
}

void TestLedPanels::readAllWideMap()
{
    QFETCH(bool, autoWriteOn);
    TestBoard tb(population(QStringLiteral("LD1601 0xC0\n")));
    auto *device = tb.board().i2cAs<sim::LedBlinkerDevice>(0xC0);
    // Registers 2 to 9 get period 0 = 0x10, duty 0 = 0x20, period 1 = 0x30, duty 1 = 0x40, then
    // selectors 0x55, 0x00, 0x00 and 0x45. Indexes 0 and 1 are not written.
    const uint8_t regs[] = {0, 0, 0x10, 0x20, 0x30, 0x40, 0x55, 0x00, 0x00, 0x45};
    for (int r = 2; r < 10; ++r)
        device->setReg(r, regs[r]);
    QWidget *w = open(tb, QStringLiteral("TfrmLD1601"));
    if (!autoWriteOn)
        QTest::mouseClick(autoWrite(w), Qt::LeftButton);
    // Read All is one 10-byte read. Moving the controls to the values read writes nothing, whether
    // Auto Write is on or off.
    click(w, QStringLiteral("btnReadAll"));
    auto rq = tb.requests();
    QCOMPARE(rq.size(), size_t(1));  // the slider and switch changes write nothing
    QCOMPARE(bytes(rq[0], 1, 7), (std::vector<int>{7, 5, 1, 10, 0, 0xC0, 0x11}));
    // The first byte (INPUT1: outputs 12, 13 and 15 on) and the tenth (INPUT0: outputs 0-3 on).
    QCOMPARE(display(w, 1), QStringLiteral("B0"));
    QCOMPARE(display(w, 0), QStringLiteral("0F"));
    const QStringList shown{"10", "20", "30", "40", "55", "00", "00", "45"};
    for (int r = 2; r < 10; ++r)
        QCOMPARE(display(w, r), shown[r - 2]);
    QCOMPARE(child<QSlider>(w, QStringLiteral("trbPeriod0"))->value(), 0x10);
    QCOMPARE(child<QSlider>(w, QStringLiteral("trbDC1"))->value(), 0x40);
    // (0x10 + 1) / 152 = 0.112 s, and a duty of 0x40 / 256 = 25.00 %.
    QCOMPARE(child<QLabel>(w, QStringLiteral("stcPeriod0"))->text(), QStringLiteral("0.112 sec"));
    QCOMPARE(child<QLabel>(w, QStringLiteral("stcDC1"))->text(), QStringLiteral("25.00 %"));
    QCOMPARE(child<ui::FourPositionSwitch>(w, QStringLiteral("vswLED3"))->position(), 1);
    QCOMPARE(indication(w, 3), QStringLiteral("ON"));
    // Output 14's field in 0x45 is 0, which is off.
    QCOMPARE(indication(w, 14), QStringLiteral("OFF"));
    QCOMPARE(indication(w, 15), QStringLiteral("ON"));
    QCOMPARE(autoWrite(w)->isChecked(), autoWriteOn);
    QCOMPARE(autoWrite(w)->text(), autoWriteOn ? QStringLiteral("Auto Write On") : QStringLiteral("Auto Write Off"));
    // The shadows now hold what was read: a switch change sends the device's other fields.
    if (autoWriteOn) {
        tb.clearRecord();
        clickSwitch(w, 0, 0);
        rq = tb.requests();
        QCOMPARE(rq.size(), size_t(1));
        // Output 0 at code 0 clears the lowest field of the 0x55 that was read, giving 0x54 in
        // register 6.
        QCOMPARE(bytes(rq[0], 1, 8), writeByteFrame(0xC0, 6, 0x54));
    }
}

void TestLedPanels::failingReadsChangeNothing()
{
    // No device answers at the panel's address, so both reads below fail.
    TestBoard tb(population(QString()));
    QWidget *w = open(tb, QStringLiteral("TfrmLD0801"));
    // Auto Write is off for the switch click, so the shadow becomes 0x08 only locally, and then
    // Auto Write is turned back on.
    QTest::mouseClick(autoWrite(w), Qt::LeftButton);
    clickSwitch(w, 5, 2);
    QTest::mouseClick(autoWrite(w), Qt::LeftButton);
    tb.clearRecord();
    click(w, QStringLiteral("btnReadAll"));
    click(w, QStringLiteral("btnReadInput"));
    // Both failing reads are still sent and logged.
    QCOMPARE(tb.requests().size(), size_t(2));
    QCOMPARE(tb.panel(0), QStringLiteral("Slave address nAcked"));
    // The failed reads leave everything as it was: the input display blank, the selector display
    // and the kind's shadow at 0x08, the slider at 128, the switch at 2 and Auto Write on.
    QCOMPARE(display(w, 0), QString());
    QCOMPARE(display(w, 1), QStringLiteral("00"));
    QCOMPARE(display(w, 6), QStringLiteral("08"));
    QCOMPARE(child<QSlider>(w, QStringLiteral("trbDC0"))->value(), 128);
    QCOMPARE(child<ui::FourPositionSwitch>(w, QStringLiteral("vswLED5"))->position(), 2);
    // Index 1 of the shadows belongs to register 6, the second selector.
    QCOMPARE(int(led::selectorShadows(*led::findLedMember(QStringLiteral("TfrmLD0801")))[1]), 0x08);
    QVERIFY(autoWrite(w)->isChecked());
    QCOMPARE(child<QLabel>(w, QStringLiteral("stcFreq0"))->text(), QStringLiteral("152.000 Hz"));
}

void TestLedPanels::shadowsOutliveTheWindow()
{
    TestBoard tb(population(QStringLiteral("LD0801 0xC0\n")));
    QWidget *w = open(tb, QStringLiteral("TfrmLD0801"));
    clickSwitch(w, 5, 2);
    // Output 5 at code 2 makes the kind's shadow 0x08.
    QCOMPARE(bytes(tb.requests().at(0), 1, 8), writeByteFrame(0xC0, 6, 0x08));
    QPointer<QWidget> gone = w;
    // Closing deletes the window later, so QTRY_VERIFY waits until the QPointer sees it gone.
    tb.main().mdiArea()->closeAllSubWindows();
    QTRY_VERIFY(gone.isNull());
    w = open(tb, QStringLiteral("TfrmLD0801"));
    // The new window shows the form values ...
    QCOMPARE(child<ui::FourPositionSwitch>(w, QStringLiteral("vswLED5"))->position(), 0);
    QCOMPARE(display(w, 6), QStringLiteral("00"));
    QCOMPARE(indication(w, 5), QStringLiteral("OFF"));
    // ... while the kind's shadow kept output 5 at PWM0.
    clickSwitch(w, 4, 1);
    // Output 4 at code 1 adds 0x01 to the kept 0x08, so 0x09 goes out even though the new window
    // showed 00.
    QCOMPARE(bytes(tb.requests().at(0), 1, 8), writeByteFrame(0xC0, 6, 0x09));
    QCOMPARE(display(w, 6), QStringLiteral("09"));
}

void TestLedPanels::addressChoice()
{
    TestBoard tb(population(QStringLiteral("LD0401 0xC6\n")));
    QWidget *w = open(tb, QStringLiteral("TfrmLD0401"));
    auto *cmb = child<QComboBox>(w, QStringLiteral("cmbAddress"));
    // LD0401 offers 0xC4, its default, and 0xC6.
    QCOMPARE(cmb->count(), 2);
    QCOMPARE(w->property("deviceAddress").toInt(), 0xC4);
    // Moving the address box changes the property and sends nothing.
    QTest::keyClick(cmb, Qt::Key_Down);
    QCOMPARE(cmb->currentText(), QStringLiteral("0xC6"));
    QCOMPARE(w->property("deviceAddress").toInt(), 0xC6);
    QVERIFY(tb.requests().empty());
    QTest::keyClick(child<QSlider>(w, QStringLiteral("trbPeriod0")), Qt::Key_End);
    // The write now goes to 0xC6: period 0 at 255 in register 1.
    QCOMPARE(bytes(tb.requests().at(0), 1, 8), writeByteFrame(0xC6, 1, 0xFF));
    // The shell sets the address through the property.
    QVERIFY(w->setProperty("deviceAddress", 0xC4));
    tb.clearRecord();
    QTest::keyClick(child<QSlider>(w, QStringLiteral("trbPeriod0")), Qt::Key_Home);
    // The write goes to 0xC4 even though no device sits there, and the request is still logged.
    QCOMPARE(bytes(tb.requests().at(0), 1, 8), writeByteFrame(0xC4, 1, 0x00));
}

void TestLedPanels::screenshots()
{
    // Set TARROW_SCREENSHOT_DIR to look at the panels.
    const QString dir = qEnvironmentVariable("TARROW_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("TARROW_SCREENSHOT_DIR not set");
    // Saves one PNG per kind, named by its class, after two switch clicks and an input read, so
    // the picture shows a changed state.
    for (const auto &m : led::ledMembers()) {
        TestBoard tb;
        tb.main().resize(1200, 860);
        tb.main().show();
        QWidget *w = open(tb, m.className);
        // Waits until the main window is exposed, so grab() has something drawn to capture.
        QVERIFY(QTest::qWaitForWindowExposed(&tb.main()));
        clickSwitch(w, 1, 2);
        clickSwitch(w, 0, 3);
        click(w, QStringLiteral("btnReadInput"));
        QVERIFY(tb.main().grab().save(dir + QStringLiteral("/%1.png").arg(m.className)));
    }
}

QTEST_MAIN(TestLedPanels)
#include "tst_led_panels.moc"
