/*
 * Builds the panel for an 8-bit low-voltage expander from one row table. Each row becomes a
 * register field with bit boxes, Read and Write buttons and a titled group in a grid six groups
 * wide. Registers 0x40 and 0x41 share one group and one Read/Write pair. They are shown both as
 * hex fields and as per-pin drive-strength choice boxes, which follow each other in both
 * directions. Buttons, auto-write and the Read All/Write All loops all reach fields through reg_,
 * keyed by register number.
 */
#include "panels/expanders/XP0816A.h"

#include "panels/common/ChoiceBoxGroup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace tarrow {

TPanelKind &TfrmXP0816A::kind()
{
    // The default device address, preselected in the address combo further down.
    static TPanelKind k{0xE0, {}};
    return k;
}

TfrmXP0816A::TfrmXP0816A(IPanelHost *main) : TDevicePanel(main, QStringLiteral("TfrmXP0816A"), kind())
{
    setWindowTitle(QStringLiteral("XP0815A/XP0816/XP0817 8-bit Low Voltage I/O Expander"));

    // One register per row; bits 0 means no bit boxes, used for the drive pair whose pins are
    // shown by choice boxes instead.
    struct Row {
        int reg;
        const char *group, *label, *field, *reset, *prefix;
        TBitWords words;
        bool readOnly;
        int bits;
    };
    const Row rows[] = {
        {0x00, "Register 0h", "Input", "edtRead", "", "chbReg0", words::HighLow, true, 8},
        {0x01, "Register 1h", "Output", "edtOutput", "FF", "chbReg1", words::HighLow, false, 8},
        {0x02, "Register 2h", "Polarity", "edtPolarity", "00", "chbReg2", words::Inverted, false, 8},
        {0x03, "Register 3h", "Configuration", "edtConfig", "FF", "chbReg3", words::InputOutput, false, 8},
        {0x40, "Register 40h", "Output Drive Strength", "edtCC0", "FF", "", {}, false, 0},
        {0x41, "", "", "edtCC1", "FF", "", {}, false, 0},
        {0x42, "Register 42h", "Input Latch", "edt42", "00", "chbL", {"Latched", "Not Latched"}, false, 8},
        {0x43, "Register 43h", "PU/PD Enable", "edt43", "00", "chbPE", {"Enabled", "Disabled"}, false, 8},
        {0x44, "Register 44h", "PU/PD Select", "edt44", "FF", "chbPUD", {"Pull-up", "Pull-down"}, false, 8},
        {0x45, "Register 45h", "Int. Mask", "edt45", "FF", "chbM", {"Masked", "Unmasked"}, false, 8},
        {0x46, "Register 46", "Int. Status", "edt46", "00", "chbS", {"Int.", "No Int."}, true, 8},
        {0x4F, "Register 4Fh", "Output Configuration", "edt4F", "00", "chbODEN", {"Open-Drain", "Push-pull"}, false, 1},
    };
    for (const Row &r : rows) {
        TRegisterSpec def{.reg = r.reg,
                           .field = QString::fromLatin1(r.field),
                           .resetText = QString::fromLatin1(r.reset),
                           .boxPrefix = QString::fromLatin1(r.prefix),
                           .words = r.words,
                           .readOnly = r.readOnly,
                           .bits = r.bits,
                           .bitLabels = bitLabels(QString(), r.bits)};
        // Only the input register gets an empty undefined caption and gray boxes while its value
        // is undefined.
        if (r.reg == 0x00) {
            def.undefinedCaption = QString();
            def.grayedWhenUndefined = true;
        }
        TRegisterField *f = addRegister(def);
        reg_[r.reg] = f;
        // Read-only rows (0x00 and 0x46) get no change handler, so auto-write never sends them.
        if (!r.readOnly) {
            // An edit of 0x41 runs the 0x40 action, which writes both drive registers, so either
            // half writes the whole pair.
            const int action = r.reg == 0x41 ? 0x40 : r.reg;
            f->onChange = [this, action](int) {
                if (autoWriteOn())
                    btnWriteClick(action);
            };
        }
    }

    // Drive strength: edtCC0 holds pins 0-3, edtCC1 pins 4-7, two bits per pin.
    for (int half = 0; half < 2; ++half) {
        QStringList names, labels;
        for (int k = 0; k < 4; ++k) {
            names << QStringLiteral("cmbCC%1").arg(4 * half + k);
            labels << QStringLiteral("Pin %1").arg(4 * half + k);
        }
        // setValue(0xFF) matches the FF reset text of both drive fields.
        drive_[half] = new TChoiceBoxGroup({.tag = 0x40 + half, .names = names, .labels = labels, .items = TChoiceBoxGroup::driveStrengthItems()},
                                           this);
        drive_[half]->setValue(0xFF);
        connect(drive_[half], &TChoiceBoxGroup::chosen, this, [this, half] { driveChosen(half); });
        TRegisterField *f = reg_[0x40 + half];
        // A changed field, typed or read, pushes its value into the choice boxes; the opposite
        // direction is driveChosen.
        connect(f, &TRegisterField::changed, this, [this, half](int v) { drive_[half]->setValue(v); });
    }

    for (const Row &r : rows) {
        // 0x41 gets no buttons of its own; the 0x40 buttons move both halves.
        if (r.reg == 0x41)
            continue;
        const QString n = QString::number(r.reg, 16).toUpper();
        read_[r.reg] = addButton(QStringLiteral("Read"), QStringLiteral("btnRead") + n, [this, reg = r.reg] { btnReadClick(reg); });
        if (!r.readOnly)
            write_[r.reg] = addButton(QStringLiteral("Write"), QStringLiteral("btnWrite") + n,
                                      [this, reg = r.reg] { btnWriteClick(reg); });
    }

    TAddressCombo *cmb = addAddressCombo({"0xE0", "0xE2", "0xE4", "0xE6"}, TAddressCombo::Mapping::ItemText);
    // Selects the default address from kind() among the four listed.
    cmb->selectAddress(kind().address);
    addAutoWrite();

    auto *grid = new QGridLayout(this);
    grid->addWidget(commandRow(cmb, [this] { btnReadAllClick(); }, [this] { btnWriteAllClick(); }), 0, 0, 1, 6,
                    Qt::AlignLeft);
    // slot counts placed groups: the 11 groups (12 rows without 0x41) fill grid rows 1 and 2, slot
    // 6 starting the second; row 3 takes the stretch.
    int slot = 0;
    for (const Row &r : rows) {
        if (r.reg == 0x41)
            continue;
        const QString n = QString::number(r.reg, 16).toUpper();
        QWidget *content;
        // The drive group puts 0x41 (pins 4-7) left of 0x40 (pins 0-3), each above its choice
        // boxes.
        if (r.reg == 0x40) {
            content = column({new QLabel(QString::fromLatin1(r.label)),
                              row({column({reg_[0x41]->edit(), drive_[1]}), column({reg_[0x40]->edit(), drive_[0]})}),
                              row({read_[r.reg], write_[r.reg]})});
        } else {
            // count() instead of operator[] keeps read-only registers out of write_; they pass
            // nullptr to row.
            content = registerColumn(reg_[r.reg], {row({read_[r.reg], write_.count(r.reg) ? write_[r.reg] : nullptr})},
                                     QString::fromLatin1(r.label));
        }
        QGroupBox *g = group(QString::fromLatin1(r.group), QStringLiteral("grbRegister") + n, {content});
        grid->addWidget(g, 1 + slot / 6, slot % 6, Qt::AlignTop);
        ++slot;
    }
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(6, 1);
}

