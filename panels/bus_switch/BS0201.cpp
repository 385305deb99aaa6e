/*
 * Builds the BS0201 master selector panel: one group box per register, and a device group with the
 * address list, Auto Write and a drawn picture. Each register box holds a two-digit hex display, a
 * box per named bit and the buttons. The display holds the working value: bit clicks change it
 * and, with Auto Write on, write it. Read puts the reply into the display and the boxes. Show
 * keeps the picture in step with register 1, and each transfer takes its address from the list
 * selection.
 */
#include "panels/bus_switch/BS0201.h"

#include "core/PanelHost.h"
#include "panels/common/LedMatrixDisplay.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarrow {

// The device picture: the selector between two upstream masters and the downstream bus, the
// switch drawn towards this master while register 1 shows MYBUS and BUSON.
class TSelectorPicture : public QWidget {
public:
    TSelectorPicture() { setMinimumSize(260, 150); }
    void setControl(uint8_t control)
    {
        control_ = control;
        update();
    }
    QSize sizeHint() const override { return {260, 150}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = palette().color(QPalette::WindowText);
        const QColor bus(0x20, 0x60, 0xC0), live(0x10, 0xA0, 0x30);
        // Bit 0 set and bit 1 clear means this master. Control 0x05 gives mine and on; 0x07 is on
        // but not mine, so the caption reads "with the other master".
        const bool mine = (control_ & 0x01) && !(control_ & 0x02);
        // Bit 2 set with bit 3 clear means the downstream bus is on.
        const bool on = (control_ & 0x04) && !(control_ & 0x08);
        const QRectF chip(90, 25, 80, 100);
        // Upstream buses.
        p.setPen(QPen(on && mine ? live : bus, 3));
        p.drawLine(QPointF(10, 50), chip.topLeft() + QPointF(0, 25));
        p.setPen(QPen(bus, 3));
        p.drawLine(QPointF(10, 100), chip.topLeft() + QPointF(0, 75));
        // Downstream bus.
        p.setPen(QPen(on && mine ? live : bus, 3));
        p.drawLine(chip.topRight() + QPointF(0, 50), QPointF(250, 75));
        // The chip and its switch.
        p.setPen(QPen(ink, 1.5));
        p.setBrush(QColor(0x30, 0x30, 0x30));
        p.drawRoundedRect(chip, 4, 4);
        p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 2.5));
        const QPointF pivot = chip.topRight() + QPointF(-18, 50);
        const QPointF to = mine ? chip.topLeft() + QPointF(18, 25) : chip.topLeft() + QPointF(18, 75);
        // When on, the arm reaches the chosen master's contact. When off, it stops halfway and
        // lifts 14 pixels, so it is drawn open.
        const QPointF tip = on ? to : (pivot + to) / 2 + QPointF(0, -14);
        p.drawLine(pivot, tip);
        p.drawLine(pivot, pivot + QPointF(18, 0));
        p.drawLine(to - QPointF(18, 0), to);
        p.setBrush(QColor(0xE0, 0xE0, 0xE0));
        p.drawEllipse(pivot, 3, 3);
        p.drawEllipse(to, 3, 3);
        // Captions.
        p.setPen(ink);
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * 0.9);
        p.setFont(f);
        p.drawText(QRectF(0, 30, 90, 16), Qt::AlignCenter, QStringLiteral("This master"));
        p.drawText(QRectF(0, 104, 90, 16), Qt::AlignCenter, QStringLiteral("Other master"));
        p.drawText(QRectF(172, 80, 88, 16), Qt::AlignCenter, QStringLiteral("Downstream"));
        p.setPen(QColor(0xE0, 0xE0, 0xE0));
        p.drawText(QRectF(chip.left(), chip.bottom() - 20, chip.width(), 16), Qt::AlignCenter, QStringLiteral("BS0201"));
        p.setPen(ink);
        p.drawText(QRectF(0, 130, 260, 18), Qt::AlignCenter,
                   !on ? QStringLiteral("Downstream bus disconnected")
                       : mine ? QStringLiteral("Downstream bus connected to this master")
                              : QStringLiteral("Downstream bus with the other master"));
    }

private:
    uint8_t control_ = 0;
};

