/*
 * Builds and drives one channel group. The constructor lays out the control display with Write and
 * Read, the channel choice, optional interrupt LEDs, the address list or a fixed label and Auto
 * Write, then shows the stored state. Clicks recompute state_.control, show it and, with the
 * group's Auto Write on, send it through the host's I2CWrite. Read goes through I2CRead and
 * redraws the value, choice and LEDs. state_ refers into the panel's static array, so changes
 * persist after the window closes.
 */
#include "panels/bus_switch/ChannelGroup.h"

#include "core/AddressTables.h"
#include "core/PanelHost.h"
#include "panels/common/AddressCombo.h"
#include "panels/common/AutoWriteBox.h"
#include "panels/common/DevicePanel.h"
#include "panels/common/IndicatorLed.h"
#include "panels/common/LedMatrixDisplay.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarrow {

TChannelGroup::TChannelGroup(TDevicePanel *panel, const TChannelGroupSetup &setup, TChannelGroupState &state)
    : QGroupBox(setup.caption), panel_(panel), setup_(setup), state_(state)
{
    // The index suffix keeps object names distinct across the panel's four groups.
    const QString g = QString::number(setup.index);
    setObjectName(QStringLiteral("grbGroup") + g);
    auto *grid = new QGridLayout(this);

    // Control register.
    edtControl = new ui::LedMatrixDisplay(2);
    edtControl->setObjectName(QStringLiteral("edtControl") + g);
    edtControl->setText(QStringLiteral("00"));
    auto *write = new QPushButton(QStringLiteral("Write"));
    write->setObjectName(QStringLiteral("btnWrite") + g);
    write->setToolTip(QStringLiteral("Write %1 Control Register").arg(setup.caption));
    connect(write, &QPushButton::clicked, this, &TChannelGroup::btnWriteClick);
    auto *read = new QPushButton(QStringLiteral("Read"));
    read->setObjectName(QStringLiteral("btnRead") + g);
    read->setToolTip(QStringLiteral("Read %1 Control Register").arg(setup.caption));
    connect(read, &QPushButton::clicked, this, &TChannelGroup::btnReadClick);
    auto *control = TDevicePanel::group(QStringLiteral("Control Register"), QStringLiteral("grbControl") + g,
                                        {edtControl, write, read}, Qt::Vertical);
    control->layout()->setAlignment(edtControl, Qt::AlignHCenter);

    // Channel choice.
    auto *select = new QGroupBox(QStringLiteral("Channel Select"));
    select->setObjectName(QStringLiteral("grbChannelSelect") + g);
    auto *selectLayout = new QVBoxLayout(select);
    selectLayout->setSpacing(2);
    if (setup.multiplexer) {
        select->setToolTip(QStringLiteral(" Select the desired channel"));
        radio_ = new QButtonGroup(this);
        // Items run from 0 to channels: item 0 is "No channel" and item i is channel i - 1, so a
        // 4-channel multiplexer has button ids 0 to 4.
        for (int item = 0; item <= setup.channels; ++item) {
            auto *b = new QRadioButton(item == 0 ? QStringLiteral("No channel") : QStringLiteral("Channel %1").arg(item - 1));
            b->setObjectName(QStringLiteral("rbChannel%1_%2").arg(g).arg(item));
            radio_->addButton(b, item);
            selectLayout->addWidget(b);
            channelButtons_.push_back(b);
        }
        // A starting choice only; showChoice at the end replaces it from the stored control.
        radio_->button(0)->setChecked(true);
        connect(radio_, &QButtonGroup::idClicked, this, &TChannelGroup::rbChannelClick);
    } else {
        select->setToolTip(QStringLiteral("Checked = channel active"));
        for (int c = 0; c < setup.channels; ++c) {
            auto *b = new QCheckBox(QStringLiteral("Channel %1").arg(c));
            b->setObjectName(QStringLiteral("chbChannel%1_%2").arg(g).arg(c));
            b->setProperty("tag", 1 << c);
            // The click passes the channel's bit weight, so channel 3 toggles 0x08.
            connect(b, &QCheckBox::clicked, this, [this, c](bool checked) { chbChannelClick(1 << c, checked); });
            selectLayout->addWidget(b);
            channelButtons_.push_back(b);
        }
    }
    selectLayout->addStretch(1);

    // Interrupt flags.
    QGroupBox *flags = nullptr;
    if (setup.interruptBits > 0) {
        flags = new QGroupBox(QStringLiteral("Interrupts"));
        flags->setObjectName(QStringLiteral("grbInterrupts") + g);
        flags->setToolTip(QStringLiteral(" Interrupt flags are read only"));
        auto *l = new QVBoxLayout(flags);
        l->setSpacing(4);
        for (int c = 0; c < setup.interruptBits; ++c) {
            // LED c shows control bit 4 + c, set by btnReadClick.
            auto *led = new ui::IndicatorLed(QStringLiteral("Channel %1").arg(c));
            led->setObjectName(QStringLiteral("ledInterrupt%1_%2").arg(g).arg(c));
            l->addWidget(led);
            interrupts_.push_back(led);
        }
        l->addStretch(1);
    }

    // Address and Auto Write.
    auto *addressCaption = new QLabel(QStringLiteral("Device Address"));
    QWidget *address = nullptr;
    if (setup.addressItems > 0) {
        QStringList items;
        std::vector<uint8_t> table;
        for (int n = 0; n < setup.addressItems; ++n) {
            // With 8 items the list runs from 0xE0 to 0xE0 + 14 = 0xEE.
            table.push_back(static_cast<uint8_t>(kFirstAddress + 2 * n));
            items << addressText(table.back());
        }
        cmbAddress = new TAddressCombo(items, TAddressCombo::Mapping::IndexTable, table, nullptr,
                                       QStringLiteral("cmbAddress") + g);
        // An address without a matching item gives findText's -1, which leaves no selection.
        cmbAddress->setCurrentIndex(cmbAddress->findText(addressText(state_.address)));
        // A chosen address goes straight into the shared state, so later transfers and a reopened
        // window use it.
        connect(cmbAddress, &TAddressCombo::addressChosen, this, [this](uint8_t a) { state_.address = a; });
        address = cmbAddress;
    } else {
        auto *label = new QLabel(addressText(state_.address));
        label->setObjectName(QStringLiteral("lblAddress") + g);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("0xEE")) + 24);
        address = label;
    }
    address->setToolTip(setup.addressHint);
    addressCaption->setBuddy(address);
    chbAutoWrite = new TAutoWriteBox(nullptr, QStringLiteral("chbAutoWrite") + g, setup.autoCaptionChanges);
    chbAutoWrite->setToolTip(QStringLiteral("Send any changes immediately to device"));

    grid->addWidget(control, 0, 0);
    grid->addWidget(select, 0, 1, 2, 1);
    if (flags)
        grid->addWidget(flags, 0, 2, 2, 1);
    auto *bottom = new QVBoxLayout;
    bottom->addWidget(addressCaption);
    bottom->addWidget(address);
    bottom->addWidget(chbAutoWrite);
    bottom->addStretch(1);
    grid->addLayout(bottom, 1, 0);
    grid->setColumnStretch(3, 1);

    // The control value belongs to the panel kind: a reopened window shows the value its next
    // change builds on (the form's "00" and empty choice at the first opening).
    showControl();
    showChoice(state_.control);
}

