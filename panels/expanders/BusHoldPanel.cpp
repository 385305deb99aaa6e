/*
 * Builds the eight register groups of a bus-hold expander panel from a caption table and lays them
 * out as grid columns, one per group, with the address and bulk actions above. The constructor
 * creates each group's hex fields (one per port), its bit group and its buttons. It routes their
 * signals, with the group number, to the pure virtual handlers, and the derived panel supplies the
 * transfers. layOut must follow construction, because it moves the constructor's grid into the
 * registers group box.
 */
#include "panels/expanders/BusHoldPanel.h"

#include "panels/common/ConvertOnExit.h"
#include "panels/expanders/PortBitGroup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace tarrow {

namespace {
struct Group {
    // letter starts the bit captions and hint becomes the bit group's tooltip; an empty hint
    // leaves the group without tooltip text.
    const char *label, *letter, *hint;
};
constexpr Group kGroupTable[TBusHoldPanel::kGroups] = {
    {"Input", "I", ""},
    {"Polarity Inversion", "N", "0 = Input data retained, 1 = Input data inverted"},
    {"Bus-hold/ Pull-up enable", "E", "0 = disables pull-up/pull-downs; 1 = enables selection pull-up/pull-down"},
    {"Pull-up / Pull-down", "P", "0 = pull-down, 1=pull-up"},
    {"Configuration", "C", ""},
    {"Output", "O", "reflects outgoing logic levels of pins defined as outputs by Register 4"},
    {"Interrupt Mask", "M", "0 = enable interrupt; 1 = disable interrupt"},
    {"Interrupt Status", "S", "Identifies source of interrupt"},
};
bool startsSet(int group) { return group == 3 || group == 4 || group == 6; }
}  // namespace

TBusHoldPanel::TBusHoldPanel(IPanelHost *main, const QString &className, TPanelKind &kind, int ports)
    : TDevicePanel(main, className, kind), ports_(ports)
{
    setSwitchOffOnFailure(false);
    grid_ = new QGridLayout;
    for (int t = 0; t < kGroups; ++t) {
        const Group &g = kGroupTable[t];
        QList<QWidget *> fields;
        for (int p = ports_ - 1; p >= 0; --p) {  // port 1 stands left
            const QString name = ports_ == 1 ? QStringLiteral("edtReg%1").arg(t) : QStringLiteral("edtReg%1_%2").arg(t).arg(p);
            const QString reset = startsSet(t) ? QStringLiteral("FF") : (t == 0 && ports_ == 1) ? QStringLiteral("??")
                                                                                                 : QStringLiteral("00");
            auto *f = new THexRegisterEdit(name, t, reset, 2, this);
            // field_ holds two ports per group, so ports must be 1 or 2.
            field_[t][p] = f;
            f->setReadOnly(t == 0);
            if (ports_ > 1)
                TConvertOnExit::install(f);
            if (t > 0)
                connect(f, &THexRegisterEdit::valueChanged, this, [this, t] { edtRegChange(t); });
            fields << f;
        }
        group_[t] = portBitGroup(this, QStringLiteral("chbRegister%1").arg(t), QString::fromLatin1(g.letter), ports_,
                                 t == kEnableGroup ? 2 : 8, Qt::Vertical, t == 0);
        group_[t]->setProperty("tag", t);
        group_[t]->setToolTip(QString::fromLatin1(g.hint));
        if (startsSet(t))
            group_[t]->setValue((1 << group_[t]->bits()) - 1);
        read_[t] = addButton(QStringLiteral("Read"), QStringLiteral("btnRead%1").arg(t), [this, t] { btnReadClick(t); });
        read_[t]->setProperty("tag", t);
        if (t > 0) {
            write_[t] = addButton(QStringLiteral("Write"), QStringLiteral("btnWrite%1").arg(t),
                                  [this, t] { btnWriteClick(t); });
            write_[t]->setProperty("tag", t);
            connect(group_[t], &TBitBoxGroup::clicked, this, [this, t] { chbRegisterClick(t); });
        }
        auto *label = new QLabel(QString::fromLatin1(g.label), this);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        grid_->addWidget(label, 0, t);
        // Rows of column t are caption 0, fields 1, bit group 2, Read 3 and Write 4; the Write row
        // stays empty for group 0.
        grid_->addWidget(row(fields, 4), 1, t, Qt::AlignHCenter);
        grid_->addWidget(group_[t], 2, t, Qt::AlignHCenter | Qt::AlignTop);
        grid_->addWidget(read_[t], 3, t);
        if (write_[t])
            grid_->addWidget(write_[t], 4, t);
    }
    // Spare height goes to the bit-group row, where the groups are top-aligned, so captions and
    // fields stay together.
    grid_->setRowStretch(2, 1);
    addAutoWrite();
}

void TBusHoldPanel::layOut(const QString &registersCaption, const QList<QWidget *> &extraTop)
{
    QGroupBox *address = group(QStringLiteral("Device Address"), QStringLiteral("grbAddress"), {addressCombo()});
    QWidget *actions = row({autoWrite(), addButton(QStringLiteral("Read All"), QStringLiteral("btnReadAll"),
                                                   [this] { btnReadAllClick(); }),
                            addButton(QStringLiteral("Write All"), QStringLiteral("btnWriteAll"),
                                      [this] { btnWriteAllClick(); })});
    auto *registers = new QGroupBox(registersCaption, this);
    registers->setObjectName(QStringLiteral("grbRegisters"));
    // The group box takes over grid_, which the constructor built without a parent.
    registers->setLayout(grid_);

    auto *outer = new QGridLayout(this);
    // The extraTop widgets follow the action buttons in the top row.
    outer->addWidget(row(QList<QWidget *>{address, actions} + extraTop, 12), 0, 0, Qt::AlignLeft);
    outer->addWidget(registers, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    // Stretching row 2 and column 1 keeps both rows at the top left when the panel grows.
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(1, 1);
}

}  // namespace tarrow