namespace {

struct RegisterDef {
    const char *caption;
    const char *bits[8];  // by bit number, null where the bit has no box
};

// One row per register, indexed by bit. A null name hides that bit's box, so register 0 shows bits
// 0 to 3 only.
const RegisterDef kRegisters[3] = {
    {"Register 0: IE", {"INTINMSK", "BUSINITMSK", "BUSOKMSK", "BUSLOSTMSK", nullptr, nullptr, nullptr, nullptr}},
    {"Register 1:  Control", {"MYBUS", "NMYBUS", "BUSON", "NBUSON", "BUSINIT", nullptr, "TESTON", "NTESTON"}},
    {"Register 2:  Interrupt Status", {"INTIN", "BUSINIT", "BUSOK", "BUSLOST", nullptr, nullptr, "MYTEST", "NMYTEST"}},
};

}  // namespace

TPanelKind &TfrmBS0201::kind()
{
    static TPanelKind k{kFirstAddress, {}};
    return k;
}

TfrmBS0201::TfrmBS0201(IPanelHost *main) : TDevicePanel(main, QStringLiteral("TfrmBS0201"), kind())
{
    setWindowTitle(QStringLiteral("BS0201 2-to-1 Master Selector"));
    setKeyPreview(false);
    auto *root = new QGridLayout(this);

    for (int r = 0; r < 3; ++r) {
        const RegisterDef &def = kRegisters[r];
        auto *box = new QGroupBox(QString::fromLatin1(def.caption));
        box->setObjectName(QStringLiteral("grbRegister%1").arg(r));
        auto *col = new QVBoxLayout(box);
        // Two characters, one hex byte.
        edtRegister[static_cast<size_t>(r)] = new ui::LedMatrixDisplay(2);
        edtRegister[static_cast<size_t>(r)]->setObjectName(QStringLiteral("edtRegister%1").arg(r));
        edtRegister[static_cast<size_t>(r)]->setText(QStringLiteral("00"));
        col->addWidget(edtRegister[static_cast<size_t>(r)], 0, Qt::AlignHCenter);

        QStringList names, captions;
        for (int bit = 0; bit < 8; ++bit) {
            names << QStringLiteral("chbRegister%1Bit%2").arg(r).arg(bit);
            // Nameless bits still get a box, hidden below, so that box(bit) keeps matching the bit
            // number.
            captions << (def.bits[bit] ? QString::fromLatin1(def.bits[bit]) : QString());
        }
        // Register 2 holds interrupt status, so its boxes are display only.
        auto *bits = new TBitBoxGroup({.boxNames = names, .fixedCaptions = captions, .displayOnly = r == 2});
        for (int bit = 0; bit < 8; ++bit)
            if (!def.bits[bit])
                bits->box(bit)->hide();
        boxes_[static_cast<size_t>(r)] = bits;
        col->addWidget(bits);

        auto *buttons = new QHBoxLayout;
        // Only registers 0 and 1 get a Write button and a click handler.
        if (r < 2) {
            auto *write = addButton(QStringLiteral("Write"), QStringLiteral("btnWriteRegister%1").arg(r),
                                    [this, r] { btnWriteClick(r); });
            write->setToolTip(QStringLiteral("Write register %1").arg(r));
            buttons->addWidget(write);
            connect(bits, &TBitBoxGroup::clicked, this,
                    [this, r](int weight, bool checked) { chbRegisterClick(r, weight, checked); });
        } else {
            box->setToolTip(QStringLiteral("Read-only register"));
            bits->container()->setToolTip(QStringLiteral("Read only register"));
        }
        auto *read = addButton(QStringLiteral("Read"), QStringLiteral("btnReadRegister%1").arg(r),
                               [this, r] { btnReadClick(r); });
        read->setToolTip(QStringLiteral("Read Register %1").arg(r));
        buttons->addWidget(read);
        col->addLayout(buttons);
        col->addStretch(1);
        root->addWidget(box, 0, r);
    }

    // Device: address, its range, Auto Write and the picture.
    QStringList items;
    std::vector<uint8_t> table;
    // Sixteen even addresses: 0xE0, 0xE2, up to 0xE0 + 2 * 15 = 0xFE.
    for (int n = 0; n < 16; ++n) {
        table.push_back(static_cast<uint8_t>(kFirstAddress + 2 * n));
        items << addressText(table.back());
    }
    TAddressCombo *cmbAddress = addAddressCombo(items, TAddressCombo::Mapping::IndexTable, table);
    cmbAddress->setCurrentIndex(-1);
    cmbAddress->setToolTip(QStringLiteral("I²C Address Selection"));
    // No stored address: the selection gives it at every transfer (the kind's address while
    // nothing is selected).
    setAddressSource([cmbAddress]() -> std::optional<uint8_t> {
        if (cmbAddress->currentIndex() < 0)
            return std::nullopt;
        // The same formula that built the table, so index 3 gives 0xE6, matching the list's fourth
        // item.
        return static_cast<uint8_t>(kFirstAddress + 2 * cmbAddress->currentIndex());
    });
    auto *addressLabel = new QLabel(QStringLiteral("Address"));
    addressLabel->setBuddy(cmbAddress);
    auto *note = new QLabel(QStringLiteral("Four address pins select one of 16 addresses,\n0xE0 to 0xFE."));
    note->setObjectName(QStringLiteral("lblAddressRange"));
    TAutoWriteBox *autoWriteBox = addAutoWrite();
    autoWriteBox->setToolTip(QStringLiteral("Send any changes immediately to device"));
    picture_ = new TSelectorPicture;
    picture_->setObjectName(QStringLiteral("imgDevice"));

    auto *device = new QGroupBox(QStringLiteral("Device"));
    device->setObjectName(QStringLiteral("grbDevice"));
    auto *dgrid = new QGridLayout(device);
    dgrid->addWidget(addressLabel, 0, 0);
    dgrid->addWidget(cmbAddress, 0, 1);
    dgrid->addWidget(note, 1, 0, 1, 2);
    dgrid->addWidget(autoWriteBox, 2, 0, 1, 2);
    // The picture spans rows 0 to 3 of column 2, beside the address controls.
    dgrid->addWidget(picture_, 0, 2, 4, 1);
    dgrid->setRowStretch(3, 1);
    dgrid->setColumnStretch(3, 1);
    root->addWidget(device, 1, 0, 1, 3);
    root->setColumnStretch(3, 1);
    root->setRowStretch(2, 1);
    // Control 0 draws the switch open with "Downstream bus disconnected".
    picture_->setControl(0);
}

