/*
 * Builds the slider panel's parts. sunkenText makes the framed value texts, TSliderColumn stacks
 * caption, slider, an optional extra control and two texts from top to bottom, and sliderPage
 * lines columns up from left to right with the spare width after the last.
 */
#include "panels/common/SliderColumn.h"

#include "panels/common/VerticalSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarrow {

QLabel *sunkenText(const QString &objectName, const QString &text, const QString &widest)
{
    auto *l = new QLabel(text);
    l->setObjectName(objectName);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    // The width is that of widest (or text) plus 12 for frame and padding, so the label keeps its
    // width as the values change.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(widest.isEmpty() ? text : widest) + 12);
    return l;
}

TSliderColumn::TSliderColumn(const Setup &setup, QWidget *parent) : QWidget(parent)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(4);
    caption_ = new QLabel(setup.caption);
    caption_->setObjectName(setup.sliderName + QStringLiteral("Caption"));
    caption_->setAlignment(Qt::AlignHCenter);
    slider_ = new ui::VerticalSlider(0, setup.maximum, setup.value);
    slider_->setObjectName(setup.sliderName);
    // The tag property carries the column's index, read back from the slider.
    slider_->setProperty("tag", setup.tag);
    slider_->setAccessibleName(setup.caption);
    // The caption's mnemonic moves the focus to the slider.
    caption_->setBuddy(slider_);
    // Both texts are sized for "100.00%", so every column gets the same width.
    value_ = sunkenText(setup.valueName, setup.valueText, QStringLiteral("100.00%"));
    percent_ = sunkenText(setup.percentName, setup.percentText, QStringLiteral("100.00%"));
    v->addWidget(caption_);
    // Stretch 1 gives the slider the spare height.
    v->addWidget(slider_, 1, Qt::AlignHCenter);
    if (setup.below)
        v->addWidget(setup.below, 0, Qt::AlignHCenter);
    v->addWidget(value_);
    v->addWidget(percent_);
}

QWidget *sliderPage(const QList<QWidget *> &columns)
{
    auto *page = new QWidget;
    auto *h = new QHBoxLayout(page);
    for (QWidget *c : columns)
        h->addWidget(c);
    h->addStretch(1);
    return page;
}

}  // namespace tarrow
