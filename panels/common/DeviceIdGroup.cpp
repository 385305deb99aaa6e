/*
 * Builds the "Device ID" box and turns one three-byte read through the owning panel into label
 * text. The Read button calls read(), which asks idSubaddress_ for the sub-address at that moment,
 * reads three bytes at kDeviceIdAddress and, only on success, passes the panel's reply bytes 0 to
 * 2 to showId(). showId() writes each byte to its own label, then splits the 24 bits into
 * manufacturer, part and revision.
 */
#include "panels/common/DeviceIdGroup.h"

#include "board/Report.h"
#include "panels/common/ClickGuard.h"
#include "panels/common/DevicePanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace tarrow {

TDeviceIdGroup::TDeviceIdGroup(TDevicePanel *panel, std::function<uint8_t()> idSubaddress, QWidget *parent)
    : QGroupBox(QStringLiteral("Device ID"), parent), panel_(panel), idSubaddress_(std::move(idSubaddress))
{
    setObjectName(QStringLiteral("grbDeviceID"));
    auto *grid = new QGridLayout(this);
    for (int i = 0; i < 3; ++i) {
        bytes_[i] = new QLabel(QStringLiteral("??"), this);
        bytes_[i]->setObjectName(QStringLiteral("DeviceID%1").arg(i));
        bytes_[i]->setFrameShape(QFrame::Panel);
        bytes_[i]->setFrameShadow(QFrame::Sunken);
        bytes_[i]->setAlignment(Qt::AlignCenter);
        // The minimum width is three wide glyphs, so two hex digits fit however the grid is
        // resized.
        bytes_[i]->setMinimumWidth(bytes_[i]->fontMetrics().horizontalAdvance(QStringLiteral("WWW")));
        grid->addWidget(bytes_[i], 0, i);
    }
    manufacturer_ = new QLabel(QStringLiteral("Manufacturer ID : xxxxxxxxxxxx"), this);
    manufacturer_->setObjectName(QStringLiteral("lblManufacturerID"));
    part_ = new QLabel(QStringLiteral("Part ID : xxxxxxxxx"), this);
    part_->setObjectName(QStringLiteral("lblPartID"));
    revision_ = new QLabel(QStringLiteral("Revision : xxx"), this);
    revision_->setObjectName(QStringLiteral("lblRevision"));
    read_ = new QPushButton(QStringLiteral("Read"), this);
    read_->setObjectName(QStringLiteral("btnReadDeviceID"));
    grid->addWidget(read_, 0, 3);
    grid->addWidget(manufacturer_, 1, 0, 1, 4);
    grid->addWidget(part_, 2, 0, 1, 4);
    grid->addWidget(revision_, 3, 0, 1, 4);
    // The lambda drops both the clicked(bool) argument and the returned status; callers that need
    // the status call read() directly.
    connect(read_, &QPushButton::clicked, this, [this] { read(); });
}

uint8_t TDeviceIdGroup::read()
{
    // The sub-address is asked for at every read, so a change made after construction is used by
    // the next click.
    const uint8_t status = panel_->ReadArrayAt(kDeviceIdAddress, idSubaddress_(), 3);
    if (status == Status::Success)
        showId(panel_->replyData(0), panel_->replyData(1), panel_->replyData(2));
    return status;
}

void TDeviceIdGroup::showId(uint8_t b0, uint8_t b1, uint8_t b2)
{
    const uint8_t b[3] = {b0, b1, b2};
    for (int i = 0; i < 3; ++i)
        bytes_[i]->setText(hexText(b[i]));
    // Example: bytes 12 34 56 give manufacturer 0x12*16 + (0x34>>4) = 0x123, part (0x34&0x0F)*32 +
    // (0x56>>3) = 128 + 10 = 0x08A, and revision 0x56&7 = 6.
    manufacturer_->setText(QStringLiteral("Manufacturer ID : 0x") + hexText(b0 * 16 + (b1 >> 4), 3));
    part_->setText(QStringLiteral("Part ID : 0x") + hexText((b1 & 0x0F) * 32 + (b2 >> 3), 3));
    revision_->setText(QStringLiteral("Revision : 0x") + hexText(b2 & 0x07, 1));
}

}  // namespace tarrow