QString TfrmBS0201::fieldText(int reg) const
{
    // The text is hex; callers parse it in base 16.
    return edtRegister[static_cast<size_t>(reg)]->text();
}

void TfrmBS0201::show(int reg, uint8_t value)
{
    // Only the display and, for register 1, the picture change; the bit boxes are left as they
    // are.
    edtRegister[static_cast<size_t>(reg)]->setText(hexText(value));
    if (reg == 1)
        picture_->setControl(value);
}

void TfrmBS0201::chbRegisterClick(int reg, int weight, bool checked)
{
    // The display, not the boxes, holds the value. For example, display 05 with weight 1 cleared
    // gives 04; a non-hex text parses as 0.
    uint8_t value = static_cast<uint8_t>(fieldText(reg).toInt(nullptr, 16));
    value = static_cast<uint8_t>(checked ? value | weight : value & ~weight);
    show(reg, value);
    // With Auto Write off, the change waits in the display until Write.
    if (autoWriteOn())
        WriteByte(static_cast<uint8_t>(reg), value);
}

void TfrmBS0201::btnWriteClick(int reg)
{
    // Writes whatever the display shows; a non-hex text parses as 0.
    WriteByte(static_cast<uint8_t>(reg), static_cast<uint8_t>(fieldText(reg).toInt(nullptr, 16)));
}

void TfrmBS0201::btnReadClick(int reg)
{
    // On a failed read, the display, boxes and picture keep their values.
    if (ReadByte(static_cast<uint8_t>(reg)) != Status::Success)
        return;
    // The first reply byte is the register's value.
    const uint8_t value = replyData(0);
    show(reg, value);
    boxes_[static_cast<size_t>(reg)]->setValue(value);  // by program: nothing is written
}

}  // namespace tarrow
