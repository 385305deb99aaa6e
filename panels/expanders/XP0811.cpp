#include "panels/expanders/XP0811.h"

#include "core/PanelHost.h"
#include "panels/common/SoftwareResetGroup.h"
#include "panels/expanders/PortBitGroup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace tarrow {

namespace {
struct Group {
    const char *label, *letter, *reset, *hint;
};
constexpr Group kGroups[TfrmXP0811::kRegisters] = {
    {"Input", "I", "??", ""},
    {"Polarity Inversion", "N", "00", "0 = Input data retained, 1 = Input data inverted"},
    {"Bus-hold/ Pull-up enable", "E", "00",
     "0 = disables pull-up/pull-downs; 1 = enables selection pull-up/pull-down"},
    {"Pull-up / Pull-down", "P", "FF", "0 = pull-down, 1=pull-up"},
    {"Configuration", "C", "FF", ""},
    {"Output", "O", "00", "reflects outgoing logic levels of pins defined as outputs by Register 4"},
    {"Interrupt Mask", "M", "FF", "0 = enable interrupt; 1 = disable interrupt"},
    {"Interrupt Status", "S", "00", "Identifies source of interrupt"},
};
constexpr uint8_t kSoftwareResetAddress = 0x06;
// Register 2 holds two bits.
int groupMask(int group) { return group == 2 ? 0x03 : 0xFF; }
}  // namespace

TPanelKind &TfrmXP0811::kind()
{
    static TPanelKind k{0x40, {}};
    return k;
}

