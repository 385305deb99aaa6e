/*
 * Builds the extended expander panel from one table of register groups. Each table row gives a
 * group's first register, its block size, how its fields show bits, its access and its tab. The
 * constructor makes one field per register, with bit boxes or choice boxes as the row asks, and
 * seeds a byte shadow from the reset texts. Field edits and choice changes update the shadow and,
 * with Auto Write on, write that one register. Group reads and writes move the whole block through
 * the derived transport, and layOut places the groups on five tabs with their Read, Write and help
 * buttons.
 */
#include "panels/expanders/Expander24Panel.h"

#include "panels/common/ChoiceBoxGroup.h"
#include "panels/common/RegisterPages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarrow {

namespace {
using Block = TExpander24Panel::Block;

enum class Access { Read, ReadWrite, Write };
enum class Kind { Bits, Choices, Plain };

// One row per register group. reg is the group's first register and block fixes how many registers
// follow it. help indexes help(), and page picks one of the five tabs in layOut.
struct Group {
    int reg;
    Block block;
    Kind kind;
    Access access;
    const char *caption, *name, *reset;
    int help;
    int page;
    bool writesOnChange;  // the field change handling writes the register (Auto Write on)
    bool displayOnly;     // the fields are display texts
};

// Every group in map order.
const Group kGroups[] = {
    {0x00, Block::Three, Kind::Bits, Access::Read, "Input", "grbInput", "XX", 0, 0, false, true},
    {0x04, Block::Three, Kind::Bits, Access::ReadWrite, "Output", "grbOutput", "FF", 1, 2, true, false},
    {0x08, Block::Three, Kind::Bits, Access::ReadWrite, "Polarity", "grbPolarity", "00", 2, 2, true, false},
    {0x0C, Block::Three, Kind::Bits, Access::ReadWrite, "Configuration", "grbConfiguration", "FF", 3, 2, true, false},
    {0x40, Block::Six, Kind::Choices, Access::ReadWrite, "Output Drive Strength (0x40 - 0x45)", "grbDriveStrength",
     "FF", 4, 1, false, true},
    {0x48, Block::Three, Kind::Bits, Access::ReadWrite, "Input Latch", "grbInputLatch", "00", 5, 2, true, false},
    {0x4C, Block::Three, Kind::Bits, Access::ReadWrite, "PU/PD Enable", "grbPullEnable", "00", 6, 3, true, false},
    {0x50, Block::Three, Kind::Bits, Access::ReadWrite, "PU/PD Selection", "grbPullSelection", "FF", 7, 3, true, false},
    {0x54, Block::Three, Kind::Bits, Access::ReadWrite, "Interrupt Mask", "grbInterruptMask", "FF", 8, 3, true, false},
    // Read only in the device: a read shows it and never writes it back.
    {0x58, Block::Three, Kind::Bits, Access::Read, "Interrupt Status", "grbInterruptStatus", "00", 9, 0, false, true},
    {0x5C, Block::Single, Kind::Bits, Access::ReadWrite, "Output Config", "grbOutputConfig", "00", 10, 3, true, false},
    {0x60, Block::Six, Kind::Choices, Access::ReadWrite, "Interrupt Edge (0x60 - 0x65)", "grbInterruptEdge", "00", 11,
     1, false, true},
    {0x68, Block::Three, Kind::Bits, Access::Write, "Interrupt Clear", "grbInterruptClear", "00", 12, 0, true, true},
    {0x6C, Block::Three, Kind::Bits, Access::Read, "Input Status", "grbInputStatus", "XX", 13, 0, false, true},
    {0x70, Block::Three, Kind::Bits, Access::ReadWrite, "Individual Pin Output Config.", "grbPinOutputConfig", "00",
     14, 4, true, false},
    {0x74, Block::Debounce, Kind::Bits, Access::ReadWrite, "Switch Debounce Enable", "grbDebounceEnable", "00", 15, 4,
     true, false},
    {0x76, Block::Single, Kind::Plain, Access::ReadWrite, "Debounce Count", "grbDebounceCount", "00", 16, 4, false,
     false},
};

// Returns the register count per block; the return after the switch covers values outside the
// enumerators.
int memberCount(Block b)
{
    switch (b) {
    case Block::Single: return 1;
    case Block::Three: return 3;
    case Block::Six: return 6;
    case Block::Debounce: return 2;
    }
    return 1;
}

// Searches linearly for the group whose register run holds reg. For example, 0x42 lies in
// 0x40-0x45 and gives the drive-strength row, while 0x03 lies in no run and gives nullptr.
const Group *groupOf(int reg)
{
    for (const Group &g : kGroups)
        if (reg >= g.reg && reg < g.reg + memberCount(g.block))
            return &g;
    return nullptr;
}

QString hex2(int v) { return hexText(v, 2); }

// Pins the device lacks: not shown, their place kept so that the pins line up with the other ports.
void cover(QWidget *w)
{
    // Null is accepted because a label looked up by name may not exist.
    if (!w)
        return;
    QSizePolicy sp = w->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    w->setSizePolicy(sp);
    w->hide();
}

// These are the items of the interrupt-edge choice boxes; drive strength takes its items from
// TChoiceBoxGroup.
const QStringList kEdgeItems{QStringLiteral("level-triggered"), QStringLiteral("rising edge"),
                             QStringLiteral("falling edge"), QStringLiteral("any edge")};
}  // namespace

