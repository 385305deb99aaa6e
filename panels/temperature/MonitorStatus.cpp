/*
 * Builds the status register's bit list for the temperature monitor panels and reads a one-byte
 * register into a group box and its state boxes. Both panels call these helpers, so the bit names,
 * weights and captions stay the same in each.
 */
#include "panels/temperature/MonitorStatus.h"

#include "panels/common/DevicePanel.h"
#include "panels/temperature/MonitorConversions.h"

#include <QGroupBox>

namespace tarrow {

// Without the critical bits the list has six entries, 0x80 down to 0x04. With them, 0x02 and then
// 0x01 are appended. Box indices therefore follow descending bit weight.
std::vector<TStateBoxes::Bit> monitorStatusBits(bool critical)
{
    std::vector<TStateBoxes::Bit> bits{
        {QStringLiteral("chbBUSY"), 0x80, {QStringLiteral("ADC busy"), QStringLiteral("ADC not busy")}},
        {QStringLiteral("chbIHLF"), 0x40, {QStringLiteral("Int high temp tripped"), QStringLiteral("Int high temp not tripped")}},
        {QStringLiteral("chbILLF"), 0x20, {QStringLiteral("Int low temp tripped"), QStringLiteral("Int low temp not tripped")}},
        {QStringLiteral("chbEHLF"), 0x10, {QStringLiteral("Ext high temp tripped"), QStringLiteral("Ext high temp not tripped")}},
        {QStringLiteral("chbELLF"), 0x08, {QStringLiteral("Ext low temp tripped"), QStringLiteral("Ext low temp not tripped")}},
        // The TR0001 form's caption carries a stray "<"; kept, as the form has it.
        {QStringLiteral("chbOPEN"), 0x04,
         {critical ? QStringLiteral("External diode open") : QStringLiteral("<External diode open"),
          QStringLiteral("External diode not open")}}};
    if (critical) {
        bits.push_back({QStringLiteral("chbRCRIT"), 0x02, {QStringLiteral("Remote Critical Temp"), QStringLiteral("Remote Not Critical Temp")}});
        bits.push_back({QStringLiteral("chbLCRIT"), 0x01, {QStringLiteral("Local Critical Temp"), QStringLiteral("Local Not Critical Temp")}});
    }
    return bits;
}

// The reply is read only when ReadByte returns zero. On a failure the group keeps its old title
// and the boxes keep their old bits. Callers get the raw status back, so a nonzero value can stop
// a chain of reads.
uint8_t readIntoBoxes(TDevicePanel *panel, uint8_t reg, QGroupBox *group, const QString &caption, TStateBoxes *boxes)
{
    const uint8_t status = panel->ReadByte(reg);
    if (status == 0) {
        group->setTitle(caption + tr::hex2(panel->replyData()));
        boxes->setValue(panel->replyData());
    }
    return status;
}

}  // namespace tarrow
