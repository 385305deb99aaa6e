// The 12-bit PWM LED driver panel on the virtual board: the register pair a slider or full box
// writes, PRESCALE, Write All's two transfers, Read All's two reads, the reset, the export file.
#include "LedDriverFixture.h"

#include "panels/common/StateCaptionBox.h"
#include "shell/Catalogue.h"
#include "panels/led/LP1601.h"
#include "sim/models/LP1601Device.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

using namespace tarrow;
using namespace tarrow::test;

namespace {

// The board description passed to the fixture: one LP1601 at address 0xC0.
const QString kDevice = QStringLiteral("LP1601 0xC0\n");

// Two uppercase, zero-padded hex digits: 10 gives 0A.
QString hex2(int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); }

// "C0 W 00 31 04 ..." for the given register and bytes.
QString frame(int reg, const std::vector<uint8_t> &data, int from, int count)
{
    // data is indexed by register number, so from is both the first index copied and, for a Write
    // All frame, the start register.
    QString s = QStringLiteral("C0 W ") + hex2(reg);
    for (int i = from; i < from + count; ++i)
        s += QLatin1Char(' ') + hex2(data[static_cast<size_t>(i)]);
    return s;
}

// Fails reads that start at a given register, to break one of Read All's two reads.
class FailingReads : public sim::LP1601Device {
public:
    int failAt = -1;
    // A read starting at failAt returns false; the && short-circuits, so the base read never runs
    // and fills no bytes.
    bool read(std::span<uint8_t> out) override { return pointer() != failAt && LP1601Device::read(out); }
};

}  // namespace

class TestLP1601 : public QObject {
    Q_OBJECT
private slots:
    void startState();
    void opensFromCatalogue();
    void outputWrites_data();
    void outputWrites();
    void prescale_data();
    void prescale();
    void allLedAndModes();
    void writeAll();
    void readAll();
    void readAllFails_data();
    void readAllFails();
    void reset();
    void exportAfterCreation();
    void failedExportKeepsOldFile();
};

void TestLP1601::startState()
{
    LedDriverFixture f(kDevice, QStringLiteral("TfrmLP1601"));
    QCOMPARE(f.w->windowTitle(), QStringLiteral("LP1601 16-channel 12-bit LED driver"));
    // 0x31 and 0x04 are the mode bytes after reset. 0x31 includes the sleep bit 0x10, hence the
    // red low-power caption.
    QCOMPARE(f.c<QGroupBox>("grbMode1")->title(), QStringLiteral("Mode 1 = 0x31"));
    QCOMPARE(f.c<QGroupBox>("grbMode2")->title(), QStringLiteral("Mode 2 = 0x04"));
    QCOMPARE(f.c<TStateCaptionBox>("chbSleep")->caption(),
             QStringLiteral("<FONT color=\"#FF0000\">Low-power mode (oscillator off)</FONT>"));
    // The frequency shown for the default prescaler 0x1E, which is 30.
    QCOMPARE(f.c<QLabel>("lblFrequency")->text(), QStringLiteral("197 Hz"));
    QCOMPARE(f.c<QCheckBox>("chbLEDOff15")->text(), QStringLiteral("LED15 Full Off"));
    QVERIFY(f.c<QCheckBox>("chbLEDOff15")->isChecked());
    // Slider 31 is output 15's OFF count. 1000 is a count of 0 with the full-off flag 0x1000 set,
    // matching the ticked box above.
    QCOMPARE(f.c<QLabel>("lblValue31")->text(), QStringLiteral("1000"));
    QCOMPARE(f.c<QLabel>("trbDC30Caption")->text(), QStringLiteral("LED15 ON"));
    auto *tabs = f.c<QTabWidget>("pgcPWM");
    // Four pages of four outputs each, plus one page for the ALL LED registers.
    QCOMPARE(tabs->count(), 5);
    QCOMPARE(tabs->tabText(2), QStringLiteral("PWM 8 to 11 "));
    QCOMPARE(f.c<QLineEdit>("edtAddress")->text(), QStringLiteral("C0"));
    // Opening the panel sends nothing on the bus.
    QVERIFY(f.sent().isEmpty());
}

