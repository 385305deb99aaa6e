/*
 * Implements the address edit. On leaving the field it completes the text, derives the address
 * with bit 0 cleared, optionally shows that address again, and announces it.
 */
#include "panels/common/AddressEdit.h"

#include <QFocusEvent>

namespace tarrow {

TAddressEdit::TAddressEdit(const QString &defaultText, bool writeBack, QWidget *parent, const QString &objectName)
    : THexRegisterEdit(objectName, 0, defaultText, 2, parent), default_(defaultText), writeBack_(writeBack)
{
    setExitMode(ExitMode::None);
}

std::optional<uint8_t> TAddressEdit::address(bool reportError) const
{
    const auto v = value(reportError);
    if (!v)
        return std::nullopt;
    // Bit 0 is dropped: 0xC5 gives 0xC4.
    return static_cast<uint8_t>(*v & 0xFE);
}

void TAddressEdit::showAddress(uint8_t a) { setText(hexText(a & 0xFE)); }

void TAddressEdit::focusOutEvent(QFocusEvent *event)
{
    THexRegisterEdit::focusOutEvent(event);
    // Focus lost to a popup or another window neither completes the text nor emits, so a
    // half-typed address survives opening a menu.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    if (text().isEmpty())
        setText(default_);
    else if (text().size() == 1)
        setText(text().rightJustified(2, QLatin1Char('0')));
    const auto a = address(true);
    if (!a)
        return;
    if (writeBack_)
        showAddress(*a);
    emit addressEntered(*a);
}

}  // namespace tarrow