const THelpTable &TExpander24Panel::help()
{
    // The table is built on the first call. Its 17 entries follow kGroups order, so each row's
    // help value (0-16) indexes its entry.
    static const THelpTable table({
        {QStringLiteral("Input port registers (00h - 02h)"), 120,
         QStringLiteral("<p>The level of every pin, whether it is an input or an output.</p><p>Read only.</p>")},
        {QStringLiteral("Output port registers (04h - 06h)"), 140,
         QStringLiteral("<p>The levels driven by the pins configured as outputs.</p><p>Reads return the value "
                        "written, not the level of the pin.</p>")},
        {QStringLiteral("Polarity inversion registers (08h - 0Ah)"), 150,
         QStringLiteral("<p>A 1 inverts the input bit of the pin in the Input register; a 0 keeps it.</p>")},
        {QStringLiteral("Configuration registers (0Ch - 0Eh)"), 130,
         QStringLiteral("<p>A 1 makes the pin a high-impedance input, a 0 an output.</p>")},
        {QStringLiteral("Output drive strength registers (40h - 45h)"), 180,
         QStringLiteral("<p>Two bits per pin set the drive of an output, from 0.25x (00b) through 0.50x and "
                        "0.75x to 1x (11b) of the maximum drive.</p><p>40h/41h hold port 0, 42h/43h port 1, "
                        "44h/45h port 2.</p>")},
        {QStringLiteral("Input latch registers (48h - 4Ah)"), 190,
         QStringLiteral("<p>A 1 latches the input: a change is held in the Input register, and its interrupt "
                        "stays, until the Input register is read.</p><p>A 0 lets the Input register follow the "
                        "pin.</p>")},
        {QStringLiteral("Pull-up/pull-down enable registers (4Ch - 4Eh)"), 180,
         QStringLiteral("<p>A 1 connects the pin's pull-up or pull-down resistor, a 0 disconnects it.</p>")},
        {QStringLiteral("Pull-up/pull-down selection registers (50h - 52h)"), 200,
         QStringLiteral("<p>A 1 selects a 100 kOhm pull-up resistor, a 0 a 100 kOhm pull-down resistor.</p>")},
        {QStringLiteral("Interrupt mask registers (54h - 56h)"), 260,
         QStringLiteral("<p>A 1 masks the pin's interrupt (the power-on state); a 0 enables it, so that a change "
                        "of the input sets its interrupt status bit and asserts the interrupt output.</p>")},
        {QStringLiteral("Interrupt status register (58h - 5Ah)"), 150,
         QStringLiteral("<p>Read only. A 1 marks the pin that caused the interrupt.</p>")},
        {QStringLiteral("Output port configuration register (5Ch)"), 150,
         QStringLiteral("<p>Per port: 0 = push-pull outputs, 1 = open-drain outputs (bit 0 port 0, bit 1 port 1, "
                        "bit 2 port 2).</p>")},
        {QStringLiteral("Interrupt edge registers (60h - 65h)"), 150,
         QStringLiteral("<p>Two bits per pin choose the input activity that raises an interrupt: level-triggered, "
                        "rising edge, falling edge or any edge.</p>")},
        {QStringLiteral("Interrupt clear registers (68h - 6Ah)"), 150,
         QStringLiteral("<p>Writing a 1 clears the pin's interrupt source; the bits return to 0 by "
                        "themselves.</p>")},
        {QStringLiteral("Input status registers (6Ch - 6Eh)"), 120,
         QStringLiteral("<p>The pin levels, like the Input registers, but reading them does not reset the "
                        "interrupt logic.</p>")},
        {QStringLiteral("Individual pin output configuration (70h - 72h)"), 180,
         QStringLiteral("<p>A 1 reverses the port-wide push-pull/open-drain setting of register 5Ch for that "
                        "pin.</p>")},
        {QStringLiteral("Switch debounce enable registers (74h - 75h)"), 120,
         QStringLiteral("<p>A 1 connects debounce logic to the input pin (ports 0 and 1).</p>")},
        {QStringLiteral("Switch debounce count register (76h)"), 120,
         QStringLiteral("<p>The debounce time, as a count of the debounce clock.</p>")},
    });
    return table;
}

