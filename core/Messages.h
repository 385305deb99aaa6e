#pragma once
// Modal message and question boxes. Everything that asks the user goes through here, so that
// tests can answer instead of a person (setMessageHandler) and no test ever blocks on a box.

#include <QMessageBox>
#include <QString>
#include <functional>

namespace tarrow::ui {

// Shows a modal message with an OK button.
void showMessage(QWidget *parent, const QString &text);
// Shows a modal error message (conversion errors, failed saves).
void showError(QWidget *parent, const QString &text);
// Asks a question; returns the button chosen.
QMessageBox::StandardButton ask(QWidget *parent, const QString &text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// A handler gets the text and the buttons offered and returns the answer; while one is set, no
// box is shown.
using MessageHandler = std::function<QMessageBox::StandardButton(const QString &text, QMessageBox::StandardButtons)>;
void setMessageHandler(MessageHandler handler);

}  // namespace tarrow::ui
