/*
 * Runs a panel for a 16-output, 12-bit PWM LED driver on I2C, built around one register image kept
 * for the whole program. startImage fills that image, and each new panel resets it before building
 * its controls, which take their start states from it. Sliders, Full boxes, mode boxes, the OUTNE
 * combo and the sub-address fields each edit their bytes of the image. When auto-write is on, each
 * also sends its registers at once. Write All sends the image in two transfers, Read All reads it
 * back in two and refreshes every control with auto-write suspended, and export builds a register
 * list from the controls.
 */
#include "panels/led/LP1601.h"

#include "board/Report.h"
#include "core/Messages.h"
#include "core/PanelHost.h"
#include "panels/common/SliderColumn.h"
#include "panels/common/StateCaptionBox.h"
#include "panels/common/VerticalSlider.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace tarrow {

namespace {

constexpr uint8_t kMode1Start = 0x31;  // sleep, auto-increment, All Call
constexpr uint8_t kMode2Start = 0x04;  // totem pole
// This bit is ORed into MODE1 before Read All and is always part of an exported MODE1; kMode1Start
// already contains it.
constexpr uint8_t kAutoIncrementBit = 0x20;
// Each output takes four bytes from here: ON low, ON high, OFF low, OFF high. Slider i uses the
// pair at 0x06 + 2·i.
constexpr int kFirstOutputRegister = 0x06;
// This is bit 12 of the value and lands as 0x10 in the high byte. Example: position 0x123 with
// Full checked gives 0x1123, so bytes 0x23 and 0x11.
constexpr int kFullFlag = 0x1000;

// Read All: one reply carries at most 62 data bytes, so the 70 registers come in two reads.
constexpr int kFirstReadBytes = 62;

// Gives four hex digits of the low 16 bits, as shown under each slider and each ALL LED column.
QString hex4(int v) { return hexText(v & 0xFFFF, 4); }

// Gives the share of the 4096-step cycle: 2048 shows 50.00% and the maximum 4095 shows 99.98%.
QString percentText(int count) { return TLedDriverPanel::fixed(count * 100.0 / 4096.0, 2) + QStringLiteral("%"); }

const QString kSleepOn = QStringLiteral("<FONT color=\"#FF0000\">Sleep enabled (oscillator off)</FONT>");
const QString kSleepRead = QStringLiteral("<FONT color=\"#FF0000\">Low-power mode (oscillator off)</FONT>");
const QString kSleepOff = QStringLiteral("<FONT color=\"#008000\">Normal mode</FONT>");

}  // namespace

// Returns one shared kind record by reference, which the constructor hands to the base class.
TPanelKind &TfrmLP1601::kind()
{
    static TPanelKind k{0xC0, {}};
    return k;
}

// Builds one image from startImage on first use; every handler and both bulk transfers read or
// write this same array.
std::array<uint8_t, TfrmLP1601::kImageSize> &TfrmLP1601::image()
{
    static std::array<uint8_t, kImageSize> img = startImage();
    return img;
}

// MODE1 and MODE2 get their start values, bytes 2 to 5 get the four sub-address bytes, and each
// output's OFF high byte is set to 0x10 so all outputs start fully off. All other bytes stay zero.
std::array<uint8_t, TfrmLP1601::kImageSize> TfrmLP1601::startImage()
{
    std::array<uint8_t, kImageSize> img{};
    img[0] = kMode1Start;
    img[1] = kMode2Start;
    img[2] = 0xE2;
    img[3] = 0xE4;
    img[4] = 0xE8;
    img[5] = 0xE0;
    for (int n = 0; n < 16; ++n)
        img[static_cast<size_t>(kFirstOutputRegister + 4 * n + 3)] = 0x10;  // LEDn_OFF_H: fully off
    return img;
}

