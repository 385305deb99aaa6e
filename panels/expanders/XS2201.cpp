/*
 * Speaks the TExpander24Panel register map over SPI. writeBlock and readBlock build one frame per
 * register block, and every frame goes through frame(), which clears reply() and hands the bytes
 * to the host's SPIWriteArray. Read All and Write All are also single frames. The two order tables
 * are built once from the group tables and fix which reply byte or field byte belongs to which
 * register. The choice boxes of groups 0x40 and 0x60 get a key filter that runs the choice step
 * before the key changes the selection.
 */
#include "panels/expanders/XS2201.h"

#include "core/PanelHost.h"
#include "panels/common/ChoiceBoxGroup.h"

#include <QComboBox>
#include <QEvent>

namespace tarrow {

TPanelKind &TfrmXS2201::kind()
{
    // One kind object serves every window of this panel; it is created on the first call.
    static TPanelKind k{0x40, {}};
    return k;
}

const std::vector<int> &TfrmXS2201::writeAllOrder()
{
    // Built once on first use. It holds every member of every group except group 0x00, in group
    // order. Write All sends these bytes, in this order, after a start register of 0x04.
    static const std::vector<int> order = [] {
        std::vector<int> o;
        for (int reg : groupRegisters())
            if (reg != 0x00)
                for (int r : groupMembers(reg))
                    o.push_back(r);
        return o;
    }();
    return order;
}

const std::vector<int> &TfrmXS2201::readAllOrder()
{
    static const std::vector<int> order = [] {
        std::vector<int> o;
        // Every member of every group takes one position, including those whose byte is discarded,
        // so the positions match the bytes of the Read All reply one for one.
        for (int reg : groupRegisters())
            for (int r : groupMembers(reg))
                o.push_back(reg == 0x68 ? -1 : r);  // the write-only interrupt clear registers
        return o;
    }();
    return order;
}

TfrmXS2201::TfrmXS2201(IPanelHost *main)
    : TExpander24Panel(main, QStringLiteral("TfrmXS2201"), kind(),
                       {.title = QStringLiteral("XS2201 22-bit SPI IO Expander"),
                        .port2Pins = 6,
                        .debounceCountWrites = true,
                        .addressItems = {"0x40", "0x42"},
                        .addressTable = {0x40, 0x42}})
{
    layOut();
    // Runs after layOut(), so the boxes already exist. Each member of groups 0x40 and 0x60 has
    // four choice boxes, and each of them gets this filter.
    for (int reg : {0x40, 0x60})
        for (int r : groupMembers(reg))
            for (int j = 0; j < 4; ++j)
                choices(r)->box(j)->installEventFilter(this);
}

bool TfrmXS2201::eventFilter(QObject *watched, QEvent *event)
{
    // A key in a choice box runs the choice step at once, with the selection it had before the key.
    if (event->type() == QEvent::KeyPress)
        if (auto *box = qobject_cast<QComboBox *>(watched))
            choiceChanged(box->property("tag").toInt());
    return TExpander24Panel::eventFilter(watched, event);
}

uint8_t TfrmXS2201::frame(std::vector<uint8_t> bytes, int rxLength)
{
    // The transmit length also counts the address and register bytes. reply() is zeroed first, so
    // any bytes the transfer does not fill read as 0.
    const auto tx = static_cast<uint16_t>(bytes.size());
    reply().fill(0);
    return main()->SPIWriteArray(tx, static_cast<uint16_t>(rxLength), bytes, reply());
}

uint8_t TfrmXS2201::writeBlock(int reg, Block block, std::span<const uint8_t> data)
{
    // Only six-byte blocks set the auto-increment flag on the register byte; the other block sizes
    // send the register unchanged.
    const uint8_t r = static_cast<uint8_t>(block == Block::Six ? reg | kAutoIncrement80 : reg);
    std::vector<uint8_t> bytes{deviceAddress(), r};
    bytes.insert(bytes.end(), data.begin(), data.end());
    return frame(std::move(bytes), 0);
}

uint8_t TfrmXS2201::readBlock(int reg, Block block)
{
    const uint8_t r = static_cast<uint8_t>(block == Block::Six ? reg | kAutoIncrement80 : reg);
    // Any block other than Single, Three and Six reads two bytes.
    const int count = block == Block::Single ? 1 : block == Block::Three ? 3 : block == Block::Six ? 6 : 2;
    return frame({static_cast<uint8_t>(deviceAddress() | 0x01), r}, count);
}

void TfrmXS2201::btnReadAllClick()
{
    // Auto Write stays suspended for the whole function, on every return path.
    TAutoWriteSuspension suspended(autoWrite());
    const auto &order = readAllOrder();
    // One read frame from register 0x80 asks for one byte per order entry. If it fails, nothing is
    // shown.
    if (frame({static_cast<uint8_t>(deviceAddress() | 0x01), 0x80}, static_cast<int>(order.size())) != Status::Success)
        return;
    std::vector<uint8_t> values;
    // All bytes are copied out first and only then shown, one register at a time. Entries of -1
    // are skipped.
    for (size_t i = 0; i < order.size(); ++i)
        values.push_back(replyData(static_cast<int>(i)));
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] >= 0)
            showRead(order[i], std::span<const uint8_t>(&values[i], 1));
}

void TfrmXS2201::btnWriteAllClick()
{
    std::vector<uint8_t> bytes{deviceAddress(), static_cast<uint8_t>(0x04 | kAutoIncrement80)};
    for (int r : writeAllOrder()) {
        const auto b = fieldByte(r);
        // A field whose text does not convert ends Write All before any frame is sent.
        if (!b)
            return;
        bytes.push_back(*b);
    }
    frame(std::move(bytes), 0);  // its status leaves Auto Write alone
}

}  // namespace tarrow
