#pragma once
// Leaving a hexadecimal field converts its text instead of completing it: the text is taken as a
// hexadecimal number and rewritten in the field's width ("5" becomes "05", which runs the field's
// change handling); an empty or non-hexadecimal text shows the conversion error and the field is
// left as it is. Install it on fields whose own exit mode is THexRegisterEdit::ExitMode::None
// (install() sets that).

#include <QObject>

namespace tarrow {

class THexRegisterEdit;

class TConvertOnExit : public QObject {
    Q_OBJECT
public:
    // Installs the conversion on the field (owned by the field).
    static void install(THexRegisterEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TConvertOnExit(QObject *parent) : QObject(parent) {}
};

}  // namespace tarrow