// Example: prescale 30 gives 6103.515625 / 31 ≈ 196.9, shown as 197 Hz. Prescale 3 gives ≈ 1525.9,
// shown as 1526 Hz.
QString TfrmLP1601::frequencyText(int prescale)
{
    // 25 MHz / 4096 per cycle; nearbyint rounds a tie to the even neighbour.
    const double hz = 6103.515625 / (prescale + 1);
    return QString::number(static_cast<long long>(std::nearbyint(hz))) + QStringLiteral(" Hz");
}

TfrmLP1601::TfrmLP1601(IPanelHost *main) : TLedDriverPanel(main, QStringLiteral("TfrmLP1601"), kind())
{
    setWindowTitle(QStringLiteral("LP1601 16-channel 12-bit LED driver"));
    // The image is reset before buildForm, which reads the start states of the MODE1 and MODE2
    // boxes from image()[0] and [1]. A second panel therefore also starts from the defaults.
    image() = startImage();
    buildForm();
}

TfrmLP1601::~TfrmLP1601() = default;

void TfrmLP1601::buildForm()
{
    auto *root = new QVBoxLayout(this);

    QHBoxLayout *top = addressEditRow(false);
    btnWriteAll = addButton(QStringLiteral("Write All"), QStringLiteral("btnWriteAll"), [this] { btnWriteAllClick(); });
    btnReadAll = addButton(QStringLiteral("Read All"), QStringLiteral("btnReadAll"), [this] { btnReadAllClick(); });
    btnReset = addButton(QStringLiteral("Reset"), QStringLiteral("btnReset"), [this] { btnResetClick(); });
    btnReset->setToolTip(QStringLiteral("Send Reset"));
    for (QPushButton *b : {btnWriteAll, btnReadAll, btnReset})
        top->addWidget(b);
    root->addLayout(top);

    // The per-output controls: slider i belongs to output i / 2, turn-on when even, turn-off when odd.
    pgcPWM = new QTabWidget;
    pgcPWM->setObjectName(QStringLiteral("pgcPWM"));
    static const char *const tabs[] = {" PWM 0 to 3 ", " PWM 4 to 7 ", "PWM 8 to 11 ", "PWM 12 to 15 "};
    for (int t = 0; t < 4; ++t) {
        QList<QWidget *> columns;
        for (int i = 8 * t; i < 8 * t + 8; ++i) {
            // Tab t holds sliders 8t to 8t+7, which are outputs 4t to 4t+3.
            const int n = i / 2;
            const bool on = i % 2 == 0;
            auto *box = new QCheckBox(QStringLiteral("LED%1 Full %2").arg(n).arg(on ? QStringLiteral("On") : QStringLiteral("Off")));
            box->setObjectName(QStringLiteral("%1%2").arg(on ? QStringLiteral("chbLEDOn") : QStringLiteral("chbLEDOff")).arg(n));
            box->setProperty("tag", i);
            // OFF boxes start checked and their labels start at 1000, matching the 0x10 OFF high
            // bytes of startImage.
            box->setChecked(!on);
            auto *column = new TSliderColumn({.caption = QStringLiteral("LED%1 %2").arg(n).arg(on ? QStringLiteral("ON") : QStringLiteral("OFF")),
                                              .sliderName = QStringLiteral("trbDC%1").arg(i),
                                              .maximum = 4095,
                                              .value = 0,
                                              .tag = i,
                                              .valueName = QStringLiteral("lblValue%1").arg(i),
                                              .valueText = on ? QStringLiteral("0000") : QStringLiteral("1000"),
                                              .percentName = QStringLiteral("lblPercent%1").arg(i),
                                              .percentText = QStringLiteral("0.00%"),
                                              .below = box});
            // These are stored by index so that trbChange and Read All can reach the slider, Full
            // box and labels of slider i.
            slider_[static_cast<size_t>(i)] = column->slider();
            full_[static_cast<size_t>(i)] = box;
            caption_[static_cast<size_t>(i)] = column->caption();
            value_[static_cast<size_t>(i)] = column->valueText();
            percent_[static_cast<size_t>(i)] = column->percentText();
            columns << column;
        }
        pgcPWM->addTab(sliderPage(columns), QString::fromLatin1(tabs[t]));
    }
    pgcPWM->addTab(buildControlPage(), QStringLiteral("Control Registers"));
    root->addWidget(pgcPWM, 1);

    // One change handler for the sliders and one click handler for the boxes, by tag.
    for (int i = 0; i < kSliders; ++i) {
        // Both signals recompute from the current position and box state, so either control
        // rewrites the whole register pair.
        connect(slider_[static_cast<size_t>(i)], &QSlider::valueChanged, this, [this, i] { trbChange(i); });
        connect(full_[static_cast<size_t>(i)], &QCheckBox::clicked, this, [this, i] { trbChange(i); });
    }
    addLedFileMenu(true);
}

