/*
 * Panel for a one-port register-less expander. Read fetches a single port byte, and Write sends
 * the write field's byte; both go through the register-less base's readPorts and writePorts.
 */
#include "panels/expanders/XP0812.h"

#include <QPushButton>

namespace tarrow {

TPanelKind &TfrmXP0812::kind()
{
    static TPanelKind k{0x40, {}};
    return k;
}

TfrmXP0812::TfrmXP0812(IPanelHost *main)
    : TRegisterlessExpanderPanel(main, QStringLiteral("TfrmXP0812"), kind(), 1, {QStringLiteral("edtRead")},
                                 {QStringLiteral("edtWrite")})
{
    setWindowTitle(QStringLiteral("XP0812 8-bit IO Expander"));
    layOut({addButton(QStringLiteral("Read"), QStringLiteral("btnRead"), [this] { btnReadClick(); })},
           {addButton(QStringLiteral("Write"), QStringLiteral("btnWrite"), [this] { btnWriteClick(); })});
}

// A count of 1 requests only the one port byte, which lands in edtRead.
void TfrmXP0812::btnReadClick() { readPorts(1); }

void TfrmXP0812::btnWriteClick()
{
    // When the write field does not convert, nothing is sent.
    if (const auto v = writeValues(true))
        writePorts(*v);
}

}  // namespace tarrow
