/*
 * Panel for the 16-bit low-voltage expanders, built from kGroups. Each entry gives a group's first
 * register, its caption, reset text, read-only flag and help tag. Ordinary registers are byte
 * fields with bit boxes. Drive strength uses one four-digit field per port beside eight choice
 * boxes, kept in step through the changed and chosen signals. A group's Read and Write buttons
 * pass its first register to btnReadClick or btnWriteClick, which choose a byte, word or drive
 * transfer; Read All and Write All reuse these paths and stop at the first failure.
 */
#include "panels/expanders/XP1614A.h"

#include "core/Messages.h"
#include "panels/common/ChoiceBoxGroup.h"
#include "panels/expanders/XP1605.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace tarrow {

namespace {
// hex2 pads to two digits, e.g. "02", while regName does not pad, e.g. 2 gives "2" and 0x4A gives
// "4A".
QString hex2(int reg) { return hexText(reg, 2); }
QString regName(int reg) { return QString::number(reg, 16).toUpper(); }

// registers 0 marks the drive group, whose fields are built separately from the main loop.
struct Group {
    int reg;        // first register (pairs: reg, reg + 1)
    int registers;  // 2, or 1 for the output configuration
    const char *caption, *name, *reset;
    bool readOnly;
    int help;
};
// The groups in the order of their help tags.
const Group kGroups[] = {
    {0x00, 2, "Input", "grbInput", "FF", true, 0},
    {0x02, 2, "Output", "grbOutput", "FF", false, 1},
    {0x04, 2, "Polarity", "grbPolarity", "00", false, 2},
    {0x06, 2, "Configuration", "grbConfiguration", "FF", false, 3},
    {0x40, 0, "Output Drive Strength", "grbDriveStrength", "FFFF", false, 4},
    {0x44, 2, "Input Latch", "grbInputLatch", "00", false, 5},
    {0x46, 2, "PU/PD Enable", "grbPullEnable", "00", false, 6},
    {0x48, 2, "PU/PD Selection", "grbPullSelection", "FF", false, 7},
    {0x4A, 2, "Interrupt Mask", "grbInterruptMask", "FF", false, 8},
    {0x4C, 2, "Interrupt Status", "grbInterruptStatus", "00", true, 9},
    {0x4F, 1, "Output Configuration", "grbOutputConfiguration", "00", false, 10},
};
}  // namespace

TPanelKind &TfrmXP1614A::kind()
{
    // The default address, which is the first entry of the shared address table.
    static TPanelKind k{0x40, {}};
    return k;
}

const std::vector<uint8_t> &TfrmXP1614A::addressTable()
{
    return TfrmXP1605::addressTable();  // the same list as the 16-bit basic expanders
}

const THelpTable &TfrmXP1614A::help()
{
    // help().button(this, g.help) indexes this table by the group's help tag, so the entries must
    // stay in the tag order 0-10.
    static const THelpTable table({
        {QStringLiteral("Input port registers (00h, 01h)"), 120,
         QStringLiteral("<p>The Input registers show the level of every pin, whether the pin is configured as "
                        "input or as output.</p><p>They are read only: writing them has no effect.</p>")},
        {QStringLiteral("Output port registers (02h, 03h)"), 140,
         QStringLiteral("<p>The Output registers set the levels driven by the pins configured as outputs. They "
                        "have no effect on input pins.</p><p>Reading them returns the value written, not the "
                        "level of the pin.</p>")},
        {QStringLiteral("Polarity inversion registers (04h, 05h)"), 150,
         QStringLiteral("<p>A 1 inverts the polarity of the input pin in the Input register; a 0 keeps the "
                        "pin's original polarity.</p>")},
        {QStringLiteral("Configuration registers (06h, 07h)"), 130,
         QStringLiteral("<p>A 1 makes the pin a high-impedance input, a 0 makes it an output.</p>")},
        {QStringLiteral("Output drive strength registers (40h, 41h, 42h, 43h)"), 180,
         QStringLiteral("<p>Two bits per pin set the drive of an output: 00b = 0.25x, 01b = 0.50x, 10b = 0.75x, "
                        "11b = 1x of the maximum drive.</p><p>Registers 40h/41h hold port 0 (pins 0-3, 4-7), "
                        "42h/43h port 1.</p>")},
        {QStringLiteral("Input latch registers (44h, 45h)"), 190,
         QStringLiteral("<p>A 1 latches the input pin: a change of its state is held in the Input register until "
                        "the register is read, even if the pin returns to its former level, and the interrupt "
                        "stays until then.</p><p>A 0 does not latch: the Input register follows the pin, and an "
                        "interrupt clears when the pin returns to the state last read.</p>")},
        {QStringLiteral("Pull-up/pull-down enable registers (46h, 47h)"), 180,
         QStringLiteral("<p>A 1 connects the pin's pull-up or pull-down resistor, a 0 disconnects it.</p><p>The "
                        "resistor is disconnected while the pin is an open-drain output.</p>")},
        {QStringLiteral("Pull-up/pull-down selection registers (48h, 49h)"), 200,
         QStringLiteral("<p>A 1 selects a 100 kOhm pull-up resistor for the pin, a 0 a 100 kOhm pull-down "
                        "resistor.</p><p>The selection takes effect while the resistor is enabled in registers "
                        "46h/47h.</p>")},
        {QStringLiteral("Interrupt mask register pair (4Ah, 4Bh)"), 260,
         QStringLiteral("<p>A 1 masks the interrupt of the input pin; this is the power-on state, so no pin "
                        "interrupts until it is enabled.</p><p>A 0 enables the pin's interrupt: a change of the "
                        "input then sets its bit in the interrupt status registers and asserts the interrupt "
                        "output.</p><p>Masking a pin does not change its Input register.</p>")},
        {QStringLiteral("Interrupt status register pair (4Ch, 4Dh)"), 150,
         QStringLiteral("<p>Read only. A 1 marks the pin that caused the interrupt.</p><p>Reading the Input "
                        "registers clears it.</p>")},
        {QStringLiteral("Output port configuration register (4Fh)"), 180,
         QStringLiteral("<p>Sets the outputs of a whole port to push-pull (0) or open-drain (1).</p><p>Bit 0 "
                        "(ODEN0) is port 0, bit 1 (ODEN1) port 1.</p>")},
    });
    return table;
}

