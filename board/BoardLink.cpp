/*
 * Carries every exchange with the board over a checked-out HID device and turns the results into
 * status panel text and signals. A device change pass releases a device that is no longer plugged
 * in and enumerates for the board when none is held. It then reads the firmware revision and
 * probes the Fast-mode Plus devices before reporting attached or not. Bus operations build a
 * request, pass a gate, and go through HID_Send_OutputReport, which runs exchange() and shows the
 * status in panel 0.
 */
#include "board/BoardLink.h"

#include <algorithm>
#include <cstring>

namespace tarrow {

namespace {

// Every request starts from an all-zero report, so unused bytes, byte 0 included, go out as 0.
Report emptyReport()
{
    Report r;
    r.fill(0);
    return r;
}

// Copies count bytes from data into the report at offset; bytes the span lacks are left 0.
void putData(Report &r, int offset, int count, std::span<const uint8_t> data)
{
    // Copies the smaller of count and the span's size; a count of zero or less copies nothing.
    const int n = std::min<int>(count, static_cast<int>(data.size()));
    if (n > 0)
        std::memcpy(r.data() + offset, data.data(), static_cast<size_t>(n));
}

void putU32(Report &r, int offset, uint32_t v)
{
    // Little-endian: 0x12345678 at offset 3 puts 0x78 in byte 3 and 0x12 in byte 6.
    for (int i = 0; i < 4; ++i)
        r[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Request 5: W bytes to write after the address, R to read.
Report i2cTransfer(uint8_t address, uint8_t w, uint8_t r)
{
    Report out = emptyReport();
    // Byte 1 is 6 + w: a two-byte write (subaddress and data) gives 8.
    out[1] = static_cast<uint8_t>(6 + w);
    out[2] = RequestCode::I2CTransfer;
    out[3] = w;
    out[4] = r;
    out[5] = 0;
    out[6] = address;
    return out;
}

}  // namespace

BoardLink::BoardLink(std::unique_ptr<HidController> controller, QObject *parent)
    : QObject(parent), controller_(std::move(controller))
{
    connect(controller_.get(), &HidController::deviceChange, this, &BoardLink::HIDCtlDeviceChange);
}

BoardLink::~BoardLink() = default;

void BoardLink::start() { controller_->start(); }

QString BoardLink::detectedText(bool attached)
{
    return attached ? panelMarkup(QStringLiteral("USB-I2C Hardware Detected"), "clGreen")
                    : panelMarkup(QStringLiteral("USB-I2C Hardware Not Detected"), "clRed");
}

// --- Connection -----------------------------------------------------------------------------

void BoardLink::HIDCtlDeviceChange()
{
    if (inDeviceChange_) {
        // A notification that arrives while we attach (during the modal "FM+" message, say) may
        // tell of the board leaving after this pass looked: run the pass again once it is done.
        changedDuringPass_ = true;
        return;
    }
    // While the flag is set, a nested call only asks for a rerun. At most kMaxDeviceChangePasses
    // (4) passes run.
    inDeviceChange_ = true;
    for (int pass = 0; pass < kMaxDeviceChangePasses; ++pass) {
        changedDuringPass_ = false;
        // A held device that has been unplugged is released first, so the enumeration below can
        // find the board again.
        if (MC0001_HID && !MC0001_HID->isPluggedIn())
            MC0001_HID.reset();
        unavailableReason_.clear();
        if (!MC0001_HID)
            controller_->enumerate([this](const HidDeviceInfo &d) { return HIDCtlEnumerate(d); });
        DeviceAttachMessage(MC0001_HID != nullptr);
        if (!changedDuringPass_)
            break;
    }
    inDeviceChange_ = false;
}

bool BoardLink::HIDCtlEnumerate(const HidDeviceInfo &device)
{
    // Every entry with the board's ids is tried; only the first failure's reason is kept.
    if (device.vendorId == kVendorId && device.productId == kProductId) {
        QString why;
        MC0001_HID = controller_->checkOut(device.index, &why);
        if (!MC0001_HID && unavailableReason_.isEmpty())
            unavailableReason_ = why.isEmpty() ? QStringLiteral("Board found but it cannot be opened") : why;
    }
    return MC0001_HID == nullptr;
}

void BoardLink::DeviceAttachMessage(bool Attached)
{
    if (Attached) {
        everAttached_ = true;
        // The firmware read and the Fast-mode Plus probe exchange with the board, so they run
        // before anything is reported.
        GetFirmwareRev();
        FMPlusDetected = CheckFMPlus();
        if (MC0001_HID && !MC0001_HID->isPluggedIn()) {
            // Pulled while the attach exchanges ran: that is a board gone, not a board without
            // its Fast-mode Plus devices.
            MC0001_HID.reset();
            Attached = false;
        }
    }
    // Panels 2, 4 and 5 take their attached texts; a missing Fast-mode Plus is signalled after
    // connectionChanged(true).
    if (Attached) {
        emit connectionChanged(true);
        emit panelText(2, detectedText(true));
        emit panelText(4, panelMarkup(QStringLiteral("I2C: 1000 kHz"), "clBlue"));
        emit panelText(5, panelMarkup(QStringLiteral("SPI: 1 MHz"), "clBlue"));
        if (!FMPlusDetected)
            emit fmPlusNotDetected();
    } else {
        emit connectionChanged(false);
        // Grey until a board has been seen; red once one has gone.
        emit panelText(2, everAttached_ ? detectedText(false)
                                        : panelMarkup(QStringLiteral("USB-I2C Hardware Not Detected"), "clGray"));
        emit panelText(4, panelMarkup(QStringLiteral("I2C: 1000 kHz"), "clGray"));
        emit panelText(5, panelMarkup(QStringLiteral("SPI: 1 MHz"), "clGray"));
        // Only a detached state with a checkout failure on record emits boardUnavailable.
        if (!unavailableReason_.isEmpty())
            emit boardUnavailable(unavailableReason_);
    }
}

void BoardLink::GetFirmwareRev()
{
    if (!MC0001_HID)
        return;
    firmwareRev.clear();
    Report out = emptyReport();
    out[1] = 2;
    out[2] = RequestCode::FirmwareRevision;
    Report in = emptyReport();
    HID_Send_OutputReport(out, in);
    // Bytes 3 to 19 become 17 characters, one per byte; a failed exchange leaves those bytes 0.
    for (int i = 3; i <= 19; ++i)
        firmwareRev += QChar(in[i]);
}

bool BoardLink::CheckFMPlus()
{
    if (!MC0001_HID)
        return false;
    // A device answers when an address-only one-byte read comes back with Status::Success.
    auto answers = [this](uint8_t address) {
        Report in = emptyReport();
        I2CRead(address, in);
        return in[kReplyStatus] == Status::Success;
    };
    bool groupA = false;
    // Each group needs one answering address, and both groups must answer: 0xD0 with 0x46 is
    // enough.
    for (uint8_t a : {0xC0, 0xD0})
        if ((groupA = answers(a)))
            break;
    bool groupB = false;
    for (uint8_t a : {0x44, 0x46, 0x54, 0x56})
        if ((groupB = answers(a)))
            break;
    return groupA && groupB;
}

// --- Exchange -------------------------------------------------------------------------------

void BoardLink::notify(char direction, const Report &report)
{
    // Report observers are kept for the link's lifetime; none can be removed.
    for (const auto &o : observers_)
        o(direction, report);
}

int BoardLink::addExchangeObserver(ExchangeObserver observer)
{
    // Ids start at 1 and only grow, so removing one id never removes another observer.
    exchangeObservers_.emplace_back(nextObserverId_, std::move(observer));
    return nextObserverId_++;
}

void BoardLink::removeExchangeObserver(int id)
{
    std::erase_if(exchangeObservers_, [id](const auto &o) { return o.first == id; });
}

void BoardLink::notifyExchange(const Report &out, const Report &in, bool written, bool replied)
{
    for (const auto &o : exchangeObservers_)
        o.second(out, in, written, replied);
}

void BoardLink::exchange(const Report &out, Report &in)
{
    // Without a held device nothing is written and no observer is told; only the status byte is
    // set.
    if (!MC0001_HID) {
        in[kReplyStatus] = Status::NoHardware;
        return;
    }
    discardStaleReplies();
    const int written = MC0001_HID->write(out.data(), kReportSize);
    // The request is reported only when written whole; a short or failed write is reported only as
    // an exchange not written.
    if (written == kReportSize)
        notify('>', out);
    if (written != kReportSize) {
        in[kReplyStatus] = Status::NoHardware;
        if (!exchangeObservers_.empty())
            notifyExchange(out, in, false, false);
        checkStillPlugged();
        return;
    }
    Report reply;
    // The read goes into a separate buffer, so a partial reply never overwrites the caller's
    // report; only a whole one is copied to in.
    const int got = MC0001_HID->read(reply.data(), kReportSize, kReplyTimeoutMs);
    if (got == kReportSize) {
        in = reply;
        notify('<', in);
        if (!exchangeObservers_.empty())
            notifyExchange(out, in, true, true);
        return;
    }
    // No whole reply: a board that stopped answering must not hang the program, and a board
    // that is gone is released at once rather than at the next device change. A reply of the
    // wrong length cannot be trusted: its bytes are dropped and the exchange fails.
    in[kReplyStatus] = got == 0 ? uint8_t(Status::TimedOut) : got > 0 ? kMalformedReply : uint8_t(Status::NoHardware);
    if (!exchangeObservers_.empty())
        notifyExchange(out, in, true, false);
    checkStillPlugged();
}

void BoardLink::discardStaleReplies()
{
    // One request is outstanding at a time, so any report waiting before a request goes out is
    // the late reply to an earlier one (it missed its time-out) or a reply the board sent twice.
    // Read now it would pass for the answer to this request: take it away first. Bounded, so
    // that a board that keeps sending cannot hold the program here.
    Report stale;
    // Polls with a zero time-out for at most kMaxStaleReplies (16) reports; the read in the
    // condition does the work.
    for (int i = 0; i < kMaxStaleReplies && MC0001_HID->read(stale.data(), kReportSize, 0) > 0; ++i) {
    }
}

void BoardLink::checkStillPlugged()
{
    if (MC0001_HID && !MC0001_HID->isPluggedIn() && !inDeviceChange_) {
        MC0001_HID.reset();
        DeviceAttachMessage(false);
    }
}

void BoardLink::HID_Send_OutputReport(Report OutReport, Report &InReport)
{
    // Every exchange, including one with no device held, updates panel 0 with its status.
    exchange(OutReport, InReport);
    ErrorMessage(InReport[kReplyStatus]);
}

void BoardLink::ErrorMessage(uint8_t Acknowledge) { emit panelText(0, statusMarkup(Acknowledge)); }

void BoardLink::refuse(Report *InReport)
{
    // No exchange happens; when InReport is given, only its status byte is set.
    ErrorMessage(Status::NoHardware);
    if (InReport)
        (*InReport)[kReplyStatus] = Status::NoHardware;
}

// --- Bus operations ---------------------------------------------------------------------------

uint8_t BoardLink::I2CWrite(uint8_t Address, uint8_t DataByte)
{
    // Most operations need both a held device and detected Fast-mode Plus devices, so a board
    // attached without them refuses such transfers.
    if (!gateFmPlus()) {
        refuse(nullptr);
        return Status::NoHardware;
    }
    Report out = i2cTransfer(Address, 1, 0);
    out[7] = DataByte;
    Report in = emptyReport();
    HID_Send_OutputReport(out, in);
    return in[kReplyStatus];
}

uint8_t BoardLink::I2CWriteByte(uint8_t Address, uint8_t Subaddress, uint8_t DataByte)
{
    if (!gateFmPlus()) {
        refuse(nullptr);
        return Status::NoHardware;
    }
    Report out = i2cTransfer(Address, 2, 0);
    out[7] = Subaddress;
    out[8] = DataByte;
    Report in = emptyReport();
    HID_Send_OutputReport(out, in);
    return in[kReplyStatus];
}

uint8_t BoardLink::I2CWriteArray(uint8_t address, uint8_t subaddress, uint16_t NumBytes, std::span<const uint8_t> Data)
{
    if (!gateFmPlus()) {
        refuse(nullptr);
        return Status::NoHardware;
    }
    if (NumBytes > kMaxWriteArrayBytes) {
        ErrorMessage(Status::InvalidParameters);
        return Status::InvalidParameters;
    }
    const uint8_t w = static_cast<uint8_t>(NumBytes);
    Report out = i2cTransfer(address, w, 0);
    // Byte 1 is one more here than i2cTransfer sets, and NumBytes + 1 data bytes follow the
    // subaddress. NumBytes 3 gives byte 1 = 10 and data in bytes 8 to 11.
    out[1] = static_cast<uint8_t>(7 + w);
    out[7] = subaddress;
    putData(out, 8, NumBytes + 1, Data);
    Report in = emptyReport();
    HID_Send_OutputReport(out, in);
    return in[kReplyStatus];
}

void BoardLink::I2CRead(uint8_t Address, Report &InReport)
{
    // Only a held device is needed, because CheckFMPlus probes through this read before
    // FMPlusDetected is known.
    if (!gateConnection())
        return refuse(&InReport);
    HID_Send_OutputReport(i2cTransfer(Address, 0, 1), InReport);
}

void BoardLink::I2CReadCount(uint8_t Address, uint8_t Count, Report &InReport)
{
    if (!gateFmPlus())
        return refuse(&InReport);
    if (Count > kMaxReadBytes) {
        ErrorMessage(Status::InvalidParameters);
        InReport[kReplyStatus] = Status::InvalidParameters;
        return;
    }
    HID_Send_OutputReport(i2cTransfer(Address, 0, Count), InReport);
}

void BoardLink::I2CReadByte(uint8_t Address, uint8_t Subaddress, Report &InReport)
{
    if (!gateFmPlus())
        return refuse(&InReport);
    Report out = i2cTransfer(Address, 1, 1);
    out[7] = Subaddress;
    HID_Send_OutputReport(out, InReport);
}

void BoardLink::I2CReadArray(uint8_t Address, uint8_t Subaddress, int NumBytes, Report &InReport)
{
    if (!gateFmPlus())
        return refuse(&InReport);
    // NumBytes is an int, so negative counts are refused too; the low byte becomes the read
    // length.
    if (NumBytes < 0 || NumBytes > kMaxReadBytes) {
        ErrorMessage(Status::InvalidParameters);
        InReport[kReplyStatus] = Status::InvalidParameters;
        return;
    }
    Report out = i2cTransfer(Address, 1, static_cast<uint8_t>(NumBytes & 0xFF));
    out[7] = Subaddress;
    HID_Send_OutputReport(out, InReport);
}

uint8_t BoardLink::I2CDeviceWrite(const Report &OutReport)
{
    if (!gateFmPlus())
        return Status::NoHardware;
    Report in = emptyReport();
    HID_Send_OutputReport(OutReport, in);
    return in[kReplyStatus];
}

uint8_t BoardLink::I2CDeviceRead(const Report &OutReport, Report &InReport)
{
    if (!gateFmPlus())
        return Status::NoHardware;
    HID_Send_OutputReport(OutReport, InReport);
    return InReport[kReplyStatus];
}

uint8_t BoardLink::SPIWriteArray(uint16_t TxLength, uint16_t RxLength, std::span<const uint8_t> Data, Report &InReport)
{
    if (!gateFmPlus()) {
        refuse(&InReport);
        return Status::NoHardware;
    }
    if (TxLength > kMaxSpiTxBytes || RxLength > kMaxReadBytes) {
        ErrorMessage(Status::InvalidParameters);
        InReport[kReplyStatus] = Status::InvalidParameters;
        return Status::InvalidParameters;
    }
    Report out = emptyReport();
    // Byte 1 is TxLength + 6, and TxLength + 1 data bytes start at byte 6: TxLength 2 fills bytes
    // 6 to 8.
    out[1] = static_cast<uint8_t>(TxLength + 6);
    out[2] = RequestCode::SPIWriteThenRead;
    out[3] = static_cast<uint8_t>(TxLength);
    out[4] = static_cast<uint8_t>(RxLength);
    putData(out, 6, TxLength + 1, Data);
    HID_Send_OutputReport(out, InReport);
    return InReport[kReplyStatus];
}

uint8_t BoardLink::SPIWriteRead(uint16_t TxLength, std::span<const uint8_t> Data, Report &InReport)
{
    if (!gateFmPlus()) {
        refuse(&InReport);
        return Status::NoHardware;
    }
    if (TxLength > kMaxSpiTxBytes) {
        ErrorMessage(Status::InvalidParameters);
        InReport[kReplyStatus] = Status::InvalidParameters;
        return Status::InvalidParameters;
    }
    Report out = emptyReport();
    out[1] = static_cast<uint8_t>(TxLength + 6);
    out[2] = RequestCode::SPIWriteRead;
    // Bytes 3 and 4 both carry TxLength, so as many bytes are read as are written.
    out[3] = static_cast<uint8_t>(TxLength);
    out[4] = static_cast<uint8_t>(TxLength);
    putData(out, 6, TxLength + 1, Data);
    HID_Send_OutputReport(out, InReport);
    return InReport[kReplyStatus];
}

void BoardLink::HID_UpdateClock(uint32_t NewClock, bool Drive)
{
    Q_UNUSED(Drive);  // the output drive choice does not change the request
    if (!gateConnection())
        return refuse(nullptr);
    if (NewClock == 0)
        NewClock = 1;  // the dialog never offers 0; avoid dividing by it
    // In 64 bits: NewClock * 1000 must not wrap (to 0, say) for clocks the dialog never offers.
    const uint64_t divider = std::max<uint64_t>(1, I2CBaseClock / (uint64_t(NewClock) * 1000));
    const uint32_t actual = static_cast<uint32_t>(I2CBaseClock / divider);
    I2CClock = actual;
    Report out = emptyReport();
    out[1] = 10;
    out[2] = RequestCode::SetI2CClock;
    // Bytes 3 to 6 carry the clock actually set, and bytes 7 to 10 carry the value 1.
    putU32(out, 3, actual);
    putU32(out, 7, 1);
    Report in = emptyReport();
    HID_Send_OutputReport(out, in);
    emit panelText(4, panelMarkup(QStringLiteral("I2C: %1 kHz").arg(actual / 1000), "clBlue"));
}

uint8_t BoardLink::HID_SPI_SCLK(uint8_t SPIdiv, uint8_t Mode)
{
    if (!gateConnection()) {
        refuse(nullptr);
        return 0;
    }
    Report out = emptyReport();
    out[1] = 4;
    out[2] = RequestCode::SetSPIClock;
    out[3] = SPIdiv;
    out[4] = Mode;
    Report in = emptyReport();
    HID_Send_OutputReport(out, in);
    emit panelText(4, panelMarkup(QStringLiteral("I2C: %1 kHz").arg(I2CClock / 1000), "clBlue"));
    return 0;
}

}  // namespace tarrow