void TestLP1601::opensFromCatalogue()
{
    TestBoard tb(withProbes(kDevice));
    showMain(tb);
    // The catalogue title has two spaces after the part name, and indexOf gives -1 when no entry
    // matches.
    const int i = catalogue::indexOf(QStringLiteral("LP1601  16-channel LED Driver with 12-bit PWM"));
    QVERIFY(i >= 0);
    QWidget *w = catalogue::open(&tb.main(), catalogue::entries()[static_cast<size_t>(i)]);
    QVERIFY(qobject_cast<TfrmLP1601 *>(w));
    QCOMPARE(w->findChild<QLineEdit *>("edtAddress")->text(), QStringLiteral("C0"));
    // Clearing the record drops the traffic from opening, so only the slider's write is compared.
    tb.clearRecord();
    w->findChild<QSlider *>("trbDC2")->setValue(1);
    // Slider 2 is output 1's ON count, at registers 0x0A/0x0B = 0x06 + 2 × 2.
    QCOMPARE(transfers(tb.requests()), QStringList{"C0 W 0A 01 00 00"});
}

void TestLP1601::outputWrites_data()
{
    // Slider index s maps to register 0x06 + 2s (low byte) and 0x07 + 2s (high byte); even indexes
    // are ON counts and odd ones OFF counts. Bit 4 of the high byte is the full flag: it appears
    // in the value text but not in the percent, which is count / 4096.
    QTest::addColumn<QString>("box");       // a full box clicked first ("" for none)
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("frames");  // an array write carries one byte more than its count of data
    QTest::addColumn<QString>("valueText");
    QTest::addColumn<QString>("percent");
    // Output 3's turn-off slider (index 7, registers 0x14/0x15).
    QTest::newRow("off slider, full off unticked") << "chbLEDOff3" << 7 << 2048
                                                   << QStringList{"C0 W 14 00 00 00", "C0 W 14 00 08 00"} << "0800" << "50.00%";
    // The click sets output 0's full-on flag (high byte 10). Then 4095 = 0xFFF is written with the
    // flag kept, as FF 1F, and 4095 / 4096 gives 99.98%.
    QTest::newRow("full on box of output 0") << "chbLEDOn0" << 0 << 4095 << QStringList{"C0 W 06 00 10 00", "C0 W 06 FF 1F 00"}
                                             << "1FFF" << "99.98%";
    // Output 15's full-off flag is still set from the start, so count 1 is written as 01 10 and
    // shown as 1001. 1 / 4096 gives 0.02%.
    QTest::newRow("last slider") << "" << 31 << 1 << QStringList{"C0 W 44 01 10 00"} << "1001" << "0.02%";
}

void TestLP1601::outputWrites()
{
    QFETCH(QString, box);
    QFETCH(int, slider);
    QFETCH(int, position);
    QFETCH(QStringList, frames);
    QFETCH(QString, valueText);
    QFETCH(QString, percent);
    LedDriverFixture f(kDevice, QStringLiteral("TfrmLP1601"));
    if (!box.isEmpty())
        QTest::mouseClick(f.c<QCheckBox>(box), Qt::LeftButton);
    f.c<QSlider>(QStringLiteral("trbDC%1").arg(slider))->setValue(position);
    QCOMPARE(f.sent(), frames);
    QCOMPARE(f.c<QLabel>(QStringLiteral("lblValue%1").arg(slider))->text(), valueText);
    QCOMPARE(f.c<QLabel>(QStringLiteral("lblPercent%1").arg(slider))->text(), percent);
    // The device model and the panel's shared image must both hold the value the label shows.
    auto *dev = f.tb.board().i2cAs<sim::LP1601Device>(0xC0);
    const int v = valueText.toInt(nullptr, 16);
    QCOMPARE(int(dev->reg(0x06 + 2 * slider)), v & 0xFF);
    QCOMPARE(int(dev->reg(0x07 + 2 * slider)), v >> 8);
    QCOMPARE(int(TfrmLP1601::image()[static_cast<size_t>(0x07 + 2 * slider)]), v >> 8);

    // Ticking the full-off box at the same position sets bit 4 of the high byte.
    if (box == QLatin1String("chbLEDOff3")) {
        QTest::mouseClick(f.c<QCheckBox>(box), Qt::LeftButton);
        QCOMPARE(f.sent(), QStringList{"C0 W 14 00 18 00"});
        QCOMPARE(f.c<QLabel>("lblValue7")->text(), QStringLiteral("1800"));
        // With full off set, the device reports zero duty whatever the count.
        QCOMPARE(dev->dutyPercent(3), 0.0);
    }
}

