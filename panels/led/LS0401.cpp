/*
 * Drives a four-digit segment LED driver through five one-byte shadows: register 0 is the control
 * byte, and registers 1 to 4 hold the segment bits of digits 1 to 4. A box or slider change edits
 * a shadow, shows it in that register's hex display and on the digit picture, and, while Auto
 * Write is on, writes the display's value to the register of the same number. Write All sends the
 * five displays in one array transfer starting at register 0. Read Status does a plain read, and
 * its first byte lights the status LED when it is 0x80.
 */
#include "panels/led/LS0401.h"

#include "core/PanelHost.h"
#include "panels/common/DigitDisplay.h"
#include "panels/common/IndicatorLed.h"
#include "panels/common/LedMatrixDisplay.h"
#include "panels/common/SegmentDigitDisplay.h"
#include "panels/common/VerticalSlider.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarrow {

namespace {

// First of the four selectable device addresses; the address combo offers 0x70, 0x72, 0x74 and
// 0x76, each two apart.
constexpr uint8_t kFirstAddress = 0x70;


// A two-character register display that starts at "00", matching the zeroed shadows, so Write All
// sends zeros until something changes.
ui::LedMatrixDisplay *registerDisplay(const QString &name)
{
    auto *d = new ui::LedMatrixDisplay(2);
    d->setObjectName(name);
    d->setText(QStringLiteral("00"));
    return d;
}

}  // namespace

TPanelKind &TfrmLS0401::kind()
{
    // One kind object for the whole program, created on first call with the first address as its
    // default.
    static TPanelKind k{kFirstAddress, {}};
    return k;
}

