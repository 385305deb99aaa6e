#pragma once
// The seam between the board connection and the machine's HID devices. The board connection
// talks to this interface only; the hidapi backend and the virtual board sit behind it and
// main() picks one.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace tarrow {

struct HidDeviceInfo {
    int index = 0;            // position in the enumeration, used to check the device out
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    QString path;             // platform path (hidraw node), for messages
    QString product;          // product string, for messages
};

// One HID device checked out for exclusive use.
class HidDevice {
public:
    virtual ~HidDevice() = default;
    // Writes one output report; returns the number of bytes written (-1 on error).
    virtual int write(const uint8_t *data, int length) = 0;
    // Reads one input report, waiting at most timeoutMs; returns the number of bytes read,
    // 0 when the time ran out, -1 on error.
    virtual int read(uint8_t *data, int length, int timeoutMs) = 0;
    // Whether the device is still attached to the machine.
    virtual bool isPluggedIn() const = 0;
};

class HidController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~HidController() override = default;

    // Presents each HID device present; the visitor returns false to stop the enumeration.
    virtual void enumerate(const std::function<bool(const HidDeviceInfo &)> &visit) = 0;
    // Checks out the device of the given enumeration index. On failure returns null and, where
    // known, a reason (for example that the node may not be opened by this user).
    virtual std::unique_ptr<HidDevice> checkOut(int index, QString *whyNot) = 0;
    // Starts watching for device changes; emits deviceChange() once shortly afterwards.
    virtual void start() = 0;

signals:
    // Some HID device arrived or left (or the controller has just started).
    void deviceChange();
};

}  // namespace tarrow
