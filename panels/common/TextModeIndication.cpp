/*
 * A framed label showing one text from a list, chosen by an integer code. setTexts re-applies the
 * current code, and sizeHint reserves room for the longest text.
 */
#include "panels/common/TextModeIndication.h"

namespace tarrow::ui {

TextModeIndication::TextModeIndication(const QStringList &texts, QWidget *parent) : QLabel(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setTexts(texts);
}

void TextModeIndication::setTexts(const QStringList &texts)
{
    texts_ = texts;
    // Re-showing the stored code makes the label follow the new list. A code past the new list's
    // end shows an empty text.
    setCode(code_);
    updateGeometry();
}

void TextModeIndication::setCode(int code)
{
    code_ = code;
    setText(code >= 0 && code < texts_.size() ? texts_[code] : QString());
}

QSize TextModeIndication::sizeHint() const
{
    // Wide enough for the longest text, so that the layout does not move as the mode changes.
    const QFontMetrics fm(font());
    // "MM" sets the least width, for empty or short lists. Frame on both sides and 10 units of
    // padding are added below.
    int w = fm.horizontalAdvance(QStringLiteral("MM"));
    for (const QString &t : texts_)
        w = std::max(w, fm.horizontalAdvance(t));
    const QSize base = QLabel::sizeHint();
    return {w + 2 * frameWidth() + 10, std::max(base.height(), fm.height() + 2 * frameWidth() + 4)};
}

}  // namespace tarrow::ui
