#pragma once
// A pair of small arrow buttons, up above down, that step a value shown beside them (a display or
// an edit). Holding a button repeats; the buttons never take the focus from the edit they serve.

#include <QWidget>

class QToolButton;

namespace tarrow {

class TUpDownButtons : public QWidget {
    Q_OBJECT
public:
    explicit TUpDownButtons(QWidget *parent = nullptr);

    QToolButton *upButton() const { return up_; }
    QToolButton *downButton() const { return down_; }

signals:
    void upClick();
    void downClick();

private:
    QToolButton *up_;
    QToolButton *down_;
};

}  // namespace tarrow