const std::vector<int> &TExpander24Panel::groupRegisters()
{
    // Computed once from the table; it holds each group's first register in table order.
    static const std::vector<int> regs = [] {
        std::vector<int> r;
        for (const Group &g : kGroups)
            r.push_back(g.reg);
        return r;
    }();
    return regs;
}

TExpander24Panel::Block TExpander24Panel::blockOf(int reg)
{
    const Group *g = groupOf(reg);
    // A register in no group counts as Single.
    return g ? g->block : Block::Single;
}

std::vector<int> TExpander24Panel::groupMembers(int reg)
{
    std::vector<int> m;
    // reg must be a group's first register: 0x74 gives {0x74, 0x75}, and 0x40 gives 0x40 through
    // 0x45.
    for (int i = 0; i < memberCount(blockOf(reg)); ++i)
        m.push_back(reg + i);
    return m;
}

TExpander24Panel::TExpander24Panel(IPanelHost *main, const QString &className, TPanelKind &kind, const Setup &setup)
    : TDevicePanel(main, className, kind), setup_(setup)
{
    setWindowTitle(setup.title);
    for (const Group &g : kGroups) {
        const int n = memberCount(g.block);
        for (int i = 0; i < n; ++i) {
            const int r = g.reg + i;
            // Choice registers come two per port, so 0x40-0x45 map to ports 0, 0, 1, 1, 2, 2. In a
            // Three block, i is the port.
            const int port = g.kind == Kind::Choices ? i / 2 : i;
            // The field name uses unpadded upper-case hex: 0x0C gives edtRegisterC, and 0x4A gives
            // edtRegister4A.
            TRegisterSpec def{.reg = r,
                               .field = QStringLiteral("edtRegister") + QString::number(r, 16).toUpper(),
                               .resetText = QString::fromLatin1(g.reset)};
            if (g.kind == Kind::Bits) {
                // Only bit registers get boxes; their prefix has two hex digits, such as
                // chbRegister0C_, and their captions carry the port.
                def.boxPrefix = QStringLiteral("chbRegister%1_").arg(hex2(r));
                def.fixedCaptions = bitLabels(QStringLiteral("%1.").arg(port));
                // Boxes only display where the register is read only.
                def.readOnly = g.access == Access::Read;
            }
            TRegisterField *f = addRegister(def);
            f->edit()->setReadOnly(g.displayOnly);
            fields_[r] = f;
            // A reset text that is not hex, such as XX, leaves the shadow byte at 0.
            if (const auto v = parseHex(def.resetText))
                shadow_[static_cast<size_t>(r)] = static_cast<uint8_t>(*v);
            if (TBitBoxGroup *boxes = f->boxes()) {
                boxes->setObjectName(QStringLiteral("chbRegister") + hex2(r));
                // Fixed captions stay while the value is unknown ("XX").
                if (!parseHex(def.resetText)) {
                    boxes->setValue(0);
                    // fixedCaptions must hold one caption for each of the eight boxes.
                    for (int b = 0; b < 8; ++b)
                        boxes->box(b)->setCaption(def.fixedCaptions[b]);
                }
                // With port2Pins set to 6, boxes 6 and 7 of port 2 are hidden.
                if (port == 2 && setup.port2Pins < 8)
                    for (int b = setup.port2Pins; b < 8; ++b)
                        cover(boxes->box(b));
            }
            // Only the debounce count's writing depends on the Setup; every other register follows
            // its table row.
            const bool writes = g.writesOnChange || (r == 0x76 && setup.debounceCountWrites);
            // The shadow always takes the new value, so fieldByte sees it for display-only fields.
            // The register is written on its own only when its row allows it and Auto Write is on.
            f->onChange = [this, r, writes](int v) {
                shadow_[static_cast<size_t>(r)] = static_cast<uint8_t>(v);
                if (writes && autoWriteOn())
                    writeSingle(r, v);
            };
            if (g.kind == Kind::Choices) {
                // cmb<4|6><k><j>: register offset k, pin j of the register (bits 2j+1..2j).
                const int k = r - g.reg;
                QStringList names, labels;
                for (int j = 0; j < 4; ++j) {
                    // For register 0x43 and j = 1, the name is cmb431 and the label is 1.5, which
                    // is pin 5 of port 1.
                    names << QStringLiteral("cmb%1%2%3").arg(g.reg >> 4).arg(k).arg(j);
                    labels << QStringLiteral("%1.%2").arg(k / 2).arg((k % 2) * 4 + j);
                }
                auto *c = new TChoiceBoxGroup({.tag = r, .names = names, .labels = labels,
                                               .items = g.reg == 0x40 ? TChoiceBoxGroup::driveStrengthItems() : kEdgeItems},
                                              this);
                // The boxes start from the shadow, which holds the parsed reset text, so they
                // match the field.
                c->setValue(shadow_[static_cast<size_t>(r)]);
                choices_[r] = c;
                // The group's tag is r, so choiceChanged receives this register.
                connect(c, &TChoiceBoxGroup::chosen, this, [this, c] { choiceChanged(c->tag()); });
                for (int j = 0; j < 4; ++j)
                    if (k / 2 == 2 && (k % 2) * 4 + j >= setup.port2Pins) {
                        cover(c->box(j));
                        cover(c->findChild<QWidget *>(QStringLiteral("lbl") + names[j]));
                    }
            }
        }
    }
}

