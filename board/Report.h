#pragma once
// The 65-byte HID report exchanged with the board's bridge, the request codes it understands
// and the status codes it answers with.

#include <array>
#include <cstdint>
#include <QString>

namespace tarrow {

constexpr int kReportSize = 65;
using Report = std::array<uint8_t, kReportSize>;

#pragma pack(push, 1)
struct TMC0001CReport {
    uint8_t ReportID;        // always 0 in both directions
    uint8_t ReportData[64];  // request or reply
};
#pragma pack(pop)
static_assert(sizeof(TMC0001CReport) == kReportSize);

namespace RequestCode {
enum : uint8_t {
    SetI2CClock = 1,
    I2CWriteMessage = 3,
    I2CReadMessage = 4,
    I2CTransfer = 5,
    FirmwareRevision = 6,
    SPIWriteThenRead = 7,
    SetSPIClock = 8,
    SPIWriteRead = 9,
};
}

namespace Status {
enum : uint8_t {
    Success = 0,
    UnknownError = 1,
    AddressNacked = 2,
    BusError = 3,
    AddressNacked4 = 4,
    ArbitrationLost = 5,
    FirmwareRevisionRead = 6,
    TimedOut = 16,
    InvalidRequest = 17,
    InvalidParameters = 18,
    PartialTransfer = 64,
    DataNotSent = 80,
    RegistryError = 117,
    NoHardware = 170,
    HardwareNotDetected = 255,
};
}

// Reply layout: status at byte 2, data from byte 3.
constexpr int kReplyStatus = 2;
constexpr int kReplyData = 3;

// Largest transfers one report can carry.
constexpr int kMaxWriteArrayBytes = 56;  // I2CWriteArray NumBytes
constexpr int kMaxReadBytes = 62;        // data bytes in one reply
constexpr int kMaxSpiTxBytes = 58;       // SPI TxLength

// Status texts and colour names as the status bar shows them.
QString statusText(uint8_t code);
const char *statusColourName(uint8_t code);  // "clGreen", "clRed" or "clWhite"

// The small markup the status panels take: centred text in a named colour.
QString panelMarkup(const QString &text, const char *colourName);
// The status panel text of a status code (built once per code: it is shown after every exchange).
const QString &statusMarkup(uint8_t code);

// "00 02 06 ..." : the bytes of a report as upper-case hex separated by blanks.
QString reportHex(const Report &report);

}  // namespace tarrow
