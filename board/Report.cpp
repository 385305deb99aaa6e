/*
 * Turns bridge status codes into the texts, colour names and centred panel markup the status bar
 * shows, caching the markup for all 256 codes. It also renders a report as one line of hex.
 */
#include "board/Report.h"

namespace tarrow {

// Codes 2 and 4 share one text. Any code not listed, such as 7, falls to the default.
QString statusText(uint8_t code)
{
    switch (code) {
    case 0: return QStringLiteral("Transmission successful");
    case 1: return QStringLiteral("Unknown error condition");
    case 2:
    case 4: return QStringLiteral("Slave address nAcked");
    case 3: return QStringLiteral("I2C bus error");
    case 5: return QStringLiteral("Arbitration Lost");
    case 6: return QStringLiteral("Firmware revision read success");
    case 16: return QStringLiteral("Transaction timed out");
    case 17: return QStringLiteral("Invalid HID_I2C Request or Request not supported");
    case 18: return QStringLiteral("Invalid parameters are provided for the given Request");
    case 64: return QStringLiteral("Partial transfer completed");
    case 80: return QStringLiteral("Data not send unsuccessful");
    case 117: return QStringLiteral("System Registry Error");
    case 170: return QStringLiteral("No Hardware Connected");
    case 255: return QStringLiteral("Hardware Not Detected");
    default: return QStringLiteral("Unspecified error");
    }
}

// Only 0 and 6 are green and only 64 and 80 are white. Every other code, listed or not, is red.
const char *statusColourName(uint8_t code)
{
    switch (code) {
    case 0:
    case 6: return "clGreen";
    case 64:
    case 80: return "clWhite";
    default: return "clRed";
    }
}

// Both placeholders are filled in one call, so a %1 inside the text is not substituted again.
QString panelMarkup(const QString &text, const char *colourName)
{
    return QStringLiteral("<P align=\"center\"><FONT color=\"%1\">%2</FONT>")
        .arg(QLatin1String(colourName), text);
}

const QString &statusMarkup(uint8_t code)
{
    // Built on the first call and kept for the program's life. With 256 entries it covers every
    // uint8_t, so indexing by code never leaves the array.
    static const std::array<QString, 256> texts = [] {
        std::array<QString, 256> t;
        for (int c = 0; c < 256; ++c)
            t[static_cast<size_t>(c)] = panelMarkup(statusText(static_cast<uint8_t>(c)), statusColourName(static_cast<uint8_t>(c)));
        return t;
    }();
    return texts[code];
}

QString reportHex(const Report &report)
{
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    // Two digits per byte plus a blank between bytes gives 65*2+64 = 194 characters, within the
    // 195 reserved.
    out.reserve(kReportSize * 3);
    for (int i = 0; i < kReportSize; ++i) {
        if (i)
            out += QLatin1Char(' ');
        // High nibble first, so 0xA5 gives "A5".
        out += QLatin1Char(digits[report[i] >> 4]);
        out += QLatin1Char(digits[report[i] & 0x0F]);
    }
    return out;
}

}  // namespace tarrow
