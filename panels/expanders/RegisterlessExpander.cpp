/*
 * Implements the base of the register-less expanders, with one or two ports. Each port has a
 * display-only read field and an editable write field, and pin box groups mirror the fields as one
 * 8- or 16-bit value. Editing a write field or clicking a write box updates the other view and,
 * with Auto Write on, sends the port bytes. readPorts fills the read side from the reply. Derived
 * panels call layOut with their buttons after construction.
 */
#include "panels/expanders/RegisterlessExpander.h"

#include "core/PanelHost.h"
#include "panels/common/ConvertOnExit.h"
#include "panels/common/DeviceIdGroup.h"
#include "panels/common/SoftwareResetGroup.h"
#include "panels/expanders/PortBitGroup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>

namespace tarrow {

namespace {
// Captions run P0 … P(bits-1) by bit, so for two ports bit 8 is "P8", not a per-port name.
QStringList pinCaptions(int bits)
{
    QStringList c;
    for (int b = 0; b < bits; ++b)
        c << QStringLiteral("P%1").arg(b);
    return c;
}
}  // namespace

TRegisterlessExpanderPanel::TRegisterlessExpanderPanel(IPanelHost *main, const QString &className, TPanelKind &kind,
                                                       int ports, const QStringList &readNames,
                                                       const QStringList &writeNames)
    : TDevicePanel(main, className, kind), ports_(ports)
{
    setSwitchOffOnFailure(false);
    for (int p = 0; p < ports_; ++p) {
        read_[p] = new THexRegisterEdit(readNames[p], p, QStringLiteral("??"), 2, this);
        read_[p]->setReadOnly(true);
        write_[p] = new THexRegisterEdit(writeNames[p], p, QStringLiteral("FF"), 2, this);
        TConvertOnExit::install(write_[p]);
        // Any change of a write field runs edtWriteChange, which does nothing until every field
        // converts.
        connect(write_[p], &THexRegisterEdit::valueChanged, this, [this] { edtWriteChange(); });
    }
    readBoxes_ = captionedBitGroup(this, QStringLiteral("chbReadRegister"), pinCaptions(8 * ports_), Qt::Horizontal,
                                   true);
    writeBoxes_ = captionedBitGroup(this, QStringLiteral("chbWriteRegister"), pinCaptions(8 * ports_), Qt::Horizontal);
    // All ones for the pins present: 0xFF for one port, 0xFFFF for two.
    writeBoxes_->setValue(ports_ == 2 ? 0xFFFF : 0xFF);
    writeBoxes_->setToolTip(QStringLiteral("Checked = logic 1;  Unchecked = logic 0"));
    connect(writeBoxes_, &TBitBoxGroup::clicked, this, [this] { writeBoxesClick(); });
    readGroup_ = new QGroupBox(QStringLiteral("Read Input"), this);
    readGroup_->setObjectName(QStringLiteral("grbReadInput"));
    writeGroup_ = new QGroupBox(QStringLiteral("Write to Output"), this);
    writeGroup_->setObjectName(QStringLiteral("grbWriteOutput"));

    addAddressCombo({}, TAddressCombo::Mapping::ItemText);
    // The selected item's address at every transfer (bit 0 cleared); none selected: the kind's.
    setAddressSource([this]() -> std::optional<uint8_t> {
        // Example: an item address 0x41 gives 0x40 for transfers.
        if (const auto a = addressCombo()->currentAddress())
            return static_cast<uint8_t>(*a & 0xFE);
        return std::nullopt;
    });
    addAutoWrite(QStringLiteral("chbAuto"));
    // The ID group addresses the device with bit 0 set; e.g. an address of 0x40 becomes 0x41.
    deviceId_ = new TDeviceIdGroup(this, [this] { return static_cast<uint8_t>(deviceAddress() | 0x01); }, this);
    reset_ = new TSoftwareResetGroup([this] { btnSoftwareResetClick(); }, this);
}

// fill gives each group a grid: the port fields in row 0, the pin boxes in row 1, and the buttons
// in a column spanning both rows on the right.
void TRegisterlessExpanderPanel::layOut(const QList<QWidget *> &readButtons, const QList<QWidget *> &writeButtons)
{
    auto fill = [this](QGroupBox *g, THexRegisterEdit *const *fields, TBitBoxGroup *boxes,
                       const QList<QWidget *> &buttons) {
        auto *grid = new QGridLayout(g);
        QList<QWidget *> f;
        for (int p = ports_ - 1; p >= 0; --p) {  // port 1 stands left, above its pins
            // Port labels appear only with two ports.
            if (ports_ > 1)
                f << new QLabel(QStringLiteral("Port %1").arg(p), g);
            f << fields[p];
        }
        grid->addWidget(row(f), 0, 0, Qt::AlignLeft);
        grid->addWidget(boxes, 1, 0, Qt::AlignLeft);
        grid->addWidget(column(buttons), 0, 1, 2, 1, Qt::AlignTop);
        grid->setColumnStretch(0, 1);
    };
    fill(readGroup_, read_, readBoxes_, readButtons);
    fill(writeGroup_, write_, writeBoxes_, writeButtons);

    QGroupBox *address = group(QStringLiteral("Device Address"), QStringLiteral("grbAddress"), {addressCombo()});
    auto *outer = new QGridLayout(this);
    // The address group and Auto Write box share row 0. The ID and reset groups split row 3. The
    // empty row 4 and column 2 absorb the spare space.
    outer->addWidget(row({address, autoWrite()}, 12), 0, 0, 1, 2, Qt::AlignLeft);
    outer->addWidget(readGroup_, 1, 0, 1, 2);
    outer->addWidget(writeGroup_, 2, 0, 1, 2);
    outer->addWidget(deviceId_, 3, 0, Qt::AlignTop);
    outer->addWidget(reset_, 3, 1, Qt::AlignTop);
    outer->setRowStretch(4, 1);
    outer->setColumnStretch(2, 1);
}

void TRegisterlessExpanderPanel::showPort(int port, uint8_t value)
{
    read_[port]->showValue(value);
    // Only this port's boxes change; the other port's keep their state.
    const int shift = 8 * port;
    // Example: port 1, value 0x3C, boxes at 0x12AB: other = 0x00AB, and the new value is 0x3CAB.
    const int other = readBoxes_->value() & ~(0xFF << shift);
    readBoxes_->setValue(other | (value << shift));
}

uint8_t TRegisterlessExpanderPanel::readPorts(int count)
{
    // The shared reply buffer is zeroed before each read.
    reply().fill(0);
    if (count == 1)
        main()->I2CRead(deviceAddress(), reply());
    else
        main()->I2CReadCount(deviceAddress(), static_cast<uint8_t>(count), reply());
    // Ports are shown only on success. On failure the fields and boxes keep their previous state,
    // and the status goes back to the caller.
    const uint8_t status = replyStatus();
    if (status == Status::Success)
        for (int p = 0; p < count; ++p)
            showPort(p, replyData(p));
    return status;
}

uint8_t TRegisterlessExpanderPanel::writePorts(std::span<const uint8_t> bytes)
{
    if (bytes.size() == 1)
        return main()->I2CWrite(deviceAddress(), bytes[0]);
    return main()->I2CWriteByte(deviceAddress(), bytes[0], bytes[1]);
}

// Stops at the first field that fails to convert, so one bad field gives nullopt for the whole
// set.
std::optional<std::vector<uint8_t>> TRegisterlessExpanderPanel::writeValues(bool reportError) const
{
    std::vector<uint8_t> v;
    for (int p = 0; p < ports_; ++p) {
        const auto x = write_[p]->value(reportError);
        if (!x)
            return std::nullopt;
        v.push_back(static_cast<uint8_t>(*x));
    }
    return v;
}

void TRegisterlessExpanderPanel::writeBoxesClick()
{
    const int v = writeBoxes_->value();
    std::vector<uint8_t> bytes;
    for (int p = 0; p < ports_; ++p) {
        // Example: boxes 0xA55A give port 0 the byte 0x5A and port 1 the byte 0xA5.
        bytes.push_back(static_cast<uint8_t>(v >> (8 * p)));
        // The blocker keeps showValue from emitting valueChanged, which would re-enter
        // edtWriteChange and write a second time.
        const QSignalBlocker quiet(write_[p]);
        write_[p]->showValue(bytes.back());
    }
    if (autoWriteOn())
        writePorts(bytes);
}

void TRegisterlessExpanderPanel::edtWriteChange()
{
    // Both ports must be full hexadecimal bytes before anything happens.
    const auto v = writeValues(false);
    if (!v)
        return;
    int boxes = 0;
    for (int p = 0; p < ports_; ++p)
        boxes |= (*v)[static_cast<size_t>(p)] << (8 * p);
    writeBoxes_->setValue(boxes);
    if (autoWriteOn())
        writePorts(*v);
}

// Sent to the general-call address 0x00 as the single byte 0x06, not to the selected device.
void TRegisterlessExpanderPanel::btnSoftwareResetClick() { main()->I2CWrite(kGeneralCall, kSoftwareResetByte); }

}  // namespace tarrow
