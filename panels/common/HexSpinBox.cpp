#include "panels/common/HexSpinBox.h"

#include <QLineEdit>

namespace tarrow {

THexSpinBox::THexSpinBox(const QString &objectName, int maximum, int step, int value, QWidget *parent)
    : QSpinBox(parent)
{
    setObjectName(objectName);
    setRange(0, maximum);
    setSingleStep(step);
    setValue(value);
    lineEdit()->setReadOnly(true);
    setAlignment(Qt::AlignRight);
}

QString THexSpinBox::textFromValue(int value) const
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

int THexSpinBox::valueFromText(const QString &text) const
{
    QString t = text;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        t = t.mid(2);
    return t.toInt(nullptr, 16);
}

}  // namespace tarrow
