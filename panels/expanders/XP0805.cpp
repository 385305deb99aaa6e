/*
 * Builds the XP0805 panel as four register columns, each with a hex field, a vertical box group
 * and Read/Write buttons, all keyed by a sub-address from kSubaddresses. Field edits and box
 * clicks keep each other in step and, with Auto Write on, write the register. Read and Read All
 * update both views from I2CReadByte results. The control register's value is masked to bits 3 and
 * 0 before it is shown in the field or written.
 */
#include "panels/expanders/XP0805.h"

#include "core/PanelHost.h"
#include "panels/common/ConvertOnExit.h"
#include "panels/expanders/PortBitGroup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace tarrow {

namespace {
// Per-register texts: the group box label, the box caption prefix (null means named control bits),
// the box tooltip, and the name used in the button tooltips.
struct Register {
    const char *label, *itemPrefix, *hint, *name;
};
constexpr Register kRegisterTable[4] = {
    {"IO Direction", "IODir0.",
     "0 = corresponding port pin enabled as an output; 1 = corresponding port pin configured as input ",
     "I/O Direction"},
    {"I/O State", "State0.", "reflects outgoing logic levels of pins defined as outputs by Register 4", "I/O State"},
    {"Interrupt Enable", "Int0.", "0 = enable interrupt; 1 = disable interrupt", "Interrupt Enable"},
    {"I/O Control", nullptr, nullptr, "I/O Control"},
};

QStringList itemCaptions(int i)
{
    if (!kRegisterTable[i].itemPrefix) {
        // Index = bit: IOLatch (0), reserved (1, 2), SReset (3), reserved (4-7).
        QStringList c(8, QStringLiteral("reserved"));
        c[0] = QStringLiteral("IOLatch");
        c[3] = QStringLiteral("SReset");
        return c;
    }
    QStringList c;
    // Example: the prefix "Int0." yields "Int0.0" … "Int0.7", with index = bit.
    for (int bit = 0; bit < 8; ++bit)
        c << QString::fromLatin1(kRegisterTable[i].itemPrefix) + QString::number(bit);
    return c;
}

// Only the control register is masked: 0xFF at 0x70 gives 0x09, while 0xFF at 0x50 stays 0xFF.
int masked(uint8_t subaddress, int value)
{
    return subaddress == TfrmXP0805::kControl ? value & TfrmXP0805::kControlMask : value;
}
}  // namespace

TPanelKind &TfrmXP0805::kind()
{
    static TPanelKind k{0x90, {}};
    return k;
}

