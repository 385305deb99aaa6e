/*
 * Builds the XP0808-family basic expander panel with an address combo of three even-address
 * ranges, selecting the item for the kind's address 0x40.
 */
#include "panels/expanders/XP0808.h"

namespace tarrow {

TPanelKind &TfrmXP0808::kind()
{
    static TPanelKind k{0x40, {}};
    return k;
}

QStringList TfrmXP0808::addressItems()
{
    return addressRange(0x40, 0x4E) + addressRange(0x70, 0x7E) + addressRange(0xE0, 0xE6);
}

TfrmXP0808::TfrmXP0808(IPanelHost *main)
    : TBasicExpander8Panel(main, QStringLiteral("TfrmXP0808"), kind(),
                           {.title = QStringLiteral("XP0801A/XP0806/XP0807/XP0808/XP0808A I/O Expanders"),
                            .resetTexts = {"XX", "FF", "00", "FF"}})
{
    TAddressCombo *cmb = addAddressCombo(addressItems(), TAddressCombo::Mapping::ItemText);
    // If the kind's address text were not an item, findText would return -1, and the combo would
    // be left with no selection.
    cmb->setCurrentIndex(cmb->findText(addressText(kind().address)));
    layOut(cmb);
}

}  // namespace tarrow
