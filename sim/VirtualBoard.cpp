/*
 * Simulates the bridge board behind a HID interface. VirtualBoard owns I2C devices, on the main
 * bus or behind bus-switch channels, and SPI devices; its handle() turns one request report into
 * an I2C or SPI transfer and builds the reply report. VirtualHid offers three units to the HID
 * layer: the board, a second board with its own empty VirtualBoard, and an unrelated device. Each
 * write queues a reply that a later read takes, and test hooks can delay, drop, shorten or alter
 * replies, fail writes, or unplug a unit mid-exchange.
 */
#include "sim/VirtualBoard.h"

#include "sim/I2cBusSwitch.h"

#include <QTimer>
#include <algorithm>
#include <cstring>

namespace tarrow::sim {

namespace {
constexpr int kMaxWrite = 58;  // data bytes from byte 7 (I2C) or byte 6 (SPI) to the end of the report
constexpr int kMaxRead = 62;   // data bytes from byte 3 to the end of the reply
}  // namespace

// ---------------------------------------------------------------------------------------------
// Bridge firmware and buses

VirtualBoard::VirtualBoard() = default;
VirtualBoard::~VirtualBoard() = default;

// The low bit of the 8-bit address is the read/write bit, so 0x41 and 0x40 share one slot. A
// device offered for an occupied slot is refused and never attached.
bool VirtualBoard::addI2c(uint8_t address, std::unique_ptr<I2cDevice> device)
{
    address &= 0xFE;
    if (i2c_.count(address))
        return false;
    device->attach(&clock_, address);
    i2c_[address] = std::move(device);
    return true;
}

// SPI select bytes are kept unmasked, and devices stay in the order added, which is the order
// spiTransfer() calls them in.
bool VirtualBoard::addSpi(uint8_t address, std::unique_ptr<SpiDevice> device)
{
    for (const auto &[a, d] : spi_)
        if (a == address)
            return false;
    device->attach(&clock_, address);
    spi_.emplace_back(address, std::move(device));
    return true;
}

std::unique_ptr<I2cDevice> VirtualBoard::removeI2c(uint8_t address)
{
    auto it = i2c_.find(address & 0xFE);
    if (it == i2c_.end())
        return nullptr;
    if (open_ == it->second.get())
        open_ = nullptr;
    auto device = std::move(it->second);
    i2c_.erase(it);
    return device;
}

I2cDevice *VirtualBoard::i2c(uint8_t address) const
{
    auto it = i2c_.find(address & 0xFE);
    return it == i2c_.end() ? nullptr : it->second.get();
}

bool VirtualBoard::addI2cBehind(uint8_t switchAddress, int channel, uint8_t address, std::unique_ptr<I2cDevice> device)
{
    address &= 0xFE;
    switchAddress &= 0xFE;
    auto *sw = dynamic_cast<I2cBusSwitch *>(i2c(switchAddress));
    // The switch must already sit on the main bus and the channel must exist. One address may
    // recur on other channels, but not twice on one channel.
    if (!sw || channel < 0 || channel >= sw->channelCount() || i2cBehind(switchAddress, channel, address))
        return false;
    device->attach(&clock_, address);
    downstream_.push_back({switchAddress, channel, address, std::move(device)});
    return true;
}

I2cDevice *VirtualBoard::i2cBehind(uint8_t switchAddress, int channel, uint8_t address) const
{
    for (const auto &d : downstream_)
        if (d.switchAddress == (switchAddress & 0xFE) && d.channel == channel && d.address == (address & 0xFE))
            return d.device.get();
    return nullptr;
}

// A main-bus device wins over any downstream one. Among downstream devices, the first one added
// whose switch channel is on answers.
I2cDevice *VirtualBoard::reachable(uint8_t address) const
{
    if (I2cDevice *d = i2c(address))
        return d;
    for (const auto &d : downstream_) {
        if (d.address == (address & 0xFE) && connected(d))
            return d.device.get();
    }
    return nullptr;
}

bool VirtualBoard::connected(const Downstream &d) const
{
    // The switch is looked up on each call, so removing it or turning its channel off disconnects
    // everything behind it at once.
    const auto *sw = dynamic_cast<const I2cBusSwitch *>(i2c(d.switchAddress));
    return sw && sw->channelOn(d.channel);
}

uint8_t VirtualBoard::i2cTransfer(uint8_t address, std::span<const uint8_t> writeBytes, std::span<uint8_t> readBytes,
                                  bool stop, bool ignoreAck)
{
    const uint8_t a = address & 0xFE;
    uint8_t status = Status::Success;
    if (a == 0x00) {
        // General call: every device hears it; nobody answers reads.
        for (auto &[addr, d] : i2c_)
            d->generalCall(writeBytes);
        for (auto &d : downstream_)
            if (connected(d))
                d.device->generalCall(writeBytes);
        if (!readBytes.empty())
            status = Status::AddressNacked;
    } else if (a == 0xF8) {
        // Device ID: the target's address is written, then three bytes are read.
        I2cDevice *target = writeBytes.empty() ? nullptr : reachable(writeBytes[0]);
        auto id = target ? target->deviceId() : std::nullopt;
        if (!id)
            status = Status::AddressNacked;
        else
            for (size_t i = 0; i < readBytes.size(); ++i)
                readBytes[i] = i < 3 ? (*id)[i] : 0xFF;
    } else if (I2cDevice *occupant = reachable(a); sharedAddress(address, writeBytes, readBytes, occupant) && !occupant) {
        status = Status::Success;
    } else {
        I2cDevice *d = reachable(a);
        // A transfer to another device, or to nobody, first ends an exchange left open without a
        // stop, so the earlier device sees stop().
        if (open_ && open_ != d) {
            open_->stop();
            open_ = nullptr;
        }
        bool ok = d != nullptr;
        // A transfer with neither write nor read bytes is a bare address probe and still goes to
        // write().
        if (ok && (!writeBytes.empty() || readBytes.empty()))
            ok = d->write(writeBytes);
        if (ok && !readBytes.empty())
            ok = d->read(readBytes);
        if (d) {
            // Without a stop, the device stays open_ for a repeated start, and the next transfer
            // to it gets no stop() in between.
            if (stop) {
                d->stop();
                open_ = nullptr;
            } else {
                open_ = d;
            }
        }
        if (!ok) {
            std::fill(readBytes.begin(), readBytes.end(), 0xFF);
            // With ignoreAck a failed transfer still reports success, though its read bytes are
            // 0xFF.
            status = ignoreAck ? Status::Success : Status::AddressNacked;
        }
    }
    return status;
}

bool VirtualBoard::sharedAddress(uint8_t address, std::span<const uint8_t> writeBytes, std::span<uint8_t> readBytes,
                                 const I2cDevice *occupant)
{
    bool acked = false;
    // The main bus's devices (lowest address first), then those behind connected channels.
    std::vector<I2cDevice *> devices;
    for (auto &[addr, d] : i2c_)
        if (d.get() != occupant)
            devices.push_back(d.get());
    for (auto &d : downstream_)
        if (connected(d) && d.device.get() != occupant)
            devices.push_back(d.device.get());
    // Every device gets sharedWrite(). acked goes last in the OR, so no call is skipped once one
    // device has acknowledged.
    if (!writeBytes.empty() || readBytes.empty())
        for (I2cDevice *d : devices)
            acked = d->sharedWrite(address, writeBytes) || acked;
    if (readBytes.empty() || occupant)  // the occupant answers reads itself
        return acked;
    // With no occupant, the first device whose sharedRead() returns true supplies the data, and
    // the rest are not asked.
    for (I2cDevice *d : devices)
        if (d->sharedRead(address, readBytes))
            return true;
    return false;
}

void VirtualBoard::spiTransfer(std::span<const uint8_t> mosi, std::span<uint8_t> miso)
{
    // MISO starts at zero because each device ORs in what it drives; if every device stays silent,
    // the bytes read as zeros.
    std::fill(miso.begin(), miso.end(), 0x00);
    for (auto &[a, d] : spi_)
        d->transfer(mosi, miso);
}

Report VirtualBoard::handle(const Report &rq)
{
    Report reply;
    reply.fill(0);
    // Byte 1 of a reply holds the data length plus 2 and byte 2 the status. Data starts at byte 3,
    // and byte 0 stays 0.
    auto answer = [&](uint8_t status, int dataBytes = 0) {
        reply[1] = static_cast<uint8_t>(2 + dataBytes);
        reply[2] = status;
        return reply;
    };
    auto readInto = [&](int count) { return std::span<uint8_t>(reply.data() + 3, static_cast<size_t>(count)); };

    switch (rq[2]) {
    case RequestCode::SetI2CClock:
        // Little-endian from bytes 3 to 6: 0xA0 0x86 0x01 0x00 gives 100000 Hz.
        i2cClockHz_ = uint32_t(rq[3]) | uint32_t(rq[4]) << 8 | uint32_t(rq[5]) << 16 | uint32_t(rq[6]) << 24;
        return answer(Status::Success);
    case RequestCode::I2CWriteMessage:
    case RequestCode::I2CReadMessage: {
        // Byte 3 is the length, byte 5 the flags (0x02 asks for a stop, 0x04 clear means NACKs are
        // ignored), byte 6 the address, and byte 7 on the written data.
        const int n = rq[3];
        const uint8_t flags = rq[5];
        const bool stop = flags & 0x02;
        const bool ignoreAck = !(flags & 0x04);
        if (n < 1 || n > (rq[2] == RequestCode::I2CWriteMessage ? kMaxWrite : kMaxRead))
            return answer(Status::InvalidParameters);
        if (rq[2] == RequestCode::I2CWriteMessage) {
            const auto st = i2cTransfer(rq[6], std::span<const uint8_t>(rq.data() + 7, static_cast<size_t>(n)), {}, stop,
                                        ignoreAck);
            return answer(st);
        }
        // Reads never ignore a NACK, and the reply counts data bytes only on success.
        const auto st = i2cTransfer(rq[6], {}, readInto(n), stop, false);
        return answer(st, st == Status::Success ? n : 0);
    }
    case RequestCode::I2CTransfer: {
        // Sized by byte 1: an array write counts one data byte more there than in byte 3.
        const int w = rq[1] - 6, r = rq[4];
        if (w < 0 || w > kMaxWrite || r > kMaxRead)
            return answer(Status::InvalidParameters);
        const auto st = i2cTransfer(rq[6], std::span<const uint8_t>(rq.data() + 7, static_cast<size_t>(w)), readInto(r),
                                    true, false);
        return answer(st, st == Status::Success ? r : 0);
    }
    case RequestCode::FirmwareRevision:
        std::memcpy(reply.data() + 3, kFirmwareRevision, 17);
        return answer(Status::FirmwareRevisionRead, 17);
    case RequestCode::SPIWriteThenRead: {
        const int t = rq[3], r = rq[4];
        if (t > kMaxWrite || r > kMaxRead)
            return answer(Status::InvalidParameters);
        // The frame is t written bytes followed by r zero bytes. With t = 2 and r = 3 it is 5
        // bytes long, and the reply gets MISO bytes 2 to 4.
        std::vector<uint8_t> mosi(static_cast<size_t>(t + r), 0), miso(static_cast<size_t>(t + r), 0);
        std::copy_n(rq.data() + 6, t, mosi.begin());
        spiTransfer(mosi, miso);
        std::copy_n(miso.begin() + t, r, reply.data() + 3);
        return answer(Status::Success, r);
    }
    case RequestCode::SetSPIClock:
        spiDiv_ = rq[3];
        spiMode_ = rq[4];
        return answer(Status::Success);
    case RequestCode::SPIWriteRead: {
        const int t = rq[3];
        if (t > kMaxWrite || rq[4] > kMaxRead)
            return answer(Status::InvalidParameters);
        std::vector<uint8_t> miso(static_cast<size_t>(t), 0);
        spiTransfer(std::span<const uint8_t>(rq.data() + 6, static_cast<size_t>(t)), miso);
        // MISO is captured for every written byte and at most byte 4's count of them is copied.
        // The reply still declares t data bytes, and any not copied stay zero from the fill.
        std::copy_n(miso.begin(), std::min<int>(t, rq[4]), reply.data() + 3);
        return answer(Status::Success, t);
    }
    default:
        return answer(Status::InvalidRequest);
    }
}

// ---------------------------------------------------------------------------------------------
// HID side

class VirtualHidDevice : public HidDevice {
public:
    // A handle keeps the unit and the generation it was checked out in. Unplugging moves the
    // generation on, so the handle stays dead even after a replug.
    VirtualHidDevice(VirtualHid *hid, int unit, int generation) : hid_(hid), unit_(unit), generation_(generation) {}
    int write(const uint8_t *data, int length) override { return hid_->write(unit_, generation_, data, length); }
    int read(uint8_t *data, int length, int timeoutMs) override
    {
        // Only positive timeouts are recorded for tests to inspect; the read itself never waits.
        if (timeoutMs > 0)
            hid_->lastReadTimeoutMs_ = timeoutMs;
        return hid_->read(unit_, generation_, data, length);
    }
    bool isPluggedIn() const override { return hid_->alive(unit_, generation_); }

private:
    VirtualHid *hid_;
    int unit_, generation_;
};

VirtualHid::VirtualHid(std::unique_ptr<VirtualBoard> board, QObject *parent)
    : HidController(parent), board_(std::move(board)), second_(std::make_unique<VirtualBoard>())
{
    // Unit 0 is the board and is plugged at start. Unit 1 is a second board with the same IDs, and
    // unit 2 is an unrelated device with other IDs.
    units_.push_back({0x18E4, 0x2009, true, 0, QStringLiteral("virtual:board")});
    units_.push_back({0x18E4, 0x2009, false, 0, QStringLiteral("virtual:second-board")});
    units_.push_back({0x046D, 0xC52B, false, 0, QStringLiteral("virtual:receiver")});
}

VirtualHid::~VirtualHid() = default;

void VirtualHid::enumerate(const std::function<bool(const HidDeviceInfo &)> &visit)
{
    for (size_t i = 0; i < units_.size(); ++i) {
        const Unit &u = units_[i];
        if (!u.plugged)
            continue;
        HidDeviceInfo info;
        // The index is the unit's position, not its rank among plugged units, so it stays stable
        // as others come and go. If visit returns false, the walk stops.
        info.index = static_cast<int>(i);
        info.vendorId = u.vid;
        info.productId = u.pid;
        info.path = u.path;
        info.product = i == 2 ? QStringLiteral("Wireless receiver") : QStringLiteral("Tarrow bridge");
        if (!visit(info))
            return;
    }
}

std::unique_ptr<HidDevice> VirtualHid::checkOut(int index, QString *whyNot)
{
    if (index < 0 || index >= static_cast<int>(units_.size()) || !units_[static_cast<size_t>(index)].plugged) {
        if (whyNot)
            *whyNot = QStringLiteral("Device is gone");
        return nullptr;
    }
    if (index < 2 && permissionDenied_) {
        if (whyNot)
            *whyNot = QStringLiteral("Board found at %1 but it cannot be opened (permission denied): install the udev "
                                     "rule from the README and replug the board")
                          .arg(units_[static_cast<size_t>(index)].path);
        return nullptr;
    }
    return std::make_unique<VirtualHidDevice>(this, index, units_[static_cast<size_t>(index)].generation);
}

void VirtualHid::start()
{
    if (startNotification_)
        QTimer::singleShot(0, this, [this] { emit deviceChange(); });
}

void VirtualHid::change() { emit deviceChange(); }

void VirtualHid::plug()
{
    if (units_[0].plugged)
        return;
    units_[0].plugged = true;
    change();
}

void VirtualHid::unplug()
{
    if (!units_[0].plugged)
        return;
    units_[0].plugged = false;
    // Bumping the generation kills every handle checked out before, and replies still queued are
    // dropped.
    ++units_[0].generation;
    pending_[0].clear();
    change();
}

bool VirtualHid::isPlugged() const { return units_[0].plugged; }

void VirtualHid::plugSecondBoard(bool plugged)
{
    units_[1].plugged = plugged;
    if (!plugged) {
        ++units_[1].generation;
        pending_[1].clear();
    }
    change();
}

void VirtualHid::plugUnrelatedDevice(bool plugged)
{
    units_[2].plugged = plugged;
    change();
}

void VirtualHid::setPermissionDenied(bool denied) { permissionDenied_ = denied; }

void VirtualHid::shortWriteNext(int bytesWritten, int count)
{
    // The next count writes return min(bytesWritten, length) and never reach the board or the
    // record.
    shortWriteBytes_ = bytesWritten;
    shortWrites_ = count;
}

void VirtualHid::timeOutNext(int count) { timeOuts_ = count; }
void VirtualHid::forceStatusNext(uint8_t status) { forcedStatus_ = status; }

std::vector<Report> VirtualHid::requests() const
{
    std::vector<Report> out;
    out.reserve(record_.size());
    for (const auto &e : record_)
        out.push_back(e.request);
    return out;
}

bool VirtualHid::alive(int unit, int generation) const
{
    const Unit &u = units_[static_cast<size_t>(unit)];
    return u.plugged && u.generation == generation;
}

void VirtualHid::setLie(Lie lie, int count)
{
    lie_ = lie;
    // A count of 0 or less keeps the lie until setLie(Lie::None), because lieAbout() only counts
    // down a positive count.
    lieCount_ = lie == Lie::None ? 0 : count;
    lieTurn_ = 0;
}

void VirtualHid::unplugDuringExchange(int n, bool afterWrite)
{
    // Counts writes to a live unit 0. On the n-th write the unit is pulled out before the request
    // is handled, so the write fails, or with afterWrite just after its reply is queued, which
    // pullOut() then drops.
    unplugIn_ = n;
    unplugAfterWrite_ = afterWrite;
}

void VirtualHid::pullOut()
{
    // As unplug(), but the notification comes later through the event loop: the program is in
    // the middle of an exchange.
    units_[0].plugged = false;
    ++units_[0].generation;
    pending_[0].clear();
    QTimer::singleShot(0, this, [this] { emit deviceChange(); });
}

void VirtualHid::lieAbout(std::deque<std::optional<Pending>> &pending, const Report &reply)
{
    // The lie is read before the count drops, so the last counted exchange still lies.
    const Lie lie = lie_;
    if (lieCount_ > 0 && --lieCount_ == 0)
        lie_ = Lie::None;
    // turn counts exchanges since setLie(). EveryOtherTime answers even turns (0, 2, ...) and
    // swallows odd ones.
    const int turn = lieTurn_++;
    switch (lie) {
    case Lie::ShortReply:
        pending.push_back(Pending{reply, kShortReplyBytes});
        break;
    case Lie::UnknownStatus: {
        Pending p{reply};
        p.report[kReplyStatus] = kUnknownStatuses[static_cast<size_t>(turn) % std::size(kUnknownStatuses)];
        pending.push_back(p);
        break;
    }
    case Lie::LateReply:
        // The empty slot makes the first read return 0, as if it timed out, and the reply comes
        // with the next read.
        pending.push_back(std::nullopt);
        pending.push_back(Pending{reply});
        break;
    case Lie::DuplicateReply:
        pending.push_back(Pending{reply});
        pending.push_back(Pending{reply});
        break;
    case Lie::NoReply:
        pending.push_back(std::nullopt);
        break;
    case Lie::EveryOtherTime:
        if (turn % 2)
            pending.push_back(std::nullopt);
        else
            pending.push_back(Pending{reply});
        break;
    case Lie::None:
        pending.push_back(Pending{reply});
        break;
    }
}

int VirtualHid::write(int unit, int generation, const uint8_t *data, int length)
{
    if (unit == 0 && unplugIn_ > 0 && alive(unit, generation) && --unplugIn_ == 0 && !unplugAfterWrite_)
        pullOut();
    if (!alive(unit, generation) || unit > 1)
        return -1;
    if (shortWrites_ > 0) {
        --shortWrites_;
        return std::min(shortWriteBytes_, length);
    }
    Report request{};
    // The request is copied into a zeroed report, truncated to kReportSize. Its record entry has
    // no reply until a read takes one.
    std::memcpy(request.data(), data, static_cast<size_t>(std::min(length, kReportSize)));
    record_.push_back({request, std::nullopt});
    auto &pending = pending_[unit];
    if (timeOuts_ > 0) {
        --timeOuts_;
        pending.push_back(std::nullopt);  // the board swallows this request
        return length;
    }
    Report reply = (unit == 0 ? board_ : second_)->handle(request);
    // A forced status replaces the status byte of one handled reply only, on either board.
    if (forcedStatus_) {
        reply[2] = *forcedStatus_;
        forcedStatus_.reset();
    }
    if (unit == 0 && lie_ != Lie::None)
        lieAbout(pending, reply);
    else
        pending.push_back(Pending{reply});
    if (unit == 0 && unplugIn_ == 0 && unplugAfterWrite_) {
        unplugAfterWrite_ = false;
        pullOut();  // the request went out; its reply never will
    }
    return length;
}

int VirtualHid::read(int unit, int generation, uint8_t *data, int length)
{
    if (!alive(unit, generation))
        return -1;
    auto &pending = pending_[unit];
    if (pending.empty())
        return 0;  // nothing to answer: the wait runs out
    auto reply = pending.front();
    pending.pop_front();
    // Each empty slot queued by a lie or a timeout is used up here, so it costs exactly one read.
    if (!reply)
        return 0;
    const int n = std::min({length, kReportSize, reply->length});
    std::memcpy(data, reply->report.data(), static_cast<size_t>(n));
    // The reply belongs to the last recorded exchange of this board.
    for (auto it = record_.rbegin(); it != record_.rend(); ++it)
        if (!it->reply) {
            it->reply = reply->report;
            break;
        }
    return n;
}

}  // namespace tarrow::sim