TfrmLS0401::TfrmLS0401(IPanelHost *main) : TDevicePanel(main, QStringLiteral("TfrmLS0401"), kind())
{
    setWindowTitle(QStringLiteral("LS0401 LED Driver"));
    auto *root = new QVBoxLayout(this);

    // What the board shows.
    picture_ = new ui::SegmentDigitDisplay(4);
    picture_->setObjectName(QStringLiteral("pnlDigits"));
    picture_->setCaptions({QStringLiteral("Digit 1"), QStringLiteral("Digit 2"), QStringLiteral("Digit 3"),
                           QStringLiteral("Digit 4")});
    picture_->setToolTip(QStringLiteral("What the board's digits show: lit segments glow, set segments of a "
                                        "blanked digit are outlined"));
    auto *pictureRow = new QHBoxLayout;
    pictureRow->addWidget(picture_);
    pictureRow->addStretch(1);
    root->addLayout(pictureRow);

    auto *body = new QHBoxLayout;
    root->addLayout(body);

    // The four digits.
    for (int d = 1; d <= 4; ++d) {
        auto *box = new QGroupBox(QStringLiteral("Digit &%1").arg(d));
        box->setObjectName(QStringLiteral("grbDigit%1").arg(d));
        auto *col = new QVBoxLayout(box);
        // Digit displays take slots 1 to 4 of display_, and slot 0 is the control register, so a
        // slot index equals the register number that autoWrite writes.
        display_[static_cast<size_t>(d)] = registerDisplay(QStringLiteral("edtDigit%1").arg(d));
        col->addWidget(display_[static_cast<size_t>(d)], 0, Qt::AlignHCenter);
        QStringList captions, names;
        for (int bit = 0; bit < 8; ++bit) {
            captions << QStringLiteral("Bit %1").arg(bit);
            names << QStringLiteral("chbDigit%1Bit%2").arg(d).arg(bit);
        }
        auto *boxes = new TBitBoxGroup({.boxNames = names, .fixedCaptions = captions});
        for (int bit = 0; bit < 8; ++bit) {
            boxes->box(bit)->setProperty("tag", bit);
            boxes->box(bit)->setToolTip(QStringLiteral("Checked=LED On.  Unchecked=LED Off"));
        }
        // The group reports a bit weight, not an index, and the loop turns it back into the bit
        // number; e.g. weight 8 gives bit 3 because 1 << 3 == 8.
        connect(boxes, &TBitBoxGroup::clicked, this, [this, d](int weight, bool checked) {
            int bit = 0;
            while ((1 << bit) != weight)
                ++bit;
            chbSegmentClick(d, bit, checked);
        });
        col->addWidget(boxes);
        col->addStretch(1);
        grbDigit[static_cast<size_t>(d - 1)] = box;
        body->addWidget(box);
    }

    // Control register.
    auto *control = new QGroupBox(QStringLiteral("Control Register"));
    control->setObjectName(QStringLiteral("grbControl"));
    auto *cgrid = new QGridLayout(control);
    display_[0] = registerDisplay(QStringLiteral("edtControl"));
    cgrid->addWidget(display_[0], 0, 0, Qt::AlignLeft);
    const QStringList controlCaptions{QStringLiteral("Dynamic mode"), QStringLiteral("Digits 1 and 3 on"),
                                      QStringLiteral("Digits 2 and 4 on"), QStringLiteral("All segments on")};
    // Tags 0 to 3 are the control bits that chbControlClick sets: 0x01 dynamic, 0x02 digits 1 and
    // 3, 0x04 digits 2 and 4, 0x08 segment test.
    for (int tag = 0; tag < 4; ++tag) {
        auto *b = new TMarkupCheckBox(controlCaptions[tag]);
        b->setObjectName(QStringLiteral("chbControl%1").arg(tag));
        b->setProperty("tag", tag);
        connect(b, &QAbstractButton::clicked, this, [this, tag](bool checked) { chbControlClick(tag, checked); });
        cgrid->addWidget(b, 1 + tag, 0);
    }
    auto *currentCaption = new QLabel(QStringLiteral("Current (mA)"));
    // Positions 0 to 7 fill bits 4 to 6 of the control register; the readout shows position times
    // 3 mA, so position 5 shows 15.
    trbBright = new ui::VerticalSlider(0, 7, 0);
    trbBright->setObjectName(QStringLiteral("trbBright"));
    trbBright->setPageStep(1);
    trbBright->setToolTip(QStringLiteral("Segment current, 3 mA per step"));
    ledCurrent = new ui::TDigitDisplay(2);
    ledCurrent->setObjectName(QStringLiteral("ledCurrent"));
    ledCurrent->setValue(0);
    auto *currentCol = new QVBoxLayout;
    currentCol->addWidget(currentCaption, 0, Qt::AlignHCenter);
    currentCol->addWidget(trbBright, 1, Qt::AlignHCenter);
    currentCol->addWidget(ledCurrent, 0, Qt::AlignHCenter);
    cgrid->addLayout(currentCol, 0, 1, 6, 1);
    cgrid->setRowStretch(5, 1);
    connect(trbBright, &QSlider::valueChanged, this, &TfrmLS0401::trbBrightChange);

    // Read and Write.
    btnWriteAll = addButton(QStringLiteral("Write All"), QStringLiteral("btnWriteAll"), [this] { btnWriteAllClick(); });
    btnReadStatus =
        addButton(QStringLiteral("Read Status"), QStringLiteral("btnReadStatus"), [this] { btnReadStatusClick(); });
    ledStatus = new ui::IndicatorLed;
    ledStatus->setObjectName(QStringLiteral("ledStatus"));
    ledStatus->setToolTip(QStringLiteral("Lit when the status byte reads 80"));
    auto *rw = group(QStringLiteral("Read and Write"), QStringLiteral("grbReadWrite"),
                     {btnWriteAll, row({btnReadStatus, ledStatus})}, Qt::Vertical);

    // Automatic Write and Device Address.
    auto *automatic = group(QStringLiteral("Automatic Write"), QStringLiteral("grbAutomaticWrite"),
                            {addAutoWrite(QStringLiteral("chbAuto"))});
    QStringList items;
    std::vector<uint8_t> table;
    for (int k = 0; k < 4; ++k) {
        table.push_back(static_cast<uint8_t>(kFirstAddress + 2 * k));
        items << addressText(table.back());
    }
    TAddressCombo *cmbAddress = addAddressCombo(items, TAddressCombo::Mapping::IndexTable, table);
    cmbAddress->setCurrentIndex(0);
    // Matches index 0 of the combo, so the panel's address and the shown item agree from the
    // start.
    setDeviceAddress(kFirstAddress);
    auto *address = group(QStringLiteral("Device Address"), QStringLiteral("grbDeviceAddress"), {cmbAddress});

    auto *right = new QVBoxLayout;
    right->addWidget(control);
    right->addWidget(rw);
    right->addWidget(automatic);
    right->addWidget(address);
    right->addStretch(1);
    body->addLayout(right);
    body->addStretch(1);
    root->addStretch(1);

    // Shadows start at zero, so dynamic mode is off and this hides digits 3 and 4 before the panel
    // is first shown.
    showControl();
}

