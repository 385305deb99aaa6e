#pragma once
// A spin box showing its value as two upper-case hexadecimal digits ("3C"), for raw register
// bytes; typed text is taken as hexadecimal. setTypingEnabled(false) leaves only the arrows.

#include <QSpinBox>

namespace tarrow {

class THexSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit THexSpinBox(const QString &objectName, int maximum = 255, QWidget *parent = nullptr);
    void setTypingEnabled(bool on);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &text, int &pos) const override;
};

}  // namespace tarrow
