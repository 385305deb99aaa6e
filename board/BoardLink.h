#pragma once
// The one connection to the board: finds it among the HID devices, follows its arrival and
// removal, reads its firmware revision, probes for its Fast-mode Plus devices, and offers every
// bus operation. Every exchange with the board passes through HID_Send_OutputReport.
//
// The main window owns one BoardLink and shows what it reports in its status bar; panels and
// expert windows reach the bus only through the operations below.

#include "board/HidController.h"
#include "board/Report.h"

#include <QObject>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace tarrow {

class BoardLink : public QObject {
    Q_OBJECT
public:
    static constexpr uint16_t kVendorId = 0x18E4;
    static constexpr uint16_t kProductId = 0x2009;
    static constexpr uint32_t I2CBaseClock = 72000000;
    // How long a reply may take before the exchange gives up with status 16.
    static constexpr int kReplyTimeoutMs = 1000;
    // The status of an exchange whose reply came back shorter than a report ("Unknown error
    // condition"): its bytes are not handed on.
    static constexpr uint8_t kMalformedReply = Status::UnknownError;
    // At most this many stale reports are discarded before a request goes out.
    static constexpr int kMaxStaleReplies = 16;

    explicit BoardLink(std::unique_ptr<HidController> controller, QObject *parent = nullptr);
    ~BoardLink() override;

    HidController *controller() const { return controller_.get(); }
    // Starts following device changes (the controller reports one shortly afterwards).
    void start();

    // --- Connection -------------------------------------------------------------------
    void HIDCtlDeviceChange();
    bool HIDCtlEnumerate(const HidDeviceInfo &device);
    void DeviceAttachMessage(bool Attached);
    void GetFirmwareRev();
    bool CheckFMPlus();

    bool attached() const { return MC0001_HID != nullptr; }
    QString firmwareRev;
    bool FMPlusDetected = false;
    uint32_t I2CClock = 1000000;

    // --- Exchange -----------------------------------------------------------------------
    void HID_Send_OutputReport(Report OutReport, Report &InReport);
    void ErrorMessage(uint8_t Acknowledge);

    // --- Bus operations -----------------------------------------------------------------
    // Array operations take NumBytes + 1 (TxLength + 1) bytes of data; bytes beyond what the
    // span holds are sent as 0. Requests larger than one report are refused with status 18.
    uint8_t I2CWrite(uint8_t Address, uint8_t DataByte);
    uint8_t I2CWriteByte(uint8_t Address, uint8_t Subaddress, uint8_t DataByte);
    uint8_t I2CWriteArray(uint8_t address, uint8_t subaddress, uint16_t NumBytes, std::span<const uint8_t> Data);
    void I2CRead(uint8_t Address, Report &InReport);
    void I2CReadCount(uint8_t Address, uint8_t Count, Report &InReport);
    void I2CReadByte(uint8_t Address, uint8_t Subaddress, Report &InReport);
    void I2CReadArray(uint8_t Address, uint8_t Subaddress, int NumBytes, Report &InReport);
    uint8_t I2CDeviceWrite(const Report &OutReport);
    uint8_t I2CDeviceRead(const Report &OutReport, Report &InReport);
    uint8_t SPIWriteArray(uint16_t TxLength, uint16_t RxLength, std::span<const uint8_t> Data, Report &InReport);
    uint8_t SPIWriteRead(uint16_t TxLength, std::span<const uint8_t> Data, Report &InReport);
    void HID_UpdateClock(uint32_t NewClock, bool Drive);
    uint8_t HID_SPI_SCLK(uint8_t SPIdiv, uint8_t Mode);

    // Every report written to and read from the board, as it crosses the wire ('>' request,
    // '<' reply). Refused transfers send nothing and report nothing.
    using ReportObserver = std::function<void(char direction, const Report &report)>;
    void addReportObserver(ReportObserver observer) { observers_.push_back(std::move(observer)); }
    // Every exchange as a whole once it has ended: the request, the reply (or, when no whole
    // reply came, the status the exchange set in its byte 2), whether the request was written
    // whole and whether a reply was read. Refused transfers send nothing and report nothing.
    // Returns a number that removes the observer again (an exchange without observers pays for
    // one test of an empty list). An observer never adds or removes observers itself.
    using ExchangeObserver = std::function<void(const Report &request, const Report &reply, bool written, bool replied)>;
    int addExchangeObserver(ExchangeObserver observer);
    void removeExchangeObserver(int id);

    // Status panel texts in the small markup of the status bar (0 last exchange, 2 board
    // detection, 4 I2C clock, 5 SPI clock).
    static QString detectedText(bool attached);

signals:
    void panelText(int panel, const QString &markup);
    // Options menu and status bar enabled (board held) or disabled.
    void connectionChanged(bool attached);
    // The board is attached but its Fast-mode Plus devices did not answer.
    void fmPlusNotDetected();
    // A board was found but could not be checked out; the text says why.
    void boardUnavailable(const QString &why);

private:
    bool gateConnection() const { return MC0001_HID != nullptr; }
    bool gateFmPlus() const { return MC0001_HID != nullptr && FMPlusDetected; }
    void refuse(Report *InReport);
    void exchange(const Report &out, Report &in);  // write, read, with time-out and observers
    void checkStillPlugged();
    void discardStaleReplies();
    void notify(char direction, const Report &report);
    void notifyExchange(const Report &out, const Report &in, bool written, bool replied);

    std::unique_ptr<HidController> controller_;
    std::unique_ptr<HidDevice> MC0001_HID;
    QString unavailableReason_;
    std::vector<ReportObserver> observers_;
    std::vector<std::pair<int, ExchangeObserver>> exchangeObservers_;
    int nextObserverId_ = 1;
    bool inDeviceChange_ = false;
    bool changedDuringPass_ = false;
    static constexpr int kMaxDeviceChangePasses = 4;
    bool everAttached_ = false;
};

}  // namespace tarrow
