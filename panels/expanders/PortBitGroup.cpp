/*
 * Builds TBitBoxGroup widgets with fixed box captions. captionedBitGroup sizes the group from the
 * caption list, names the boxes objectName + "Bit" and the group objectName. portBitGroup
 * generates port-and-pin captions and passes them to captionedBitGroup.
 */
#include "panels/expanders/PortBitGroup.h"

namespace tarrow {

TBitBoxGroup *captionedBitGroup(QWidget *parent, const QString &objectName, const QStringList &captions,
                                Qt::Orientation orientation, bool displayOnly)
{
    TBitBoxGroup::Options o;
    o.boxPrefix = objectName + QStringLiteral("Bit");
    o.bits = static_cast<int>(captions.size());
    o.fixedCaptions = captions;
    o.displayOnly = displayOnly;
    o.orientation = orientation;
    auto *g = new TBitBoxGroup(o, parent);
    g->setObjectName(objectName);
    return g;
}

TBitBoxGroup *portBitGroup(QWidget *parent, const QString &objectName, const QString &letter, int ports,
                           int pinsPerPort, Qt::Orientation orientation, bool displayOnly)
{
    QStringList captions;
    // Example: letter "C" with two ports of eight pins gives b = 9 → "C1.1" and b = 15 → "C1.7".
    for (int b = 0; b < ports * pinsPerPort; ++b)
        captions << QStringLiteral("%1%2.%3").arg(letter).arg(b / pinsPerPort).arg(b % pinsPerPort);
    return captionedBitGroup(parent, objectName, captions, orientation, displayOnly);
}

}  // namespace tarrow
