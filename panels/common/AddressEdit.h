#pragma once
// The address edit edtAddress (LED driver panels and others): two hexadecimal digits. Leaving it
// completes the text (an empty text becomes the default text, one character gets a leading "0"),
// then takes the value with bit 0 cleared as the device address; with writeBack the cleared value
// is shown again ("C5" becomes "C4"). A text that is not hexadecimal shows the conversion error
// and leaves the address unchanged.

#include "panels/common/HexRegisterEdit.h"

namespace tarrow {

class TAddressEdit : public THexRegisterEdit {
    Q_OBJECT
public:
    TAddressEdit(const QString &defaultText, bool writeBack = true, QWidget *parent = nullptr,
                 const QString &objectName = QStringLiteral("edtAddress"));

    // The address the text names (bit 0 cleared); nullopt when the text is not a full hex byte.
    std::optional<uint8_t> address(bool reportError = false) const;
    void showAddress(uint8_t address);

signals:
    // Leaving the field settled a new device address.
    void addressEntered(uint8_t address);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString default_;
    bool writeBack_;
};

}  // namespace tarrow