void TfrmXP0816A::driveChosen(int half)
{
    // The field shows the composed value without its change handling; the write is the group's.
    reg_[0x40 + half]->edit()->resetText(hexText(drive_[half]->value()));
    // With auto-write on, one choice writes both drive registers, 0x40 then 0x41.
    if (autoWriteOn())
        btnWriteClick(0x40);
}

uint8_t TfrmXP0816A::btnReadClick(int reg)
{
    TClickGuard guard(read_[reg]);
    // For the drive group both halves are read; the returned status is that of 0x41 only.
    if (reg != 0x40)
        return readRegister(reg_[reg]);
    readRegister(reg_[0x40]);
    return readRegister(reg_[0x41]);
}

uint8_t TfrmXP0816A::btnWriteClick(int reg)
{
    TClickGuard guard(write_[reg]);
    if (reg != 0x40)
        return writeRegister(reg_[reg]);
    // 0x41 is written only after 0x40 succeeded; the first failing status is returned.
    const uint8_t status = writeRegister(reg_[0x40]);
    if (status != Status::Success)
        return status;
    return writeRegister(reg_[0x41]);
}

void TfrmXP0816A::btnReadAllClick()
{
    // The guard suspends auto-write while reads refill the fields; registers are read one byte at
    // a time in table order.
    TAutoWriteSuspension suspended(autoWrite());
    for (int r : {0x00, 0x01, 0x02, 0x03, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x4F})
        if (readRegister(reg_[r]) != Status::Success)
            return;
}

void TfrmXP0816A::btnWriteAllClick()
{
    // Read-only 0x00 and 0x46 are left out; the first failed write stops the rest.
    for (int r : {0x01, 0x02, 0x03, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x4F})
        if (writeRegister(reg_[r]) != Status::Success)
            return;
}

}  // namespace tarrow
