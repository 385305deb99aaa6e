#pragma once
// The panel-wide key filter (FormKeyPress with key preview): every character typed into any
// control of the panel passes only if it is backspace, tab, return, 0-9, A-F or a-f; every other
// character is discarded before the control sees it. Keys that type no character (arrows,
// Delete, Home, function keys) and keyboard shortcuts (Ctrl+C, Ctrl+V, ...) are not characters
// and pass.

#include <QObject>
#include <QPointer>

class QWidget;

namespace tarrow {

class TKeyFilter : public QObject {
    Q_OBJECT
public:
    // Filters the keys of panel and of every widget inside it (also those created later).
    explicit TKeyFilter(QWidget *panel);
    ~TKeyFilter() override;

    // Whether the character may pass (the rule above).
    static bool allowed(QChar c);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> panel_;
};

}  // namespace tarrow
