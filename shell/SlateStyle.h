#pragma once
// "Slate Classico", the program's visual style: Qt's Fusion style with a palette of cool slate
// greys and a slate-blue highlight. Light enough that the status texts in green, blue and red stay
// readable.

#include <QPalette>
#include <QString>

class QApplication;

namespace tarrow {

QString slateStyleName();  // "Slate Classico"
QPalette slatePalette();
// Applies the style and palette to the whole application (called once at start).
void applySlateClassico(QApplication &app);

}  // namespace tarrow
