/*
 * Shows a stack of captions, one per mode, with the current code's caption bold in the highlight
 * colour. setTexts() rebuilds the labels, and setCode() and setColours() restyle them. restyle()
 * is the only place that applies colour and weight. The layout's top and bottom margins of kMargin
 * and row height of kPitch match FourPositionSwitch, so caption i lines up with detentY(i).
 */
#include "panels/common/LabelModeIndication.h"

#include "panels/common/FourPositionSwitch.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tarrow::ui {

LabelModeIndication::LabelModeIndication(const QStringList &texts, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    // The vertical margins equal the switch's, with 6 px on the left and right.
    layout->setContentsMargins(6, FourPositionSwitch::kMargin, 6, FourPositionSwitch::kMargin);
    layout->setSpacing(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setTexts(texts);
}

void LabelModeIndication::setTexts(const QStringList &texts)
{
    texts_ = texts;
    // Every old label is deleted and a new one built per text, with names "caption0", "caption1"
    // and so on.
    for (QLabel *l : labels_)
        delete l;
    labels_.clear();
    for (int i = 0; i < texts_.size(); ++i) {
        auto *l = new QLabel(texts_[i], this);
        l->setObjectName(QStringLiteral("caption%1").arg(i));
        l->setFixedHeight(FourPositionSwitch::kPitch);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        layout()->addWidget(l);
        labels_.push_back(l);
    }
    restyle();
    updateGeometry();
}

void LabelModeIndication::setCode(int code)
{
    code_ = code;
    restyle();
}

QString LabelModeIndication::text() const
{
    // A code outside the texts gives an empty string, and restyle() then highlights no caption.
    return code_ >= 0 && code_ < texts_.size() ? texts_[code_] : QString();
}

void LabelModeIndication::setColours(const QColor &normal, const QColor &highlight)
{
    normal_ = normal;
    highlight_ = highlight;
    restyle();
    update();
}

QColor LabelModeIndication::captionColour(int i) const
{
    return i == code_ ? highlight_ : normal_;
}

bool LabelModeIndication::darkFace() const
{
    // A normal colour with lightness above 160 counts as light (white is 255, black 0) and makes
    // paintEvent draw the dark face.
    return normal_.lightness() > 160;
}

void LabelModeIndication::restyle()
{
    for (int i = 0; i < int(labels_.size()); ++i) {
        QLabel *l = labels_[static_cast<size_t>(i)];
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, captionColour(i));
        l->setPalette(pal);
        QFont f = font();
        // The font comes from the widget on each restyle, so a font change reaches the labels at
        // the next restyle.
        f.setBold(i == code_);
        l->setFont(f);
    }
}

QSize LabelModeIndication::sizeHint() const
{
    // The widest caption is measured in bold, so the width stays the same wherever the highlight
    // moves. The 12 covers the side margins, plus 4 px extra.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    int w = 0;
    for (const QString &t : texts_)
        w = std::max(w, fm.horizontalAdvance(t));
    // An empty list still reserves the height of one row.
    return {w + 12 + 4, 2 * FourPositionSwitch::kMargin + int(std::max<qsizetype>(texts_.size(), 1)) * FourPositionSwitch::kPitch};
}

void LabelModeIndication::paintEvent(QPaintEvent *)
{
    // With a dark normal colour nothing is painted and the parent's background shows through.
    if (!darkFace())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x28, 0x30, 0x38));
    p.drawRoundedRect(QRectF(rect()), 4, 4);
}

}  // namespace tarrow::ui
