#include "board/HidapiController.h"

#include <QSocketNotifier>
#include <QTimer>
#include <QtGlobal>

#include <hidapi/hidapi.h>
#include <libudev.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace tarrow {

namespace {

// hid_error() is wide text (wchar_t, 32 bits here); Qt's printf-style %ls expects UTF-16, so
// convert before logging.
QString hidErrorText(hid_device *d)
{
    const wchar_t *text = hid_error(d);
    return text ? QString::fromWCharArray(text) : QString();
}

}  // namespace

// hid_init()/hid_exit() are process-wide. The controller and every device it hands out share one
// of these, so hid_exit() runs only after the last device has been closed, whichever of them the
// caller happens to destroy last.
class HidapiController::Library {
public:
    Library() : ok_(hid_init() == 0)
    {
        if (!ok_)
            qWarning("hidapi could not be initialised: %s", qUtf8Printable(hidErrorText(nullptr)));
    }
    ~Library()
    {
        if (ok_)
            hid_exit();
    }
    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;

    bool ok() const { return ok_; }

private:
    bool ok_;
};

void HidapiController::UdevDeleter::operator()(udev *u) const
{
    udev_unref(u);
}

void HidapiController::MonitorDeleter::operator()(udev_monitor *m) const
{
    udev_monitor_unref(m);
}

namespace {

struct HidCloser {
    void operator()(hid_device *d) const { hid_close(d); }
};

// Errors from the hidraw node that mean the device has left. hidraw answers writes with ENODEV
// and reads with EIO once its device is gone; the others come from the USB layer underneath.
bool meansDeviceGone(int error)
{
    switch (error) {
    case ENODEV:
    case ENXIO:
    case ENOENT:
    case EIO:
    case ESHUTDOWN:
        return true;
    default:
        return false;
    }
}

class HidapiDevice final : public HidDevice {
public:
    HidapiDevice(std::shared_ptr<HidapiController::Library> library, hid_device *handle,
                 std::string path, dev_t node)
        : library_(std::move(library)), handle_(handle), path_(std::move(path)), node_(node)
    {
    }

    int write(const uint8_t *data, int length) override
    {
        if (!data || length <= 0 || unplugged_)
            return -1;
        errno = 0;
        const int written = hid_write(handle_.get(), data, static_cast<size_t>(length));
        if (written < 0) {
            noteFailure(errno, hidErrorText(handle_.get()));
            return -1;
        }
        return written;
    }

    // The caller's buffer is a whole report: [report id][64 data bytes]. The board does not
    // number its reports, and for such devices hidraw hands over only the data bytes, without
    // the report id. So the data goes into data + 1, data[0] is set to the report id 0, and the
    // count returned includes that byte: 65 for a full report of 64 data bytes. A time-out
    // returns 0 and leaves the buffer alone.
    int read(uint8_t *data, int length, int timeoutMs) override
    {
        if (!data || length < 2 || unplugged_)
            return -1;
        // hidapi returns -1 without touching errno when poll() reports a hang-up on the node,
        // which hidraw does only once its device has gone; clearing errno first lets
        // noteFailure() see that case as errno == 0.
        errno = 0;
        const int got = hid_read_timeout(handle_.get(), data + 1, static_cast<size_t>(length - 1),
                                         timeoutMs);
        if (got < 0) {
            noteFailure(errno, readErrorText());
            return -1;
        }
        if (got == 0)
            return 0;
        data[0] = 0;
        return got + 1;
    }

