/*
 * A check box caption may carry markup. setCaption turns such a caption into HTML and keeps a
 * plain copy as text(), so accessibility and lookups see plain text. sizeHint and paintEvent
 * measure and draw the HTML through a QTextDocument prepared the same way. Painting lets the style
 * draw the indicator with an empty label and then draws the document into the contents rect. When
 * html_ is empty, all three methods defer to QCheckBox.
 */
#include "panels/common/MarkupCheckBox.h"

#include "core/Markup.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextDocument>

namespace tarrow {

namespace {
// A zero document margin makes doc.size() the bare text extent; sizeHint and paintEvent both use
// it and so agree.
void prepare(QTextDocument &doc, const QString &html, const QFont &font)
{
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setHtml(html);
}
}  // namespace

TMarkupCheckBox::TMarkupCheckBox(const QString &caption, QWidget *parent) : QCheckBox(parent)
{
    setCaption(caption);
}

void TMarkupCheckBox::setCaption(const QString &caption)
{
    caption_ = caption;
    // A '<' is the only test for markup; a caption without one clears html_, so hasMarkup() turns
    // false.
    if (caption.contains(QLatin1Char('<'))) {
        html_ = ui::markupToHtml(caption);
        setText(ui::markupToPlain(caption));
    } else {
        html_.clear();
        setText(caption);
    }
    // The size hint depends on the caption, so layouts must be told to ask again.
    updateGeometry();
    update();
}

QSize TMarkupCheckBox::sizeHint() const
{
    if (html_.isEmpty())
        return QCheckBox::sizeHint();
    QTextDocument doc;
    prepare(doc, html_, font());
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // With the text cleared, sizeFromContents gives the indicator alone; label spacing, the
    // document width and 2 px are then added.
    opt.text.clear();
    const QSize box = style()->sizeFromContents(QStyle::CT_CheckBox, &opt, QSize(0, 0), this);
    const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, this);
    const QSizeF text = doc.size();
    return QSize(box.width() + spacing + qCeil(text.width()) + 2, qMax(box.height(), qCeil(text.height())));
}

QSize TMarkupCheckBox::minimumSizeHint() const { return html_.isEmpty() ? QCheckBox::minimumSizeHint() : sizeHint(); }

void TMarkupCheckBox::paintEvent(QPaintEvent *event)
{
    if (html_.isEmpty()) {
        QCheckBox::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    p.drawControl(QStyle::CE_CheckBox, opt);
    // The text is put back so that subElementRect returns the contents rect where the style would
    // place a plain label.
    opt.text = text();
    const QRect textRect = style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, this);
    QTextDocument doc;
    prepare(doc, html_, font());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette = palette();
    // The document layout paints with the Text role, so it is given WindowText, the colour a plain
    // check box label uses.
    if (!isEnabled())
        ctx.palette.setColor(QPalette::Text, palette().color(QPalette::Disabled, QPalette::WindowText));
    else
        ctx.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    p.save();
    // The document is centred vertically in the contents rect and clipped to its width.
    const qreal y = textRect.top() + (textRect.height() - doc.size().height()) / 2.0;
    p.translate(textRect.left(), y);
    p.setClipRect(QRectF(0, 0, textRect.width(), doc.size().height()));
    doc.documentLayout()->draw(&p, ctx);
    p.restore();
}

}  // namespace tarrow
