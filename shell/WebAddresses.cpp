/*
 * Finds a readable local README by trying a fixed list of places, where the first hit wins, and
 * otherwise falls back to the documentation web page; open() hands any URL to the desktop.
 */
#include "shell/WebAddresses.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace tarrow::web {

QUrl documentationUrl()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    const QStringList candidates{
        appDir + QStringLiteral("/../share/doc/tarrow/README.md"),  // installed beside bin/
        QStringLiteral("/usr/share/doc/tarrow/README.md"),
        QStringLiteral("/usr/local/share/doc/tarrow/README.md"),
        appDir + QStringLiteral("/README.md"),
        appDir + QStringLiteral("/../README.md"),  // a build folder inside the source tree
    };
    for (const QString &path : candidates) {
        const QFileInfo info(path);
        if (info.isFile() && info.isReadable())
            return QUrl::fromLocalFile(QDir::cleanPath(info.absoluteFilePath()));
    }
    return QUrl(kDocumentationPage);
}

bool open(const QUrl &url) { return QDesktopServices::openUrl(url); }

}  // namespace tarrow::web
