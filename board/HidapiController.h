#pragma once
// The real HID backend: hidapi (hidraw) for enumerating and talking to devices, and a libudev
// monitor on the "hidraw" subsystem for noticing when devices come and go.

#include "board/HidController.h"

#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace tarrow {

class HidapiController final : public HidController {
public:
    explicit HidapiController(QObject *parent = nullptr);
    ~HidapiController() override;

    HidapiController(const HidapiController &) = delete;
    HidapiController &operator=(const HidapiController &) = delete;

    void enumerate(const std::function<bool(const HidDeviceInfo &)> &visit) override;
    std::unique_ptr<HidDevice> checkOut(int index, QString *whyNot) override;
    void start() override;

    // Keeps hidapi initialised while anything (the controller or a checked-out device) uses it.
    class Library;

private:
    struct UdevDeleter {
        void operator()(udev *u) const;
    };
    struct MonitorDeleter {
        void operator()(udev_monitor *m) const;
    };

    void onMonitorReadable();

    std::shared_ptr<Library> library_;
    // Paths of the last enumeration, by index.
    std::vector<std::string> paths_;
    bool started_ = false;

    // Declared in this order so that the notifier goes first, then the monitor (which owns the
    // socket the notifier watches), then the udev context.
    std::unique_ptr<udev, UdevDeleter> udev_;
    std::unique_ptr<udev_monitor, MonitorDeleter> monitor_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tarrow