QWidget *TfrmLP1601::buildControlPage()
{
    auto *page = new QWidget;
    auto *h = new QHBoxLayout(page);

    // PRESCALE.
    auto *prescaleBox = new QGroupBox(QStringLiteral("PRESCALE"));
    prescaleBox->setObjectName(QStringLiteral("grbPrescale"));
    auto *pv = new QVBoxLayout(prescaleBox);
    trbPrescale = new ui::VerticalSlider(3, 255, 30);
    trbPrescale->setObjectName(QStringLiteral("trbPrescale"));
    // The start texts 0x1E and 197 Hz match a prescale of 30.
    lblPrescale = valueText(QStringLiteral("lblPrescale"), QStringLiteral("0x1E"), QStringLiteral("0xFF"));
    lblFrequency = valueText(QStringLiteral("lblFrequency"), QStringLiteral("197 Hz"), QStringLiteral("1526 Hz"));
    pv->addWidget(trbPrescale, 1, Qt::AlignHCenter);
    pv->addWidget(lblPrescale);
    pv->addWidget(lblFrequency);
    connect(trbPrescale, &QSlider::valueChanged, this, [this](int v) { trbPrescaleChange(v); });
    h->addWidget(prescaleBox);

    // ALL LED ON / OFF.
    for (int k = 0; k < 2; ++k) {
        // k is 0 for ALL LED ON and 1 for OFF. The bool off then indexes trbAll, chbAll and the
        // label arrays.
        const bool off = k == 1;
        auto *box = new QCheckBox(off ? QStringLiteral("All LED Full Off") : QStringLiteral("All LEDs Full On"));
        box->setObjectName(off ? QStringLiteral("chbAll_LED_Off") : QStringLiteral("chbAll_LED_On"));
        // Both boxes start checked, so the value labels start at 1000: the full flag with position
        // 0.
        box->setChecked(true);
        auto *column = new TSliderColumn({.caption = off ? QStringLiteral("ALL LED OFF") : QStringLiteral("ALL LED ON"),
                                          .sliderName = off ? QStringLiteral("trbAllOff") : QStringLiteral("trbAllOn"),
                                          .maximum = 4095,
                                          .value = 0,
                                          .tag = k,
                                          .valueName = off ? QStringLiteral("lblAllOffValue") : QStringLiteral("lblAllOnValue"),
                                          .valueText = QStringLiteral("1000"),
                                          .percentName = off ? QStringLiteral("lblAllOffPercent") : QStringLiteral("lblAllOnPercent"),
                                          .percentText = QStringLiteral("0.00%"),
                                          .below = box});
        trbAll[k] = column->slider();
        chbAll[k] = box;
        lblAllValue[k] = column->valueText();
        lblAllPercent[k] = column->percentText();
        connect(trbAll[k], &QSlider::valueChanged, this, [this, off](int v) {
            // Only a slider move updates the percent label; a box click goes straight to
            // allLedChange.
            lblAllPercent[off]->setText(percentText(v));
            allLedChange(off);
        });
        connect(box, &QCheckBox::clicked, this, [this, off] { allLedChange(off); });
        h->addWidget(column);
    }

    // MODE1: bit 5 is always set by the panel.
    const uint8_t m1 = image()[0];
    // Each MODE1 box keeps its bit as its tag and starts from that bit of the image. It is added
    // to mode1Boxes_, which Read All and exportValues walk through.
    auto mode1 = [&](const char *name, int bit, TStateCaptions captions) {
        auto *b = new TStateCaptionBox(QString::fromLatin1(name), bit, captions, m1 & bit);
        connect(b, &QCheckBox::clicked, this, [this, b] { mode1Click(b); });
        mode1Boxes_.push_back(b);
        return b;
    };
    auto *chbRestart = mode1("chbRestart", 0x80, {QStringLiteral("Restart enabled"), QStringLiteral("Restart disabled"), {}, {}});
    auto *chbEXTCLK = mode1("chbEXTCLK", 0x40,
                            {QStringLiteral("Use EXTCLK pin clock"), QStringLiteral("Use internal clock"), QStringLiteral("Use EXTCLK pin"), {}});
    auto *chbSleep = mode1("chbSleep", 0x10, {kSleepOn, kSleepOff, kSleepRead, {}});
    chbSleep->showState(m1 & 0x10, true);  // the form's start caption is the low-power wording
    auto *chbSUB1 = mode1("chbSUB1", 0x08, {QStringLiteral("Responds to subaddress 1"), QStringLiteral("Does not respond to subaddress 1"), {}, {}});
    auto *chbSUB2 = mode1("chbSUB2", 0x04, {QStringLiteral("Responds to subaddress 2"), QStringLiteral("Does not respond to subaddress 2"), {}, {}});
    auto *chbSUB3 = mode1("chbSUB3", 0x02, {QStringLiteral("Responds to subaddress 3"), QStringLiteral("Does not respond to subaddress 3"), {}, {}});
    auto *chbAllCall = mode1("chbAllCall", 0x01,
                             {QStringLiteral("Responds to All Call addresses"), QStringLiteral("Does not respond to All Call addresses"), {}, {}});
    chbAutoIncrement = new QCheckBox(QStringLiteral("Auto-Increment: All registers"));
    chbAutoIncrement->setObjectName(QStringLiteral("chbAutoIncrement"));
    chbAutoIncrement->setChecked(true);
    // The box is checked and disabled, so exportValues always puts 0x20 into MODE1.
    chbAutoIncrement->setEnabled(false);
    grbMode1 = modeGroup(QStringLiteral("grbMode1"), 1, m1,
                         {chbRestart, chbEXTCLK, chbAutoIncrement, chbSleep, chbSUB1, chbSUB2, chbSUB3, chbAllCall});

    // MODE2.
    const uint8_t m2 = image()[1];
    auto mode2 = [&](const char *name, int bit, TStateCaptions captions) {
        auto *b = new TStateCaptionBox(QString::fromLatin1(name), bit, captions, m2 & bit);
        connect(b, &QCheckBox::clicked, this, [this, b] { mode2Click(b); });
        mode2Boxes_.push_back(b);
        return b;
    };
    auto *chbINVRT = mode2("chbINVRT", 0x10, {QStringLiteral("Outputs inverted"), QStringLiteral("Outputs not inverted"), {}, {}});
    auto *chbOCH = mode2("chbOCH", 0x08,
                         {QStringLiteral("Outputs change on ACK"), QStringLiteral("Outputs changed on STOP"),
                          QStringLiteral("Outputs changed on ACK"), QStringLiteral("Outputs change on STOP")});
    auto *chbOUTDRV = mode2("chbOUTDRV", 0x04, {QStringLiteral("Totem pole outputs"), QStringLiteral("Open-drain outputs"), {}, {}});
    cmbOUTNE = new QComboBox;
    cmbOUTNE->setObjectName(QStringLiteral("cmbOUTNE"));
    cmbOUTNE->addItems({QStringLiteral("When OE=1, LEDn=0"), QStringLiteral("When OE=1, LEDn=1 when OUTDRV=1"),
                        QStringLiteral("When OE=1, LEDn=high-impedance")});
    // OUTNE is the low two bits of MODE2; the start value 0x04 selects the first item.
    cmbOUTNE->setCurrentIndex(m2 & 3);
    connect(cmbOUTNE, &QComboBox::currentIndexChanged, this, [this](int i) { cmbOUTNEChange(i); });
    auto *lblOUTNE = new QLabel(QStringLiteral("OUTNE"));
    lblOUTNE->setObjectName(QStringLiteral("lblOUTNE"));
    lblOUTNE->setBuddy(cmbOUTNE);
    grbMode2 = modeGroup(QStringLiteral("grbMode2"), 2, m2, {chbINVRT, chbOCH, chbOUTDRV, lblOUTNE, cmbOUTNE});

    // Covers sub-address registers 2 to 5, whose start texts match the startImage bytes.
    auto *subs = addSubaddressGroup({2, 3, 4, 5}, {QStringLiteral("E2"), QStringLiteral("E4"), QStringLiteral("E8"), QStringLiteral("E0")},
                                    [this](int reg, uint8_t v) { subaddressChange(reg, v); });

    auto *modes = new QVBoxLayout;
    modes->addWidget(grbMode1);
    modes->addWidget(grbMode2);
    modes->addStretch(1);
    h->addLayout(modes);
    auto *right = new QVBoxLayout;
    right->addWidget(subs);
    right->addStretch(1);
    h->addLayout(right);
    h->addStretch(1);
    return page;
}

