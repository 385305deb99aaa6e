/*
 * Builds and drives the gradation tab over a register image that the panel owns. Each control
 * edits its bits of one register byte in that image through change(), which then calls the panel's
 * write callback with the register number. showImage() runs the other way: it sets every control
 * from the image with all child signals blocked. The four group columns use registers kFirst + 4n
 * to kFirst + 4n + 3. They are followed by the two mode bytes, the four group-select bytes and the
 * control byte, the same span startValues() fills.
 */
#include "panels/led/LC1601AGradation.h"

#include "panels/common/HexRegisterEdit.h"
#include "panels/common/HexSpinBox.h"
#include "panels/common/StateCaptionBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarrow {

namespace {

QString regName(int reg) { return hexText(reg); }

// When hex is set, this returns the hexadecimal spin box; otherwise it returns a plain spin box
// ranging from 0 to maximum.
QSpinBox *spin(const QString &name, int maximum, bool hex)
{
    if (hex)
        return new THexSpinBox(name, maximum);
    auto *s = new QSpinBox;
    s->setObjectName(name);
    s->setRange(0, maximum);
    return s;
}

// Lays out a caption label, made the widget's buddy, then the widget, then stretch, with no
// margins.
QWidget *labelled(const QString &caption, QWidget *w)
{
    auto *box = new QWidget;
    auto *l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(caption);
    label->setBuddy(w);
    l->addWidget(label);
    l->addWidget(w);
    l->addStretch(1);
    return box;
}

QGroupBox *groupBox(const QString &caption, const QList<QWidget *> &widgets)
{
    auto *g = new QGroupBox(caption);
    auto *v = new QVBoxLayout(g);
    v->setSpacing(2);
    for (QWidget *w : widgets)
        v->addWidget(w);
    return g;
}

}  // namespace

std::vector<uint8_t> TGradationPage::startValues()
{
    // Holds one byte per register from kFirst (0x28) to kControl (0x3E), 23 in all, indexed from
    // kFirst. All bytes are zero except the four group-select bytes. 0x55 holds 01 in every
    // two-bit slot, so at start LEDs 0-3 are in group 0, LEDs 4-7 in group 1, 8-11 in group 2 and
    // 12-15 in group 3.
    std::vector<uint8_t> v(static_cast<size_t>(kControl - kFirst + 1), 0);
    const uint8_t groups[] = {0x00, 0x55, 0xAA, 0xFF};
    for (int j = 0; j < 4; ++j)
        v[static_cast<size_t>(kGroupSel0 - kFirst + j)] = groups[j];
    return v;
}

QStringList TGradationPage::holdItems()
{
    // Eight captions, one for each value of the three-bit hold-on and hold-off time fields.
    return {QStringLiteral("0.00"), QStringLiteral("0.25"), QStringLiteral("0.50"), QStringLiteral("0.75"),
            QStringLiteral("1.00"), QStringLiteral("2.00"), QStringLiteral("4.00"), QStringLiteral("6.00")};
}