std::array<TChannelGroup *, 4> TChannelGroup::addFour(TDevicePanel *panel, const std::array<TChannelGroupSetup, 4> &setups,
                                                      std::array<TChannelGroupState, 4> &states)
{
    std::array<TChannelGroup *, 4> groups{};
    // The grid becomes the panel's layout: g = 0 and 1 on row 0, g = 2 and 3 on row 1, with the
    // stretched column and row taking any spare space.
    auto *grid = new QGridLayout(panel);
    for (size_t g = 0; g < groups.size(); ++g) {
        groups[g] = new TChannelGroup(panel, setups[g], states[g]);
        grid->addWidget(groups[g], static_cast<int>(g / 2), static_cast<int>(g % 2), Qt::AlignTop);
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
    return groups;
}

uint8_t TChannelGroup::muxValue(int item) const
{
    // Zero or a negative item means no channel, control 0.
    if (item <= 0)
        return 0;
    // The enable bit is 0x08 on an 8-channel model, with the channel in bits 0 to 2, and 0x04
    // otherwise. For example, item 3 on a 4-channel model gives 0x04 | 2 = 0x06.
    const uint8_t enable = setup_.channels == 8 ? 0x08 : 0x04;
    return static_cast<uint8_t>(enable | (item - 1));
}

int TChannelGroup::muxItem(uint8_t value) const
{
    const uint8_t enable = setup_.channels == 8 ? 0x08 : 0x04;
    if (!(value & enable))
        return 0;
    // The bits below the enable bit, plus one for the "No channel" item: 0x06 gives item 3. 0x07
    // on a 2-channel model gives 4, past its items, so -1.
    const int item = (value & (enable - 1)) + 1;
    return item <= setup_.channels ? item : -1;
}

void TChannelGroup::setAddress(uint8_t address)
{
    state_.address = address;
    // A fixed-address group has no list, so only the state changes.
    if (cmbAddress)
        cmbAddress->setCurrentIndex(cmbAddress->findText(addressText(address)));
}

void TChannelGroup::showControl()
{
    edtControl->setText(hexText(state_.control));
}

void TChannelGroup::btnWriteClick()
{
    // Writes the shown value parsed as hex; a non-hex text parses as 0.
    const uint8_t value = static_cast<uint8_t>(edtControl->text().toInt(nullptr, 16));
    // The status is shown; Auto Write is left alone.
    panel_->main()->I2CWrite(state_.address & 0xFE, value);
}

void TChannelGroup::btnReadClick()
{
    // & 0xFE keeps the address even.
    panel_->main()->I2CRead(state_.address & 0xFE, panel_->reply());
    // On failure the display, choice, LEDs and stored control stay unchanged.
    if (panel_->replyStatus() != Status::Success)
        return;
    const uint8_t v = panel_->replyData(0);
    state_.control = v;
    showControl();
    showChoice(v);
    for (size_t c = 0; c < interrupts_.size(); ++c)
        interrupts_[c]->setLit(v & (0x10 << c));
}

void TChannelGroup::showChoice(uint8_t v)
{
    // Set by program: clicked() does not fire, so nothing is written.
    if (setup_.multiplexer) {
        const int item = muxItem(v);
        if (item >= 0) {
            radio_->button(item)->setChecked(true);
        } else {
            // A channel this model lacks: no choice shown.
            radio_->setExclusive(false);
            for (QAbstractButton *b : radio_->buttons())
                b->setChecked(false);
            radio_->setExclusive(true);
        }
    } else {
        for (int c = 0; c < setup_.channels; ++c)
            channelButtons_[static_cast<size_t>(c)]->setChecked(v & (1 << c));
    }
}

void TChannelGroup::chbChannelClick(int weight, bool checked)
{
    // Toggles only the clicked channel's bit and keeps every other bit of the stored value.
    state_.control = static_cast<uint8_t>(checked ? state_.control | weight : state_.control & ~weight);
    showControl();
    // Each group's own Auto Write box decides whether to write.
    if (chbAutoWrite->isOn())
        panel_->main()->I2CWrite(state_.address & 0xFE, state_.control);
}

void TChannelGroup::rbChannelClick(int item)
{
    // A multiplexer choice replaces the whole value, so any bits from 4 up read earlier become 0.
    state_.control = muxValue(item);
    showControl();
    if (chbAutoWrite->isOn())
        panel_->main()->I2CWrite(state_.address & 0xFE, state_.control);
}

}  // namespace tarrow
