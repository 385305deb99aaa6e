#pragma once
// A four-position slide switch: a vertical slot with four detents, position 0 at the top and 3
// at the bottom. The user sets it by clicking or dragging the lever, with the wheel, or with the
// arrow keys, Home and End (it takes focus). positionChanged() reports every change, by the user
// or by the program.

#include <QWidget>

namespace tarrow::ui {

class FourPositionSwitch : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int position READ position WRITE setPosition NOTIFY positionChanged USER true)
public:
    static constexpr int kPositions = 4;
    // Height of one detent and the margin above the first and below the last; widgets laid out
    // beside the switch (captions per position) use them to line up.
    static constexpr int kPitch = 20;
    static constexpr int kMargin = 4;

    explicit FourPositionSwitch(QWidget *parent = nullptr);

    int position() const { return position_; }
    // Out-of-range positions are clamped to 0..3.
    void setPosition(int position);
    // Vertical centre of a detent in widget coordinates.
    int detentY(int position) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void positionChanged(int position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int positionAt(int y) const;

    int position_ = 0;
};

}  // namespace tarrow::ui