TfrmXP1614A::TfrmXP1614A(IPanelHost *main) : TDevicePanel(main, QStringLiteral("TfrmXP1614A"), kind())
{
    setWindowTitle(QStringLiteral("XP1611A/XP1612A/XP1614A/XP1613A 16-bit Low Voltage I/O Expanders"));

    // The drive group has registers 0, so this loop adds nothing for it.
    for (const Group &g : kGroups) {
        for (int i = 0; i < g.registers; ++i) {
            const int r = g.reg + i;
            // For a pair, i is the port; the single register 0x4F uses port 0. For example,
            // register 0x03 gets the captions "O1.".
            const int port = g.registers == 2 ? i : 0;
            TRegisterSpec def{.reg = r,
                               .field = QStringLiteral("edtRegister") + regName(r),
                               .resetText = QString::fromLatin1(g.reset),
                               .boxPrefix = QStringLiteral("chbRegister%1_").arg(hex2(r)),
                               .readOnly = g.readOnly,
                               .fixedCaptions = bitLabels(QStringLiteral("O%1.").arg(port))};
            reg_[r] = addRegister(def);
            // The box group's name drops the trailing underscore of the box prefix.
            reg_[r]->boxes()->setObjectName(QStringLiteral("chbRegister") + hex2(r));
        }
    }
    // 0x48 and 0x49 act on any non-empty text, one digit included.
    for (int r : {0x48, 0x49})
        connect(reg_[r]->edit(), &QLineEdit::textEdited, this, [this, r](const QString &t) { oneDigitEdited(r, t); });

    // Drive strength: one four-digit field per port (high byte = the port's second register).
    for (int port = 0; port < 2; ++port) {
        // base is 0x40 for port 0 and 0x42 for port 1. A value of 0x12FF writes FF to base and 12
        // to base+1 through WriteWord.
        const int base = 0x40 + 2 * port;
        TRegisterField *f = addRegister({.reg = base,
                                         .field = QStringLiteral("edtRegister") + regName(base),
                                         .resetText = QStringLiteral("FFFF"),
                                         .digits = 4});
        // The field's own exit mode is switched off; eventFilter pads it on focus loss instead.
        f->edit()->setExitMode(THexRegisterEdit::ExitMode::None);
        f->edit()->installEventFilter(this);
        f->onChange = [this, base](int v) {
            if (autoWriteOn())
                WriteWord(static_cast<uint8_t>(base), static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8));
        };
        reg_[base] = f;
        QStringList names, labels;
        for (int p = 0; p < 8; ++p) {
            names << QStringLiteral("cmb%1%2").arg(port).arg(p);
            labels << QStringLiteral("CC%1.%2").arg(port).arg(p);
        }
        drive_[port] = new TChoiceBoxGroup({.tag = base, .names = names, .labels = labels, .items = TChoiceBoxGroup::driveStrengthItems()}, this);
        // 0xFFFF matches the FFFF reset text of the drive fields.
        drive_[port]->setValue(0xFFFF);
        connect(drive_[port], &TChoiceBoxGroup::chosen, this,
                [this, port](int p, int item) { driveChosen(port, p, item); });
        // Every field change, typed or read, is copied straight into the port's choice boxes.
        connect(f, &TRegisterField::changed, drive_[port], &TChoiceBoxGroup::setValue);
    }

    QStringList items;
    for (uint8_t a : addressTable())
        items << addressText(a);
    TAddressCombo *cmb = addAddressCombo(items, TAddressCombo::Mapping::IndexTable, addressTable());
    cmb->selectAddress(kind().address);
    addAutoWrite();

    auto *grid = new QGridLayout(this);
    grid->addWidget(commandRow(cmb, [this] { btnReadAllClick(); }, [this] { btnWriteAllClick(); }), 0, 0,
                    Qt::AlignLeft);
    // Two rows, each as narrow as its own groups: six pairs above, the rest and the drive group below.
    QList<QWidget *> rows[2];
    for (const Group &g : kGroups) {
        QList<QWidget *> registers;
        if (g.registers == 0) {
            // Port 1 is placed before port 0, as in the register pairs below.
            for (int port = 1; port >= 0; --port) {
                auto *box = new QGroupBox(QStringLiteral("Port %1").arg(port));
                auto *l = new QVBoxLayout(box);
                l->addWidget(reg_[0x40 + 2 * port]->edit(), 0, Qt::AlignHCenter);
                l->addWidget(drive_[port]);
                registers << box;
            }
        } else {
            // The higher register comes first, e.g. 0x03 left of 0x02.
            for (int i = g.registers - 1; i >= 0; --i) {
                TRegisterField *f = reg_[g.reg + i];
                auto *box = new QGroupBox(QStringLiteral("0x") + hex2(g.reg + i));
                box->setObjectName(QStringLiteral("grbRegister") + hex2(g.reg + i));
                auto *l = new QVBoxLayout(box);
                l->addWidget(f->edit(), 0, Qt::AlignHCenter);
                l->addWidget(f->boxes(), 0, Qt::AlignHCenter);
                registers << box;
            }
        }
        const QString n = regName(g.reg);
        QList<QWidget *> buttons{addButton(QStringLiteral("Read"), QStringLiteral("btnRead") + n,
                                           [this, r = g.reg] { btnReadClick(r); })};
        // Input and Interrupt Status get only a Read button.
        if (!g.readOnly)
            buttons << addButton(QStringLiteral("Write"), QStringLiteral("btnWrite") + n,
                                 [this, r = g.reg] { btnWriteClick(r); });
        registers << help().button(this, g.help);  // beside the registers, so that the group stays narrow
        QGroupBox *box = group(QString::fromLatin1(g.caption), QString::fromLatin1(g.name),
                               {row(registers), row(buttons)}, Qt::Vertical);
        // Tags 0-3, 5 and 6 fill the top row with six groups; tag 4 and tags 7-10 go below.
        rows[g.help == 4 || g.help >= 7 ? 1 : 0] << box;
    }
    // The drive group (tag 4) entered rows[1] first; this moves it behind 0x48 through 0x4F.
    rows[1].move(0, rows[1].size() - 1);  // the drive group last
    grid->addWidget(row(rows[0]), 1, 0, Qt::AlignLeft);
    grid->addWidget(row(rows[1]), 2, 0, Qt::AlignLeft);
    grid->setRowStretch(3, 1);
}

