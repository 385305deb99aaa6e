#pragma once
// "Scan I2C Bus" (Options menu): probes the bus (tools/BusScan.h) and shows a 16 x 16 grid of
// 8-bit addresses with each answering address marked. Selecting an answering address lists the
// Device menu models whose panels offer it; a double-click on a model (or on a cell served by one
// model only) opens that model's panel set to the address.
//
// Controls: chbIncludeReserved "Include reserved addresses", btnScan "Scan", btnCancel "Cancel",
// prgScan (progress), grdScan (the grid), lstModels (models of the selected address),
// lblResult (the outcome). The status bar's panel 0 ends with the outcome too.

#include "tools/BusScan.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace tarrow {

class TfrmMain;

class TfrmScanI2CBus : public QDialog {
    Q_OBJECT
public:
    explicit TfrmScanI2CBus(TfrmMain *main);
    ~TfrmScanI2CBus() override;

    // The one scan window (created on demand) and showing it.
    static TfrmScanI2CBus *instance();
    static TfrmScanI2CBus *open(TfrmMain *main);

    // Runs a scan now (the Scan button); returns its result.
    const scan::Result &scanBus();
    void cancel() { cancelled_ = true; }
    bool scanning() const { return scanning_; }
    const scan::Result &result() const { return result_; }
    // Shows the models serving the address in the list (the grid's selection).
    void selectAddress(uint8_t address);
    // Opens the panel of the list's row for the selected address.
    QWidget *openModel(int listRow);

signals:
    // After every probe (tests act from here, as a user would between two repaints).
    void probed(int done, int total);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showResult();

    TfrmMain *main_;
    QCheckBox *chbIncludeReserved_;
    QPushButton *btnScan_;
    QPushButton *btnCancel_;
    QProgressBar *prgScan_;
    QTableWidget *grdScan_;
    QListWidget *lstModels_;
    QLabel *lblResult_;
    scan::Result result_;
    std::vector<int> rows_;  // catalogue rows listed in lstModels
    int selected_ = -1;      // address whose models are listed
    bool scanning_ = false;
    bool cancelled_ = false;
};

}  // namespace tarrow
