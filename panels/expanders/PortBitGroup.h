#pragma once
// Bit groups of the expander panels whose boxes carry fixed captions naming the register's
// letter, the port and the pin ("C0.7", "N1.0"). Boxes stand highest bit first; bit b of the
// group belongs to port b / pinsPerPort, pin b % pinsPerPort.

#include "panels/common/BitBoxGroup.h"

namespace tarrow {

// A group named objectName with boxes objectName + "Bit" + b, captioned letter + port + "." + pin.
TBitBoxGroup *portBitGroup(QWidget *parent, const QString &objectName, const QString &letter, int ports,
                           int pinsPerPort, Qt::Orientation orientation, bool displayOnly = false);
// A group with the given captions (index = bit) and boxes objectName + "Bit" + b.
TBitBoxGroup *captionedBitGroup(QWidget *parent, const QString &objectName, const QStringList &captions,
                                Qt::Orientation orientation, bool displayOnly = false);

}  // namespace tarrow
