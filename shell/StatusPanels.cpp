/*
 * Builds the status bar from six framed rich-text labels and keeps each panel's caption markup
 * beside it, converting it to HTML for display. Panel 0 can be overlaid by a hint without losing
 * its markup. An event filter on the labels turns left clicks on any panel into
 * panelClicked(index).
 */
#include "shell/StatusPanels.h"

#include "core/Markup.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>

namespace tarrow {

TStatusPanels::TStatusPanels(QWidget *parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("stbStatus"));
    setSizeGripEnabled(false);
    for (int i = 0; i < kPanels; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("stbPanel%1").arg(i));
        label->setTextFormat(Qt::RichText);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        // kWidths gives minimum widths only; panel 0 is added below with stretch 1 and takes
        // whatever width is left.
        label->setMinimumWidth(kWidths[static_cast<size_t>(i)]);
        label->installEventFilter(this);
        if (i == 1) {
            auto *layout = new QHBoxLayout(label);
            layout->setContentsMargins(1, 1, 1, 1);
            progress_ = new QProgressBar(label);
            progress_->setObjectName(QStringLiteral("prbProgress"));
            progress_->setRange(0, 100);
            progress_->setTextVisible(false);
            layout->addWidget(progress_);
            label->setVisible(false);  // width 0 until a panel needs the progress bar
        }
        labels_[static_cast<size_t>(i)] = label;
        if (i == kPanels - 1)
            addPermanentWidget(label, 0);
        else if (i == 0)
            addPermanentWidget(label, 1);
        else
            addPermanentWidget(label, 0);
    }
}

void TStatusPanels::setPanelText(int panel, const QString &markup)
{
    if (panel < 0 || panel >= kPanels)
        return;
    auto &current = markup_[static_cast<size_t>(panel)];
    // Unchanged markup returns early, sparing a synchronous repaint.
    if (current == markup)
        return;
    current = markup;
    if (panel == 0)
        hint_.clear();  // a new status replaces a hint on show
    QLabel *label = labels_[static_cast<size_t>(panel)];
    label->setText(ui::markupToHtml(markup));
    label->repaint();  // shown at once, also inside a long loop
}

void TStatusPanels::showHint(const QString &hint)
{
    if (hint == hint_)
        return;
    hint_ = hint;
    QLabel *label = labels_[0];
    if (hint.isEmpty()) {
        label->setText(ui::markupToHtml(markup_[0]));
    } else {
        // A hint is plain text and is escaped, so its characters never act as markup.
        label->setText(hint.toHtmlEscaped());
    }
}

QString TStatusPanels::panelPlainText(int panel) const
{
    // panel must lie in 0..kPanels - 1.
    return ui::markupToPlain(markup_[static_cast<size_t>(panel)]);
}

bool TStatusPanels::eventFilter(QObject *watched, QEvent *event)
{
    // Only left-button releases count, and none while the status bar is disabled; a click on a
    // panel is consumed, and anything else goes on to QStatusBar.
    if (event->type() == QEvent::MouseButtonRelease && isEnabled()) {
        for (int i = 0; i < kPanels; ++i)
            if (watched == labels_[static_cast<size_t>(i)] &&
                static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                emit panelClicked(i);
                return true;
            }
    }
    return QStatusBar::eventFilter(watched, event);
}

}  // namespace tarrow