TRegisterField *TExpander24Panel::field(int reg) const
{
    const auto it = fields_.find(reg);
    // Returns nullptr for a register without a field, such as one outside every group.
    return it == fields_.end() ? nullptr : it->second;
}

TChoiceBoxGroup *TExpander24Panel::choices(int reg) const
{
    const auto it = choices_.find(reg);
    return it == choices_.end() ? nullptr : it->second;
}

void TExpander24Panel::writeSingle(int reg, int value)
{
    const uint8_t b = static_cast<uint8_t>(value);
    // Writes one byte as a Single block. Auto Write is added only in layOut, so the failure path
    // checks that it exists before switching it off.
    if (writeBlock(reg, Block::Single, std::span<const uint8_t>(&b, 1)) != Status::Success && autoWrite())
        autoWrite()->switchOff();
}

void TExpander24Panel::choiceChanged(int reg)
{
    // reg comes from the choice group's tag, so both the choice group and the field exist.
    TChoiceBoxGroup *c = choices(reg);
    const int v = c->value();
    // Field, shadow and write all take the composed value, so a later group write through
    // fieldByte sends it as well.
    field(reg)->display(v);
    shadow_[static_cast<size_t>(reg)] = static_cast<uint8_t>(v);
    if (autoWriteOn())
        writeSingle(reg, v);
}

void TExpander24Panel::showRead(int reg, std::span<const uint8_t> values)
{
    for (size_t i = 0; i < values.size(); ++i) {
        const int r = reg + static_cast<int>(i);
        // Choice registers get their field, shadow and boxes set directly, and other registers go
        // through show(). A register with neither is skipped.
        if (TChoiceBoxGroup *c = choices(r)) {
            field(r)->display(values[i]);
            shadow_[static_cast<size_t>(r)] = values[i];
            c->setValue(values[i]);
        } else if (TRegisterField *f = field(r)) {
            f->show(values[i]);
        }
    }
}

std::optional<uint8_t> TExpander24Panel::fieldByte(int reg) const
{
    TRegisterField *f = field(reg);
    // Display-only fields send the shadow, which choice changes, field changes and reads keep
    // current.
    if (f->edit()->isReadOnly())
        return shadow(reg);
    const auto v = f->edit()->number(true);
    if (!v)
        return std::nullopt;
    return static_cast<uint8_t>(*v);
}

uint8_t TExpander24Panel::readGroup(int reg)
{
    // count is the block's register count, for example 3 for 0x04.
    const int count = memberCount(blockOf(reg));
    const uint8_t status = readBlock(reg, blockOf(reg));
    // On failure, the fields keep their old values and the transport's status is returned.
    if (status != Status::Success)
        return status;
    std::vector<uint8_t> values;
    // replyData(i) is taken as the value of register reg + i.
    for (int i = 0; i < count; ++i)
        values.push_back(replyData(i));
    showRead(reg, values);
    return status;
}

