/*
 * Fills the combo with the form's items and leaves nothing selected. Each user activation that
 * resolves to an address becomes addressChosen, and addressAt resolves an index either through the
 * fixed table or by parsing the item's text.
 */
#include "panels/common/AddressCombo.h"

#include "core/AddressTables.h"

namespace tarrow {

TAddressCombo::TAddressCombo(const QStringList &items, Mapping mapping, std::vector<uint8_t> table, QWidget *parent,
                             const QString &objectName)
    : QComboBox(parent), mapping_(mapping), table_(std::move(table)), formItems_(items)
{
    setObjectName(objectName);
    addItems(items);
    // With index -1, currentAddress() gives nullopt until the host or the user selects an item.
    setCurrentIndex(-1);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated fires only for user choices, not for setCurrentIndex, so selectAddress and
    // restoreFormItems never emit addressChosen.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (const auto a = addressAt(index))
            emit addressChosen(*a);
    });
}

void TAddressCombo::restoreFormItems()
{
    clear();
    addItems(formItems_);
    setCurrentIndex(-1);
}

void TAddressCombo::selectAddress(uint8_t address)
{
    for (int i = 0; i < count(); ++i)
        if (addressAt(i) == address) {
            setCurrentIndex(i);
            return;
        }
}

std::optional<uint8_t> TAddressCombo::addressAt(int index) const
{
    if (index < 0)
        return std::nullopt;
    if (mapping_ == Mapping::IndexTable) {
        if (index >= static_cast<int>(table_.size()))
            return std::nullopt;
        return table_[static_cast<size_t>(index)];
    }
    // In ItemText mapping the table is ignored; the bound is the list's current item count.
    if (index >= count())
        return std::nullopt;
    return parseAddressText(itemText(index));
}

}  // namespace tarrow
