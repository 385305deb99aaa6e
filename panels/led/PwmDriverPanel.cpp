/*
 * Shared base for the PWM LED driver panels. It holds a PwmDriverMap of register numbers and a
 * reference to the kind's register image, which is owned by the caller and must outlive the panel.
 * The create helpers build sliders, LEDOUT combo boxes and MODE1/MODE2 boxes from that image. Each
 * control change first stores its new byte in the image, then calls the matching pure virtual hook
 * (onPwmChange, onGroupChange, onLedoutChange, onMode1Click, onMode2Click), which the subclass
 * uses to write or react. The show helpers set the controls from read data without firing those
 * hooks where they block signals.
 */
#include "panels/led/PwmDriverPanel.h"

#include "core/PanelHost.h"
#include "panels/common/SliderColumn.h"
#include "panels/common/StateCaptionBox.h"
#include "panels/common/VerticalSlider.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

namespace tarrow {

TPwmDriverPanel::TPwmDriverPanel(IPanelHost *main, const QString &className, TPanelKind &kind,
                                 const PwmDriverMap &map, std::vector<uint8_t> &image)
    : TLedDriverPanel(main, className, kind), map_(map), image_(image)
{
}

QString TPwmDriverPanel::autoIncrementText(uint8_t mode1, bool wideVariant)
{
    // Only MODE1 bits 7-5 are decoded. For example, 0x91 & 0xE0 = 0x80 gives "All registers". Any
    // value with bit 7 clear gives "None". The wide variant changes only the 0xC0 and 0xE0 texts.
    switch (mode1 & 0xE0) {
    case 0x80:
        return QStringLiteral("Auto-Increment:  All registers");
    case 0xA0:
        return QStringLiteral("Auto-Increment:  Brightness registers only");
    case 0xC0:
        return wideVariant ? QStringLiteral("Auto-Increment:  Auto-Increment for MODE1 to IREF23")
                           : QStringLiteral("Auto-Increment:  Global control registers only");
    case 0xE0:
        return wideVariant ? QStringLiteral("Auto-Increment:  Individual/global registers (08h to 21h)")
                           : QStringLiteral("Auto-Increment:  Individual/global control registers only");
    default:
        return QStringLiteral("Auto-Increment:  None");
    }
}

QString TPwmDriverPanel::percentText(int value, const QString &suffix)
{
    // The divisor is 256, so 255 gives 99.61 and 128 gives 50.00; the text never reaches 100.
    return fixed(value / 256.0 * 100.0, 2) + suffix;
}

QStringList TPwmDriverPanel::ledoutItems(int k, bool longTexts)
{
    // The item index is the output's 2-bit LEDOUT code (0 off, 1 on, 2 PWM, 3 PWM with GRPPWM).
    // ledoutFromCombos and showLedout rely on this order. Both %1 markers take the same output
    // number.
    if (longTexts)
        return {QStringLiteral("LED%1 is off").arg(k), QStringLiteral("LED%1 is on").arg(k),
                QStringLiteral("LED%1 controlled by PWM%1").arg(k), QStringLiteral("LED%1 controlled by PWM%1 and GRPPWM").arg(k)};
    return {QStringLiteral("LED%1: off").arg(k), QStringLiteral("LED%1: on").arg(k), QStringLiteral("LED%1: PWM%1").arg(k),
            QStringLiteral("LED%1: PWM%1 & GRPPWM").arg(k)};
}

void TPwmDriverPanel::autoWriteByte(int reg, uint8_t value, bool switchOff)
{
    if (!autoWriteOn())
        return;
    // switchOff picks WriteByte, whose failure unticks Auto Write. Otherwise the host write is
    // used directly and Auto Write stays as it is.
    if (switchOff)
        WriteByte(static_cast<uint8_t>(reg), value);
    else
        main()->I2CWriteByte(deviceAddress(), static_cast<uint8_t>(reg), value);
}

QList<QWidget *> TPwmDriverPanel::createOutputSliders(const QString &percentSuffix, int captionStart)
{
    Q_UNUSED(captionStart);
    QList<QWidget *> columns;
    // Each slider starts from the image byte at pwm0 + k, so the image must already hold at least
    // pwm0 + outputs bytes.
    for (int k = 0; k < map_.outputs; ++k) {
        auto *column = new TSliderColumn({.caption = QStringLiteral("PWM%1").arg(k),
                                          .sliderName = QStringLiteral("trbDC%1").arg(k),
                                          .maximum = 255,
                                          .value = image_[static_cast<size_t>(map_.pwm0 + k)],
                                          .tag = k,
                                          .valueName = QStringLiteral("lblValue%1").arg(k),
                                          .valueText = hexValueText(image_[static_cast<size_t>(map_.pwm0 + k)]),
                                          .percentName = QStringLiteral("lblPercent%1").arg(k),
                                          .percentText = QStringLiteral("0.00%"),
                                          .below = nullptr});
        trbDC.push_back(column->slider());
        lblValue.push_back(column->valueText());
        lblPercent.push_back(column->percentText());
        // k and the suffix are captured by value. The image is updated before the hook runs, so
        // onPwmChange sees the new byte in the image.
        connect(column->slider(), &QSlider::valueChanged, this, [this, k, percentSuffix](int v) {
            image_[static_cast<size_t>(map_.pwm0 + k)] = static_cast<uint8_t>(v);
            lblValue[static_cast<size_t>(k)]->setText(hexValueText(v));
            lblPercent[static_cast<size_t>(k)]->setText(percentText(v, percentSuffix));
            onPwmChange(k, static_cast<uint8_t>(v));
        });
        columns << column;
    }
    return columns;
}

void TPwmDriverPanel::addSliderTabs(QTabWidget *tabs, const QList<QWidget *> &columns, const QStringList &titles)
{
    // Tab t takes columns 8t to 8t+7. QList::mid clamps, so the last page may hold fewer than
    // eight columns, and a title past the last column gets an empty page.
    for (int t = 0; t < titles.size(); ++t)
        tabs->addTab(sliderPage(columns.mid(8 * t, 8)), titles[t]);
}

QList<QWidget *> TPwmDriverPanel::createGroupSliders(double groupPeriodPerSecond)
{
    // The rate is stored for the GRPFREQ handler's period text.
    groupPerSecond_ = groupPeriodPerSecond;
    auto *pwm = new TSliderColumn({.caption = QStringLiteral("GRPPWM"),
                                   .sliderName = QStringLiteral("trbGRPPWM"),
                                   .maximum = 255,
                                   .value = 255,
                                   .tag = map_.grppwm,
                                   .valueName = QStringLiteral("lblGRPPWM"),
                                   .valueText = QStringLiteral("0xFF"),
                                   .percentName = QStringLiteral("lblGRPPWMPercent"),
                                   .percentText = QStringLiteral("99.61%"),
                                   .below = nullptr});
    // The starting text matches GRPFREQ 0, that is (0 + 1) divided by the rate.
    const QString period = fixed(1 / groupPeriodPerSecond, 2) + QStringLiteral(" sec");
    auto *freq = new TSliderColumn({.caption = QStringLiteral("GRPFREQ"),
                                    .sliderName = QStringLiteral("trbGRPFREQ"),
                                    .maximum = 255,
                                    .value = 0,
                                    .tag = map_.grpfreq,
                                    .valueName = QStringLiteral("lblGRPFREQ"),
                                    .valueText = QStringLiteral("0x00"),
                                    .percentName = QStringLiteral("lblGRPFREQPeriod"),
                                    .percentText = period,
                                    .below = nullptr});
    freq->percentText()->setMinimumWidth(freq->fontMetrics().horizontalAdvance(QStringLiteral("16.78 sec")) + 12);
    trbGRPPWM = pwm->slider();
    trbGRPFREQ = freq->slider();
    lblGRPPWM = pwm->valueText();
    lblGRPPWMPercent = pwm->percentText();
    lblGRPFREQ = freq->valueText();
    lblGRPFREQPeriod = freq->percentText();
    connect(trbGRPPWM, &QSlider::valueChanged, this, [this](int v) {
        image_[static_cast<size_t>(map_.grppwm)] = static_cast<uint8_t>(v);
        lblGRPPWM->setText(hexValueText(v));
        lblGRPPWMPercent->setText(percentText(v, QStringLiteral(" %")));
        onGroupChange(map_.grppwm, static_cast<uint8_t>(v));
    });
    connect(trbGRPFREQ, &QSlider::valueChanged, this, [this](int v) {
        image_[static_cast<size_t>(map_.grpfreq)] = static_cast<uint8_t>(v);
        lblGRPFREQ->setText(hexValueText(v));
        // For example, at 24 per second a value of 0 shows 0.04 sec and a value of 255 shows 10.67
        // sec.
        lblGRPFREQPeriod->setText(fixed((v + 1) / groupPerSecond_, 2) + QStringLiteral(" sec"));
        onGroupChange(map_.grpfreq, static_cast<uint8_t>(v));
    });
    return {pwm, freq};
}

std::vector<QComboBox *> TPwmDriverPanel::createLedoutCombos(bool longTexts, int startItem)
{
    for (int k = 0; k < map_.outputs; ++k) {
        auto *c = new QComboBox;
        c->setObjectName(QStringLiteral("cmbLED%1").arg(k));
        c->addItems(ledoutItems(k, longTexts));
        c->setCurrentIndex(startItem);
        // The tag is the output's slot within its LEDOUT byte.
        c->setProperty("tag", k % 4);
        connect(c, &QComboBox::currentIndexChanged, this, [this, k] {
            // Output 6, for example, belongs to LEDOUT byte 1. The whole byte is rebuilt from its
            // four combo boxes rather than patched.
            const int j = k / 4;
            const uint8_t byte = ledoutFromCombos(j);
            image_[static_cast<size_t>(map_.ledout0 + j)] = byte;
            onLedoutChange(j, byte);
        });
        cmbLED.push_back(c);
    }
    return cmbLED;
}

uint8_t TPwmDriverPanel::ledoutFromCombos(int j) const
{
    int byte = 0;
    for (int s = 0; s < 4 && 4 * j + s < static_cast<int>(cmbLED.size()); ++s)
        byte |= (std::max(cmbLED[static_cast<size_t>(4 * j + s)]->currentIndex(), 0) & 3) << (2 * s);
    return static_cast<uint8_t>(byte);
}

void TPwmDriverPanel::showLedout(int j, uint8_t value)
{
    for (int s = 0; s < 4 && 4 * j + s < static_cast<int>(cmbLED.size()); ++s) {
        QComboBox *c = cmbLED[static_cast<size_t>(4 * j + s)];
        // The blocker keeps the index-changed handler, and with it onLedoutChange, from running.
        // The image is therefore updated directly afterwards.
        const QSignalBlocker block(c);
        c->setCurrentIndex((value >> (2 * s)) & 3);
    }
    image_[static_cast<size_t>(map_.ledout0 + j)] = value;
}

QList<QWidget *> TPwmDriverPanel::createMode1Boxes(uint8_t mode1, const TStateCaptions &sleepCaptions,
                                                   const QString &sleepStart)
{
    auto box = [&](const char *name, int bit, const TStateCaptions &captions) {
        // Each box starts ticked when its bit is set in mode1, and is collected in mode1Boxes for
        // mode1Bits and showMode1.
        auto *b = new TStateCaptionBox(QString::fromLatin1(name), bit, captions, mode1 & bit);
        connect(b, &QCheckBox::clicked, this, [this, b] { onMode1Click(b); });
        mode1Boxes.push_back(b);
        return b;
    };
    auto *sleep = box("chbSleep", 0x10, sleepCaptions);
    // A non-empty sleepStart replaces the sleep box's starting caption.
    if (!sleepStart.isEmpty())
        sleep->setCaption(sleepStart);
    QList<QWidget *> widgets{sleep};
    widgets << box("chbSUB1", 0x08, {QStringLiteral("Responds to subaddress 1"), QStringLiteral("Does not respond to subaddress 1"), {}, {}});
    widgets << box("chbSUB2", 0x04, {QStringLiteral("Responds to subaddress 2"), QStringLiteral("Does not respond to subaddress 2"), {}, {}});
    widgets << box("chbSUB3", 0x02, {QStringLiteral("Responds to subaddress 3"), QStringLiteral("Does not respond to subaddress 3"), {}, {}});
    widgets << box("chbAllCall", 0x01,
                   {QStringLiteral("Responds to All Call addresses"), QStringLiteral("Does not respond to All Call addresses"), {}, {}});
    lblAutoIncrement = new QLabel(QStringLiteral("Auto-Increment: All registers"));
    lblAutoIncrement->setObjectName(QStringLiteral("lblAutoIncrement"));
    widgets << lblAutoIncrement;
    return widgets;
}

int TPwmDriverPanel::mode1Bits() const
{
    int bits = 0;
    for (const TStateCaptionBox *b : mode1Boxes)
        bits |= b->bits();
    return bits;
}

void TPwmDriverPanel::showMode1(uint8_t mode1, bool byRead)
{
    for (TStateCaptionBox *b : mode1Boxes)
        b->showState(mode1 & b->tag(), byRead);
}

TStateCaptionBox *TPwmDriverPanel::mode2Box(const char *name, int bit, const TStateCaptions &captions, bool ticked)
{
    // This works like the Mode 1 boxes, except that the starting tick is given directly and clicks
    // go to onMode2Click.
    auto *b = new TStateCaptionBox(QString::fromLatin1(name), bit, captions, ticked);
    connect(b, &QCheckBox::clicked, this, [this, b] { onMode2Click(b); });
    mode2Boxes.push_back(b);
    return b;
}

}  // namespace tarrow
