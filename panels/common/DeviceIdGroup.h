#pragma once
// The group "Device ID" (grbDeviceID): a "Read" button that reads the three ID bytes through the
// reserved address 0xF8 (the sub-address byte names the device), shows them as two hexadecimal
// digits each in DeviceID0-DeviceID2 and decodes them into a 12-bit manufacturer, a 9-bit part
// identifier and a 3-bit revision. Nothing changes when the read fails.

#include <QGroupBox>
#include <functional>

class QLabel;
class QPushButton;

namespace tarrow {

class TDevicePanel;

class TDeviceIdGroup : public QGroupBox {
    Q_OBJECT
public:
    static constexpr uint8_t kDeviceIdAddress = 0xF8;

    // idSubaddress gives the byte sent after 0xF8 at the moment of the read.
    TDeviceIdGroup(TDevicePanel *panel, std::function<uint8_t()> idSubaddress, QWidget *parent = nullptr);

    // btnReadDeviceIDClick: reads and shows; returns the status.
    uint8_t read();
    // Shows three ID bytes and their decoding.
    void showId(uint8_t b0, uint8_t b1, uint8_t b2);
    QPushButton *readButton() const { return read_; }

private:
    TDevicePanel *panel_;
    std::function<uint8_t()> idSubaddress_;
    QLabel *bytes_[3] = {};
    QLabel *manufacturer_ = nullptr, *part_ = nullptr, *revision_ = nullptr;
    QPushButton *read_ = nullptr;
};

}  // namespace tarrow