TfrmXP0805::TfrmXP0805(IPanelHost *main) : TDevicePanel(main, QStringLiteral("TfrmXP0805"), kind())
{
    setWindowTitle(QStringLiteral("XP0805  8-bit I/O Expander"));
    setSwitchOffOnFailure(false);

    auto *grid = new QGridLayout;
    // Column i follows kSubaddresses[i]. The handlers capture the sub-address s, not i, and map it
    // back through index.
    for (int i = 0; i < 4; ++i) {
        const uint8_t s = kSubaddresses[i];
        const Register &r = kRegisterTable[i];
        const QString hex = hexText(s);
        // Object names append hexText of the sub-address, and the fields start at "00".
        field_[i] = new THexRegisterEdit(QStringLiteral("edtReg") + hex, s, QStringLiteral("00"), 2, this);
        TConvertOnExit::install(field_[i]);
        group_[i] = captionedBitGroup(this, QStringLiteral("chbRegister") + hex, itemCaptions(i), Qt::Vertical);
        // The tag property holds the sub-address on the group and, below, on both buttons.
        group_[i]->setProperty("tag", s);
        if (r.hint)
            group_[i]->setToolTip(QString::fromLatin1(r.hint));
        read_[i] = addButton(QStringLiteral("Read"), QStringLiteral("btnReg%1Read").arg(hex),
                             [this, s] { btnRegReadClick(s); });
        read_[i]->setToolTip(QStringLiteral("Read %1 register").arg(QString::fromLatin1(r.name)));
        write_[i] = addButton(QStringLiteral("Write"), QStringLiteral("btnReg%1Write").arg(hex),
                              [this, s] { btnRegWriteClick(s); });
        write_[i]->setToolTip(QStringLiteral("Write %1 register").arg(QString::fromLatin1(r.name)));
        for (QWidget *w : std::initializer_list<QWidget *>{read_[i], write_[i]})
            w->setProperty("tag", s);
        connect(field_[i], &THexRegisterEdit::valueChanged, this, [this, s] { edtRegChange(s); });
        connect(group_[i], &TBitBoxGroup::clicked, this, [this, s] { chbRegisterClick(s); });

        auto *box = new QGroupBox(QString::fromLatin1(r.label), this);
        box->setObjectName(QStringLiteral("grbReg") + hex);
        auto *col = new QGridLayout(box);
        col->addWidget(field_[i], 0, 0, Qt::AlignHCenter);
        col->addWidget(group_[i], 1, 0, Qt::AlignHCenter | Qt::AlignTop);
        col->addWidget(row({read_[i], write_[i]}), 2, 0, Qt::AlignHCenter);
        col->setRowStretch(1, 1);
        grid->addWidget(box, 0, i);
    }

    QStringList items;
    // Sixteen even addresses, 0x90 to 0xAE; the first is selected.
    for (int a = 0x90; a <= 0xAE; a += 2)
        items << addressText(static_cast<uint8_t>(a));
    TAddressCombo *cmb = addAddressCombo(items, TAddressCombo::Mapping::ItemText);
    cmb->setCurrentIndex(0);
    cmb->disconnect(this);  // no change handling: the text is converted at every transfer
    // The combo text is parsed anew at each transfer, so the device follows whatever the box
    // shows.
    setAddressSource([this] { return parseAddressText(addressCombo()->currentText()); });
    addAutoWrite(QStringLiteral("chbAuto"));
    autoWrite()->setToolTip(QStringLiteral("Enable/disable Auto Write function"));

    QGroupBox *address = group(QStringLiteral("Device Address"), QStringLiteral("grbAddress"), {cmb});
    address->setToolTip(QStringLiteral("Device I²C Address"));
    QWidget *actions = row({autoWrite(), addButton(QStringLiteral("Read All"), QStringLiteral("btnReadAll"),
                                                   [this] { btnReadAllClick(); }),
                            addButton(QStringLiteral("Write All"), QStringLiteral("btnWriteAll"),
                                      [this] { btnWriteAllClick(); })});
    auto *outer = new QGridLayout(this);
    outer->addWidget(row({address, actions}, 12), 0, 0, Qt::AlignLeft);
    outer->addLayout(grid, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(1, 1);
}

// A linear lookup. An unknown sub-address falls back to column 0 (I/O direction).
int TfrmXP0805::index(uint8_t subaddress) const
{
    for (int i = 0; i < 4; ++i)
        if (kSubaddresses[i] == subaddress)
            return i;
    return 0;
}

uint8_t TfrmXP0805::WriteXP0811Register(uint8_t RegisterNumber, uint8_t DataByte)
{
    return WriteByte(RegisterNumber, DataByte);
}

// Only the boxes change; the field is left to the caller.
void TfrmXP0805::RegisterUpdate(uint8_t RegisterNumber, int RegValue) { group_[index(RegisterNumber)]->setValue(RegValue); }

void TfrmXP0805::chbRegisterClick(uint8_t subaddress)
{
    const int i = index(subaddress);
    // The items keep their state: a checked reserved item stays checked, its bit is not written.
    const int value = masked(subaddress, group_[i]->value());
    {
        const QSignalBlocker quiet(field_[i]);
        field_[i]->showValue(value);
    }
    // The written value is masked; e.g. control boxes at 0x0B write 0x09, while the boxes stay at
    // 0x0B.
    if (autoWriteOn())
        WriteXP0811Register(subaddress, static_cast<uint8_t>(value));
}

void TfrmXP0805::edtRegChange(uint8_t subaddress)
{
    const int i = index(subaddress);
    const auto v = field_[i]->value();
    if (!v)
        return;
    const int value = masked(subaddress, *v);
    // When masking drops bits, the field is rewritten without re-entering this handler.
    if (value != *v) {
        const QSignalBlocker quiet(field_[i]);
        field_[i]->showValue(value);
    }
    // On this path the boxes take the masked value, so reserved control bits are cleared in the
    // boxes too.
    RegisterUpdate(subaddress, value);
    if (autoWriteOn())
        WriteXP0811Register(subaddress, static_cast<uint8_t>(value));
}

std::optional<uint8_t> TfrmXP0805::readRegisterValue(uint8_t subaddress)
{
    // Uses a local report rather than the panel's reply buffer.
    Report in{};
    main()->I2CReadByte(deviceAddress(), subaddress, in);
    if (in[kReplyStatus] != Status::Success)
        return std::nullopt;
    // Control register reads are masked before they are shown.
    return static_cast<uint8_t>(masked(subaddress, in[kReplyData]));
}

void TfrmXP0805::showRead(uint8_t subaddress, uint8_t value)
{
    RegisterUpdate(subaddress, value);
    field_[index(subaddress)]->showValue(value);
}

void TfrmXP0805::btnRegReadClick(uint8_t subaddress)
{
    TClickGuard guard(read_[index(subaddress)]);
    if (const auto v = readRegisterValue(subaddress))
        showRead(subaddress, *v);
}

void TfrmXP0805::btnRegWriteClick(uint8_t subaddress)
{
    const int i = index(subaddress);
    TClickGuard guard(write_[i]);
    if (const auto v = field_[i]->value())
        WriteXP0811Register(subaddress, static_cast<uint8_t>(masked(subaddress, *v)));
}

void TfrmXP0805::btnReadAllClick()
{
    // Auto Write is suspended while reading, since showRead's field updates run edtRegChange,
    // which writes when Auto Write is on.
    TAutoWriteSuspension suspended(autoWrite());
    // A failed first read ends Read All before anything is shown.
    const auto first = readRegisterValue(kSubaddresses[0]);
    if (!first)
        return;
    showRead(kSubaddresses[0], *first);
    // A failure of one of the others does not stop the rest.
    for (int i = 1; i < 4; ++i)
        if (const auto v = readRegisterValue(kSubaddresses[i]))
            showRead(kSubaddresses[i], *v);
}

void TfrmXP0805::btnWriteAllClick()
{
    for (int i = 0; i < 4; ++i) {
        const auto v = field_[i]->value();
        // Writes in column order and stops at the first field that fails to convert or the first
        // status other than Success. Registers written before that stay written.
        if (!v || WriteXP0811Register(kSubaddresses[i], static_cast<uint8_t>(masked(kSubaddresses[i], *v))) !=
                      Status::Success)
            return;
    }
}

}  // namespace tarrow
