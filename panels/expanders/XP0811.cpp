/*
 * Builds the XP0811 panel on the bus-hold base, with one field, box group and Read/Write button
 * pair per register number, plus a software reset. Boxes and fields are kept in step and masked
 * per register: kEnableGroup keeps two bits, the others keep eight. Multi-register reads and
 * writes set the auto-increment flag on the starting register number.
 */
#include "panels/expanders/XP0811.h"

#include "core/PanelHost.h"
#include "panels/common/SoftwareResetGroup.h"

#include <QPushButton>
#include <QSignalBlocker>

namespace tarrow {

namespace {
constexpr uint8_t kSoftwareResetAddress = 0x06;
// Register 2 holds two bits.
int groupMask(int group) { return group == TBusHoldPanel::kEnableGroup ? 0x03 : 0xFF; }
}  // namespace

TPanelKind &TfrmXP0811::kind()
{
    static TPanelKind k{0x40, {}};
    return k;
}

TfrmXP0811::TfrmXP0811(IPanelHost *main) : TBusHoldPanel(main, QStringLiteral("TfrmXP0811"), kind(), 1)
{
    setWindowTitle(QStringLiteral("XP0811  8-bit I/O Expander"));
    TAddressCombo *cmb = addAddressCombo({QStringLiteral("0x40"), QStringLiteral("0x42")},
                                         TAddressCombo::Mapping::IndexTable, {0x40, 0x42});
    cmb->setCurrentIndex(0);
    // The address of the selected item, taken at every transfer.
    setAddressSource([this] { return addressCombo()->currentAddress(); });
    layOut(QStringLiteral("Registers"), {new TSoftwareResetGroup([this] { btnSoftwareResetClick(); }, this)});
}

uint8_t TfrmXP0811::ReadXP0811Register(uint8_t RegisterNumber, int Count)
{
    // Example: register 0 with Count 8 gives 0 | kAutoIncrement80 and an array read. Count 1 reads
    // the plain number with ReadByte.
    const uint8_t reg = Count > 1 ? static_cast<uint8_t>(RegisterNumber | kAutoIncrement80) : RegisterNumber;
    return Count > 1 ? ReadArray(reg, Count) : ReadByte(reg);
}

uint8_t TfrmXP0811::WriteXP0811Register(uint8_t RegisterNumber, uint8_t DataByte)
{
    return WriteByte(RegisterNumber, DataByte);
}

// kEnableGroup boxes show only bits 0–1; e.g. 0xFF shows as 0x03.
void TfrmXP0811::RegisterUpdate(int group, int value) { bitGroup(group)->setValue(value & groupMask(group)); }

void TfrmXP0811::chbRegisterClick(int group)
{
    // The field takes the boxes' value; its change handling writes it.
    field(group)->showValue(bitGroup(group)->value());
}

void TfrmXP0811::edtRegChange(int group)
{
    auto v = field(group)->value();
    if (!v)
        return;
    // A value with bits outside the mask is rewritten in the field under a blocker and then used
    // masked.
    if (*v != (*v & groupMask(group))) {
        const QSignalBlocker quiet(field(group));
        field(group)->showValue(*v & groupMask(group));
        v = *v & groupMask(group);
    }
    RegisterUpdate(group, *v);
    if (autoWriteOn())
        WriteXP0811Register(static_cast<uint8_t>(group), static_cast<uint8_t>(*v));
}

// Unlike chbRegisterClick, the field update is blocked, so showing a read value does not start a
// write.
void TfrmXP0811::showRead(int group, int value)
{
    value &= groupMask(group);
    {
        const QSignalBlocker quiet(field(group));
        field(group)->showValue(value);
    }
    RegisterUpdate(group, value);
}

void TfrmXP0811::btnReadClick(int group)
{
    TClickGuard guard(readButton(group));
    // replyData(0) holds the byte read once the status is Success.
    if (ReadXP0811Register(static_cast<uint8_t>(group), 1) == Status::Success)
        showRead(group, replyData(0));
}

void TfrmXP0811::btnWriteClick(int group)
{
    TClickGuard guard(writeButton(group));
    if (const auto v = field(group)->value())
        WriteXP0811Register(static_cast<uint8_t>(group), static_cast<uint8_t>(*v));
}

void TfrmXP0811::btnReadAllClick()
{
    TAutoWriteSuspension suspended(autoWrite());
    // One auto-increment read of all kRegisters from register 0. On failure nothing is shown.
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
        const auto v = field(t)->value();
        // Any field that fails to convert cancels the whole write before the transfer.
        if (!v)
            return;
        data[t - 1] = static_cast<uint8_t>(*v);
    }
    WriteArray(static_cast<uint8_t>(1 | kAutoIncrement80), kRegisters - 1, data);
}

// The reset goes to bus address 0x06 with the bytes 0xA5 and 0x5A, not to the selected device.
void TfrmXP0811::btnSoftwareResetClick() { main()->I2CWriteByte(kSoftwareResetAddress, 0xA5, 0x5A); }

}  // namespace tarrow