// The expected texts fit 25 MHz / (4096 × (value + 1)), rounded to whole hertz. For example, 3
// gives 25,000,000 / 16,384 ≈ 1526, and 121 gives 25,000,000 / 499,712 ≈ 50.
void TestLP1601::prescale_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("frequency");
    QTest::newRow("3") << 3 << "0x03" << "1526 Hz";
    QTest::newRow("255") << 255 << "0xFF" << "24 Hz";
    QTest::newRow("121") << 121 << "0x79" << "50 Hz";
}

void TestLP1601::prescale()
{
    QFETCH(int, value);
    QFETCH(QString, hex);
    QFETCH(QString, frequency);
    LedDriverFixture f(kDevice, QStringLiteral("TfrmLP1601"));
    f.c<QSlider>("trbPrescale")->setValue(value);
    QCOMPARE(f.c<QLabel>("lblPrescale")->text(), hex);
    QCOMPARE(f.c<QLabel>("lblFrequency")->text(), frequency);
    // hex.mid(2) drops the "0x"; the PRESCALE frame also ends in the extra 00.
    QCOMPARE(f.sent(), QStringList{QStringLiteral("C0 W FE ") + hex.mid(2) + QStringLiteral(" 00")});
    // The device sleeps after reset, so it takes the prescaler.
    QCOMPARE(int(f.tb.board().i2cAs<sim::LP1601Device>(0xC0)->reg(0xFE)), value);
}

void TestLP1601::allLedAndModes()
{
    LedDriverFixture f(kDevice, QStringLiteral("TfrmLP1601"));
    auto *dev = f.tb.board().i2cAs<sim::LP1601Device>(0xC0);
    // Page 4 holds the ALL LED controls.
    f.c<QTabWidget>("pgcPWM")->setCurrentIndex(4);
    // ALL LED OFF with its full box ticked, then unticked: every output's OFF pair follows.
    f.c<QSlider>("trbAllOff")->setValue(0x800);
    QTest::mouseClick(f.c<QCheckBox>("chbAll_LED_Off"), Qt::LeftButton);
    // The full-off box starts ticked, so 0x800 goes out with the flag as 00 18. The click then
    // clears the flag, giving 00 08.
    QCOMPARE(f.sent(), (QStringList{"C0 W FC 00 18 00", "C0 W FC 00 08 00"}));
    QCOMPARE(f.c<QLabel>("lblAllOffValue")->text(), QStringLiteral("0800"));
    QCOMPARE(f.c<QLabel>("lblAllOffPercent")->text(), QStringLiteral("50.00%"));
    QCOMPARE(dev->dutyPercent(9), 50.0);

    // MODE1 box, MODE2 box and OUTNE: image byte written whole, captions follow.
    QTest::mouseClick(f.c<QCheckBox>("chbSleep"), Qt::LeftButton);
    QCOMPARE(f.c<TStateCaptionBox>("chbSleep")->caption(), QStringLiteral("<FONT color=\"#008000\">Normal mode</FONT>"));
    // Clearing sleep takes bit 4 off 0x31, leaving 0x21.
    QCOMPARE(f.c<QGroupBox>("grbMode1")->title(), QStringLiteral("Mode 1 = 0x21"));
    QTest::mouseClick(f.c<QCheckBox>("chbINVRT"), Qt::LeftButton);
    QCOMPARE(f.c<TStateCaptionBox>("chbINVRT")->caption(), QStringLiteral("Outputs inverted"));
    f.c<QComboBox>("cmbOUTNE")->setCurrentIndex(2);
    // INVRT sets bit 4 of MODE 2 (0x04 becomes 0x14). OUTNE index 2 then goes into the low two
    // bits (0x14 becomes 0x16).
    QCOMPARE(f.c<QGroupBox>("grbMode2")->title(), QStringLiteral("Mode 2 = 0x16"));
    typeInto(f.c<QLineEdit>("edtSUBADR2"), QStringLiteral("c"));
    leave(f.w);  // one character: completed to "0C" on leaving
    // SUBADR2 is register 0x03, and each of the two MODE 2 changes sends its own frame.
    QCOMPARE(f.sent(), (QStringList{"C0 W 00 21", "C0 W 01 14", "C0 W 01 16", "C0 W 03 0C"}));
    QCOMPARE(int(dev->reg(0x01)), 0x16);
    QCOMPARE(int(TfrmLP1601::image()[3]), 0x0C);

    // While asleep no longer, the device ignores a new prescaler.
    f.c<QSlider>("trbPrescale")->setValue(100);
    // 0x1E is the default from reset, not the 100 the slider asked for.
    QCOMPARE(int(dev->reg(0xFE)), 0x1E);
}

