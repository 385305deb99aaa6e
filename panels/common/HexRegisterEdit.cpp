/*
 * Provides hex formatting and parsing helpers and the fixed-width register field built on them.
 * textChanged reaches onTextChanged(), which converts the text and emits valueChanged() only when
 * the text is exactly digits_ long and quiet_ is clear. resetText() raises quiet_ around its
 * setText() so that defaults emit nothing. Losing focus pads a short text with leading zeros, and
 * that setText() passes through the same handler.
 */
#include "panels/common/HexRegisterEdit.h"

#include "panels/common/UpperCaseValidator.h"
#include "core/Messages.h"

#include <QFocusEvent>
#include <QValidator>

namespace tarrow {


QString hexText(int value, int digits)
{
    // The mask keeps the low 4 * digits bits, so -5 with 2 digits becomes 0xFB, "FB". From 8
    // digits on all bits are kept, which also avoids shifting by 32.
    const int mask = digits >= 8 ? -1 : (1 << (4 * digits)) - 1;
    return QString::number(value & mask, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

QString hexConversionError(const QString &text)
{
    return QStringLiteral("'%1' is not a valid hexadecimal value").arg(text);
}

std::optional<int> parseHex(const QString &text)
{
    // At most 7 hex digits (up to 0xFFFFFFF) always fit an int, so toInt() cannot overflow once
    // the characters are checked.
    if (text.isEmpty() || text.size() > 7)
        return std::nullopt;
    for (QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return std::nullopt;
    return text.toInt(nullptr, 16);
}

THexRegisterEdit::THexRegisterEdit(const QString &objectName, int tag, const QString &resetText, int digits,
                                   QWidget *parent)
    : QLineEdit(parent), tag_(tag), digits_(digits)
{
    setObjectName(objectName);
    setMaxLength(digits);
    setValidator(new TUpperCaseValidator(this));
    setText(resetText);
    setAlignment(Qt::AlignCenter);
    // Fixed width for digits + 1 'W' characters plus 12 px of frame.
    const int w = fontMetrics().horizontalAdvance(QString(digits + 1, QLatin1Char('W'))) + 12;
    setFixedWidth(w);
    connect(this, &QLineEdit::textChanged, this, &THexRegisterEdit::onTextChanged);
}

std::optional<int> THexRegisterEdit::value(bool reportError) const
{
    const QString t = text();
    // A short text gives nullopt with no error message; only full texts are reported.
    if (t.size() != digits_)
        return std::nullopt;
    const auto v = parseHex(t);
    if (!v && reportError)
        ui::showError(const_cast<THexRegisterEdit *>(this), hexConversionError(t));
    return v;
}

std::optional<int> THexRegisterEdit::number(bool reportError) const
{
    const QString t = text();
    const auto v = parseHex(t);
    if (!v && reportError)
        ui::showError(const_cast<THexRegisterEdit *>(this), hexConversionError(t));
    return v;
}

void THexRegisterEdit::showValue(int value) { setText(hexText(value, digits_)); }

void THexRegisterEdit::resetText(const QString &text)
{
    // setText() emits textChanged synchronously, so quiet_ is already set when onTextChanged()
    // runs and the handler returns early.
    quiet_ = true;
    setText(text);
    quiet_ = false;
}

void THexRegisterEdit::onTextChanged(const QString &text)
{
    if (quiet_ || text.size() != digits_)
        return;
    if (const auto v = value(true))
        emit valueChanged(*v);
}

void THexRegisterEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving the field for another control completes it; a menu popping up or another window
    // taking the focus is not leaving it.
    if (exitMode_ != ExitMode::Complete || isReadOnly())
        return;
    // Focus lost to a popup or to another window leaves the text as typed.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    if (text().size() < digits_)
        setText(text().rightJustified(digits_, QLatin1Char('0')));
}

}  // namespace tarrow
