/*
 * Builds the XP2401 panel on top of TExpander24Panel: it supplies the device's four address
 * choices, its rules for moving register blocks, and an extra ID/Reset tab. The base panel calls
 * writeBlock and readBlock with a group's first register and a Block size. Single registers go as
 * one byte. The three- and six-register blocks set the 0x80 auto-increment flag in the register
 * byte, and the debounce block is sent without it. Read All and Write All walk the register groups
 * in order and stop at the first transfer that does not return Success. The ID read and the
 * software reset go through the host to fixed bus addresses rather than to the selected device.
 */
#include "panels/expanders/XP2401.h"

#include "core/PanelHost.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarrow {

TPanelKind &TfrmXP2401::kind()
{
    // A single kind object for the process, shared by every panel of this type; its address starts
    // at 0x40, the first of the four address choices.
    static TPanelKind k{0x40, {}};
    return k;
}

TfrmXP2401::TfrmXP2401(IPanelHost *main)
    : TExpander24Panel(main, QStringLiteral("TfrmXP2401"), kind(),
                       {.title = QStringLiteral("XP2401 Ultra low-voltage translating 24-bit IO Expander"),
                        .port2Pins = 8,
                        .debounceCountWrites = false,
                        .addressItems = {"0x40", "0x42", "0x44", "0x46"},
                        .addressTable = {0x40, 0x42, 0x44, 0x46}})
{
    // The base layout gets one extra tab, built by idResetPage.
    layOut({{QStringLiteral("         ID/Reset"), idResetPage()}});
}

QWidget *TfrmXP2401::idResetPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tabIDReset"));
    auto *idGroup = new QGroupBox(QStringLiteral("Device ID"));
    idGroup->setObjectName(QStringLiteral("grbDeviceID"));
    auto *idGrid = new QGridLayout(idGroup);
    for (int i = 0; i < 3; ++i) {
        id_[i] = new QLabel(QStringLiteral("??"));
        id_[i]->setObjectName(QStringLiteral("DeviceID%1").arg(i));
        id_[i]->setFrameShape(QFrame::Panel);
        id_[i]->setFrameShadow(QFrame::Sunken);
        id_[i]->setAlignment(Qt::AlignCenter);
        id_[i]->setMinimumWidth(id_[i]->fontMetrics().horizontalAdvance(QStringLiteral("WWW")));
        idGrid->addWidget(id_[i], 0, i);
    }
    manufacturer_ = new QLabel(QStringLiteral("Manufacturer ID : xxxxxxxxxxxx"));
    manufacturer_->setObjectName(QStringLiteral("lblManufacturerID"));
    part_ = new QLabel(QStringLiteral("Part ID : xxxxxxxxx"));
    part_->setObjectName(QStringLiteral("lblPartID"));
    revision_ = new QLabel(QStringLiteral("Revision : xxx"));
    revision_->setObjectName(QStringLiteral("lblRevision"));
    idGrid->addWidget(manufacturer_, 1, 0, 1, 4);
    idGrid->addWidget(part_, 2, 0, 1, 4);
    idGrid->addWidget(revision_, 3, 0, 1, 4);
    // The Read button sits in the fourth column of the first row, beside the three ID bytes; the
    // text labels below it span all four columns.
    idGrid->addWidget(addButton(QStringLiteral("Read"), QStringLiteral("btnReadID"), [this] { btnReadIDClick(); }), 0, 3);

    auto *resetGroup = new QGroupBox(QStringLiteral("Software Reset"));
    resetGroup->setObjectName(QStringLiteral("grbSoftwareReset"));
    auto *resetLayout = new QVBoxLayout(resetGroup);
    auto *text = new QLabel(QStringLiteral(
        "The Software Reset Call allows all the devices on the I2C-bus to be reset to the power-up state."));
    text->setObjectName(QStringLiteral("lblSoftwareReset"));
    text->setWordWrap(true);
    text->setMinimumWidth(260);
    resetLayout->addWidget(text);
    resetLayout->addWidget(addButton(QStringLiteral("Send"), QStringLiteral("btnSendReset"), [this] { btnSendResetClick(); }),
                           0, Qt::AlignLeft);

    auto *grid = new QGridLayout(page);
    grid->addWidget(idGroup, 0, 0, Qt::AlignTop);
    grid->addWidget(resetGroup, 0, 1, Qt::AlignTop);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
    return page;
}