void TestLP1601::writeAll()
{
    LedDriverFixture f(kDevice, QStringLiteral("TfrmLP1601"));
    f.c<QCheckBox>("chbAutoWrite")->click();  // off: the slider changes only the image
    // Slider 25 is output 12's OFF count, at registers 0x38/0x39.
    f.c<QSlider>("trbDC25")->setValue(0xABC);
    QVERIFY(f.sent().isEmpty());
    QTest::mouseClick(f.c<QPushButton>("btnWriteAll"), Qt::LeftButton);
    const auto &img = TfrmLP1601::image();
    const std::vector<uint8_t> data(img.begin(), img.end());
    // Write All sends registers 0x00-0x30 (49 bytes) in one transfer and 0x30-0x45 (22 bytes) in a
    // second, so register 0x30 goes out in both. Only the second frame carries the trailing 00.
    QCOMPARE(f.sent(), (QStringList{frame(0x00, data, 0, 49), frame(0x30, data, 0x30, 22) + QStringLiteral(" 00")}));
    auto *dev = f.tb.board().i2cAs<sim::LP1601Device>(0xC0);
    for (int r = 0; r < TfrmLP1601::kImageSize; ++r)
        QCOMPARE(int(dev->reg(r)), int(img[static_cast<size_t>(r)]));
    // 0x06 + 50 is 0x38, which holds the low byte of 0xABC.
    QCOMPARE(int(dev->reg(0x06 + 50)), 0xBC);
    QCOMPARE(int(dev->reg(0x07 + 50)), 0x1A);  // output 12's full-off flag stays

    // A failing first transfer stops Write All.
    f.tb.board().removeI2c(0xC0);
    QTest::mouseClick(f.c<QPushButton>("btnWriteAll"), Qt::LeftButton);
    // The failed frame is still recorded, so exactly one frame appears.
    QCOMPARE(f.sent().size(), 1);
}

