#pragma once
// The 22-bit SPI extended expander panel: the three-port register map of TExpander24Panel in SPI
// frames. Every frame starts with the device address byte D (D + 1 for reads), then the register
// byte, then the data; Read All and Write All are one frame each, walking the whole map with the
// auto-increment flag. Port 2 has pins 2.0 to 2.5 only.

#include "panels/expanders/Expander24Panel.h"

namespace tarrow {

class TfrmXS2201 : public TExpander24Panel {
    Q_OBJECT
public:
    explicit TfrmXS2201(IPanelHost *main);
    static TPanelKind &kind();

    // The registers of the Read All reply (bytes 3 ...) and of the Write All frame, in order;
    // -1 marks a reply byte that is skipped.
    static const std::vector<int> &readAllOrder();
    static const std::vector<int> &writeAllOrder();

    void btnReadAllClick() override;
    void btnWriteAllClick() override;

protected:
    uint8_t writeBlock(int reg, Block block, std::span<const uint8_t> data) override;
    uint8_t readBlock(int reg, Block block) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    uint8_t frame(std::vector<uint8_t> bytes, int rxLength);
};

}  // namespace tarrow
