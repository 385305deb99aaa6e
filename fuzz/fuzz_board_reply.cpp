// libFuzzer target for the board link's reply handling: a fake HID controller holds one board
// whose replies are the fuzzer's bytes, of any length and any status, and the link runs the
// attach sequence and every bus operation against it. Nothing may crash or read past a report;
// an operation's status is the reply's status byte; a reply taken whole is handed over as it
// came, and an exchange without a whole reply fails and leaves the caller's buffer alone apart
// from its status byte.
#include "board/BoardLink.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace tarrow;

namespace {
void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The fuzzer's bytes, taken in order; zeros once they run out.
struct Stream {
    const uint8_t *data;
    size_t size;
    size_t pos = 0;
    bool empty() const { return pos >= size; }
    uint8_t byte() { return pos < size ? data[pos++] : 0; }
};

struct Script {
    Stream in;
    int lastReadLength = 0;  // what the last blocking read returned
    Report lastReply{};
    bool plugged = true;
};

class FakeDevice : public HidDevice {
public:
    explicit FakeDevice(Script &s) : s_(s) {}
    int write(const uint8_t *data, int length) override
    {
        check(data && length == kReportSize);
        // Byte 0 of the report id is always 0; requests never use codes 0 or 2.
        check(data[0] == 0 && data[2] != 0 && data[2] != 2);
        const uint8_t how = s_.in.byte();
        if (how == 0xFF) {
            s_.plugged = false;  // the board is pulled as the request goes out
            return -1;
        }
        return how == 0xFE ? 32 : length;
    }
    int read(uint8_t *data, int length, int timeoutMs) override
    {
        check(data && length == kReportSize);
        if (!s_.plugged)
            return -1;
        if (timeoutMs == 0) {
            // A look for stale reports before a request: some are there now and then.
            if (s_.in.empty() || (s_.in.byte() & 0x0F) != 0x0F)
                return 0;
            for (int i = 0; i < kReportSize; ++i)
                data[i] = s_.in.byte();
            return kReportSize;
        }
        check(timeoutMs == BoardLink::kReplyTimeoutMs);
        if (s_.in.empty())
            return s_.lastReadLength = 0;  // the board stopped answering
        // The length: mostly a whole report, sometimes none, a short one or an error.
        const uint8_t how = s_.in.byte();
        int n = kReportSize;
        if (how < 0x10)
            n = how % 2 ? -1 : 0;
        else if (how < 0x30)
            n = how % kReportSize;
        const int fill = std::max(0, n);
        for (int i = 0; i < fill; ++i)
            data[i] = s_.lastReply[static_cast<size_t>(i)] = s_.in.byte();
        s_.lastReadLength = n;
        return n;
    }
    bool isPluggedIn() const override { return s_.plugged; }

private:
    Script &s_;
};

class FakeController : public HidController {
public:
    explicit FakeController(Script &s) : s_(s) {}
    void enumerate(const std::function<bool(const HidDeviceInfo &)> &visit) override
    {
        if (!s_.plugged)
            return;
        HidDeviceInfo board;
        board.vendorId = BoardLink::kVendorId;
        board.productId = BoardLink::kProductId;
        visit(board);
    }
    std::unique_ptr<HidDevice> checkOut(int, QString *) override { return std::make_unique<FakeDevice>(s_); }
    void start() override {}

private:
    Script &s_;
};

Report marked()
{
    Report r;
    for (int i = 0; i < kReportSize; ++i)
        r[static_cast<size_t>(i)] = static_cast<uint8_t>(0xA5 ^ i);
    return r;
}

// After an operation that exchanged with a reply buffer: a whole reply is the buffer, anything
// else leaves the buffer's data alone and fails.
void checkReply(const Script &s, const Report &before, const Report &after, bool exchanged)
{
    if (!exchanged)
        return;
    if (s.lastReadLength == kReportSize) {
        check(after == s.lastReply);
        return;
    }
    check(after[kReplyStatus] != Status::Success);
    for (int i = 0; i < kReportSize; ++i)
        if (i != kReplyStatus)
            check(after[static_cast<size_t>(i)] == before[static_cast<size_t>(i)]);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Script s{Stream{data, size}};
    BoardLink link(std::make_unique<FakeController>(s));
    link.HIDCtlDeviceChange();  // firmware revision and probes, on fuzzed replies
    check(!link.attached() || link.firmwareRev.size() == 17);
    if (!link.attached())
        return 0;
    link.FMPlusDetected = true;  // so that every operation reaches the board

    const uint8_t payload[64] = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::span<const uint8_t> bytes(payload);
    for (int round = 0; round < 4 && !s.in.empty(); ++round) {
        const uint8_t which = s.in.byte();
        s.lastReadLength = 0;
        const bool wasAttached = link.attached();
        Report in = marked();
        const Report before = in;
        uint8_t status = 0;
        bool hasBuffer = true;
        switch (which % 14) {
        case 0: status = link.I2CWrite(0x40, 0x12); hasBuffer = false; break;
        case 1: status = link.I2CWriteByte(0x40, 2, 0x34); hasBuffer = false; break;
        case 2: status = link.I2CWriteArray(0xC0, 0xFC, which % 60, bytes); hasBuffer = false; break;
        case 3: link.I2CRead(0x90, in); status = in[kReplyStatus]; break;
        case 4: link.I2CReadCount(0x90, which % 70, in); status = in[kReplyStatus]; break;
        case 5: link.I2CReadByte(0x90, 1, in); status = in[kReplyStatus]; break;
        case 6: link.I2CReadArray(0xA2, 0, which % 70, in); status = in[kReplyStatus]; break;
        case 7: {
            Report rq{};
            rq[1] = 9; rq[2] = 3; rq[3] = 3; rq[5] = 15; rq[6] = 0xA0;
            status = link.I2CDeviceWrite(rq);
            hasBuffer = false;
            break;
        }
        case 8: {
            Report rq{};
            rq[1] = 8; rq[2] = 4; rq[3] = 2; rq[5] = 15; rq[6] = 0xA1;
            status = link.I2CDeviceRead(rq, in);
            check(!wasAttached || status == in[kReplyStatus]);
            if (!wasAttached)
                in = before;  // a refused expert read leaves the buffer alone
            break;
        }
        case 9: status = link.SPIWriteArray(which % 64, which % 8, bytes, in); check(status == in[kReplyStatus]); break;
        case 10: status = link.SPIWriteRead(which % 64, bytes, in); check(status == in[kReplyStatus]); break;
        case 11: {
            uint32_t clock = 0;
            for (int i = 0; i < 4; ++i)
                clock = clock << 8 | s.in.byte();
            link.HID_UpdateClock(clock, false);
            check(link.I2CClock >= 1 && link.I2CClock <= BoardLink::I2CBaseClock);
            hasBuffer = false;
            break;
        }
        case 12: check(link.HID_SPI_SCLK(which, 0) == 0); hasBuffer = false; break;
        default: link.GetFirmwareRev(); check(link.firmwareRev.size() == 17); hasBuffer = false; break;
        }
        if (!wasAttached)
            check(!hasBuffer || status == Status::NoHardware || status == Status::InvalidParameters);
        // Oversized requests are refused before anything is sent; others exchanged.
        const bool refused = !wasAttached || status == Status::InvalidParameters;
        if (hasBuffer)
            checkReply(s, before, in, !refused);
    }
    return 0;
}
