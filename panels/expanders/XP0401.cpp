/*
 * Builds the 4-bit basic expander panel: kind address 0x82, four reset texts, and a framed,
 * centred address label in place of a combo, handed to the base layout.
 */
#include "panels/expanders/XP0401.h"

#include <QLabel>

namespace tarrow {

TPanelKind &TfrmXP0401::kind()
{
    static TPanelKind k{0x82, {}};
    return k;
}

TfrmXP0401::TfrmXP0401(IPanelHost *main)
    : TBasicExpander8Panel(main, QStringLiteral("TfrmXP0401"), kind(),
                           {.title = QStringLiteral("XP0401 / XP0402 I/O Expanders"),
                            .bits = 4,
                            .resetTexts = {"FF", "FF", "00", "FF"}})
{
    QLabel *address = addAddressLabel(0x82);
    address->setFrameShape(QFrame::StyledPanel);
    // The width fits the text "0xWW" plus a margin, so a two-digit address shows in full.
    address->setMinimumWidth(address->fontMetrics().horizontalAdvance(QStringLiteral("0xWW")) + 12);
    address->setAlignment(Qt::AlignCenter);
    layOut(address);
}

}  // namespace tarrow
