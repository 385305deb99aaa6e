#pragma once
// The small caption markup used across the program: "<P align="center"><FONT color="clGreen">text</FONT>"
// and inline <FONT color="clRed">...</FONT> runs, with the colour names of the cl… family.
// markupToHtml() turns it into Qt rich text.

#include <QColor>
#include <QString>

namespace tarrow::ui {

// The colour for a cl… name ("clGreen"); an invalid colour for an unknown name.
QColor namedColour(const QString &name);
// Rich text for a markup caption; plain text passes through unchanged.
QString markupToHtml(const QString &markup);
// The caption without its markup.
QString markupToPlain(const QString &markup);

}  // namespace tarrow::ui
