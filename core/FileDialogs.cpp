/*
 * Picks a file through a test-settable handler or a modal QFileDialog, converting the
 * pipe-separated filter to Qt's form first. The handler is a function-local static shared by
 * setFileDialogHandler and chooseFile; setting an empty handler brings the real dialogs back.
 */
#include "core/FileDialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace tarrow::files {

namespace {
FileDialogHandler &handler()
{
    static FileDialogHandler h;
    return h;
}
}  // namespace

void setFileDialogHandler(FileDialogHandler h) { handler() = std::move(h); }

QString toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Walks caption/pattern pairs; a trailing caption without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString caption = parts[i];
        QString pattern = parts[i + 1];
        // "*.*" becomes "*" so files without an extension match; ';'-separated patterns become the
        // space-separated list Qt expects.
        pattern.replace(QLatin1String("*.*"), QLatin1String("*"));
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt takes the patterns from the parentheses of the caption.
        const qsizetype open = caption.lastIndexOf(QLatin1Char('('));
        // "All files (*.*)" loses its "(*.*)" here and gets " (*)" below.
        if (open >= 0)
            caption.truncate(open);
        out << caption.trimmed() + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

QString chooseFile(QWidget *parent, const FileDialogRequest &request)
{
    if (handler())
        return handler()(request);
    QFileDialog dialog(parent, request.title, request.initialPath, toQtFilter(request.filter));
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (request.kind == FileDialogRequest::Kind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // Cancel, or an accepted dialog with nothing selected, both yield an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

}  // namespace tarrow::files
