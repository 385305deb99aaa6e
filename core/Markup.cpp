/*
 * Turns caption markup into Qt rich text by rewriting each color attribute that names a cl… colour
 * into a hex colour, and into plain text by letting QTextDocumentFragment parse that rich text.
 * Text without '<' is returned unchanged by both.
 */
#include "core/Markup.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace tarrow::ui {

QColor namedColour(const QString &name)
{
    struct Entry { const char *name; QRgb rgb; };
    static const Entry colours[] = {
        {"clBlack", 0x000000}, {"clMaroon", 0x800000}, {"clGreen", 0x008000}, {"clOlive", 0x808000},
        {"clNavy", 0x000080},  {"clPurple", 0x800080}, {"clTeal", 0x008080},  {"clGray", 0x808080},
        {"clGrey", 0x808080},  {"clSilver", 0xC0C0C0}, {"clRed", 0xFF0000},   {"clLime", 0x00FF00},
        {"clYellow", 0xFFFF00}, {"clBlue", 0x0000FF},  {"clFuchsia", 0xFF00FF}, {"clAqua", 0x00FFFF},
        {"clWhite", 0xFFFFFF}, {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xA6CAF0}, {"clCream", 0xFFFBF0},
    };
    // Case-insensitive linear scan over the table.
    for (const auto &c : colours)
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return QColor(c.rgb);
    return QColor();
}

QString markupToHtml(const QString &markup)
{
    if (!markup.contains(QLatin1Char('<')))
        return markup;
    // Quotes are optional and the match ignores case, so color="clRed", color=clRed and
    // COLOR="CLRED" all match.
    static const QRegularExpression colourAttr(QStringLiteral("color=\"?(cl[A-Za-z]+)\"?"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString html;
    qsizetype last = 0;
    auto it = colourAttr.globalMatch(markup);
    while (it.hasNext()) {
        const auto m = it.next();
        // Text between matches is copied unchanged; only the attribute is rewritten, e.g.
        // color="clGreen" becomes color="#008000".
        html += markup.mid(last, m.capturedStart() - last);
        const QColor c = namedColour(m.captured(1));
        // An unknown cl… name falls back to black.
        html += QStringLiteral("color=\"%1\"").arg(c.isValid() ? c.name() : QStringLiteral("#000000"));
        last = m.capturedEnd();
    }
    // The text after the last match.
    html += markup.mid(last);
    return html;
}

QString markupToPlain(const QString &markup)
{
    if (!markup.contains(QLatin1Char('<')))
        return markup;
    return QTextDocumentFragment::fromHtml(markupToHtml(markup)).toPlainText();
}

}  // namespace tarrow::ui