// Rebuilds the 13-bit value of one slider from its position and Full box, then updates both labels
// and the image pair. With auto-write on, it sends only that pair.
void TfrmLP1601::trbChange(int index)
{
    const auto i = static_cast<size_t>(index);
    const int position = slider_[i]->value();
    const int v = position + (full_[i]->isChecked() ? kFullFlag : 0);
    value_[i]->setText(hex4(v));
    percent_[i]->setText(percentText(position));
    auto &img = image();
    // Example: index 3 (LED1 OFF) uses registers 0x0C and 0x0D.
    const size_t reg = static_cast<size_t>(kFirstOutputRegister + 2 * index);
    img[reg] = static_cast<uint8_t>(v & 0xFF);
    img[reg + 1] = static_cast<uint8_t>(v >> 8);
    // The count is one more than the number of bytes sent, as in every array write here; this call
    // sends the two bytes starting at reg.
    if (autoWriteOn())
        WriteArray(static_cast<uint8_t>(reg), 3, std::span<const uint8_t>(img).subspan(reg));
}

// Updates both labels and, with auto-write on, writes only the prescale register; the image is not
// touched.
void TfrmLP1601::trbPrescaleChange(int value)
{
    lblPrescale->setText(QStringLiteral("0x") + hexText(value));
    lblFrequency->setText(frequencyText(value));
    if (autoWriteOn()) {
        const uint8_t data[1] = {static_cast<uint8_t>(value)};
        WriteArray(kPrescale, 2, data);
    }
}

