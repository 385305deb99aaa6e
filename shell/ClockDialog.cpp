#include "shell/ClockDialog.h"

#include "shell/Main.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>

namespace tarrow {

TClockDialog::TClockDialog(TfrmMain *main, const QString &title) : QDialog(main), main_(main)
{
    setWindowTitle(title);
    setModal(false);
    // A title bar without buttons, above the other windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setAutoDefault(true);
}

void TClockDialog::bringUp()
{
    if (!placed_) {
        adjustSize();
        if (QScreen *s = main_ ? main_->screen() : screen()) {
            const QRect area = s->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void TClockDialog::release()
{
    releasing_ = true;
    hide();
    deleteLater();
}

void TClockDialog::reject() {}

void TClockDialog::closeEvent(QCloseEvent *event)
{
    // The user has no way to close it but "OK"; the program may (quitting, a session ending).
    if (event->spontaneous() && !releasing_) {
        event->ignore();
        return;
    }
    event->accept();
    if (!releasing_) {
        releasing_ = true;
        deleteLater();
    }
}

}  // namespace tarrow
