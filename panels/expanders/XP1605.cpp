/*
 * Panel for a 16-bit basic expander with eight byte registers in port pairs: input 0/1, output
 * 2/3, polarity 4/5 and configuration 6/7. Every register gets a field; writable ones also get bit
 * boxes and their own Read/Write buttons. The writable pairs sit in groups with the higher
 * register on the left and buttons that move both registers through readPair or writePair. Read
 * All and Write All walk the three writable pairs in order and stop at the first failed transfer.
 */
#include "panels/expanders/XP1605.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace tarrow {

TPanelKind &TfrmXP1605::kind()
{
    static TPanelKind k{0x40, {}};
    return k;
}

const std::vector<uint8_t> &TfrmXP1605::addressTable()
{
    // Twelve addresses; combo item i stands for entry i, and the XP1614A panel reuses this list.
    static const std::vector<uint8_t> t{0x40, 0x42, 0x44, 0x46, 0x48, 0x4A, 0x4C, 0x4E, 0xE8, 0xEA, 0xEC, 0xEE};
    return t;
}

TfrmXP1605::TfrmXP1605(IPanelHost *main) : TDevicePanel(main, QStringLiteral("TfrmXP1605"), kind())
{
    setWindowTitle(QStringLiteral("XP1603/XP1605/XP1604 16-bit I/O Expander"));

    const TRegisterSpec table[] = {
        {.reg = 0, .field = "edtRegister0", .resetText = "FF", .readOnly = true},
        {.reg = 1, .field = "edtRegister1", .resetText = "FF", .readOnly = true},
        {.reg = 2, .field = "edtRegister2", .resetText = "FF", .boxPrefix = "chbReg2", .words = words::HighLow},
        {.reg = 3, .field = "edtRegister3", .resetText = "FF", .boxPrefix = "chbReg3", .words = words::HighLow},
        {.reg = 4, .field = "edtPolarity0", .resetText = "00", .boxPrefix = "chb4", .words = words::Inverted},
        {.reg = 5, .field = "edtPolarity1", .resetText = "00", .boxPrefix = "chb5", .words = words::Inverted},
        {.reg = 6, .field = "edtConfig0", .resetText = "FF", .boxPrefix = "chb6", .words = words::InputOutput},
        {.reg = 7, .field = "edtConfig1", .resetText = "FF", .boxPrefix = "chb7", .words = words::InputOutput},
    };
    // def is a copy, so labels are added per register without touching the table.
    for (TRegisterSpec def : table) {
        if (!def.boxPrefix.isEmpty())
            def.bitLabels = bitLabels(QString::number(def.reg) + QLatin1Char('.'));
        reg_[def.reg] = addRegister(def);
    }

    QStringList items;
    for (uint8_t a : addressTable())
        items << addressText(a);
    TAddressCombo *cmb = addAddressCombo(items, TAddressCombo::Mapping::IndexTable, addressTable());
    // Selects the item whose address equals the default 0x40, which is the first entry.
    for (int i = 0; i < cmb->count(); ++i)
        if (cmb->addressAt(i) == kind().address)
            cmb->setCurrentIndex(i);
    addAutoWrite();

    // Per-register Read / Write buttons and the pair buttons.
    auto column = [this](int n) {
        TRegisterField *f = reg_[n];
        return registerColumn(f, {addButton(QStringLiteral("Read"), QStringLiteral("btnRead%1").arg(n),
                                            [this, f] { readRegister(f); }),
                                  addButton(QStringLiteral("Write"), QStringLiteral("btnWrite%1").arg(n),
                                            [this, f] { writeRegister(f); })});
    };
    // Captures by reference, so it is only valid while the constructor runs. With n = 2 the title
    // reads "Registers 3 and 2", while the buttons read "Read Reg 2/3".
    auto pairGroup = [&](int n, const QString &label, const QString &name) {
        TRegisterField *lo = reg_[n], *hi = reg_[n + 1];
        auto *g = new QGroupBox(QStringLiteral("Registers %1 and %2").arg(n + 1).arg(n));
        g->setObjectName(name);
        auto *grid = new QGridLayout(g);
        auto *caption = new QLabel(label);
        caption->setAlignment(Qt::AlignCenter);
        grid->addWidget(caption, 0, 0, 1, 2);
        grid->addWidget(column(n + 1), 1, 0);  // the higher register stands left
        grid->addWidget(column(n), 1, 1);
        // The pair buttons pass the lower register first, as readPair and writePair take (lo, hi).
        grid->addWidget(addButton(QStringLiteral("Read Reg %1/%2").arg(n).arg(n + 1),
                                  QStringLiteral("btnReadReg%1%2").arg(n).arg(n + 1), [this, lo, hi] { readPair(lo, hi); }),
                        2, 0, 1, 2);
        grid->addWidget(addButton(QStringLiteral("Write Reg %1/%2").arg(n).arg(n + 1),
                                  QStringLiteral("btnWriteReg%1%2").arg(n).arg(n + 1),
                                  [this, lo, hi] { writePair(lo, hi); }),
                        3, 0, 1, 2);
        grid->setRowStretch(4, 1);
        return g;
    };

    // The input registers have no per-register buttons, only Read Inputs, which reads both.
    QGroupBox *input = group(QStringLiteral("Input (Registers 1 and 0)"), QStringLiteral("grbInput"),
                             {reg_[1]->edit(), reg_[0]->edit(),
                              addButton(QStringLiteral("Read Inputs"), QStringLiteral("btnReadInputs"),
                                        [this] { btnReadInputsClick(); })});
    QGroupBox *address = group(QStringLiteral("Device Address"), QStringLiteral("grbAddress"), {cmb});
    QWidget *actions = row({autoWrite(), addButton(QStringLiteral("Read All"), QStringLiteral("btnReadAll"),
                                                   [this] { btnReadAllClick(); }),
                            addButton(QStringLiteral("Write All"), QStringLiteral("btnWriteAll"),
                                      [this] { btnWriteAllClick(); })});

    auto *grid = new QGridLayout(this);
    // The top row holds the address combo, the input group and the global actions.
    grid->addWidget(row({address, input, actions}, 12), 0, 0, 1, 3, Qt::AlignLeft);
    // The three pair groups stand side by side in grid row 1, with row 2 and column 3 taking the
    // stretch.
    grid->addWidget(pairGroup(2, QStringLiteral("Output"), QStringLiteral("grbOutput")), 1, 0);
    grid->addWidget(pairGroup(4, QStringLiteral("Polarity"), QStringLiteral("grbPolarity")), 1, 1);
    grid->addWidget(pairGroup(6, QStringLiteral("Configuration"), QStringLiteral("grbConfig")), 1, 2);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(3, 1);
}

// Register 0 is passed as the low byte, register 1 as the high byte.
void TfrmXP1605::btnReadInputsClick() { readPair(reg_[0], reg_[1]); }

void TfrmXP1605::btnReadAllClick()
{
    // The input registers are read only by "Read Inputs".
    TAutoWriteSuspension suspended(autoWrite());
    // Pairs 2/3, 4/5 and 6/7 in that order, with auto-write suspended while the fields are
    // refilled.
    for (int n : {2, 4, 6})
        if (readPair(reg_[n], reg_[n + 1]) != Status::Success)
            return;
}

void TfrmXP1605::btnWriteAllClick()
{
    // The same three pairs are written in the same order; a failure leaves the later pairs unsent.
    for (int n : {2, 4, 6})
        if (writePair(reg_[n], reg_[n + 1]) != Status::Success)
            return;
}

}  // namespace tarrow