void TfrmLS0401::FormActivate()
{
    TDevicePanel::FormActivate();
    main()->EnableMenus();
}

void TfrmLS0401::autoWrite(int reg)
{
    // Recorded even when Auto Write is off.
    lastChanged_ = reg;
    if (!autoWriteOn())
        return;
    // The value in the display of the register changed last, read back as hex.
    const uint8_t value = static_cast<uint8_t>(display_[static_cast<size_t>(lastChanged_)]->text().toInt(nullptr, 16));
    WriteByte(static_cast<uint8_t>(lastChanged_), value);
}

void TfrmLS0401::showRegister(int reg)
{
    // Every display change redraws the whole picture, because the control byte affects all four
    // digits.
    display_[static_cast<size_t>(reg)]->setText(hexText(shadows_[static_cast<size_t>(reg)]));
    refreshPicture();
}

void TfrmLS0401::showControl()
{
    const bool dynamic = shadows_[0] & kDynamic;
    // Digits 3 and 4 are only driven in dynamic mode, so their groups are hidden in static mode;
    // their shadows keep their bits meanwhile.
    grbDigit[2]->setVisible(dynamic);
    grbDigit[3]->setVisible(dynamic);
    showRegister(0);
}

void TfrmLS0401::refreshPicture()
{
    const uint8_t c = shadows_[0];
    const bool dynamic = c & kDynamic, test = c & kTest;
    for (int d = 1; d <= 4; ++d) {
        // Static mode drives digits 1 and 2 only; each pair has its own blanking bit; the
        // segment test lights every segment of the digits the mode drives.
        const bool inMode = d <= 2 || dynamic;
        // Odd digits follow the digits 1 and 3 bit, and even digits follow the digits 2 and 4 bit.
        const bool pairOn = c & (d % 2 ? kDigits13 : kDigits24);
        picture_->setSegments(d - 1, test && inMode ? 0xFF : shadows_[static_cast<size_t>(d)]);
        picture_->setDigitDriven(d - 1, inMode && (pairOn || test));
    }
    // Brightness is the current field as a fraction of its top step; e.g. control 0x53 gives 5/7.
    picture_->setBrightness(((c >> 4) & 7) / 7.0);
}

void TfrmLS0401::chbSegmentClick(int digit, int tag, bool checked)
{
    uint8_t &s = shadows_[static_cast<size_t>(digit)];
    // Only the clicked bit changes; e.g. shadow 0x05 with bit 1 checked becomes 0x07.
    s = static_cast<uint8_t>(checked ? s | (1 << tag) : s & ~(1 << tag));
    showRegister(digit);
    autoWrite(digit);
}

void TfrmLS0401::chbControlClick(int tag, bool checked)
{
    uint8_t &c = shadows_[0];
    c = static_cast<uint8_t>(checked ? c | (1 << tag) : c & ~(1 << tag));
    showControl();
    autoWrite(0);
}

void TfrmLS0401::trbBrightChange(int position)
{
    ledCurrent->setValue(position * kCurrentStepMilliamps);
    // Keeps the low nibble of mode, blanking and test bits, replaces the current field and leaves
    // bit 7 cleared; e.g. control 0x03 at position 5 becomes 0x53.
    shadows_[0] = static_cast<uint8_t>((shadows_[0] & 0x0F) | ((position & 7) << 4));
    showControl();
    autoWrite(0);
}

void TfrmLS0401::btnWriteAllClick()
{
    std::array<uint8_t, 5> data{};
    // Values come from the displays, which showRegister keeps equal to the shadows.
    for (size_t r = 0; r < data.size(); ++r)
        data[r] = static_cast<uint8_t>(display_[r]->text().toInt(nullptr, 16));
    // Write All only shows its status; Auto Write stays as it is.
    main()->I2CWriteArray(deviceAddress(), 0, static_cast<uint16_t>(data.size()), data);
}

void TfrmLS0401::btnReadStatusClick()
{
    // The host fills the reply buffer; on any status but success the LED keeps its previous state.
    main()->I2CRead(deviceAddress(), reply());
    if (replyStatus() != Status::Success)
        return;
    ledStatus->setLit(replyData(0) == 0x80);
}

}  // namespace tarrow
