#include "panels/common/ConvertOnExit.h"

#include "core/Messages.h"
#include "panels/common/HexRegisterEdit.h"

#include <QFocusEvent>
#include <QPointer>
#include <QTimer>

namespace tarrow {

void TConvertOnExit::install(THexRegisterEdit *edit)
{
    edit->setExitMode(THexRegisterEdit::ExitMode::None);
    edit->installEventFilter(new TConvertOnExit(edit));
}

bool TConvertOnExit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    auto *edit = qobject_cast<THexRegisterEdit *>(watched);
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    // A menu popping up or another window taking the focus is not leaving the field.
    if (!edit || edit->isReadOnly() || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return false;
    const QString text = edit->text();
    if (const auto v = parseHex(text)) {
        edit->showValue(*v);
        return false;
    }
    // The message box takes the focus: show it once the focus change is complete.
    QPointer<THexRegisterEdit> guarded(edit);
    QTimer::singleShot(0, edit, [guarded, text] {
        if (guarded)
            ui::showError(guarded, hexConversionError(text));
    });
    return false;
}

}  // namespace tarrow