    bool isPluggedIn() const override
    {
        if (unplugged_)
            return false;
        // The node disappears when the board is unplugged. Comparing the device number as well
        // catches another device having taken the node's name since.
        struct stat st {};
        return ::stat(path_.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == node_;
    }

private:
    // Newer hidapi keeps the reason a read failed apart from the other errors.
    QString readErrorText() const
    {
#if defined(HID_API_VERSION) && HID_API_VERSION >= HID_API_MAKE_VERSION(0, 15, 0)
        const wchar_t *text = hid_read_error(handle_.get());
        return text ? QString::fromWCharArray(text) : QString();
#else
        return hidErrorText(handle_.get());
#endif
    }

    // Marks the device unplugged when a failure says it has left: an errno that means so, the
    // node having vanished, or errno still 0 (see read()).
    void noteFailure(int error, const QString &reason)
    {
        if (error == 0 || meansDeviceGone(error) || ::access(path_.c_str(), F_OK) != 0) {
            if (!unplugged_.exchange(true))
                qDebug("HID device %s has gone: %s", path_.c_str(), qUtf8Printable(reason));
        }
    }

    // Declared before the handle so that the handle is closed before hidapi may be shut down.
    std::shared_ptr<HidapiController::Library> library_;
    std::unique_ptr<hid_device, HidCloser> handle_;
    std::string path_;
    dev_t node_;
    // Set from whichever thread does the I/O, read by isPluggedIn() from any thread.
    std::atomic<bool> unplugged_{false};
};

}  // namespace

HidapiController::HidapiController(QObject *parent)
    : HidController(parent), library_(std::make_shared<Library>())
{
}

// The members tear themselves down in the right order (see the header); nothing else to do.
HidapiController::~HidapiController() = default;

void HidapiController::enumerate(const std::function<bool(const HidDeviceInfo &)> &visit)
{
    paths_.clear();
    if (!library_->ok())
        return;

    // hidapi lists a device once per top-level collection, so one node may appear more than
    // once; each entry still gets its own index and opens the same node.
    std::unique_ptr<hid_device_info, decltype(&hid_free_enumeration)> list(hid_enumerate(0, 0),
                                                                          &hid_free_enumeration);
    // Remember every path before presenting any, so an index stays valid even when the visitor
    // stops early.
    std::vector<HidDeviceInfo> infos;
    for (const hid_device_info *d = list.get(); d; d = d->next) {
        HidDeviceInfo info;
        info.index = static_cast<int>(paths_.size());
        info.vendorId = d->vendor_id;
        info.productId = d->product_id;
        info.path = QString::fromLocal8Bit(d->path ? d->path : "");
        if (d->product_string)
            info.product = QString::fromWCharArray(d->product_string);
        paths_.emplace_back(d->path ? d->path : "");
        infos.push_back(std::move(info));
    }
    list.reset();

    for (const HidDeviceInfo &info : infos) {
        if (!visit(info))
            break;
    }
}

std::unique_ptr<HidDevice> HidapiController::checkOut(int index, QString *whyNot)
{
    const auto fail = [whyNot](const QString &reason) -> std::unique_ptr<HidDevice> {
        if (whyNot)
            *whyNot = reason;
        return nullptr;
    };

    if (!library_->ok())
        return fail(QStringLiteral("The HID library could not be initialised"));
    if (index < 0 || static_cast<size_t>(index) >= paths_.size() || paths_[index].empty())
        return fail(QStringLiteral("No HID device with index %1; the device list is out of date")
                        .arg(index));

    const std::string &path = paths_[static_cast<size_t>(index)];
    const QString shownPath = QString::fromLocal8Bit(path.c_str());

    errno = 0;
    hid_device *handle = hid_open_path(path.c_str());
    const int openError = errno;
    if (!handle) {
        const QString detail = hidErrorText(nullptr);
        // Ask the node itself why: access() checks against the real user, which is who we run
        // as, and tells a missing node apart from one we may not open.
        if (::access(path.c_str(), F_OK) != 0)
            return fail(QStringLiteral("Board at %1 has gone (unplugged?)").arg(shownPath));
        const bool denied = openError == EACCES || openError == EPERM
            || (::access(path.c_str(), R_OK | W_OK) != 0 && errno == EACCES);
        if (denied)
            return fail(QStringLiteral("Board found at %1 but it cannot be opened (permission "
                                       "denied): install the udev rule from the README and "
                                       "replug the board")
                            .arg(shownPath));
        if (openError == EBUSY)
            return fail(QStringLiteral("Board at %1 is in use by another program").arg(shownPath));
        // hidapi does not always leave a reason behind (it says "Success" then).
        QString reason = detail;
        if (reason.isEmpty() || reason == QLatin1String("Success"))
            reason = openError != 0 ? QString::fromLocal8Bit(std::strerror(openError))
                                    : QStringLiteral("not a HID device node?");
        return fail(QStringLiteral("Board at %1 cannot be opened: %2").arg(shownPath, reason));
    }

    // Remember which device the node is, for isPluggedIn().
    struct stat st {};
    const dev_t node = ::stat(path.c_str(), &st) == 0 ? st.st_rdev : 0;
    if (whyNot)
        whyNot->clear();
    return std::make_unique<HidapiDevice>(library_, handle, path, node);
}

void HidapiController::start()
{
    if (started_)
        return;
    started_ = true;

    // Tell the caller to look at the devices present now, once the event loop runs.
    QTimer::singleShot(0, this, [this] { emit deviceChange(); });

    // Watch hidraw nodes come and go. The "udev" source (rather than "kernel") reports a node
    // only after udev has run its rules on it, so its permissions are final by then.
    std::unique_ptr<udev, UdevDeleter> context(udev_new());
    if (!context) {
        qWarning("udev is unavailable; HID devices that come and go will not be noticed");
        return;
    }
    std::unique_ptr<udev_monitor, MonitorDeleter> monitor(
        udev_monitor_new_from_netlink(context.get(), "udev"));
    if (!monitor
        || udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(monitor.get()) < 0) {
        qWarning("Cannot watch for HID devices coming and going (udev monitor unavailable)");
        return;
    }
    const int fd = udev_monitor_get_fd(monitor.get());
    if (fd < 0) {
        qWarning("Cannot watch for HID devices coming and going (no udev monitor socket)");
        return;
    }

    udev_ = std::move(context);
    monitor_ = std::move(monitor);
    notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read, this);
    connect(notifier_.get(), &QSocketNotifier::activated, this,
            [this] { onMonitorReadable(); });
}

void HidapiController::onMonitorReadable()
{
    // The monitor socket does not block: take everything that is waiting, then tell the caller
    // once. The bound keeps a flood of events from holding up the event loop; whatever is left
    // wakes the notifier again.
    int received = 0;
    while (received < 64) {
        udev_device *device = udev_monitor_receive_device(monitor_.get());
        if (!device)
            break;
        udev_device_unref(device);
        ++received;
    }
    if (received > 0)
        emit deviceChange();
}

}  // namespace tarrow
