#pragma once
// The address combo box cmbAddress: a drop-down list of address texts ("0x40"). Choosing an item
// gives its address either through the panel's fixed index table (index 0 -> first address of
// the form's list, ...) or by converting the item's text. An index outside the table (nothing
// selected) gives no address. addressChosen() fires for the user's choice only; the shell's
// selection when it opens a panel sets the panel's address itself.

#include <QComboBox>
#include <optional>
#include <vector>

namespace tarrow {

class TAddressCombo : public QComboBox {
    Q_OBJECT
public:
    enum class Mapping { IndexTable, ItemText };

    // IndexTable: table[i] is the address of item i (give the addresses of the form's list).
    // ItemText: the item's text is converted.
    TAddressCombo(const QStringList &items, Mapping mapping, std::vector<uint8_t> table = {},
                  QWidget *parent = nullptr, const QString &objectName = QStringLiteral("cmbAddress"));

    Mapping mapping() const { return mapping_; }
    // The address of item index; nullopt outside the table or for an unconvertible text.
    std::optional<uint8_t> addressAt(int index) const;
    std::optional<uint8_t> currentAddress() const { return addressAt(currentIndex()); }
    // Selects the first item that stands for the address (by program: addressChosen does not fire);
    // nothing changes when no item does.
    void selectAddress(uint8_t address);
    // The items the panel's form lays down, and putting them back after a list was replaced
    // (nothing selected afterwards).
    const QStringList &formItems() const { return formItems_; }
    void restoreFormItems();

signals:
    // The user chose an item that names an address (cmbAddressChange).
    void addressChosen(uint8_t address);

private:
    Mapping mapping_;
    std::vector<uint8_t> table_;
    QStringList formItems_;
};

}  // namespace tarrow