// The slider value plus the flag goes out as low and high byte to kAllLedOff or kAllLedOn. It is
// not stored in the image.
void TfrmLP1601::allLedChange(bool off)
{
    const int v = trbAll[off]->value() + (chbAll[off]->isChecked() ? kFullFlag : 0);
    lblAllValue[off]->setText(hex4(v));
    if (autoWriteOn()) {
        const uint8_t data[2] = {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)};
        main()->I2CWriteArray(deviceAddress(), off ? kAllLedOff : kAllLedOn, 3, data);
    }
}

void TfrmLP1601::mode1Click(TStateCaptionBox *box)
{
    uint8_t &m = image()[0];
    // Sets or clears only the box's tag bit. Example: 0x31 with Sleep unchecked becomes 0x21. The
    // group is then retitled and, with auto-write on, register 0 is written.
    m = static_cast<uint8_t>(box->isChecked() ? (m | box->tag()) : (m & ~box->tag()));
    grbMode1->setTitle(modeCaption(1, m));
    if (autoWriteOn())
        main()->I2CWriteByte(deviceAddress(), 0x00, m);
}

void TfrmLP1601::mode2Click(TStateCaptionBox *box)
{
    uint8_t &m = image()[1];
    // Works the same way as MODE1, on image byte 1 and register 1.
    m = static_cast<uint8_t>(box->isChecked() ? (m | box->tag()) : (m & ~box->tag()));
    grbMode2->setTitle(modeCaption(2, m));
    if (autoWriteOn())
        main()->I2CWriteByte(deviceAddress(), 0x01, m);
}

