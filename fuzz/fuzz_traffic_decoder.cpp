// libFuzzer target for the bus traffic decoder: any request and reply reports, written or not,
// replied or not, decode to texts without reading past a report; a failed exchange shows no bytes
// read, and an I2C request always names its device.
#include "tools/TrafficDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace tarrow;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto check = [](bool condition) {
        if (!condition)
            std::abort();
    };
    Report request{}, reply{};
    const size_t n = std::min<size_t>(size, kReportSize);
    std::memcpy(request.data(), data, n);
    if (size > kReportSize)
        std::memcpy(reply.data(), data + kReportSize, std::min<size_t>(size - kReportSize, kReportSize));
    const bool replied = size > 2 * kReportSize ? (data[2 * kReportSize] & 1) != 0 : true;

    const QString decoded = traffic::decodeRequest(request);
    check(!decoded.isEmpty());
    const QString read = traffic::bytesRead(request, reply, replied);
    if (traffic::isError(request, reply, replied))
        check(read.isEmpty());
    // No more bytes than one reply carries (three characters per byte, the revision as text).
    check(read.size() <= 3 * (kReportSize - kReplyData));
    const bool i2c = request[2] == 3 || request[2] == 4 || request[2] == 5;
    check(traffic::deviceAddress(request).has_value() == i2c);
    return 0;
}
