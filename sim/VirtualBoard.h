#pragma once
// The virtual board: the bridge firmware and the devices on its I2C and SPI buses, behind the
// same HID controller interface as the real board. This header is also the test control panel:
// plug and unplug, a second board, an unrelated HID device, short writes, replies that never
// come, a forced status, and a record of every report exchanged.
//
// Bridge behaviour (what the real firmware leaves to us):
//  - an I2C transfer (request 5) writes byte 1 - 6 bytes after the address and reads byte 4
//    bytes. Every sender but the array write sets byte 1 = 6 + byte 3, so there the two counts
//    agree; an array write sets byte 1 = 7 + NumBytes and so puts its register byte and
//    NumBytes + 1 data bytes on the bus. A real board's firmware decides for itself which count
//    it uses (--trace shows both). The other requests are sized by byte 3 (and byte 4);
//  - requests whose counts do not fit one report answer 18, unknown request codes 17;
//  - an I2C address nobody acknowledges answers 2; a write message sent with "ignore
//    acknowledge" (flag bit 2 clear) goes on regardless and answers 0;
//  - a write message without stop keeps the addressed device's transfer open, so the next
//    message continues it (repeated start);
//  - the reserved address 0xF8 with one written byte (a device address) then three read bytes is
//    the device ID read; address 0x00 is the general call, which every device hears;
//  - a write to any address also reaches the devices that share it (I2cDevice::sharedWrite: a
//    software reset address), a read from an address nobody occupies goes to them too
//    (sharedRead: the alert response address);
//  - SPI frames reach every SPI device; MISO idles low;
//  - the firmware revision is "MC0001 VIRT 1.0.0" (17 characters) with status 6.

#include "board/HidController.h"
#include "board/Report.h"
#include "sim/I2cDevice.h"
#include "sim/SimClock.h"
#include "sim/SpiDevice.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tarrow::sim {

class VirtualBoard {
public:
    static constexpr const char *kFirmwareRevision = "MC0001 VIRT 1.0.0";

    VirtualBoard();
    ~VirtualBoard();

    // Population. Adding a device at an address that is taken fails (returns false).
    bool addI2c(uint8_t address, std::unique_ptr<I2cDevice> device);
    bool addSpi(uint8_t address, std::unique_ptr<SpiDevice> device);
    std::unique_ptr<I2cDevice> removeI2c(uint8_t address);
    I2cDevice *i2c(uint8_t address) const;
    const std::map<uint8_t, std::unique_ptr<I2cDevice>> &i2cDevices() const { return i2c_; }
    const std::vector<std::pair<uint8_t, std::unique_ptr<SpiDevice>>> &spiDevices() const { return spi_; }
    template <class T> T *i2cAs(uint8_t address) const { return dynamic_cast<T *>(i2c(address)); }

    // Switched buses: a device on a downstream channel of the bus switch at switchAddress (a
    // device on the main bus that is an I2cBusSwitch). It answers only while that channel is on;
    // where the main bus or another connected segment has a device at the same address, the main
    // bus device answers first, then the segment placed first. Fails for a taken place, or when
    // no switch with that channel sits at switchAddress.
    bool addI2cBehind(uint8_t switchAddress, int channel, uint8_t address, std::unique_ptr<I2cDevice> device);
    // The device placed there, reachable or not (null when none).
    I2cDevice *i2cBehind(uint8_t switchAddress, int channel, uint8_t address) const;
    template <class T> T *i2cBehindAs(uint8_t switchAddress, int channel, uint8_t address) const
    {
        return dynamic_cast<T *>(i2cBehind(switchAddress, channel, address));
    }
    struct Downstream {
        uint8_t switchAddress;
        int channel;
        uint8_t address;
        std::unique_ptr<I2cDevice> device;
    };
    const std::vector<Downstream> &downstreamDevices() const { return downstream_; }
    // The device a transfer to this address reaches now: the main bus's, else one behind a
    // connected channel.
    I2cDevice *reachable(uint8_t address) const;

    SimClock &clock() { return clock_; }

    // Answers one request.
    Report handle(const Report &request);

    // What the firmware was last told.
    uint32_t i2cClockHz() const { return i2cClockHz_; }
    uint8_t spiDivider() const { return spiDiv_; }
    uint8_t spiMode() const { return spiMode_; }

private:
    uint8_t i2cTransfer(uint8_t address, std::span<const uint8_t> writeBytes, std::span<uint8_t> readBytes, bool stop,
                        bool ignoreAck);
    // A transfer to an address that devices may share (sharedWrite / sharedRead): every device
    // but the occupant hears a write; a read is theirs only where nobody occupies the address.
    // False when no device took part.
    bool sharedAddress(uint8_t address, std::span<const uint8_t> writeBytes, std::span<uint8_t> readBytes,
                       const I2cDevice *occupant);
    void spiTransfer(std::span<const uint8_t> mosi, std::span<uint8_t> miso);
    bool connected(const Downstream &d) const;

