/*
 * Builds the slate palette and installs it with Qt's Fusion style on the application; the style
 * object is renamed so that its objectName reads back as slateStyleName().
 */
#include "shell/SlateStyle.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace tarrow {

QString slateStyleName() { return QStringLiteral("Slate Classico"); }

QPalette slatePalette()
{
    const QColor window(0xDD, 0xE2, 0xE7);      // pale slate
    const QColor button(0xCF, 0xD6, 0xDD);
    const QColor base(0xFB, 0xFC, 0xFD);
    const QColor alternate(0xEC, 0xEF, 0xF2);
    const QColor text(0x1D, 0x25, 0x2D);        // near-black slate
    const QColor highlight(0x3E, 0x5C, 0x7A);   // slate blue
    const QColor disabledText(0x8A, 0x94, 0x9E);

    // Colours set without a group apply to every group; the disabled overrides below must come
    // after these calls or they would be overwritten.
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, alternate);
    p.setColor(QPalette::ToolTipBase, QColor(0xF4, 0xF1, 0xDE));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabledText);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, QColor(0xF4, 0xF6, 0xF8));
    p.setColor(QPalette::Midlight, QColor(0xE6, 0xEA, 0xEE));
    p.setColor(QPalette::Mid, QColor(0xA9, 0xB3, 0xBD));
    p.setColor(QPalette::Dark, QColor(0x7D, 0x88, 0x93));
    p.setColor(QPalette::Shadow, QColor(0x2E, 0x36, 0x3E));
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x1F, 0x4E, 0xA8));
    p.setColor(QPalette::LinkVisited, QColor(0x5A, 0x3E, 0x8A));
    // Disabled text of every kind drops to the muted grey that placeholders also use.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Base, alternate);
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x9A, 0xA6, 0xB2));
    return p;
}

void applySlateClassico(QApplication &app)
{
    // When Fusion cannot be created the current style stays and only the palette is applied.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        fusion->setObjectName(slateStyleName());
        app.setStyle(fusion);  // the application takes ownership
    }
    // Applied in either case, so the colours hold on the fallback style too.
    app.setPalette(slatePalette());
}

}  // namespace tarrow