uint8_t TExpander24Panel::writeGroup(int reg)
{
    std::vector<uint8_t> data;
    // Every member byte is gathered before anything is sent, so one bad field sends nothing and
    // returns InvalidParameters.
    for (int r : groupMembers(reg)) {
        const auto b = fieldByte(r);
        if (!b)
            return Status::InvalidParameters;
        data.push_back(*b);
    }
    // A failed write switches Auto Write off when it exists, and the status goes back to the
    // caller.
    const uint8_t status = writeBlock(reg, blockOf(reg), data);
    if (status != Status::Success && autoWrite())
        autoWrite()->switchOff();
    return status;
}

void TExpander24Panel::layOut(const QList<std::pair<QString, QWidget *>> &extraPages)
{
    // Indexed by each row's page, from 0 to 4.
    QList<QWidget *> pageGroups[5];
    for (const Group &g : kGroups) {
        QList<QWidget *> registers;
        for (int r : groupMembers(g.reg)) {
            TRegisterField *f = field(r);
            // The debounce count stands as a bare field, without a register box.
            if (g.kind == Kind::Plain) {
                registers << f->edit();
                continue;
            }
            auto *box = new QGroupBox(QStringLiteral("0x") + hex2(r));
            box->setObjectName(QStringLiteral("grbRegister") + hex2(r));
            auto *l = new QVBoxLayout(box);
            l->setContentsMargins(6, 4, 6, 4);
            l->addWidget(f->edit(), 0, Qt::AlignHCenter);
            if (g.kind == Kind::Choices)
                l->addWidget(choices(r));
            else
                l->addWidget(f->boxes(), 0, Qt::AlignHCenter);
            l->addStretch(1);
            registers << box;
        }
        QList<QWidget *> buttons;
        const QString n = hex2(g.reg);
        // Write-only groups get no Read button and read-only groups get no Write button; every
        // group gets its help button.
        if (g.access != Access::Write)
            buttons << addButton(QStringLiteral("Read"), QStringLiteral("btnRead") + n, [this, r = g.reg] { readGroup(r); });
        if (g.access != Access::Read)
            buttons << addButton(QStringLiteral("Write"), QStringLiteral("btnWrite") + n,
                                 [this, r = g.reg] { writeGroup(r); });
        buttons << help().button(this, g.help);
        pageGroups[g.page] << group(QString::fromLatin1(g.caption), QString::fromLatin1(g.name),
                                    {row(registers), row(buttons)}, Qt::Vertical);
    }
    pages_ = new TRegisterPages(this);
    pages_->addPage(QStringLiteral(" 0-02/58-5A/68-6Eh"), QStringLiteral("tabInputs"), pageGroups[0], 4);
    pages_->addPage(QStringLiteral("  40h-45h/60h-65h"), QStringLiteral("tabDriveEdge"), pageGroups[1], 1);
    pages_->addPage(QStringLiteral("   04h-0Eh/48h-4Ah"), QStringLiteral("tabOutputs"), pageGroups[2], 4);
    pages_->addPage(QStringLiteral(" 4Ch-4Eh/50h-56h/5C"), QStringLiteral("tabPull"), pageGroups[3], 4);
    pages_->addPage(QStringLiteral("        70h-76h"), QStringLiteral("tabDebounce"), pageGroups[4], 3);
    // Extra pages come after the five register tabs.
    for (const auto &[caption, page] : extraPages)
        pages_->addTab(page, caption);

    // The combo starts on the kind's address.
    TAddressCombo *cmb = addAddressCombo(setup_.addressItems, TAddressCombo::Mapping::IndexTable, setup_.addressTable);
    cmb->selectAddress(kind().address);
    // Auto Write is created only here, after every field's change handler is in place.
    addAutoWrite();
    auto *grid = new QGridLayout(this);
    // Read All and Write All go to the derived panel's handlers.
    grid->addWidget(commandRow(cmb, [this] { btnReadAllClick(); }, [this] { btnWriteAllClick(); }), 0, 0,
                    Qt::AlignLeft);
    grid->addWidget(pages_, 1, 0);
    grid->setRowStretch(1, 1);
}

}  // namespace tarrow
