#pragma once
// The base of the register-less expander panels (8-bit TfrmXP0812, 16-bit TfrmXP1607): a write
// transfer sets the port latches (one byte per port), a read returns the pin levels. The panel
// shows a "Read Input" group (display-only fields and pin boxes) and a "Write to Output" group
// (fields and pin boxes), the Auto Write box chbAuto, and the groups "Device ID" and "Software
// Reset" that the shell hides for the models without them. The form's address list is empty: the
// shell appends the model's table and selects an item; every transfer addresses the selected
// item's number with bit 0 cleared, so windows of different models can work side by side.
// Writes never switch Auto Write off.

#include "panels/common/DevicePanel.h"

namespace tarrow {

class TDeviceIdGroup;
class TSoftwareResetGroup;

class TRegisterlessExpanderPanel : public TDevicePanel {
    Q_OBJECT
public:
    static constexpr uint8_t kGeneralCall = 0x00;
    static constexpr uint8_t kSoftwareResetByte = 0x06;

    // ports: 1 or 2. Field names: readNames / writeNames, one per port.
    TRegisterlessExpanderPanel(IPanelHost *main, const QString &className, TPanelKind &kind, int ports,
                               const QStringList &readNames, const QStringList &writeNames);

    int ports() const { return ports_; }
    // Reads the first `count` ports (1: I2CRead, 2: I2CReadCount) and shows them; returns the status.
    uint8_t readPorts(int count);
    // Writes the given port bytes (1: I2CWrite; 2: I2CWriteByte with port 0 as the sub-address byte).
    uint8_t writePorts(std::span<const uint8_t> bytes);
    // The write fields' values, nullopt (with the conversion error where reportError) if one fails.
    std::optional<std::vector<uint8_t>> writeValues(bool reportError) const;

    THexRegisterEdit *writeField(int port) const { return write_[port]; }
    void btnSoftwareResetClick();
    TDeviceIdGroup *deviceIdGroup() const { return deviceId_; }
    TSoftwareResetGroup *softwareResetGroup() const { return reset_; }

protected:
    // The two groups laid out by the derived panel: read buttons and write buttons are added to them.
    QGroupBox *readGroup() const { return readGroup_; }
    QGroupBox *writeGroup() const { return writeGroup_; }
    void layOut(const QList<QWidget *> &readButtons, const QList<QWidget *> &writeButtons);

private:
    void writeBoxesClick();
    void edtWriteChange();
    void showPort(int port, uint8_t value);

    int ports_;
    THexRegisterEdit *read_[2] = {};
    THexRegisterEdit *write_[2] = {};
    TBitBoxGroup *readBoxes_ = nullptr;
    TBitBoxGroup *writeBoxes_ = nullptr;
    QGroupBox *readGroup_ = nullptr;
    QGroupBox *writeGroup_ = nullptr;
    TDeviceIdGroup *deviceId_ = nullptr;
    TSoftwareResetGroup *reset_ = nullptr;
};

}  // namespace tarrow
