#pragma once
// Turns one exchange with the board (the request report and its reply) into the texts the bus
// traffic window shows: the request decoded, the reply's status text and colour, the bytes read.
// Widget-free (QtCore only) and total: any 65 bytes decode to some text without reading past the
// report, so it can be fed arbitrary reports.

#include "board/Report.h"

#include <QString>
#include <optional>

namespace tarrow::traffic {

// "I2C write 0xA0 reg 0x00: 12 34", "SPI frame: 9F 00 00", "Set I2C clock 400000 Hz", ...
QString decodeRequest(const Report &request);

// The 8-bit device address (write form) an I2C request talks to; nullopt for the other requests.
std::optional<uint8_t> deviceAddress(const Report &request);

// Whether the exchange failed: no whole reply, or a status other than success (and other than
// "Firmware revision read success" for the revision request).
bool isError(const Report &request, const Report &reply, bool replied);

// The status the exchange ended with (reply byte 2).
inline uint8_t status(const Report &reply) { return reply[kReplyStatus]; }

// The bytes the reply carries for this request, as "12 34 56" (the firmware revision as its text
// in quotes); empty when the exchange failed or reads nothing.
QString bytesRead(const Report &request, const Report &reply, bool replied);

// "12 34 56": count bytes of the report from offset, clipped to the report.
QString hexBytes(const Report &report, int offset, int count);

}  // namespace tarrow::traffic
