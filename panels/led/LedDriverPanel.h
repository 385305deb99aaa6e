#pragma once
// What the LED driver panels (12-bit PWM, individual-PWM and constant-current drivers) share on
// top of the panel kit: their own File menu ("Export Register Data" where the panel exports,
// "Close", "Close All", "Exit") shown in the main window's menu bar while the panel is active,
// the register export file, the sub-address group, and the Mode group captions.

#include "core/MergedMenus.h"
#include "panels/common/DevicePanel.h"
#include "panels/led/RegisterExport.h"

#include <array>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMenu;

namespace tarrow {

class TStateCaptionBox;

class TLedDriverPanel : public TDevicePanel, public IMergedMenus {
    Q_OBJECT
public:
    TLedDriverPanel(IPanelHost *main, const QString &className, TPanelKind &kind);

    QList<QMenu *> mergedMenus() const override;

    // "Mode 1 = 0x31".
    static QString modeCaption(int mode, uint8_t value);
    // value fixed-point with the given decimals, in the user's locale.
    static QString fixed(double value, int decimals);
    // A sunken read-only text (value and percentage texts).
    static QLabel *valueText(const QString &objectName, const QString &text, const QString &widest = QString());

protected:
    // The File menu; with exportEntry it starts with "Export Register Data" (mnuExport), which
    // calls exportRegisterData().
    QMenu *addLedFileMenu(bool exportEntry);
    // The top row: "Device Address" with edtAddress (text "C0"; writeBack shows the address with
    // bit 0 cleared after leaving it), then the Auto Write box, then room for the buttons.
    QHBoxLayout *addressEditRow(bool writeBack, bool autoWriteTicked = true);
    // Writes the export file: first line, then the registers (dialog and safe write).
    bool exportRegisters(const QString &firstLine, const std::vector<led::RegisterValue> &values);
    virtual void exportRegisterData() {}

    // The group "Subaddresses (SUBADRx)": edtSUBADR1..3 and edtAllCall with their start texts and
    // register numbers (tags). A change to a full field calls onChange(register, value).
    QGroupBox *addSubaddressGroup(const std::array<int, 4> &registers, const std::array<QString, 4> &texts,
                                  std::function<void(int reg, uint8_t value)> onChange);
    std::array<THexRegisterEdit *, 4> edtSubaddress{};

    // The group boxes "Mode 1 = 0x.." and "Mode 2 = 0x.." with the given boxes in a column.
    static QGroupBox *modeGroup(const QString &objectName, int mode, uint8_t value, const QList<QWidget *> &widgets);

private:
    QMenu *fileMenu_ = nullptr;
};

}  // namespace tarrow
