#pragma once
// TfrmBS0201: the 2-to-1 master selector panel. Three registers addressed by number: 0 the
// interrupt enable masks, 1 the control (which upstream master owns the downstream bus), 2 the
// interrupt status (read only). Each register has a display-only field and a box per named bit;
// a box click composes the register and writes it while Auto Write is on. No stored address: the
// address list's selection gives it at every transfer. A picture shows the device and, from the
// control register as last shown, whether this master has the downstream bus.

#include "panels/common/DevicePanel.h"

#include <array>

namespace tarrow {

namespace ui {
class LedMatrixDisplay;
}
class TSelectorPicture;

class TfrmBS0201 : public TDevicePanel {
    Q_OBJECT
public:
    static constexpr uint8_t kFirstAddress = 0xE0;

    explicit TfrmBS0201(IPanelHost *main);
    static TPanelKind &kind();

    // Event handlers.
    void chbRegisterClick(int reg, int weight, bool checked);  // registers 0 and 1
    void btnWriteClick(int reg);
    void btnReadClick(int reg);

    QString fieldText(int reg) const;

private:
    void show(int reg, uint8_t value);

    std::array<ui::LedMatrixDisplay *, 3> edtRegister{};
    std::array<TBitBoxGroup *, 3> boxes_{};
    TSelectorPicture *picture_ = nullptr;
};

}  // namespace tarrow
