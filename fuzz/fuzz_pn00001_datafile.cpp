// libFuzzer target for the expander-with-EEPROM panel's data file: any bytes go through the
// decoder; nothing may crash or read past the input, a file is accepted only with the right
// identification and size word, and what was accepted must survive writing and reading back.
#include "panels/clock_memory/PN00001File.h"

#include <cstdint>
#include <cstdlib>

using namespace tarrow;

namespace {
void check(bool condition)
{
    if (!condition)
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const pnfile::Decoded d = pnfile::decode(bytes);
    if (size < pnfile::kShortFileBytes)
        check(d.result == pnfile::Decoded::Result::TooShort);
    if (!d.ok())
        return 0;
    check(d.eepromBytes == (size >= pnfile::kRecordBytes ? 256 : 242));
    check(d.hasIoFields == (size >= pnfile::kRecordBytes));

    const QByteArray written = pnfile::encode(d.image);
    check(written.size() == pnfile::kRecordBytes);
    // The accepted bytes come back unchanged (high bytes of the byte-wide words excepted).
    for (int i = 0; i < pnfile::kEepromOffset + d.eepromBytes; ++i)
        if (i != 37)
            check(written[i] == bytes[i]);
    const pnfile::Decoded again = pnfile::decode(written);
    check(again.result == pnfile::Decoded::Result::Ok);
    check(again.image.eeprom == d.image.eeprom && again.image.eepromAddress == d.image.eepromAddress &&
          again.image.writeTime == d.image.writeTime && again.image.ioAddress == d.image.ioAddress &&
          again.image.port == d.image.port);
    return 0;
}
