// The LED segment driver panel on the virtual board: segment boxes, the control byte, Write All
// of the five registers, the status read and the picture of the digits.
#include "PanelFixture.h"

#include "panels/common/DigitDisplay.h"
#include "panels/common/IndicatorLed.h"
#include "panels/common/LedMatrixDisplay.h"
#include "panels/common/SegmentDigitDisplay.h"
#include "sim/models/SegmentDriverDevice.h"

#include <QSlider>

using namespace tarrow;
using namespace tarrow::test;
using sim::SegmentDriverDevice;

namespace {

// The panel opens on 0x70.
const QString kPopulation = QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\nLS0401 0x70\n");

QString display(QWidget *w, const QString &name)
{
    return child<ui::LedMatrixDisplay>(w, name)->text();
}

QCheckBox *segment(QWidget *w, int digit, int bit)
{
    return child<QCheckBox>(w, QStringLiteral("chbDigit%1Bit%2").arg(digit).arg(bit));
}

QCheckBox *controlBox(QWidget *w, int tag)
{
    return child<QCheckBox>(w, QStringLiteral("chbControl%1").arg(tag));
}

}  // namespace

class TestLS0401 : public QObject {
    Q_OBJECT
private slots:
    void segmentBoxWritesItsDigit();
    void controlBitsAndCurrentComposeControlByte();
    void writeAllSendsFiveRegisters();
    void readStatus_data();
    void readStatus();
};

void TestLS0401::segmentBoxWritesItsDigit()
{
    TestBoard tb(kPopulation);
    QWidget *w = openPanel(tb, QStringLiteral("TfrmLS0401"));
    QCOMPARE(w->windowTitle(), QStringLiteral("LS0401 LED Driver"));
    auto *dev = tb.board().i2cAs<SegmentDriverDevice>(0x70);
    QCOMPARE(segment(w, 2, 7)->text(), QStringLiteral("Bit 7"));
    QCOMPARE(segment(w, 2, 7)->property("tag").toInt(), 7);

    segment(w, 2, 7)->click();
    segment(w, 2, 0)->click();
    QCOMPARE(display(w, QStringLiteral("edtDigit2")), QStringLiteral("81"));
    QCOMPARE(transfers(tb.requests()), QStringList({"70 W 02 80", "70 W 02 81"}));
    QCOMPARE(dev->reg(2), uint8_t(0x81));
    QCOMPARE(dev->reg(1), uint8_t(0));

    // Unticking clears the bit; with Auto Write off nothing is sent but the display follows.
    tb.clearRecord();
    auto *autoBox = child<QCheckBox>(w, QStringLiteral("chbAuto"));
    autoBox->click();
    QCOMPARE(autoBox->text(), QStringLiteral("Auto Write Off"));
    segment(w, 2, 7)->click();
    QCOMPARE(display(w, QStringLiteral("edtDigit2")), QStringLiteral("01"));
    QVERIFY(tb.requests().empty());

    // A failed automatic write (nobody at 0x76) switches Auto Write off.
    autoBox->click();
    child<QComboBox>(w, QStringLiteral("cmbAddress"))->setCurrentIndex(3);
    emit child<QComboBox>(w, QStringLiteral("cmbAddress"))->activated(3);
    segment(w, 1, 3)->click();
    QCOMPARE(transfers(tb.requests()), QStringList({"76 W 01 08"}));
    QVERIFY(!autoBox->isChecked());
    QCOMPARE(autoBox->text(), QStringLiteral("Auto Write Off"));
}

void TestLS0401::controlBitsAndCurrentComposeControlByte()
{
    TestBoard tb(kPopulation);
    QWidget *w = openPanel(tb, QStringLiteral("TfrmLS0401"));
    auto *dev = tb.board().i2cAs<SegmentDriverDevice>(0x70);
    auto *picture = child<ui::SegmentDigitDisplay>(w, QStringLiteral("pnlDigits"));
    QVERIFY(!child<QWidget>(w, QStringLiteral("grbDigit3"))->isVisibleTo(w));

    child<QSlider>(w, QStringLiteral("trbBright"))->setValue(7);
    QCOMPARE(child<ui::TDigitDisplay>(w, QStringLiteral("ledCurrent"))->text(), QStringLiteral("21"));
    QCOMPARE(display(w, QStringLiteral("edtControl")), QStringLiteral("70"));

    controlBox(w, 0)->click();  // Dynamic mode
    QVERIFY(child<QWidget>(w, QStringLiteral("grbDigit3"))->isVisibleTo(w));
    QVERIFY(child<QWidget>(w, QStringLiteral("grbDigit4"))->isVisibleTo(w));
    controlBox(w, 1)->click();  // Digits 1 and 3 on
    segment(w, 3, 6)->click();
    segment(w, 4, 6)->click();  // digit 4 is blanked: its pair is off
    QCOMPARE(transfers(tb.requests()),
             QStringList({"70 W 00 70", "70 W 00 71", "70 W 00 73", "70 W 03 40", "70 W 04 40"}));
    QCOMPARE(dev->reg(0), uint8_t(0x73));
    QCOMPARE(dev->litSegments(3), uint8_t(0x40));
    QCOMPARE(dev->litSegments(4), uint8_t(0x00));
    // The picture shows what the device shows.
    for (int d = 1; d <= 4; ++d)
        QCOMPARE(picture->litSegments(d - 1), dev->litSegments(d));
    QCOMPARE(picture->segments(3), uint8_t(0x40));  // set, drawn dark

    // The slider keeps the low bits; the test bit lights everything the mode drives.
    tb.clearRecord();
    child<QSlider>(w, QStringLiteral("trbBright"))->setValue(2);
    controlBox(w, 3)->click();
    controlBox(w, 0)->click();  // back to static: digits 3 and 4 hidden
    QCOMPARE(transfers(tb.requests()), QStringList({"70 W 00 23", "70 W 00 2B", "70 W 00 2A"}));
    QCOMPARE(child<ui::TDigitDisplay>(w, QStringLiteral("ledCurrent"))->text(), QStringLiteral("06"));
    QVERIFY(!child<QWidget>(w, QStringLiteral("grbDigit4"))->isVisibleTo(w));
    for (int d = 1; d <= 4; ++d)
        QCOMPARE(picture->litSegments(d - 1), dev->litSegments(d));
    QCOMPARE(dev->litSegments(2), uint8_t(0xFF));
    QCOMPARE(dev->litSegments(3), uint8_t(0x00));
}