void TestLP1601::readAll()
{
    LedDriverFixture f(kDevice, QStringLiteral("TfrmLP1601"));
    auto *dev = f.tb.board().i2cAs<sim::LP1601Device>(0xC0);
    dev->setReg(0x01, 0x19);  // INVRT, OCH, OUTNE 1
    dev->setReg(0x04, 0x9A);
    dev->setReg(0x0C, 0x34);  // LED1_OFF_L / _H: count 0xF34, full off
    dev->setReg(0x0D, 0x1F);
    dev->setReg(0x44, 0x22);  // LED15_OFF (second read): count 0x322
    dev->setReg(0x45, 0x03);
    QTest::mouseClick(f.c<QPushButton>("btnReadAll"), Qt::LeftButton);
    // Read All first writes MODE 1 as 0x31. It then reads 62 bytes from 0x00 (0x00-0x3D) and 8
    // bytes from 0x3E (0x3E-0x45), 70 registers in all.
    QCOMPARE(f.sent(), (QStringList{"C0 W 00 31", "C0 R 00 #62", "C0 R 3E #8"}));
    // The slider takes only the 12-bit count 0xF34 and the flag goes to the box; the value label
    // shows both.
    QCOMPARE(f.c<QSlider>("trbDC3")->value(), 0xF34);
    QVERIFY(f.c<QCheckBox>("chbLEDOff1")->isChecked());
    QCOMPARE(f.c<QLabel>("lblValue3")->text(), QStringLiteral("1F34"));
    QCOMPARE(f.c<QSlider>("trbDC31")->value(), 0x322);
    QVERIFY(!f.c<QCheckBox>("chbLEDOff15")->isChecked());
    QCOMPARE(f.c<QLabel>("lblValue31")->text(), QStringLiteral("0322"));
    // 0x322 is 802, and 802 / 4096 gives 19.58%.
    QCOMPARE(f.c<QLabel>("lblPercent31")->text(), QStringLiteral("19.58%"));
    QCOMPARE(f.c<QComboBox>("cmbOUTNE")->currentIndex(), 1);
    QCOMPARE(f.c<TStateCaptionBox>("chbOCH")->caption(), QStringLiteral("Outputs changed on ACK"));
    QCOMPARE(f.c<QGroupBox>("grbMode2")->title(), QStringLiteral("Mode 2 = 0x19"));
    QCOMPARE(f.c<QLineEdit>("edtSUBADR3")->text(), QStringLiteral("9A"));
    const auto &img = TfrmLP1601::image();
    QCOMPARE(int(img[0x0D]), 0x1F);
    QCOMPARE(int(img[0x45]), 0x03);
    QCOMPARE(int(img[4]), 0x9A);
    // Reading leaves automatic writing switched on.
    QVERIFY(f.c<QCheckBox>("chbAutoWrite")->isChecked());
}

void TestLP1601::readAllFails_data()
{
    // failAt is the start register of the read to break. frames counts the MODE 1 write plus each
    // read attempted.
    QTest::addColumn<int>("failAt");
    QTest::addColumn<int>("frames");
    QTest::newRow("first read") << 0x00 << 2;
    // When the second read fails, the bytes from the successful first read are discarded as well.
    QTest::newRow("second read") << 0x3E << 3;
}

void TestLP1601::readAllFails()
{
    QFETCH(int, failAt);
    QFETCH(int, frames);
    // An empty board description leaves 0xC0 free for the failing model added below.
    LedDriverFixture f(QString(), QStringLiteral("TfrmLP1601"));
    auto device = std::make_unique<FailingReads>();
    device->failAt = failAt;
    device->setReg(0x0C, 0x34);
    device->setReg(0x0D, 0x0F);
    device->setReg(0x44, 0x22);
    // These values differ from the panel's, so any partial update would show up in the checks.
    device->setReg(0x01, 0x10);
    f.tb.board().addI2c(0xC0, std::move(device));
    // A copy of the static image taken before the click, so the comparison below can detect any
    // change.
    const auto before = TfrmLP1601::image();
    QTest::mouseClick(f.c<QPushButton>("btnReadAll"), Qt::LeftButton);
    QCOMPARE(f.sent().size(), frames);
    QCOMPARE(f.c<QSlider>("trbDC3")->value(), 0);
    QVERIFY(f.c<QCheckBox>("chbLEDOff1")->isChecked());
    QCOMPARE(f.c<QLabel>("lblValue3")->text(), QStringLiteral("1000"));
    QCOMPARE(f.c<QSlider>("trbDC31")->value(), 0);
    QCOMPARE(f.c<QGroupBox>("grbMode2")->title(), QStringLiteral("Mode 2 = 0x04"));
    QCOMPARE(TfrmLP1601::image(), before);  // MODE1 keeps bit 5, which it had
    QVERIFY(f.c<QCheckBox>("chbAutoWrite")->isChecked());
}

