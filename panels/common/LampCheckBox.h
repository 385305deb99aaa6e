#pragma once
// A lamp-style check control: a round lamp beside its caption, lit in the "on" colour while
// checked and in the "off" colour (or dark) while not. A click toggles it, as a check box does;
// setChecked by program emits no clicked(). Used for port lamps and lamp-style switches.

#include <QAbstractButton>
#include <QColor>

namespace tarrow {

class TLampCheckBox : public QAbstractButton {
    Q_OBJECT
public:
    // offColour invalid: an unlit lamp is dark grey.
    explicit TLampCheckBox(const QString &caption, const QString &objectName, QColor onColour = QColor(0x20, 0xC0, 0x20),
                           QColor offColour = QColor(), QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor on_;
    QColor off_;
};

}  // namespace tarrow
