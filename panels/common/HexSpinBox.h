#pragma once
// A hexadecimal spin edit that cannot be typed into: the arrows (or the arrow keys and the
// wheel) step it within its range; it shows "0x" and two upper-case digits. valueChanged fires
// for every change; a value set by program should block the signals (QSignalBlocker) when it
// must not count as the user's change.

#include <QSpinBox>

namespace tarrow {

class THexSpinBox : public QSpinBox {
    Q_OBJECT
public:
    THexSpinBox(const QString &objectName, int maximum, int step, int value, QWidget *parent = nullptr);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
};

}  // namespace tarrow