TGradationPage::TGradationPage(std::vector<uint8_t> &image, std::function<void(int)> write, QWidget *parent)
    : QWidget(parent), image_(image), write_(std::move(write))
{
    auto *root = new QVBoxLayout(this);
    auto *groupsRow = new QHBoxLayout;
    for (int n = 0; n < 4; ++n) {
        Group &g = groups_[n];
        // Group n's four registers lie in a row. For n = 2 they are ramp 0x30, step 0x31, hold
        // 0x32 and current 0x33. Group 3 ends at 0x37, just before kModeSel0.
        const int ramp = kFirst + 4 * n, step = ramp + 1, hold = ramp + 2, current = ramp + 3;
        const QString rr = regName(ramp);
        g.rampUp = new TStateCaptionBox(QStringLiteral("chbReg%1_bit7").arg(rr), 0x80,
                                        {QStringLiteral("Ramp-up enable"), QStringLiteral("Ramp-up disable"), {}, {}}, false);
        g.rampUp->setCaption(QStringLiteral("Ramp-up disabled"));
        g.rampDown = new TStateCaptionBox(QStringLiteral("chbReg%1_bit6").arg(rr), 0x40,
                                          {QStringLiteral("Ramp-down enable"), QStringLiteral("Ramp-down disable"), {}, {}}, false);
        g.rampDown->setCaption(QStringLiteral("Ramp-down disabled"));
        // The ramp rate and the step factor take bits 0-5 of their registers, hence the maximum of
        // 63.
        g.rampRate = spin(QStringLiteral("spnReg%1_RampRate").arg(rr), 63, false);
        g.factor = spin(QStringLiteral("spnSTEP_TIME_GRP%1").arg(n), 63, false);
        g.cycle = new QComboBox;
        g.cycle->setObjectName(QStringLiteral("cmbSTEP_TIME_GRP%1").arg(n));
        g.cycle->addItems({QStringLiteral("0.5 ms"), QStringLiteral("8 ms")});
        g.holdOnTime = new QComboBox;
        g.holdOnTime->setObjectName(QStringLiteral("cmbHOLD_CNTL_GRP%1_HOLD_ON").arg(n));
        g.holdOnTime->addItems(holdItems());
        g.holdOffTime = new QComboBox;
        g.holdOffTime->setObjectName(QStringLiteral("cmbHOLD_CNTL_GRP%1_HOLD_OFF").arg(n));
        g.holdOffTime->addItems(holdItems());
        g.holdOn = new TStateCaptionBox(QStringLiteral("chbHOLD_CNTL_GRP%1_bit7").arg(n), 0x80,
                                        {QStringLiteral("Hold ON enable"), QStringLiteral("Hold ON disable"), {}, {}}, false);
        g.holdOff = new TStateCaptionBox(QStringLiteral("chbHOLD_CNTL_GRP%1_bit6").arg(n), 0x40,
                                         {QStringLiteral("Hold OFF enable"), QStringLiteral("Hold OFF disable"), {}, {}}, false);
        g.current = spin(QStringLiteral("spnIREF_GRP%1").arg(n), 255, true);

        auto *column = new QVBoxLayout;
        column->addWidget(groupBox(QStringLiteral("RAMP_RATE_GRP%1 (%2h)").arg(n).arg(rr),
                                   {g.rampUp, g.rampDown, labelled(QStringLiteral("Ramp Rate"), g.rampRate)}));
        column->addWidget(groupBox(QStringLiteral("STEP_TIME_GRP%1 (%2h)").arg(n).arg(regName(step)),
                                   {labelled(QStringLiteral("Factor per step"), g.factor), labelled(QStringLiteral("Cycle Time"), g.cycle)}));
        column->addWidget(groupBox(QStringLiteral("HOLD_CNTL_GRP%1 (%2h)").arg(n).arg(regName(hold)),
                                   {g.holdOn, g.holdOff, labelled(QStringLiteral("Hold ON (sec)"), g.holdOnTime),
                                    labelled(QStringLiteral("Hold OFF (sec)"), g.holdOffTime)}));
        column->addWidget(labelled(QStringLiteral("IREF_GRP%1 (%2h)").arg(n).arg(regName(current)), g.current));
        column->addStretch(1);
        groupsRow->addLayout(column);

        // The register each control edits, and how.
        const auto bitBox = [this](TStateCaptionBox *b, int reg) {
            // Sets or clears the box's tag mask in the register and leaves all other bits as they
            // are.
            connect(b, &QCheckBox::clicked, this, [this, b, reg](bool on) {
                change(reg, static_cast<uint8_t>(on ? (at(reg) | b->tag()) : (at(reg) & ~b->tag())));
            });
        };
        bitBox(g.rampUp, ramp);
        bitBox(g.rampDown, ramp);
        bitBox(g.holdOn, hold);
        bitBox(g.holdOff, hold);
        // Keeps the enable bits 7 and 6 and replaces the six-bit rate.
        connect(g.rampRate, &QSpinBox::valueChanged, this,
                [this, ramp](int v) { change(ramp, static_cast<uint8_t>((at(ramp) & 0xC0) | v)); });
        // Keeps bits 6 and 7, which include the cycle-time bit, and replaces the six-bit factor.
        connect(g.factor, &QSpinBox::valueChanged, this,
                [this, step](int v) { change(step, static_cast<uint8_t>((at(step) & 0xC0) | v)); });
        // Bit 6 of the step register is the cycle time: index 1 (8 ms) sets it and index 0 clears
        // it.
        connect(g.cycle, &QComboBox::currentIndexChanged, this,
                [this, step](int i) { change(step, static_cast<uint8_t>((at(step) & ~0x40) | (i == 1 ? 0x40 : 0))); });
        // The hold-on time sits in bits 3-5. The mask 0xC7 clears them and i * 8 fills them.
        // Example: hold 0xC2 with index 4 gives 0xC2 | 0x20 = 0xE2.
        connect(g.holdOnTime, &QComboBox::currentIndexChanged, this,
                [this, hold](int i) { change(hold, static_cast<uint8_t>((at(hold) & 0xC7) | (i * 8))); });
        // The hold-off time sits in bits 0-2, below the hold-on field.
        connect(g.holdOffTime, &QComboBox::currentIndexChanged, this,
                [this, hold](int i) { change(hold, static_cast<uint8_t>((at(hold) & 0xF8) | i)); });
        connect(g.current, &QSpinBox::valueChanged, this, [this, current](int v) { change(current, static_cast<uint8_t>(v)); });
    }
    root->addLayout(groupsRow);

    auto *bottom = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        // The two mode bytes are edited as whole hexadecimal values from 0 to 255.
        modeSel_[i] = spin(QStringLiteral("spnGRAD_MODE_SEL%1").arg(i), 255, true);
        const int reg = kModeSel0 + i;
        connect(modeSel_[i], &QSpinBox::valueChanged, this, [this, reg](int v) { change(reg, static_cast<uint8_t>(v)); });
    }
    bottom->addWidget(groupBox(QStringLiteral("GRAD_MODE_SEL (x038/0x39)"),
                               {labelled(QStringLiteral("GRAD_MODE_SEL0"), modeSel_[0]), labelled(QStringLiteral("GRAD_MODE_SEL1"), modeSel_[1])}));
    for (int j = 0; j < 4; ++j) {
        const int reg = kGroupSel0 + j;
        QList<QWidget *> rows;
        for (int s = 0; s < 4; ++s) {
            // k is the LED number. GRAD_GRP_SEL j holds LEDs 4j to 4j+3, with LED k in bits 2s and
            // 2s+1.
            const int k = 4 * j + s;
            auto *c = new QComboBox;
            c->setObjectName(QStringLiteral("cmbGRAD_GRP_SEL%1_LED%2").arg(j).arg(k));
            c->addItems({QStringLiteral("Group 0"), QStringLiteral("Group 1"), QStringLiteral("Group 2"), QStringLiteral("Group 3")});
            c->setProperty("tag", s);
            // The index is set from the image before the connect below, so building the page
            // writes nothing.
            c->setCurrentIndex((image_[static_cast<size_t>(reg)] >> (2 * s)) & 3);
            connect(c, &QComboBox::currentIndexChanged, this, [this, reg, s](int i) {
                // Clears the LED's two-bit field and puts the group index in it. Example: s = 2
                // and group 3 on 0x55 gives 0x55 & 0xCF = 0x45, then | 0x30 = 0x75.
                change(reg, static_cast<uint8_t>((at(reg) & ~(3 << (2 * s))) | ((i & 3) << (2 * s))));
            });
            groupSel_[k] = c;
            rows << labelled(QStringLiteral("LED%1").arg(k), c);
        }
        bottom->addWidget(groupBox(QStringLiteral("GRAD_GRP_SEL%1 (%2h)").arg(j).arg(regName(reg)), rows));
    }
    QList<QWidget *> controlBoxes;
    for (int n = 0; n < 4; ++n) {
        // Here the tag is a bit number, not a mask: SS of group n is bit 2n and GS is bit 2n + 1.
        // control_ is indexed by it, and the four groups cover all eight bits of GRAD_CNTL.
        auto *ss = new TStateCaptionBox(QStringLiteral("chbGRAD_CNTL_SS%1").arg(n), 2 * n,
                                        {QStringLiteral("Continuous operation for group %1").arg(n),
                                         QStringLiteral("Single shot operation for group %1").arg(n), {}, {}},
                                        false);
        auto *gs = new TStateCaptionBox(QStringLiteral("chbGRAD_CNTL_GS%1").arg(n), 2 * n + 1,
                                        {QStringLiteral("Gradation start for group %1").arg(n),
                                         QStringLiteral("Gradation stop or done for group %1").arg(n), {}, {}},
                                        false);
        for (TStateCaptionBox *b : {ss, gs}) {
            control_[b->tag()] = b;
            connect(b, &QCheckBox::clicked, this, [this, b](bool on) {
                // Example: GS1 has tag 3, so its bit is 0x08.
                const int bit = 1 << b->tag();
                change(kControl, static_cast<uint8_t>(on ? (at(kControl) | bit) : (at(kControl) & ~bit)));
            });
        }
        controlBoxes << ss << gs;
    }
    bottom->addWidget(groupBox(QStringLiteral("GRAD_CNTL (3Eh)"), controlBoxes));
    bottom->addStretch(1);
    root->addLayout(bottom);
    root->addStretch(1);
}

