#pragma once
// What the two temperature monitor panels share: the status register's boxes (TR0002 adds the
// two critical bits and colours them) and the read of a one-byte register into a group whose
// caption shows the value and whose boxes show its bits.

#include "panels/common/StateBoxes.h"

class QGroupBox;

namespace tarrow {

class TDevicePanel;

// chbBUSY .. chbOPEN, and with the critical bits chbRCRIT and chbLCRIT.
std::vector<TStateBoxes::Bit> monitorStatusBits(bool critical);

// Reads the register; on success the group caption becomes caption + two hex digits and the
// boxes show the value. Returns the status.
uint8_t readIntoBoxes(TDevicePanel *panel, uint8_t reg, QGroupBox *group, const QString &caption, TStateBoxes *boxes);

}  // namespace tarrow
