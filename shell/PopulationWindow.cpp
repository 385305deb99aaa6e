/*
 * Shows a modal, read-only table of the devices on the virtual board, one row per device with bus,
 * address, model name and the model catalogue's description. I2C devices are listed before SPI
 * ones. The dialog lives on the stack, and exec() blocks until it is closed.
 */
#include "shell/PopulationWindow.h"

#include "sim/ModelCatalogue.h"
#include "sim/VirtualBoard.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarrow {

void showPopulationWindow(QWidget *parent, const sim::VirtualBoard &board)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmPopulation"));
    dialog.setWindowTitle(QStringLiteral("Virtual Board Population"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *table = new QTableWidget(&dialog);
    table->setObjectName(QStringLiteral("tblPopulation"));
    table->setColumnCount(4);
    table->setHorizontalHeaderLabels({QStringLiteral("Bus"), QStringLiteral("Address"), QStringLiteral("Model"),
                                      QStringLiteral("Behaviour")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    // Appends one row. The address is written as two upper-case hex digits, e.g. 5 gives "0x05",
    // and a model unknown to the catalogue leaves the behaviour column empty.
    auto add = [table](const QString &bus, uint8_t address, const QString &model) {
        const int row = table->rowCount();
        table->insertRow(row);
        const sim::ModelInfo *info = sim::findModel(model);
        table->setItem(row, 0, new QTableWidgetItem(bus));
        table->setItem(row, 1, new QTableWidgetItem(QStringLiteral("0x%1").arg(
                                   QString::number(address, 16).toUpper().rightJustified(2, QLatin1Char('0')))));
        table->setItem(row, 2, new QTableWidgetItem(model));
        table->setItem(row, 3, new QTableWidgetItem(info ? info->description : QString()));
    };
    for (const auto &[address, device] : board.i2cDevices())
        add(QStringLiteral("I2C"), address, device->model());
    for (const auto &[address, device] : board.spiDevices())
        add(QStringLiteral("SPI"), address, device->model());
    table->horizontalHeader()->setStretchLastSection(true);
    // Columns are sized to their text only after every row exists; the last column then takes the
    // remaining width.
    table->resizeColumnsToContents();
    layout->addWidget(table);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // The Close button emits rejected, so this connection is what ends exec().
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(640, 320);
    dialog.exec();
}

}  // namespace tarrow
