#pragma once
// What the 24-bit I2C and the 22-bit SPI extended expander panels share (TfrmXP2401,
// TfrmXS2201): one register map in blocks of three (ports 0, 1, 2), built from a table; one
// handler for every register field, one for every bit group and one for every drive-strength and
// interrupt-edge choice box, each finding its register through the control's tag. A register
// shadow holds one byte per register number. The members differ only in their transport (the
// pure virtual transfers below), in port 2 (8 or 6 pins) and in a few controls.
//
// Groups and their transfers (reg = the group's first register):
//  - Three: blocks of three registers (0x00, 0x04, ... 0x70);
//  - Six:   drive strength 0x40-0x45 and interrupt edge 0x60-0x65 (choice boxes, display fields);
//  - Debounce: the debounce enable pair 0x74/0x75;
//  - Single: output configuration 0x5C and debounce count 0x76.

#include "panels/common/DevicePanel.h"
#include "panels/common/HelpTable.h"

#include <array>
#include <map>
#include <span>

class QPushButton;

namespace tarrow {

class TChoiceBoxGroup;
class TRegisterPages;

class TExpander24Panel : public TDevicePanel {
    Q_OBJECT
public:
    enum class Block { Single, Three, Six, Debounce };
    struct Setup {
        QString title;
        int port2Pins = 8;                // 8, or 6 (pins 2.6 and 2.7 covered)
        bool debounceCountWrites = false;  // a change of edtRegister76 writes it (Auto Write on)
        QStringList addressItems;
        std::vector<uint8_t> addressTable;
    };

    static const THelpTable &help();
    // The groups' first registers in map order, and each group's transfer kind.
    static const std::vector<int> &groupRegisters();
    static Block blockOf(int reg);
    // The register numbers of a group (reg = its first register).
    static std::vector<int> groupMembers(int reg);

    TRegisterField *field(int reg) const;
    TChoiceBoxGroup *choices(int reg) const;
    uint8_t shadow(int reg) const { return shadow_[static_cast<size_t>(reg)]; }

    // A group's "Read" and "Write" buttons.
    uint8_t readGroup(int reg);
    uint8_t writeGroup(int reg);
    virtual void btnReadAllClick() = 0;
    virtual void btnWriteAllClick() = 0;

protected:
    TExpander24Panel(IPanelHost *main, const QString &className, TPanelKind &kind, const Setup &setup);

    // Transport: write data at reg / read count bytes at reg into reply() (values from byte 3).
    virtual uint8_t writeBlock(int reg, Block block, std::span<const uint8_t> data) = 0;
    virtual uint8_t readBlock(int reg, Block block) = 0;

    // Lays the form out; extraPages are added after the register pages ("ID/Reset").
    void layOut(const QList<std::pair<QString, QWidget *>> &extraPages = {});
    // Shows values read for the registers from reg on: fields through their change handling, the
    // choice boxes of drive strength and interrupt edge set from the values.
    void showRead(int reg, std::span<const uint8_t> values);
    // The byte a write sends for reg: an editable field's number (conversion error shown, nullopt),
    // the shadow for display-only fields.
    std::optional<uint8_t> fieldByte(int reg) const;
    // The step of a choice box (register value composed and written with Auto Write on).
    void choiceChanged(int reg);
    TRegisterPages *pages() const { return pages_; }

private:
    void writeSingle(int reg, int value);

    Setup setup_;
    std::array<uint8_t, 0x77> shadow_{};
    std::map<int, TRegisterField *> fields_;
    std::map<int, TChoiceBoxGroup *> choices_;
    TRegisterPages *pages_ = nullptr;
};

}  // namespace tarrow
