/*
 * Builds tabbed register pages: addPage places the given group widgets row by row into a grid on a
 * new page, skipping null entries, then adds that page as a tab.
 */
#include "panels/common/RegisterPages.h"

#include <QGridLayout>

namespace tarrow {

TRegisterPages::TRegisterPages(QWidget *parent, const QString &objectName) : QTabWidget(parent)
{
    setObjectName(objectName);
}

QWidget *TRegisterPages::addPage(const QString &caption, const QString &objectName, const QList<QWidget *> &groups,
                                 int perRow)
{
    auto *page = new QWidget;
    page->setObjectName(objectName);
    auto *grid = new QGridLayout(page);
    int i = 0;
    for (QWidget *g : groups) {
        if (!g)
            continue;
        grid->addWidget(g, i / perRow, i % perRow, Qt::AlignTop | Qt::AlignLeft);
        ++i;
    }
    // Rows used, rounded up. For example, 5 groups at 4 per row give 2 rows. Stretching the row
    // below and the column right of the groups pushes them to the top left.
    const int rows = (i + perRow - 1) / perRow;
    grid->setRowStretch(rows, 1);
    grid->setColumnStretch(perRow, 1);
    addTab(page, caption);
    return page;
}

}  // namespace tarrow