void TestLS0401::writeAllSendsFiveRegisters()
{
    TestBoard tb(kPopulation);
    auto *dev = tb.board().i2cAs<SegmentDriverDevice>(0x70);
    for (int r = 0; r < 5; ++r)
        dev->setReg(r, 0xEE);
    QWidget *w = openPanel(tb, QStringLiteral("TfrmLS0401"));
    QTest::mouseClick(child<QAbstractButton>(w, QStringLiteral("btnWriteAll")), Qt::LeftButton);
    QCOMPARE(tb.requests().size(), size_t(1));
    const Report rq = tb.requests()[0];
    QCOMPARE(int(rq[3]), 5);                                                // NumBytes
    QCOMPARE(bytes(rq, 6, 13), std::vector<int>({0x70, 0, 0, 0, 0, 0, 0, 0}));  // sub-address 0, five zeros
    for (int r = 0; r < 5; ++r)
        QCOMPARE(dev->reg(r), uint8_t(0));

    // After edits with Auto Write off, Write All sends the five values in order; the sixth byte
    // the transfer carries does not wrap onto the control register.
    child<QCheckBox>(w, QStringLiteral("chbAuto"))->click();
    child<QSlider>(w, QStringLiteral("trbBright"))->setValue(5);
    controlBox(w, 0)->click();
    segment(w, 1, 0)->click();
    segment(w, 2, 1)->click();
    segment(w, 3, 2)->click();
    segment(w, 4, 7)->click();
    tb.clearRecord();
    QTest::mouseClick(child<QAbstractButton>(w, QStringLiteral("btnWriteAll")), Qt::LeftButton);
    QCOMPARE(tb.requests().size(), size_t(1));
    QCOMPARE(bytes(tb.requests()[0], 1, 13),
             std::vector<int>({12, 5, 5, 0, 0, 0x70, 0x00, 0x51, 0x01, 0x02, 0x04, 0x80, 0x00}));
    const std::vector<int> expected{0x51, 0x01, 0x02, 0x04, 0x80};
    for (int r = 0; r < 5; ++r)
        QCOMPARE(int(dev->reg(r)), expected[static_cast<size_t>(r)]);
    QCOMPARE(tb.panel(0), QStringLiteral("Transmission successful"));
}

void TestLS0401::readStatus_data()
{
    QTest::addColumn<QString>("population");
    QTest::addColumn<int>("control");
    QTest::addColumn<bool>("lit");
    QTest::newRow("normal 0x80 lights") << kPopulation << 0x70 << true;
    QTest::newRow("test 0x81 stays dark") << kPopulation << 0x78 << false;
    QTest::newRow("no device: unchanged") << QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\n") << 0 << true;
}

void TestLS0401::readStatus()
{
    QFETCH(QString, population);
    QFETCH(int, control);
    QFETCH(bool, lit);
    TestBoard tb(population);
    if (auto *dev = tb.board().i2cAs<SegmentDriverDevice>(0x70))
        dev->setReg(0, static_cast<uint8_t>(control));
    QWidget *w = openPanel(tb, QStringLiteral("TfrmLS0401"));
    auto *led = child<ui::IndicatorLed>(w, QStringLiteral("ledStatus"));
    led->setLit(true);  // as after an earlier read of 0x80
    QTest::mouseClick(child<QAbstractButton>(w, QStringLiteral("btnReadStatus")), Qt::LeftButton);
    QCOMPARE(transfers(tb.requests()), QStringList({"70 R #1"}));
    QCOMPARE(led->isLit(), lit);
}

QTEST_MAIN(TestLS0401)
#include "tst_ls0401.moc"
