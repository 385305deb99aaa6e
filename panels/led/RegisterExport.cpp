/*
 * Builds and saves the register export text. registerExportLines turns the register list into
 * lines, and writeRegisterExport joins them with CR LF and passes the bytes to
 * listfile::writeFileSafely. exportRegisterData puts a save dialog in front of that and shows any
 * failure to the user.
 */
#include "panels/led/RegisterExport.h"

#include "core/ListFileIO.h"
#include "core/Messages.h"
#include "core/FileDialogs.h"

#include <QDir>

namespace tarrow::led {

namespace {
// Masks to the low byte, so register 0x11C prints as "1C"; every value comes out as exactly two
// upper-case digits.
QString hex2(int v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }
}  // namespace

QStringList registerExportLines(const QString &firstLine, const std::vector<RegisterValue> &values)
{
    // The first line is copied as given, even when empty. The registers follow in vector order
    // with no sorting and no check for duplicates.
    QStringList lines{firstLine};
    for (const auto &[reg, value] : values)
        lines << QStringLiteral("Register[0x%1] = 0x%2").arg(hex2(reg), hex2(value));
    return lines;
}

bool writeRegisterExport(const QString &path, const QString &firstLine, const std::vector<RegisterValue> &values,
                         QString *error)
{
    QByteArray bytes;
    for (const QString &line : registerExportLines(firstLine, values))
        bytes += line.toLatin1() + "\r\n";
    QString why;
    if (listfile::writeFileSafely(path, bytes, &why))
        return true;
    if (error)
        *error = QStringLiteral("The register data could not be saved to \"%1\": %2.\nAn existing file of that name "
                                "was left unchanged.")
                     .arg(QDir::toNativeSeparators(path), why);
    return false;
}

bool exportRegisterData(QWidget *parent, const QString &firstLine, const std::vector<RegisterValue> &values)
{
    const QString path = files::chooseFile(parent, {files::FileDialogRequest::Kind::Save,
                                                    QStringLiteral("Export Register Data"),
                                                    QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*"),
                                                    QStringLiteral("txt"), QString()});
    // An empty path, as from a cancelled dialog, ends here with no write and no message.
    if (path.isEmpty())
        return false;
    QString error;
    if (writeRegisterExport(path, firstLine, values, &error))
        return true;
    ui::showError(parent, error);
    return false;
}

}  // namespace tarrow::led
