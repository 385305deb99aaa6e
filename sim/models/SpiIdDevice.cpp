/*
 * Each frame is handled by its first MOSI byte, over only as many bytes as both buffers hold.
 * Output is ORed into MISO, leaving bits already set.
 */
#include "sim/models/SpiIdDevice.h"

namespace tarrow::sim {

void SpiIdDevice::transfer(std::span<const uint8_t> mosi, std::span<uint8_t> miso)
{
    const size_t n = std::min(mosi.size(), miso.size());
    if (n == 0)
        return;
    switch (mosi[0]) {
    case kReadId:
        for (size_t i = 1; i < n && i <= kIdentifier.size(); ++i)
            miso[i] |= kIdentifier[i - 1];
        break;
    case kWrite:
        // The uint8_t cast wraps the address: A = 0xFE with three data bytes writes FE, FF, 00.
        if (n >= 2)
            for (size_t i = 2; i < n; ++i)
                memory_[static_cast<uint8_t>(mosi[1] + (i - 2))] = mosi[i];
        break;
    case kRead:
        if (n >= 2)
            for (size_t i = 2; i < n; ++i)
                miso[i] |= memory_[static_cast<uint8_t>(mosi[1] + (i - 2))];
        break;
    default:
        break;
    }
}

}  // namespace tarrow::sim
