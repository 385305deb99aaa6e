/*
 * Builds a four-register expander panel (Input, Output, Polarity, Configuration) and connects each
 * register's Read and Write buttons to the base panel's register transfers. The constructor
 * creates the fields and buttons. layOut then places them, so it must run after construction
 * because it reads reg_, read_ and write_. Read All and Write All go through the registers in
 * number order, and the Setup flags decide whether a failure ends the pass.
 */
#include "panels/expanders/BasicExpander8Panel.h"

#include "core/PanelHost.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

namespace tarrow {

TBasicExpander8Panel::TBasicExpander8Panel(IPanelHost *main, const QString &className, TPanelKind &kind,
                                           const Setup &setup)
    : TDevicePanel(main, className, kind), setup_(setup)
{
    setWindowTitle(setup.title);
    struct Row {
        const char *field;
        const char *letter;
        TBitWords words;
    };
    const Row rows[4] = {{"edtRead", "I", words::HighLow},
                         {"edtOutput", "O", words::HighLow},
                         {"edtPolarity", "N", words::Inverted},
                         {"edtConfig", "C", words::InputOutput}};
    for (int n = 0; n < 4; ++n) {
        // Register 0 is the only read-only one, and all four registers take their box count from
        // setup.bits.
        reg_[n] = addRegister({.reg = n,
                               .field = QString::fromLatin1(rows[n].field),
                               .resetText = setup.resetTexts[n],
                               .boxPrefix = QStringLiteral("chbReg%1").arg(n),
                               .words = rows[n].words,
                               .readOnly = n == 0,
                               .bits = setup.bits,
                               .bitLabels = bitLabels(QString::fromLatin1(rows[n].letter), setup.bits),
                               .grayedWhenUndefined = setup.grayedUndefined});
        read_[n] = addButton(QStringLiteral("Read"), QStringLiteral("btnRead%1").arg(n), [this, n] { btnReadClick(n); });
        // Register 0 gets no Write button, so write_[0] stays null, and the list passed for it in
        // layOut carries that null.
        if (n > 0)
            write_[n] = addButton(QStringLiteral("Write"), QStringLiteral("btnWrite%1").arg(n),
                                  [this, n] { btnWriteClick(n); });
    }
    addAutoWrite();
}

void TBasicExpander8Panel::layOut(QWidget *addressControl)
{
    auto *grid = new QGridLayout(this);
    QGroupBox *address = group(QStringLiteral("Device Address"), QStringLiteral("grbAddress"), {addressControl});
    QWidget *actions = row({autoWrite(), addButton(QStringLiteral("Read All"), QStringLiteral("btnReadAll"),
                                                   [this] { btnReadAllClick(); }),
                            addButton(QStringLiteral("Write All"), QStringLiteral("btnWriteAll"),
                                      [this] { btnWriteAllClick(); })});
    // The address group and the action buttons share row 0, which spans all four register columns.
    grid->addWidget(row({address, actions}, 16), 0, 0, 1, 4, Qt::AlignLeft);
    for (int n = 0; n < 4; ++n) {
        QGroupBox *g = group(QStringLiteral("Register %1").arg(n), QStringLiteral("grbRegister%1").arg(n),
                             {registerColumn(reg_[n], {read_[n], write_[n]})});
        grid->addWidget(g, 1, n, Qt::AlignTop);
    }
    // Stretching the empty row 2 and column 4 keeps the groups packed at the top left when the
    // panel grows.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(4, 1);
}

void TBasicExpander8Panel::btnReadClick(int reg)
{
    TClickGuard guard(read_[reg]);
    readRegister(reg_[reg]);
}

void TBasicExpander8Panel::btnWriteClick(int reg)
{
    TClickGuard guard(write_[reg]);
    writeRegister(reg_[reg]);
}

void TBasicExpander8Panel::btnReadAllClick()
{
    // The suspension object lives until the function returns, so it covers every read and also the
    // early return.
    TAutoWriteSuspension suspended(autoWrite());
    for (int n = 0; n < 4; ++n) {
        if (setup_.readAllStopsOnFailure) {
            if (readRegister(reg_[n]) != Status::Success)
                return;
        } else {
            // The button action ignores the read status, so all four registers are read even after
            // one fails.
            btnReadClick(n);
        }
    }
}

void TBasicExpander8Panel::btnWriteAllClick()
{
    // The loop starts at 1 because register 0 is read only. The first failure, or a field without
    // a valid value, ends the pass and leaves the later registers unwritten.
    for (int n = 1; n < 4; ++n) {
        if (setup_.writeAllDirect) {
            TClickGuard guard(write_[n]);
            const auto v = reg_[n]->value();
            if (!v)
                return;
            // The register number is the command byte: register 2 holding 0x0F sends command 2
            // with data 0x0F to the device address.
            if (main()->I2CWriteByte(deviceAddress(), static_cast<uint8_t>(n), static_cast<uint8_t>(*v)) !=
                Status::Success)
                return;
        } else if (writeRegister(reg_[n]) != Status::Success) {
            return;
        }
    }
}

}  // namespace tarrow
