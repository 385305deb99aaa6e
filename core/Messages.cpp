/*
 * Sends message and question boxes either to a test handler held in a function-local static or to
 * QMessageBox, titled with the application display name.
 */
#include "core/Messages.h"

#include <QApplication>

namespace tarrow::ui {

namespace {
MessageHandler &handler()
{
    static MessageHandler h;
    return h;
}

QString title() { return QApplication::applicationDisplayName(); }
}  // namespace

void setMessageHandler(MessageHandler h) { handler() = std::move(h); }

void showMessage(QWidget *parent, const QString &text)
{
    if (handler()) {
        // Only Ok is offered, and the handler's answer is ignored.
        handler()(text, QMessageBox::Ok);
        return;
    }
    QMessageBox::information(parent, title(), text);
}

void showError(QWidget *parent, const QString &text)
{
    if (handler()) {
        handler()(text, QMessageBox::Ok);
        return;
    }
    QMessageBox::critical(parent, title(), text);
}

QMessageBox::StandardButton ask(QWidget *parent, const QString &text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton)
{
    // The handler gets the text and buttons but not the default button.
    if (handler())
        return handler()(text, buttons);
    return QMessageBox::question(parent, title(), text, buttons, defaultButton);
}

}  // namespace tarrow::ui