    SimClock clock_;
    std::map<uint8_t, std::unique_ptr<I2cDevice>> i2c_;
    std::vector<std::pair<uint8_t, std::unique_ptr<SpiDevice>>> spi_;
    I2cDevice *open_ = nullptr;  // device whose transfer ended without stop
    std::vector<Downstream> downstream_;  // devices behind bus switches, in placing order
    uint32_t i2cClockHz_ = 1000000;
    uint8_t spiDiv_ = 35;
    uint8_t spiMode_ = 0;
};

// The HID side: the machine's HID devices as the program sees them. Unit 0 is the board; a
// second board and an unrelated HID device can be plugged for tests.
class VirtualHid : public HidController {
    Q_OBJECT
public:
    explicit VirtualHid(std::unique_ptr<VirtualBoard> board = std::make_unique<VirtualBoard>(), QObject *parent = nullptr);
    ~VirtualHid() override;

    VirtualBoard &board() { return *board_; }

    // --- HidController ---
    void enumerate(const std::function<bool(const HidDeviceInfo &)> &visit) override;
    std::unique_ptr<HidDevice> checkOut(int index, QString *whyNot) override;
    void start() override;

    // --- Plugging: each change notifies at once, as the desktop would ---
    void plug();
    void unplug();
    bool isPlugged() const;
    void plugSecondBoard(bool plugged);
    void plugUnrelatedDevice(bool plugged);
    // The board is listed but cannot be opened (as without the udev rule).
    void setPermissionDenied(bool denied);
    // Whether start() announces a device change shortly after (on by default).
    void setStartNotification(bool on) { startNotification_ = on; }

    // --- Faults for the next exchanges ---
    void shortWriteNext(int bytesWritten = 32, int count = 1);
    void timeOutNext(int count = 1);
    void forceStatusNext(uint8_t status);

    // --- A board that lies: the next `count` requests get it (every request while count is
    // negative, until setLie(Lie::None)) ---
    enum class Lie {
        None,
        ShortReply,      // the reply comes back kShortReplyBytes long instead of a whole report
        UnknownStatus,   // the reply carries a status the protocol does not know (kUnknownStatuses in turn)
        LateReply,       // the reply misses the time-out and then waits in front of the next request's reply
        DuplicateReply,  // the reply comes twice: the copy waits in front of the next request's reply
        NoReply,         // the reply never comes (the link's time-out)
        EveryOtherTime,  // the board answers only every second request; the others get no reply
    };
    static constexpr int kShortReplyBytes = 20;
    static constexpr uint8_t kUnknownStatuses[] = {7, 11, 99, 200, 254};
    void setLie(Lie lie, int count = -1);
    Lie lie() const { return lie_; }
    // Pulls the board out during the n-th exchange from now (1: the next one): before its request
    // is written, or once the request went out and before the reply is read. The desktop's
    // notification follows through the event loop, as a real one does.
    void unplugDuringExchange(int n, bool afterWrite);
    // The time-out the link gave its last wait for a reply (the virtual board never waits).
    int lastReadTimeoutMs() const { return lastReadTimeoutMs_; }

    // --- Record: every report written, and its reply if one was read ---
    struct Exchange {
        Report request{};
        std::optional<Report> reply;
    };
    const std::vector<Exchange> &record() const { return record_; }
    void clearRecord() { record_.clear(); }
    // The requests only, for compact assertions.
    std::vector<Report> requests() const;

private:
    friend class VirtualHidDevice;
    struct Unit {
        uint16_t vid, pid;
        bool plugged;
        int generation = 0;
        QString path;
    };
    int write(int unit, int generation, const uint8_t *data, int length);
    int read(int unit, int generation, uint8_t *data, int length);
    bool alive(int unit, int generation) const;
    void change();

    std::unique_ptr<VirtualBoard> board_;
    std::unique_ptr<VirtualBoard> second_;
    std::vector<Unit> units_;
    struct Pending {
        Report report{};
        int length = kReportSize;
    };
    std::deque<std::optional<Pending>> pending_[2];  // replies waiting to be read per board unit
    std::vector<Exchange> record_;
    int shortWrites_ = 0, shortWriteBytes_ = 32, timeOuts_ = 0;
    std::optional<uint8_t> forcedStatus_;
    bool permissionDenied_ = false;
    bool startNotification_ = true;
    Lie lie_ = Lie::None;
    int lieCount_ = 0;
    int lieTurn_ = 0;
    int unplugIn_ = 0;
    bool unplugAfterWrite_ = false;
    int lastReadTimeoutMs_ = -1;
    void pullOut();
    void lieAbout(std::deque<std::optional<Pending>> &pending, const Report &reply);
};

}  // namespace tarrow::sim
