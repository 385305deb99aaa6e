#pragma once
// Tabbed register pages: each page holds a panel's register groups in a grid, a given number of
// groups per row, aligned to the top left.

#include <QTabWidget>

namespace tarrow {

class TRegisterPages : public QTabWidget {
    Q_OBJECT
public:
    explicit TRegisterPages(QWidget *parent = nullptr, const QString &objectName = QStringLiteral("pgcRegisters"));

    // Adds a page captioned caption (object name objectName) with the widgets, perRow to a row.
    QWidget *addPage(const QString &caption, const QString &objectName, const QList<QWidget *> &groups, int perRow = 4);
};

}  // namespace tarrow
