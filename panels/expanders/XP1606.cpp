#include "panels/expanders/XP1606.h"

#include "panels/common/ConvertOnExit.h"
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
constexpr Group kGroupTable[TfrmXP1606::kGroups] = {
    {"Input", "I", "00", ""},
    {"Polarity Inversion", "N", "00", "0 = Input data retained, 1 = Input data inverted"},
    {"Bus-hold/ Pull-up enable", "E", "00",
     "0 = disables pull-up/pull-downs; 1 = enables selection pull-up/pull-down"},
    {"Pull-up / Pull-down", "P", "FF", "0 = pull-down, 1=pull-up"},
    {"Configuration", "C", "FF", ""},
    {"Output", "O", "00", "reflects outgoing logic levels of pins defined as outputs by Register 4"},
    {"Interrupt Mask", "M", "FF", "0 = enable interrupt; 1 = disable interrupt"},
    {"Interrupt Status", "S", "00", "Identifies source of interrupt"},
};
// Group 2 holds two bits per port, packed as bits 3-2 (port 1) and 1-0 (port 0).
constexpr int kEnableGroup = 2;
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

TfrmXP1606::TfrmXP1606(IPanelHost *main) : TDevicePanel(main, QStringLiteral("TfrmXP1606"), kind())
{
    setWindowTitle(QStringLiteral("XP1606  16-bit Level Translating I/O Expander"));
    setSwitchOffOnFailure(false);

    // One column per group: caption, port 1 and port 0 fields, the boxes (port 1 first), buttons.
    auto *grid = new QGridLayout;
    for (int t = 0; t < kGroups; ++t) {
        const Group &g = kGroupTable[t];
        for (int p = 0; p < 2; ++p) {
            field_[t][p] = new THexRegisterEdit(QStringLiteral("edtReg%1_%2").arg(t).arg(p), t,
                                                QString::fromLatin1(g.reset), 2, this);
            TConvertOnExit::install(field_[t][p]);
            if (t == 0)
                field_[t][p]->setReadOnly(true);
            else
                connect(field_[t][p], &THexRegisterEdit::valueChanged, this, [this, t] { edtRegChange(t); });
        }
        group_[t] = portBitGroup(this, QStringLiteral("chbRegister%1").arg(t), QString::fromLatin1(g.letter), 2,
                                 t == kEnableGroup ? 2 : 8, Qt::Vertical, t == 0);
        group_[t]->setProperty("tag", t);
        group_[t]->setToolTip(QString::fromLatin1(g.hint));
        if (t == 3 || t == 4 || t == 6)
            group_[t]->setValue(0xFFFF);
        read_[t] = addButton(QStringLiteral("Read"), QStringLiteral("btnRead%1").arg(t), [this, t] { btnReadClick(t); });
        read_[t]->setProperty("tag", t);
        auto *label = new QLabel(QString::fromLatin1(g.label), this);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        grid->addWidget(label, 0, t);
        grid->addWidget(row({field_[t][1], field_[t][0]}, 4), 1, t, Qt::AlignHCenter);
        grid->addWidget(group_[t], 2, t, Qt::AlignHCenter | Qt::AlignTop);
        grid->addWidget(read_[t], 3, t);
        if (t == 0)
            continue;
        write_[t] = addButton(QStringLiteral("Write"), QStringLiteral("btnWrite%1").arg(t),
                              [this, t] { btnWriteClick(t); });
        write_[t]->setProperty("tag", t);
        grid->addWidget(write_[t], 4, t);
        connect(group_[t], &TBitBoxGroup::clicked, this, [this, t] { chbRegisterClick(t); });
    }
    grid->setRowStretch(2, 1);

    QStringList items;
    for (int a = 0x40; a <= 0x5E; a += 2)
        items << addressText(static_cast<uint8_t>(a));
    TAddressCombo *cmb = addAddressCombo(items, TAddressCombo::Mapping::ItemText);
    cmb->setCurrentIndex(0);
    addAutoWrite();

    QGroupBox *address = group(QStringLiteral("Device Address"), QStringLiteral("grbAddress"), {cmb});
    QWidget *actions = row({autoWrite(), addButton(QStringLiteral("Read All"), QStringLiteral("btnReadAll"),
                                                   [this] { btnReadAllClick(); }),
                            addButton(QStringLiteral("Write All"), QStringLiteral("btnWriteAll"),
                                      [this] { btnWriteAllClick(); })});
    auto *registers = new QGroupBox(QStringLiteral("Register Pairs (port 1 | port 0)"), this);
    registers->setObjectName(QStringLiteral("grbRegisters"));
    registers->setLayout(grid);

    auto *outer = new QGridLayout(this);
    outer->addWidget(row({address, actions}, 12), 0, 0, Qt::AlignLeft);
    outer->addWidget(registers, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(1, 1);
}

uint8_t TfrmXP1606::ReadRegister(uint8_t RegisterNumber, int Count) { return ReadArray(RegisterNumber, Count); }

uint8_t TfrmXP1606::WriteRegisters(uint8_t RegisterNumber, int Count, std::span<const uint8_t> data)
{
    return WriteArray(RegisterNumber, static_cast<uint16_t>(Count), data);
}

void TfrmXP1606::RegisterUpdate(int group, int value) { group_[group]->setValue(value); }

std::optional<std::array<uint8_t, 2>> TfrmXP1606::pair(int group, bool reportError)
{
    const auto lo = field_[group][0]->value(reportError);
    const auto hi = lo ? field_[group][1]->value(reportError) : std::nullopt;
    if (!lo || !hi)
        return std::nullopt;
    return std::array<uint8_t, 2>{static_cast<uint8_t>(*lo), static_cast<uint8_t>(*hi)};
}

void TfrmXP1606::setFieldsQuietly(int group, int port0, int port1)
{
    const QSignalBlocker q0(field_[group][0]), q1(field_[group][1]);
    field_[group][0]->showValue(port0);
    field_[group][1]->showValue(port1);
}

void TfrmXP1606::chbRegisterClick(int group)
{
    const int v = group_[group]->value();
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
        for (THexRegisterEdit *f : field_[group])
            if (const auto v = f->value(false); v && *v > 3) {
                const QSignalBlocker quiet(f);
                f->showValue(*v & 3);
            }
    }
    const auto p = pair(group, false);
    if (!p)
        return;
    RegisterUpdate(group, pack(group, (*p)[0], (*p)[1]));
    if (autoWriteOn())
        WriteRegisters(static_cast<uint8_t>(2 * group), 2, *p);
}

void TfrmXP1606::btnReadClick(int group)
{
    TClickGuard guard(read_[group]);
    if (ReadRegister(static_cast<uint8_t>(2 * group), 2) != Status::Success)
        return;
    setFieldsQuietly(group, replyData(0), replyData(1));
    RegisterUpdate(group, pack(group, replyData(0), replyData(1)));
}

void TfrmXP1606::btnWriteClick(int group)
{
    TClickGuard guard(write_[group]);
    if (const auto p = pair(group, true))
        WriteRegisters(static_cast<uint8_t>(2 * group), 2, *p);
}

void TfrmXP1606::btnReadAllClick()
{
    TAutoWriteSuspension suspended(autoWrite());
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
    for (int t = 1; t < kGroups; ++t) {
        const auto p = pair(t, true);
        if (!p)
            return;
        data[static_cast<size_t>(2 * (t - 1))] = (*p)[0];
        data[static_cast<size_t>(2 * (t - 1) + 1)] = (*p)[1];
    }
    WriteRegisters(static_cast<uint8_t>(2 | kAutoIncrement80), static_cast<int>(data.size()), data);
}

}  // namespace tarrow
