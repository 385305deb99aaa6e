#pragma once
// The program's own pictures, painted in code: the backdrop of the main window's document area
// (a stylised evaluation board and the program's name) and the logo of the About box and the
// window icon.

#include <QMdiArea>
#include <QPixmap>

namespace tarrow {

// The board picture (transparent around it), in logical pixels times the device pixel ratio.
QPixmap boardPicture(qreal devicePixelRatio = 1.0);
// The logo, size × size logical pixels.
QPixmap logoPicture(int size, qreal devicePixelRatio = 1.0);

// The main window's document area: slate background with the board picture centred in it.
class TMdiBackdrop : public QMdiArea {
    Q_OBJECT
public:
    explicit TMdiBackdrop(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap picture_;
};

}  // namespace tarrow
