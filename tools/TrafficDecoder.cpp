/*
 * Decodes raw request and reply reports into the texts of the traffic view. Request byte 2 selects
 * the operation, the counts sit in bytes 3 and 4, and payloads start at byte 6 or 7. hexBytes
 * clips every payload to the report, so count bytes taken from arbitrary reports never read past
 * its end.
 */
#include "tools/TrafficDecoder.h"

#include <algorithm>

namespace tarrow::traffic {

namespace {

QString hex2(int v)
{
    // Masking keeps the text at two digits for any int, so 0x1A5 prints "A5".
    return QString::number(v & 0xFF, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

QString addr(int v) { return QStringLiteral("0x") + hex2(v); }

uint32_t u32(const Report &r, int offset)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(r[static_cast<size_t>(offset + i)]) << (8 * i);
    return v;
}

// How many data bytes a request may carry from offset to the end of the report.
int clip(int offset, int count) { return std::clamp(count, 0, kReportSize - offset); }

QString plural(int n, const char *what)
{
    return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(what)).arg(n == 1 ? "" : "s");
}

}  // namespace

QString hexBytes(const Report &report, int offset, int count)
{
    QString out;
    const int n = clip(offset, count);
    out.reserve(n * 3);
    for (int i = 0; i < n; ++i) {
        if (i)
            out += QLatin1Char(' ');
        out += hex2(report[static_cast<size_t>(offset + i)]);
    }
    return out;
}

std::optional<uint8_t> deviceAddress(const Report &request)
{
    switch (request[2]) {
    case RequestCode::I2CWriteMessage:
    case RequestCode::I2CReadMessage:
    case RequestCode::I2CTransfer:
        // Clearing bit 0 maps the read form 0xA1 to 0xA0, so reads and writes of one device share
        // an address for the filter.
        return static_cast<uint8_t>(request[6] & 0xFE);
    default:
        return std::nullopt;
    }
}

QString decodeRequest(const Report &rq)
{
    switch (rq[2]) {
    case RequestCode::SetI2CClock:
        return QStringLiteral("Set I2C clock %1 Hz").arg(u32(rq, 3));
    case RequestCode::I2CWriteMessage:
    case RequestCode::I2CReadMessage: {
        const bool read = rq[2] == RequestCode::I2CReadMessage;
        const int n = rq[3];
        const uint8_t flags = rq[5];
        QString s = QStringLiteral("Message %1 %2 (%3), %4")
                        .arg(read ? QStringLiteral("read") : QStringLiteral("write"), hex2(rq[6]),
                             addr(rq[6] & 0xFE), plural(n, "byte"));
        // Flag bit 0x02 selects the stop text; bit 0x04 clear means acknowledgements are ignored.
        s += (flags & 0x02) ? QStringLiteral(", stop") : QStringLiteral(", no stop");
        if (!(flags & 0x04))
            s += QStringLiteral(", ignore ack");
        s += QStringLiteral(", flags %1").arg(hex2(flags));
        if (!read && n > 0)
            s += QStringLiteral(": ") + hexBytes(rq, 7, n);
        return s;
    }
    case RequestCode::I2CTransfer: {
        const int w = rq[3], r = rq[4];
        // Unlike the message requests, the address is shown as byte 6 holds it, without clearing
        // bit 0.
        const QString a = addr(rq[6]);
        if (w == 0 && r == 0)
            return QStringLiteral("I2C address %1, nothing to transfer").arg(a);
        if (w == 0)
            return QStringLiteral("I2C read %1, %2").arg(a, plural(r, "byte"));
        // With nothing to read, a write of more than one byte treats its first byte as the
        // register: w 3 with bytes 00 12 34 to 0xA0 reads "I2C write 0xA0 reg 0x00: 12 34".
        if (r == 0) {
            if (w == 1)
                return QStringLiteral("I2C write %1: %2").arg(a, hexBytes(rq, 7, 1));
            return QStringLiteral("I2C write %1 reg %2: %3").arg(a, addr(rq[7]), hexBytes(rq, 8, w - 1));
        }
        // One byte written before a read is taken as a register read; longer writes before a read
        // are listed whole.
        if (w == 1)
            return QStringLiteral("I2C read %1 reg %2, %3").arg(a, addr(rq[7]), plural(r, "byte"));
        return QStringLiteral("I2C write %1: %2, then read %3").arg(a, hexBytes(rq, 7, w), plural(r, "byte"));
    }
    case RequestCode::FirmwareRevision:
        return QStringLiteral("Read firmware revision");
    case RequestCode::SPIWriteThenRead: {
        const int t = rq[3], r = rq[4];
        QString s = QStringLiteral("SPI send %1").arg(t ? hexBytes(rq, 6, t) : QStringLiteral("nothing"));
        if (r)
            s += QStringLiteral(", then read %1").arg(plural(r, "byte"));
        return s;
    }
    case RequestCode::SetSPIClock:
        return QStringLiteral("Set SPI clock divider %1, mode %2").arg(rq[3]).arg(rq[4]);
    case RequestCode::SPIWriteRead:
        return QStringLiteral("SPI frame %1").arg(rq[3] ? hexBytes(rq, 6, rq[3]) : QStringLiteral("(empty)"));
    default:
        return QStringLiteral("Request %1 (unknown), length %2").arg(rq[2]).arg(rq[1]);
    }
}

bool isError(const Report &request, const Report &reply, bool replied)
{
    if (!replied)
        return true;
    const uint8_t st = reply[kReplyStatus];
    if (st == Status::Success)
        return false;
    // The revision request succeeds with its own status, which counts as an error for any other
    // request.
    return !(st == Status::FirmwareRevisionRead && request[2] == RequestCode::FirmwareRevision);
}

QString bytesRead(const Report &rq, const Report &reply, bool replied)
{
    if (isError(rq, reply, replied))
        return QString();
    switch (rq[2]) {
    case RequestCode::I2CTransfer:
    case RequestCode::SPIWriteThenRead:
        // The number of bytes shown is the count the request asked for: byte 4 for these two, byte
        // 3 for the next two.
        return hexBytes(reply, kReplyData, rq[4]);
    case RequestCode::I2CReadMessage:
    case RequestCode::SPIWriteRead:
        return hexBytes(reply, kReplyData, rq[3]);
    case RequestCode::FirmwareRevision: {
        QString text;
        // Reply bytes 3..19 give 17 characters; anything outside printable ASCII shows as a dot.
        for (int i = 3; i <= 19; ++i)
            text += QChar(reply[static_cast<size_t>(i)] >= 0x20 && reply[static_cast<size_t>(i)] < 0x7F
                              ? reply[static_cast<size_t>(i)]
                              : '.');
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    default:
        return QString();
    }
}

}  // namespace tarrow::traffic