uint8_t TfrmXP2401::writeBlock(int reg, Block block, std::span<const uint8_t> data)
{
    const uint8_t r = static_cast<uint8_t>(reg);
    switch (block) {
    case Block::Single: return WriteByte(r, data[0]);
    case Block::Three: return WriteArray(r | kAutoIncrement80, 4, data);
    case Block::Six: return WriteArray(r | kAutoIncrement80, 7, data);  // 0xC0 / 0xE0
    case Block::Debounce: return WriteArray(r, 3, data);
    }
    // Reached only when block holds a value outside the four handled cases.
    return Status::InvalidParameters;
}

uint8_t TfrmXP2401::readBlock(int reg, Block block)
{
    const uint8_t r = static_cast<uint8_t>(reg);
    switch (block) {
    case Block::Single: return ReadByte(r);
    case Block::Three: return ReadArray(r | kAutoIncrement80, 3);
    case Block::Six: return ReadArray(r | kAutoIncrement80, 6);
    case Block::Debounce: return ReadArray(r, 3);
    }
    return Status::InvalidParameters;
}

void TfrmXP2401::btnReadAllClick()
{
    // Auto Write stays as it is: values that change an editable field are written back.
    for (int reg : groupRegisters()) {
        // Register 0x68 is skipped because it is write only; any other group whose read fails ends
        // the loop and leaves later groups unread.
        if (reg == 0x68)
            continue;  // interrupt clear: write only
        if (readGroup(reg) != Status::Success)
            return;
    }
}

void TfrmXP2401::btnWriteAllClick()
{
    // The groups are written in this fixed order; the first write that does not return Success
    // stops the rest, and groups already written stay written.
    for (int reg : {0x04, 0x08, 0x0C, 0x40, 0x48, 0x4C, 0x50, 0x54, 0x5C, 0x60, 0x68, 0x70, 0x74, 0x76})
        if (writeGroup(reg) != Status::Success)
            return;
}

void TfrmXP2401::btnReadIDClick()
{
    reply().fill(0);
    // Three bytes are read from bus address 0xF8; the byte sent first is the selected device
    // address with the read bit set.
    main()->I2CReadArray(0xF8, static_cast<uint8_t>(deviceAddress() | 0x01), 3, reply());
    if (replyStatus() != Status::Success)
        return;
    const int b0 = replyData(0), b1 = replyData(1), b2 = replyData(2);
    id_[0]->setText(hexText(b0));
    id_[1]->setText(hexText(b1));
    id_[2]->setText(hexText(b2));
    // The 24 bits split as 12/9/3. The manufacturer ID is b0 and the top nibble of b1, the part ID
    // is the low nibble of b1 and the top five bits of b2, and the revision is the low three bits
    // of b2. For bytes 0x12 0x34 0x56 this gives 0x123, 0x08A and 0x6.
    manufacturer_->setText(QStringLiteral("Manufacturer ID : 0x") + hexText(b0 * 16 + (b1 >> 4), 3));
    part_->setText(QStringLiteral("Part ID : 0x") + hexText((b1 & 0x0F) * 32 + (b2 >> 3), 3));
    revision_->setText(QStringLiteral("Revision : 0x") + hexText(b2 & 0x07, 1));
}

// The reset goes to general call address 0x00 with byte 0x06, so it reaches every device on the
// bus that answers the general call, not only the selected one.
void TfrmXP2401::btnSendResetClick() { main()->I2CWrite(0x00, 0x06); }

}  // namespace tarrow