TfrmXP0811::TfrmXP0811(IPanelHost *main) : TDevicePanel(main, QStringLiteral("TfrmXP0811"), kind())
{
    setWindowTitle(QStringLiteral("XP0811  8-bit I/O Expander"));
    setSwitchOffOnFailure(false);

    auto *grid = new QGridLayout;
    for (int t = 0; t < kRegisters; ++t) {
        const Group &g = kGroups[t];
        field_[t] = new THexRegisterEdit(QStringLiteral("edtReg%1").arg(t), t, QString::fromLatin1(g.reset), 2, this);
        group_[t] = portBitGroup(this, QStringLiteral("chbRegister%1").arg(t), QString::fromLatin1(g.letter), 1,
                                 t == 2 ? 2 : 8, Qt::Vertical, t == 0);
        group_[t]->setProperty("tag", t);
        group_[t]->setToolTip(QString::fromLatin1(g.hint));
        if (t == 3 || t == 4 || t == 6)
            group_[t]->setValue(0xFF);
        read_[t] = addButton(QStringLiteral("Read"), QStringLiteral("btnRead%1").arg(t), [this, t] { btnReadClick(t); });
        read_[t]->setProperty("tag", t);
        auto *label = new QLabel(QString::fromLatin1(g.label), this);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        grid->addWidget(label, 0, t);
        grid->addWidget(field_[t], 1, t, Qt::AlignHCenter);
        grid->addWidget(group_[t], 2, t, Qt::AlignHCenter | Qt::AlignTop);
        grid->addWidget(read_[t], 3, t);
        if (t == 0) {
            field_[t]->setReadOnly(true);
            continue;
        }
        write_[t] = addButton(QStringLiteral("Write"), QStringLiteral("btnWrite%1").arg(t),
                              [this, t] { btnWriteClick(t); });
        write_[t]->setProperty("tag", t);
        grid->addWidget(write_[t], 4, t);
        connect(field_[t], &THexRegisterEdit::valueChanged, this, [this, t] { edtRegChange(t); });
        connect(group_[t], &TBitBoxGroup::clicked, this, [this, t] { chbRegisterClick(t); });
    }
    grid->setRowStretch(2, 1);

    TAddressCombo *cmb = addAddressCombo({QStringLiteral("0x40"), QStringLiteral("0x42")},
                                         TAddressCombo::Mapping::IndexTable, {0x40, 0x42});
    cmb->setCurrentIndex(0);
    // The address of the selected item, taken at every transfer.
    setAddressSource([this] { return addressCombo()->currentAddress(); });
    addAutoWrite();

    QGroupBox *address = group(QStringLiteral("Device Address"), QStringLiteral("grbAddress"), {cmb});
    auto *reset = new TSoftwareResetGroup([this] { btnSoftwareResetClick(); }, this);
    QWidget *actions = row({autoWrite(), addButton(QStringLiteral("Read All"), QStringLiteral("btnReadAll"),
                                                   [this] { btnReadAllClick(); }),
                            addButton(QStringLiteral("Write All"), QStringLiteral("btnWriteAll"),
                                      [this] { btnWriteAllClick(); })});
    auto *registers = new QGroupBox(QStringLiteral("Registers"), this);
    registers->setObjectName(QStringLiteral("grbRegisters"));
    registers->setLayout(grid);

    auto *outer = new QGridLayout(this);
    outer->addWidget(row({address, actions, reset}, 12), 0, 0, Qt::AlignLeft);
    outer->addWidget(registers, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(1, 1);
}

uint8_t TfrmXP0811::ReadXP0811Register(uint8_t RegisterNumber, int Count)
{
    const uint8_t reg = Count > 1 ? static_cast<uint8_t>(RegisterNumber | kAutoIncrement80) : RegisterNumber;
    return Count > 1 ? ReadArray(reg, Count) : ReadByte(reg);
}

uint8_t TfrmXP0811::WriteXP0811Register(uint8_t RegisterNumber, uint8_t DataByte)
{
    return WriteByte(RegisterNumber, DataByte);
}

void TfrmXP0811::RegisterUpdate(int group, int value) { group_[group]->setValue(value & groupMask(group)); }

void TfrmXP0811::chbRegisterClick(int group)
{
    // The field takes the boxes' value; its change handling writes it.
    field_[group]->showValue(group_[group]->value());
}

void TfrmXP0811::edtRegChange(int group)
{
    auto v = field_[group]->value();
    if (!v)
        return;
    if (group == 2 && *v != (*v & 0x03)) {
        const QSignalBlocker quiet(field_[group]);
        field_[group]->showValue(*v & 0x03);
        v = *v & 0x03;
    }
    RegisterUpdate(group, *v);
    if (autoWriteOn())
        WriteXP0811Register(static_cast<uint8_t>(group), static_cast<uint8_t>(*v));
}

void TfrmXP0811::showRead(int group, int value)
{
    value &= groupMask(group);
    {
        const QSignalBlocker quiet(field_[group]);
        field_[group]->showValue(value);
    }
    RegisterUpdate(group, value);
}

void TfrmXP0811::btnReadClick(int group)
{
    TClickGuard guard(read_[group]);
    if (ReadXP0811Register(static_cast<uint8_t>(group), 1) == Status::Success)
        showRead(group, replyData(0));
}

void TfrmXP0811::btnWriteClick(int group)
{
    TClickGuard guard(write_[group]);
    if (const auto v = field_[group]->value())
        WriteXP0811Register(static_cast<uint8_t>(group), static_cast<uint8_t>(*v));
}

void TfrmXP0811::btnReadAllClick()
{
    TAutoWriteSuspension suspended(autoWrite());
    if (ReadXP0811Register(0, kRegisters) != Status::Success)
        return;
    for (int t = 0; t < kRegisters; ++t)
        showRead(t, replyData(t));
}

void TfrmXP0811::btnWriteAllClick()
{
    // Registers 1 to 7 in one transfer from register 1 on.
    uint8_t data[kRegisters - 1] = {};
    for (int t = 1; t < kRegisters; ++t) {
        const auto v = field_[t]->value();
        if (!v)
            return;
        data[t - 1] = static_cast<uint8_t>(*v);
    }
    WriteArray(static_cast<uint8_t>(1 | kAutoIncrement80), kRegisters - 1, data);
}

void TfrmXP0811::btnSoftwareResetClick() { main()->I2CWriteByte(kSoftwareResetAddress, 0xA5, 0x5A); }

}  // namespace tarrow
