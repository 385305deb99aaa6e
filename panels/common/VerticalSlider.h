#pragma once
// A vertical slider over an integer range, largest value at the top, with tick marks on both
// sides. valueChanged() reports every change, by the user or by the program, like QSlider's.

#include <QSlider>

namespace tarrow::ui {

class VerticalSlider : public QSlider {
    Q_OBJECT
public:
    explicit VerticalSlider(QWidget *parent = nullptr) : VerticalSlider(0, 255, 0, parent) {}
    VerticalSlider(int minimum, int maximum, int value, QWidget *parent = nullptr);

    QSize sizeHint() const override;
};

}  // namespace tarrow::ui
