/*
 * Builds the XP0809/XP0810 panel with base options set: undefined bits grayed, Read All continuing
 * past failures, and direct Write All.
 */
#include "panels/expanders/XP0809.h"

namespace tarrow {

TPanelKind &TfrmXP0809::kind()
{
    static TPanelKind k{0x30, {}};
    return k;
}

TfrmXP0809::TfrmXP0809(IPanelHost *main)
    : TBasicExpander8Panel(main, QStringLiteral("TfrmXP0809"), kind(),
                           {.title = QStringLiteral("XP0809 / XP0810 I/O Expanders"),
                            .resetTexts = {"XX", "00", "F0", "FF"},
                            .grayedUndefined = true,
                            .readAllStopsOnFailure = false,
                            .writeAllDirect = true})
{
    const QStringList items = addressRange(0x30, 0x3E);
    // IndexTable maps each item index to the address list parsed from the same items, so item 0 is
    // 0x30.
    TAddressCombo *cmb = addAddressCombo(items, TAddressCombo::Mapping::IndexTable, addressesOf(items));
    // The window starts on the first address.
    cmb->setCurrentIndex(0);
    // The stored device address is set to match the selected first item.
    setDeviceAddress(0x30);
    layOut(cmb);
}

}  // namespace tarrow