void TfrmLP1601::cmbOUTNEChange(int index)
{
    // An index of -1, from an emptied combo, changes nothing.
    if (index < 0)
        return;
    uint8_t &m = image()[1];
    // Replaces only the two OUTNE bits. Example: 0x04 with index 2 becomes 0x06.
    m = static_cast<uint8_t>((m & 0xFC) | index);
    grbMode2->setTitle(modeCaption(2, m));
    if (autoWriteOn())
        main()->I2CWriteByte(deviceAddress(), 0x01, m);
}

void TfrmLP1601::subaddressChange(int reg, uint8_t value)
{
    image()[static_cast<size_t>(reg)] = value;
    if (autoWriteOn())
        main()->I2CWriteByte(deviceAddress(), static_cast<uint8_t>(reg), value);
}

void TfrmLP1601::btnWriteAllClick()
{
    // Registers 0x00-0x2F, then 0x30-0x45; the device's auto-increment spreads each transfer.
    const std::span<const uint8_t> img(image());
    // Registers 0x00 to 0x2F are 48 bytes, hence 49. If this transfer fails, the second one is
    // skipped.
    if (main()->I2CWriteArray(deviceAddress(), 0x00, 49, img) != Status::Success)
        return;
    // Registers 0x30 to 0x45 are 22 bytes, hence 23, taken from offset 0x30 of the image.
    main()->I2CWriteArray(deviceAddress(), 0x30, 23, img.subspan(0x30));
}

void TfrmLP1601::btnReadAllClick()
{
    // While the image is refreshed, this keeps the control updates below, trbChange included, from
    // writing back to the device.
    const TAutoWriteSuspension suspended(autoWrite());
    auto &img = image();
    // MODE1 goes out first with auto-increment set, so the two block reads step through the
    // registers. If any step fails, the controls keep their old values, but image()[0] keeps the
    // bit.
    img[0] |= kAutoIncrementBit;
    if (main()->I2CWriteByte(deviceAddress(), 0x00, img[0]) != Status::Success)
        return;
    std::array<uint8_t, kImageSize> data{};
    if (ReadArray(0x00, kFirstReadBytes) != Status::Success)
        return;
    // replyData indexes the latest reply, so the first reply is copied out before the second read.
    for (int r = 0; r < kFirstReadBytes; ++r)
        data[static_cast<size_t>(r)] = replyData(r);
    // This reads the remaining 8 registers, 62 to 69.
    if (ReadArray(kFirstReadBytes, kImageSize - kFirstReadBytes) != Status::Success)
        return;
    for (int r = kFirstReadBytes; r < kImageSize; ++r)
        data[static_cast<size_t>(r)] = replyData(r - kFirstReadBytes);

    // The read MODE1 is stored with auto-increment forced on, matching the checked, disabled box.
    img[0] = data[0] | kAutoIncrementBit;
    for (TStateCaptionBox *b : mode1Boxes_)
        b->showState(img[0] & b->tag(), true);
    grbMode1->setTitle(modeCaption(1, img[0]));

    img[1] = data[1];
    {
        // Signals are blocked so cmbOUTNEChange does not rewrite the image. A read OUTNE of 3
        // stays 3 in img[1] while the combo shows item 2.
        const QSignalBlocker block(cmbOUTNE);
        // OUTNE 3 behaves as 2 (bit 1 set: high impedance).
        cmbOUTNE->setCurrentIndex(std::min(img[1] & 3, 2));
    }
    for (TStateCaptionBox *b : mode2Boxes_)
        b->showState(img[1] & b->tag(), true);
    grbMode2->setTitle(modeCaption(2, img[1]));

    for (size_t k = 0; k < 4; ++k) {
        img[2 + k] = data[2 + k];
        edtSubaddress[k]->showValue(data[2 + k]);
    }

    for (int i = 0; i < kSliders; ++i) {
        const auto ii = static_cast<size_t>(i);
        const int low = data[static_cast<size_t>(kFirstOutputRegister + 2 * i)];
        const int high = data[static_cast<size_t>(kFirstOutputRegister + 2 * i + 1)];
        {
            // Both controls change with signals blocked, and then one trbChange call rebuilds the
            // labels and the image from them. Without the blockers, each setter would run
            // trbChange on a half-updated pair.
            const QSignalBlocker b1(slider_[ii]), b2(full_[ii]);
            // Example: high 0x11 and low 0x23 give position 0x123 with Full checked.
            slider_[ii]->setValue(((high & 0x0F) << 8) | low);
            full_[ii]->setChecked(high & 0x10);
        }
        trbChange(i);
        // This overwrites trbChange's text with the raw pair, so high-byte bits above 0x10 stay
        // visible. Example: high 0x31 shows 31xx while the image keeps 0x11.
        value_[ii]->setText(hex4(high * 256 + low));
    }
}

