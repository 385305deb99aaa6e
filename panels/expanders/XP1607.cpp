/*
 * Panel for a two-port register-less expander. The buttons read port 0 alone or both ports, and
 * write port 0 alone or both, all through the register-less base's readPorts and writePorts. A
 * two-byte write goes through WritePorts, which puts port 0 before port 1 in one buffer.
 */
#include "panels/expanders/XP1607.h"

#include <QPushButton>

namespace tarrow {

TPanelKind &TfrmXP1607::kind()
{
    static TPanelKind k{0x40, {}};
    return k;
}

TfrmXP1607::TfrmXP1607(IPanelHost *main)
    : TRegisterlessExpanderPanel(main, QStringLiteral("TfrmXP1607"), kind(), 2,
                                 {QStringLiteral("edtReadPort0"), QStringLiteral("edtReadPort1")},
                                 {QStringLiteral("edtWritePort0"), QStringLiteral("edtWritePort1")})
{
    setWindowTitle(QStringLiteral("XP1607 16-bit I/O Expander"));
    layOut({addButton(QStringLiteral("Read Port 0"), QStringLiteral("btnReadPort0"), [this] { btnReadPort0Click(); }),
            addButton(QStringLiteral("Read Ports 0 and 1"), QStringLiteral("btnReadPorts"),
                      [this] { btnReadPortsClick(); })},
           {addButton(QStringLiteral("Write Port 0"), QStringLiteral("btnWritePort0"),
                      [this] { btnWritePort0Click(); }),
            addButton(QStringLiteral("Write Ports 0 and 1"), QStringLiteral("btnWritePorts"),
                      [this] { btnWritePortsClick(); })});
}

uint8_t TfrmXP1607::WritePorts(uint8_t port0, uint8_t port1)
{
    // Port 0 comes first in the buffer and port 1 second.
    const uint8_t bytes[2] = {port0, port1};
    return writePorts(bytes);
}

// A count of 1 reads port 0 only; btnReadPortsClick asks for 2.
void TfrmXP1607::btnReadPort0Click() { readPorts(1); }

void TfrmXP1607::btnReadPortsClick() { readPorts(2); }

void TfrmXP1607::btnWritePort0Click()
{
    // Only port 0's byte is sent, and nothing at all when its field does not convert.
    if (const auto v = writeField(0)->value()) {
        const uint8_t port0 = static_cast<uint8_t>(*v);
        writePorts(std::span<const uint8_t>(&port0, 1));
    }
}

void TfrmXP1607::btnWritePortsClick()
{
    // Both write fields must convert; otherwise no transfer is made.
    if (const auto v = writeValues(true))
        WritePorts((*v)[0], (*v)[1]);
}

}  // namespace tarrow
