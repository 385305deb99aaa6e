#pragma once
// The modal help window several panels open from their help buttons: cream background, 320 wide,
// centred on the screen, the caller's title, height and (HTML) text, and one "Close" button.
// It is window-modal and returns at once (QDialog::open), so nothing blocks on it; it is released
// when closed.

#include <QDialog>

namespace tarrow {

class THelpWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    THelpWindow(const QString &title, const QString &html, int height, QWidget *parent = nullptr);

    // Creates, centres and opens the window; returns it (it deletes itself when closed).
    static THelpWindow *showHelp(QWidget *parent, const QString &title, const QString &html, int height = 200);
};

}  // namespace tarrow
