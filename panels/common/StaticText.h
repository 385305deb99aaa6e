#pragma once
// A static text: a sunken, centred, read-only label showing a value ("9C", "00").

#include <QString>

class QLabel;

namespace tarrow {

// minimumWidth 0: wide enough for two hexadecimal digits.
QLabel *staticText(const QString &objectName, const QString &text, int minimumWidth = 0);

}  // namespace tarrow