void TfrmLP1601::btnResetClick()
{
    // The general call software reset, whatever the device address.
    main()->I2CWrite(0x00, 0x06);
}

// Builds the list from the controls, not from the image, in this order: MODE1, MODE2,
// sub-addresses 2 to 5, each slider's pair, the ALL LED ON and OFF pairs, then prescale.
std::vector<led::RegisterValue> TfrmLP1601::exportValues() const
{
    std::vector<led::RegisterValue> v;
    int mode1 = chbAutoIncrement->isChecked() ? kAutoIncrementBit : 0;
    for (const TStateCaptionBox *b : mode1Boxes_)
        mode1 |= b->bits();
    v.emplace_back(0x00, static_cast<uint8_t>(mode1));
    // An index of -1 counts as 0.
    int mode2 = std::max(cmbOUTNE->currentIndex(), 0);
    for (const TStateCaptionBox *b : mode2Boxes_)
        mode2 |= b->bits();
    v.emplace_back(0x01, static_cast<uint8_t>(mode2));
    for (size_t k = 0; k < 4; ++k) {
        const auto value = parseHex(edtSubaddress[k]->text());
        // An unparsable field gives 0 here; exportRegisterData checks the fields before this runs.
        v.emplace_back(static_cast<int>(2 + k), static_cast<uint8_t>(value.value_or(0)));
    }
    for (int i = 0; i < kSliders; ++i) {
        const int p = slider_[static_cast<size_t>(i)]->value();
        // The pair comes from the slider position alone, so the high byte is 0x00 to 0x0F.
        v.emplace_back(kFirstOutputRegister + 2 * i, static_cast<uint8_t>(p & 0xFF));
        v.emplace_back(kFirstOutputRegister + 2 * i + 1, static_cast<uint8_t>(p >> 8));
    }
    for (int k = 0; k < 2; ++k) {
        const int p = trbAll[k]->value();
        // ON goes to kAllLedOn and kAllLedOn+1, and OFF goes to the next two registers.
        v.emplace_back(kAllLedOn + 2 * k, static_cast<uint8_t>(p & 0xFF));
        v.emplace_back(kAllLedOn + 2 * k + 1, static_cast<uint8_t>(p >> 8));
    }
    v.emplace_back(kPrescale, static_cast<uint8_t>(trbPrescale->value()));
    return v;
}

void TfrmLP1601::exportRegisterData()
{
    // A sub-address field that is not a full hexadecimal byte cannot be exported.
    for (THexRegisterEdit *e : edtSubaddress)
        if (!parseHex(e->text())) {
            // Only the first bad field is reported, and nothing is exported.
            ui::showError(this, hexConversionError(e->text()));
            return;
        }
    exportRegisters(QStringLiteral("LP1601 Data File"), exportValues());
}

}  // namespace tarrow
