#pragma once
// The non-volatile register panel: four devices on one panel, one group each. NV0501 and NV0601
// are latched registers read and written as one byte without a register number; NV0502 (two
// EEPROM bytes) and NV0602 (four) are EEPROM registers with MUX_OUT mode commands and MUX_IN at
// register 0xFF. No common address selector: each group has its own address.

#include "panels/common/DevicePanel.h"

#include <array>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;

namespace tarrow {

namespace ui {
class LedMatrixDisplay;
}

class TfrmNV0501 : public TDevicePanel {
    Q_OBJECT
public:
    explicit TfrmNV0501(IPanelHost *main);
    static TPanelKind &kind();

    // Group numbers, carried by the address selectors as their "tag".
    enum Group { NV0601 = 1, NV0602 = 2, NV0502 = 3 };
    // The address a group uses now (NV0501: always 0x9C).
    uint8_t nv0501Address() const { return 0x9C; }
    uint8_t groupAddress(Group g) const;
    // Mode commands in the order of the mode selectors' items.
    static const std::vector<uint8_t> &nv0602Commands();
    static const std::vector<uint8_t> &nv0502Commands();

private:
    // A latched register group (NV0501, NV0601).
    struct Latched {
        QString name;
        int bits = 5;
        uint8_t address = 0x9C;
        uint8_t data = 0;
        QLabel *dataText = nullptr;
        TBitBoxGroup *boxes = nullptr;
        TAutoWriteBox *autoWrite = nullptr;
    };
    QWidget *buildLatched(Latched &g, QComboBox *addressSelector, const QStringList &captions);
    // An EEPROM register group (NV0602, NV0502): address selector, EEPROM rows, mode selector
    // cmb<device>Special with its Write button, the Mux In display and Read Mux.
    struct EepromGroup {
        QString device;
        Group tag = NV0602;
        uint8_t TfrmNV0501::*address = nullptr;
        bool numberedCaptions = false;  // "Write EE0" instead of "Write"
        QStringList modes{};
        std::vector<uint8_t> commands{};  // command byte per mode item
        QString modeButton{};
        QString muxDisplay{};
        QString muxButton{};
        bool readWriteAll = false;  // the NV0502's Read All / Write All
    };
    template <size_t N>
    QWidget *buildEepromGroup(const EepromGroup &layout, std::array<THexRegisterEdit *, N> &edits,
                              QComboBox *&modeSelector, ui::LedMatrixDisplay *&muxDisplay);
    QWidget *buildNV0602();
    QWidget *buildNV0502();
    QComboBox *addressSelector(const QString &name, Group tag);
    // The rows of EEPROM byte n: caption, edit edt<device>EE<n>, Write and Read buttons
    // (btn<device>WriteEE<n>, btn<device>ReadEE<n>; captioned "Write EE<n>" with numberedCaptions).
    template <size_t N>
    void addEepromRows(QGridLayout *lay, const QString &device, std::array<THexRegisterEdit *, N> &edits,
                       uint8_t TfrmNV0501::*address, bool numberedCaptions);

    void bitClick(Latched &g, int weight, bool checked);
    void latchedWrite(Latched &g);
    void latchedRead(Latched &g);
    void cmbAddressChange(QComboBox *selector);
    // The edit's value written to register reg (conversion error and nothing sent when empty).
    void eepromWrite(uint8_t address, uint8_t reg, THexRegisterEdit *edit);
    void eepromRead(uint8_t address, uint8_t reg, THexRegisterEdit *edit);
    void muxRead(uint8_t address, ui::LedMatrixDisplay *display);
    void btnNV0502ReadAllClick();
    void btnNV0502WriteAllClick();

    Latched nv0501_{QStringLiteral("NV0501"), 5, 0x9C};
    Latched nv0601_{QStringLiteral("NV0601"), 6, 0x98};
    uint8_t nv0602Address_ = 0x98;
    uint8_t nv0502Address_ = 0x98;
    std::array<THexRegisterEdit *, 4> nv0602EE_{};
    std::array<THexRegisterEdit *, 2> nv0502EE_{};
    QComboBox *cmbNV0602Special = nullptr;
    QComboBox *cmbNV0502Special = nullptr;
    ui::LedMatrixDisplay *edtMuxIn = nullptr;
    ui::LedMatrixDisplay *edtNV0502 = nullptr;
};

}  // namespace tarrow
