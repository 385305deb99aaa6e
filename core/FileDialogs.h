#pragma once
// Open and save file dialogs for the expert windows and the panels (any window that saves files). Every
// dialog goes through here, so that tests choose the file instead of a person
// (setFileDialogHandler) and no test ever blocks on a QFileDialog.
//
// Filters are written as "Text files (*.txt)|*.txt|All files (*.*)|*.*" (caption|pattern pairs);
// "*.*" matches every file, also one without an extension.

#include <QString>
#include <functional>

class QWidget;

namespace tarrow::files {

struct FileDialogRequest {
    enum class Kind { Open, Save } kind = Kind::Open;
    QString title;
    QString filter;         // "caption|pattern|caption|pattern"
    QString defaultSuffix;  // added to a typed name that has none ("txt")
    QString initialPath;    // folder or file the dialog starts at
};

// Returns the chosen path, or an empty string when cancelled. Open dialogs accept existing files
// only; save dialogs ask before overwriting a file.
QString chooseFile(QWidget *parent, const FileDialogRequest &request);

// While a handler is set, it answers instead of a dialog.
using FileDialogHandler = std::function<QString(const FileDialogRequest &)>;
void setFileDialogHandler(FileDialogHandler handler);

// "Text files (*.txt)|*.txt|All files (*.*)|*.*" -> "Text files (*.txt);;All files (*)".
QString toQtFilter(const QString &filter);

}  // namespace tarrow::files