bool TfrmXP1614A::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a drive field completes it like a two-digit field; fewer than four digits write nothing.
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        auto *edit = qobject_cast<QLineEdit *>(watched);
        // Example: "1" becomes "01", while three digits are left as they are. Popup and
        // window-activation focus changes leave the text untouched.
        if (edit && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && edit->text().size() < 2)
            edit->setText(edit->text().rightJustified(2, QLatin1Char('0')));
    }
    return TDevicePanel::eventFilter(watched, event);
}

void TfrmXP1614A::oneDigitEdited(int reg, const QString &text)
{
    // Example: "A" alone is taken as 0x0A; with auto-write on it is written as one byte and is
    // shown in the boxes either way.
    if (text.size() >= 2)
        return;  // a full field runs the common change handling
    const auto v = reg_[reg]->edit()->number(true);
    if (!v)
        return;
    if (autoWriteOn())
        WriteByte(static_cast<uint8_t>(reg), static_cast<uint8_t>(*v));
    reg_[reg]->boxes()->setValue(*v);
}

void TfrmXP1614A::driveChosen(int port, int pin, int item)
{
    // The chosen item replaces that pin's bits in the field's current value through withField.
    TRegisterField *f = reg_[0x40 + 2 * port];
    const auto v = f->edit()->number(true);
    if (!v) {
        // When the field does not convert, the boxes are set back to what the field shows, which
        // undoes the choice.
        if (const auto shown = f->edit()->value(false))
            drive_[port]->setValue(*shown);
        return;
    }
    f->show(drive_[port]->withField(*v, pin, item));
}

