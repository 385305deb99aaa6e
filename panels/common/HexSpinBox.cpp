/*
 * A spin box whose text is two upper-case hex digits. validate() returns Intermediate for empty
 * text and rejects text longer than two characters, text that is not hex, and values above
 * maximum().
 */
#include "panels/common/HexSpinBox.h"

#include <QLineEdit>

namespace tarrow {

THexSpinBox::THexSpinBox(const QString &objectName, int maximum, QWidget *parent) : QSpinBox(parent)
{
    setObjectName(objectName);
    setRange(0, maximum);
    setDisplayIntegerBase(16);
}

void THexSpinBox::setTypingEnabled(bool on) { lineEdit()->setReadOnly(!on); }

QString THexSpinBox::textFromValue(int value) const
{
    // Pads to width 2 with '0' and upper-cases, so 60 becomes "3C".
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// Runs only on text that validate() has accepted, so the conversion flag is not needed.
int THexSpinBox::valueFromText(const QString &text) const { return text.toInt(nullptr, 16); }

QValidator::State THexSpinBox::validate(QString &text, int &) const
{
    if (text.isEmpty())
        return QValidator::Intermediate;
    bool ok = false;
    const int v = text.toInt(&ok, 16);
    if (!ok || text.size() > 2)
        return QValidator::Invalid;
    return v <= maximum() ? QValidator::Acceptable : QValidator::Invalid;
}

}  // namespace tarrow
