/*
 * Builds the help dialog, a rich-text label in a frameless scroll area above a Close button on a
 * cream face. showHelp() creates, centres and opens it. Because of WA_DeleteOnClose the dialog
 * deletes itself on close, so the pointer it returns is valid only while the window is open.
 */
#include "panels/common/HelpWindow.h"

#include "core/Markup.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarrow {

THelpWindow::THelpWindow(const QString &title, const QString &html, int height, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::namedColour(QStringLiteral("clCream")));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(html, this);
    text->setObjectName(QStringLiteral("lblHelp"));
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(text);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The viewport and the label stay unfilled so that the dialog's cream Window colour shows
    // through the scroll area.
    scroll->viewport()->setAutoFillBackground(false);
    text->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    // The width is always kWidth, and a requested height below 100 is raised to 100.
    setFixedSize(kWidth, qMax(height, 100));
}

THelpWindow *THelpWindow::showHelp(QWidget *parent, const QString &title, const QString &html, int height)
{
    auto *w = new THelpWindow(title, html, height, parent);
    // Centres on the available area of the parent's screen, or of the primary screen without a
    // parent. With no screen at all the window keeps its default position.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        w->move(r.center() - QPoint(w->width() / 2, w->height() / 2));
    }
    // open() shows the dialog window-modal and returns at once, without an event loop of its own.
    w->open();
    return w;
}

}  // namespace tarrow
