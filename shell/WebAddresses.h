#pragma once
// The built-in addresses the Help menu and the About box open in the desktop's browser or mail
// program. The program itself never goes on the network.

#include <QString>
#include <QUrl>

namespace tarrow::web {

inline const QString kI2CHomePage = QStringLiteral("https://tarrow.example.org/i2c/");
inline const QString kDocumentationPage = QStringLiteral("https://tarrow.example.org/documentation/");
inline const QString kBoardHomePage = QStringLiteral("https://tarrow.example.org/");
inline const QString kOrdersPage = QStringLiteral("https://tarrow.example.org/orders/");
inline const QString kEmail = QStringLiteral("tarrow-support@example.org");
// The update description file of the (not built) update wizard.
inline const QString kUpdateDescription = QStringLiteral("https://tarrow.example.org/update/tarrow-gui.xml");

// The user guide installed with the program (README.md in the documentation folder of the
// installation, or next to the program), else the documentation web page.
QUrl documentationUrl();

// Asks the desktop to open the address. False when it could not.
bool open(const QUrl &url);

}  // namespace tarrow::web