void TGradationPage::change(int reg, uint8_t value)
{
    // The image is updated before the callback runs, so the callback reads the new byte from it.
    at(reg) = value;
    write_(reg);
}

void TGradationPage::showImage()
{
    // Every child's signals stay blocked until the blockers are destroyed on return. Without this,
    // each setValue or setCurrentIndex below would run its handler and write the register again.
    std::vector<QSignalBlocker> blockers;
    for (QWidget *w : findChildren<QWidget *>())
        blockers.emplace_back(w);
    for (int n = 0; n < 4; ++n) {
        Group &g = groups_[n];
        // Decodes the same bit layout the handlers compose. Ramp: bit 7 up, bit 6 down, bits 0-5
        // rate. Step: bit 6 cycle, bits 0-5 factor. Hold: bit 7 on, bit 6 off, bits 3-5 on time,
        // bits 0-2 off time.
        const uint8_t ramp = at(kFirst + 4 * n), step = at(kFirst + 4 * n + 1), hold = at(kFirst + 4 * n + 2);
        g.rampRate->setValue(ramp & 0x3F);
        g.rampDown->showState(ramp & 0x40);
        g.rampUp->showState(ramp & 0x80);
        g.factor->setValue(step & 0x3F);
        g.cycle->setCurrentIndex(step & 0x40 ? 1 : 0);
        g.holdOffTime->setCurrentIndex(hold & 7);
        g.holdOnTime->setCurrentIndex((hold >> 3) & 7);
        g.holdOff->showState(hold & 0x40);
        g.holdOn->showState(hold & 0x80);
        g.current->setValue(at(kFirst + 4 * n + 3));
    }
    for (int i = 0; i < 2; ++i)
        modeSel_[i]->setValue(at(kModeSel0 + i));
    for (int k = 0; k < 16; ++k)
        groupSel_[k]->setCurrentIndex((at(kGroupSel0 + k / 4) >> (2 * (k % 4))) & 3);
    for (int b = 0; b < 8; ++b)
        control_[b]->showState(at(kControl) & (1 << b));
}

}  // namespace tarrow
