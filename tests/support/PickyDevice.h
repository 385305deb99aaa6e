#pragma once
// A register file that does not acknowledge transfers to one register: for tests of sequences
// that must stop at a failed transfer.

#include "sim/RegisterFileDevice.h"

namespace tarrow::test {

class PickyDevice : public sim::RegisterFileDevice {
public:
    explicit PickyDevice(int failing) : RegisterFileDevice(QStringLiteral("REGFILE"), {}), failing_(failing) {}
    bool write(std::span<const uint8_t> b) override
    {
        if (!b.empty() && b[0] == failing_)
            return false;
        return RegisterFileDevice::write(b);
    }

private:
    int failing_;
};

}  // namespace tarrow::test