void TestLP1601::reset()
{
    LedDriverFixture f(kDevice, QStringLiteral("TfrmLP1601"));
    auto *dev = f.tb.board().i2cAs<sim::LP1601Device>(0xC0);
    dev->setReg(0x10, 0x55);
    // The panel address is changed to C4, yet the device at C0 is still reset.
    typeInto(f.c<QLineEdit>("edtAddress"), QStringLiteral("c4"));
    leave(f.w);
    QTest::mouseClick(f.c<QPushButton>("btnReset"), Qt::LeftButton);
    // Reset goes to address 00 with the byte 06, whatever address the panel has.
    QCOMPARE(f.sent(), QStringList{"00 W 06"});
    QCOMPARE(int(dev->reg(0x10)), 0);
    // After reset, register 0x00 is back to 0x31 and the cleared register reads 0.
    QCOMPARE(int(dev->reg(0x00)), 0x31);
}

namespace {
// The export has one title line, then one line per register: 0x00-0x45, 0xFA-0xFD and 0xFE.
QStringList exportedAtStart()
{
    QStringList lines{"LP1601 Data File", "Register[0x00] = 0x31", "Register[0x01] = 0x04", "Register[0x02] = 0xE2",
                      "Register[0x03] = 0xE4", "Register[0x04] = 0xE8", "Register[0x05] = 0xE0"};
    for (int r = 0x06; r <= 0x45; ++r)
        lines << QStringLiteral("Register[0x%1] = 0x00").arg(hex2(r));
    for (int r = 0xFA; r <= 0xFD; ++r)
        lines << QStringLiteral("Register[0x%1] = 0x00").arg(hex2(r));
    lines << "Register[0xFE] = 0x1E";
    return lines;
}
}  // namespace

void TestLP1601::exportAfterCreation()
{
    LedDriverFixture f(QString(), QStringLiteral("TfrmLP1601"));
    auto *menus = dynamic_cast<IMergedMenus *>(f.w);
    QVERIFY(menus);
    QStringList entries;
    // Separators become "-" so the whole menu can be compared as one list.
    for (QAction *a : menus->mergedMenus().at(0)->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(entries, (QStringList{"Export Register Data", "Close", "Close All", "-", "Exit"}));

    f.chosenFile = f.path(QStringLiteral("lp.txt"));
    f.trigger(QStringLiteral("mnuExport"));
    // The filter string given to the save dialog: description and pattern pairs separated by |,
    // then the default extension.
    QCOMPARE(f.dialogs, QStringList{"Text files (*.txt)|*.txt|All files (*.*)|*.*|txt"});
    const QByteArray bytes = fileBytes(f.chosenFile);
    QVERIFY(bytes.endsWith("\r\n"));
    // Lines end in CRLF; SkipEmptyParts drops the empty string after the final one.
    QCOMPARE(QString::fromLatin1(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), exportedAtStart());
    // Exporting uses only the panel's image: no bus traffic and no message.
    QVERIFY(f.sent().isEmpty());
    QVERIFY(f.tb.takeMessages().isEmpty());
}

void TestLP1601::failedExportKeepsOldFile()
{
    LedDriverFixture f(QString(), QStringLiteral("TfrmLP1601"));
    f.chosenFile = f.path(QStringLiteral("old.txt"));
    const QByteArray old("LP1601 Data File\r\nRegister[0x00] = 0x21\r\n");
    {
        QFile file(f.chosenFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    // The full export is well over 100 bytes, so the size limit makes the write fail partway
    // through.
    withFileSizeLimit(100, [&] { f.trigger(QStringLiteral("mnuExport")); });
    QCOMPARE(fileBytes(f.chosenFile), old);
    // No temporary or partial file is left beside the old one.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{"old.txt"});
    const QStringList messages = f.tb.takeMessages();
    QCOMPARE(messages.size(), 1);
    // Exactly one message, and it names the file using native separators.
    QVERIFY2(messages[0].contains(QDir::toNativeSeparators(f.chosenFile)), qPrintable(messages[0]));
}

QTEST_MAIN(TestLP1601)
#include "tst_lp1601.moc"