uint8_t TfrmXP1614A::readDrive(int port)
{
    const int base = 0x40 + 2 * port;
    const uint8_t status = ReadWord(static_cast<uint8_t>(base));
    if (status == Status::Success) {
        // Reply byte 1 is the high byte: replies FF and 12 give 0x12FF for both the field and the
        // boxes.
        const int v = replyData(1) << 8 | replyData(0);
        reg_[base]->display(v);
        drive_[port]->setValue(v);
    }
    return status;
}

uint8_t TfrmXP1614A::writeDrive(int port)
{
    const int base = 0x40 + 2 * port;
    const auto v = reg_[base]->edit()->number(true);
    // An unconvertible field returns InvalidParameters without any transfer.
    if (!v)
        return Status::InvalidParameters;
    return WriteWord(static_cast<uint8_t>(base), static_cast<uint8_t>(*v & 0xFF), static_cast<uint8_t>(*v >> 8 & 0xFF));
}

uint8_t TfrmXP1614A::btnReadClick(int reg)
{
    if (reg == 0x40) {
        readDrive(0);
        // Port 0's status is dropped, so port 1 is read even when port 0 failed.
        return readDrive(1);  // the second read's status decides
    }
    if (reg == 0x4F) {
        // 0x4F is the only single register and moves as one byte.
        const uint8_t status = ReadByte(0x4F);
        if (status == Status::Success)
            reg_[0x4F]->display(replyData(0));
        return status;
    }
    // Pairs move as one word: reply byte 0 goes to reg, reply byte 1 to reg + 1.
    const uint8_t status = ReadWord(static_cast<uint8_t>(reg));
    if (status == Status::Success) {
        const uint8_t lo = replyData(0), hi = replyData(1);
        reg_[reg]->display(lo);
        reg_[reg + 1]->display(hi);
    }
    return status;
}

uint8_t TfrmXP1614A::btnWriteClick(int reg)
{
    if (reg == 0x40) {
        // Port 1 is written only after port 0 succeeded.
        const uint8_t status = writeDrive(0);
        if (status != Status::Success)
            return status;
        return writeDrive(1);
    }
    if (reg == 0x4F) {
        const auto v = reg_[0x4F]->edit()->number(true);
        if (!v)
            return Status::InvalidParameters;
        return WriteByte(0x4F, static_cast<uint8_t>(*v));
    }
    // Both fields must convert before the word is sent, so a bad high byte also blocks the low
    // one.
    const auto lo = reg_[reg]->edit()->number(true);
    if (!lo)
        return Status::InvalidParameters;
    const auto hi = reg_[reg + 1]->edit()->number(true);
    if (!hi)
        return Status::InvalidParameters;
    return WriteWord(static_cast<uint8_t>(reg), static_cast<uint8_t>(*lo), static_cast<uint8_t>(*hi));
}

void TfrmXP1614A::btnReadAllClick()
{
    // 0x40 reads both drive ports, and 0x4F is read last.
    for (int r : {0x00, 0x02, 0x04, 0x06, 0x40, 0x44, 0x46, 0x48, 0x4A, 0x4C, 0x4F})
        if (btnReadClick(r) != Status::Success)
            return;
}

void TfrmXP1614A::btnWriteAllClick()
{
    // Read-only 0x00 and 0x4C are skipped. The order is: the output, polarity and configuration
    // pairs, then the drive ports, then the rest.
    for (int r : {0x02, 0x04, 0x06})
        if (btnWriteClick(r) != Status::Success)
            return;
    for (int port : {0, 1})
        if (writeDrive(port) != Status::Success)
            return;
    for (int r : {0x44, 0x46, 0x48, 0x4A})
        if (btnWriteClick(r) != Status::Success)
            return;
    // 0x4F is the last step, so its status ends nothing further.
    btnWriteClick(0x4F);
}

}  // namespace tarrow
