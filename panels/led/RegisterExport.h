#pragma once
// The register export file of the LED driver panels: a text file whose first line names the
// model ("LP1601 Data File") and then one line per register, "Register[0x1C] = 0x00", every line
// ended by CR LF.
//
// exportRegisterData() asks for the file (save dialog "Text files (*.txt)|*.txt|All files
// (*.*)|*.*", extension "txt"), then writes a new file beside the chosen one that replaces it only
// when complete; a failure shows a message naming the file and leaves an existing file as it was.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

class QWidget;

namespace tarrow::led {

// One exported register: its number and value.
using RegisterValue = std::pair<int, uint8_t>;

// The file's lines (without line ends).
QStringList registerExportLines(const QString &firstLine, const std::vector<RegisterValue> &values);
// Writes the lines to path safely; on failure returns false and sets *error to the message shown.
bool writeRegisterExport(const QString &path, const QString &firstLine, const std::vector<RegisterValue> &values,
                         QString *error);
// "Export Register Data": dialog, then the safe write; a failure is shown to the user. Returns
// true when a file was written.
bool exportRegisterData(QWidget *parent, const QString &firstLine, const std::vector<RegisterValue> &values);

}  // namespace tarrow::led
