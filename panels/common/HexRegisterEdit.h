#pragma once
// The hexadecimal register field: at most two characters (four for 16-bit fields), shown in upper
// case whatever is typed or pasted. The change handling runs only when the field is full: the text
// is converted as hexadecimal and valueChanged() fires, for a change by the user and by program
// alike (a read shows its value through showValue(), which runs the same handling). Leaving the
// field completes it: "" becomes "00", "5" becomes "05", and that completion is a change too.
// A full field that is not hexadecimal (only possible by pasting) shows the conversion error and
// nothing fires.

#include <QLineEdit>
#include <optional>

namespace tarrow {

// "A5" for 0xA5 (digits wide, upper case).
QString hexText(int value, int digits = 2);
// The message shown for a text that cannot be converted as a hexadecimal number.
QString hexConversionError(const QString &text);
// Converts text as a hexadecimal number; nullopt for empty or non-hexadecimal text.
std::optional<int> parseHex(const QString &text);

class THexRegisterEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
public:
    // What leaving the field does.
    enum class ExitMode {
        Complete,  // "" -> "00", "5" -> "05" (a change)
        None,      // leave the text alone
    };

    THexRegisterEdit(const QString &objectName, int tag, const QString &resetText, int digits = 2,
                     QWidget *parent = nullptr);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int digits() const { return digits_; }
    void setExitMode(ExitMode mode) { exitMode_ = mode; }

    // The field's value; nullopt when it is not full or not hexadecimal. With reportError the
    // conversion error of a full non-hexadecimal text is shown to the user.
    std::optional<int> value(bool reportError = true) const;
    // The number the text stands for, whatever its length ("5" is 5); nullopt for an empty or
    // non-hexadecimal text, with the conversion error shown when reportError.
    std::optional<int> number(bool reportError = true) const;
    // Shows the value as digits upper-case hex digits; the change handling runs if the text changes.
    void showValue(int value);
    // Sets the text as the form does, without running the change handling (form defaults).
    void resetText(const QString &text);

signals:
    // The field became full and converts (by the user or by program).
    void valueChanged(int value);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void onTextChanged(const QString &text);

    int tag_ = 0;
    int digits_ = 2;
    ExitMode exitMode_ = ExitMode::Complete;
    bool quiet_ = false;
};

}  // namespace tarrow
