/*
 * Panel for a 16-bit level-translating expander on TBusHoldPanel, where group t holds registers 2t
 * (port 0) and 2t+1 (port 1). The two fields and the 16-box bit group of a group mirror each
 * other. Field updates made from boxes or device replies are done with signals blocked, so they do
 * not re-enter edtRegChange. Every read and write moves a whole pair through ReadArray or
 * WriteArray. The enable group keeps only two bits per port.
 */
#include "panels/expanders/XP1606.h"


#include <QPushButton>
#include <QSignalBlocker>

namespace tarrow {

namespace {
// Group 2 holds two bits per port, packed as bits 3-2 (port 1) and 1-0 (port 0).
constexpr int kEnableGroup = TBusHoldPanel::kEnableGroup;
// Example: the enable group with port0 1 and port1 2 gives (2<<2)|1 = 9; another group with 0x34
// and 0x12 gives 0x1234.
int pack(int group, int port0, int port1)
{
    return group == kEnableGroup ? ((port1 & 3) << 2) | (port0 & 3) : (port1 << 8) | port0;
}
}  // namespace

TPanelKind &TfrmXP1606::kind()
{
    static TPanelKind k{0x40, {}};
    return k;
}

TfrmXP1606::TfrmXP1606(IPanelHost *main) : TBusHoldPanel(main, QStringLiteral("TfrmXP1606"), kind(), 2)
{
    setWindowTitle(QStringLiteral("XP1606  16-bit Level Translating I/O Expander"));
    QStringList items;
    // Sixteen even addresses from 0x40 to 0x5E; the first is selected.
    for (int a = 0x40; a <= 0x5E; a += 2)
        items << addressText(static_cast<uint8_t>(a));
    addAddressCombo(items, TAddressCombo::Mapping::ItemText)->setCurrentIndex(0);
    layOut(QStringLiteral("Register Pairs (port 1 | port 0)"));
}

uint8_t TfrmXP1606::ReadRegister(uint8_t RegisterNumber, int Count) { return ReadArray(RegisterNumber, Count); }

uint8_t TfrmXP1606::WriteRegisters(uint8_t RegisterNumber, int Count, std::span<const uint8_t> data)
{
    return WriteArray(RegisterNumber, static_cast<uint16_t>(Count), data);
}

void TfrmXP1606::RegisterUpdate(int group, int value) { bitGroup(group)->setValue(value); }

std::optional<std::array<uint8_t, 2>> TfrmXP1606::pair(int group, bool reportError)
{
    // Port 1's field is only converted when port 0's succeeded, so the first bad field ends the
    // check.
    const auto lo = field(group, 0)->value(reportError);
    const auto hi = lo ? field(group, 1)->value(reportError) : std::nullopt;
    if (!lo || !hi)
        return std::nullopt;
    return std::array<uint8_t, 2>{static_cast<uint8_t>(*lo), static_cast<uint8_t>(*hi)};
}

void TfrmXP1606::setFieldsQuietly(int group, int port0, int port1)
{
    // Blocking both fields keeps their change signals from running edtRegChange and writing the
    // pair again.
    const QSignalBlocker q0(field(group, 0)), q1(field(group, 1));
    field(group, 0)->showValue(port0);
    field(group, 1)->showValue(port1);
}

void TfrmXP1606::chbRegisterClick(int group)
{
    const int v = bitGroup(group)->value();
    // The inverse of pack: enable-group value 9 gives port0 1 and port1 2; 0x1234 elsewhere gives
    // 0x34 and 0x12.
    const int port0 = group == kEnableGroup ? v & 3 : v & 0xFF;
    const int port1 = group == kEnableGroup ? (v >> 2) & 3 : v >> 8;
    setFieldsQuietly(group, port0, port1);
    if (autoWriteOn()) {
        const uint8_t data[2] = {static_cast<uint8_t>(port0), static_cast<uint8_t>(port1)};
        WriteRegisters(static_cast<uint8_t>(2 * group), 2, data);
    }
}

void TfrmXP1606::edtRegChange(int group)
{
    // A field that is not yet full leaves the pair as it is.
    if (group == kEnableGroup) {
        // In the enable group a value above 3 is cut to its low two bits, e.g. 7 becomes 3, with
        // signals blocked.
        for (THexRegisterEdit *f : {field(group, 0), field(group, 1)})
            if (const auto v = f->value(false); v && *v > 3) {
                const QSignalBlocker quiet(f);
                f->showValue(*v & 3);
            }
    }
    const auto p = pair(group, false);
    if (!p)
        return;
    // Boxes follow the fields only once both are full bytes; the pair is then written at register
    // 2*group.
    RegisterUpdate(group, pack(group, (*p)[0], (*p)[1]));
    if (autoWriteOn())
        WriteRegisters(static_cast<uint8_t>(2 * group), 2, *p);
}

void TfrmXP1606::btnReadClick(int group)
{
    TClickGuard guard(readButton(group));
    // A count of 2 reads both registers; reply bytes 0 and 1 are port 0 and port 1.
    if (ReadRegister(static_cast<uint8_t>(2 * group), 2) != Status::Success)
        return;
    setFieldsQuietly(group, replyData(0), replyData(1));
    RegisterUpdate(group, pack(group, replyData(0), replyData(1)));
}

void TfrmXP1606::btnWriteClick(int group)
{
    TClickGuard guard(writeButton(group));
    if (const auto p = pair(group, true))
        WriteRegisters(static_cast<uint8_t>(2 * group), 2, *p);
}

void TfrmXP1606::btnReadAllClick()
{
    TAutoWriteSuspension suspended(autoWrite());
    // One transfer of all 2*kGroups registers from 0; group t's bytes are reply 2t and 2t+1.
    if (ReadRegister(0x00, 2 * kGroups) != Status::Success)
        return;
    for (int t = 0; t < kGroups; ++t) {
        const uint8_t lo = replyData(2 * t), hi = replyData(2 * t + 1);
        setFieldsQuietly(t, lo, hi);
        RegisterUpdate(t, pack(t, lo, hi));
    }
}

void TfrmXP1606::btnWriteAllClick()
{
    // Registers 2-15 in one transfer: register 2 with the auto-increment flag.
    std::array<uint8_t, 2 * (kGroups - 1)> data{};
    // Group 0 (input) is skipped; group t fills data[2(t-1)] and the next byte, e.g. t = 1 fills
    // data[0..1]. Any unconvertible pair returns before anything is sent.
    for (int t = 1; t < kGroups; ++t) {
        const auto p = pair(t, true);
        if (!p)
            return;
        data[static_cast<size_t>(2 * (t - 1))] = (*p)[0];
        data[static_cast<size_t>(2 * (t - 1) + 1)] = (*p)[1];
    }
    // The register byte is 2 with the auto-increment flag OR'd in, followed by all 14 bytes.
    WriteRegisters(static_cast<uint8_t>(2 | kAutoIncrement80), static_cast<int>(data.size()), data);
}

}  // namespace tarrow
