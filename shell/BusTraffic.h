#pragma once
// The "Bus Traffic" window: a dock of the main window listing every exchange with the board (the
// stream --trace writes), decoded, as it happens. Options > "Bus Traffic" shows and hides it.
// It records only while shown and not paused; the rows live in a ring of the last 100,000
// exchanges (tools/TrafficModel.h). A double-click on an I2C row opens the panel that serves its
// address (a chooser when several do).
//
// Controls: btnPause (toggle), btnClear, edtAddressFilter (hex address, empty = all),
// chbErrorsOnly, btnCopy (selected rows, tab-separated), btnExport (trace text or CSV), the
// table grdTraffic and the row count lblRows.

#include "tools/TrafficModel.h"

#include <QDockWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarrow {

class TfrmMain;

class TfrmBusTraffic : public QDockWidget {
    Q_OBJECT
public:
    explicit TfrmBusTraffic(TfrmMain *main);
    ~TfrmBusTraffic() override;

    traffic::TrafficModel *model() const { return model_; }
    traffic::TrafficFilter *filter() const { return filter_; }
    QTableView *view() const { return view_; }
    // Recording: shown and not paused.
    bool recording() const { return recording_; }

    // The rows shown (after the filter) that are selected, as model rows, in order.
    QList<int> selectedRows() const;
    // Every row shown, as model rows.
    QList<int> shownRows() const;
    void copySelection();
    // Writes the rows shown to a file: CSV when the name ends in ".csv", else the trace text.
    bool exportTo(const QString &path, QString *error) const;
    // Opens the panel for the address of a shown row (a double-click).
    void openPanelFor(int shownRow);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateRecording();
    void applyAddressFilter();
    void updateCount();
    void exportDialog();

    TfrmMain *main_;
    traffic::TrafficModel *model_;
    traffic::TrafficFilter *filter_;
    QTableView *view_;
    QPushButton *btnPause_;
    QLineEdit *edtAddressFilter_;
    QCheckBox *chbErrorsOnly_;
    QLabel *lblRows_;
    bool recording_ = false;
    int observer_ = 0;  // the board link's exchange observer while recording
    bool follow_ = true;
};

}  // namespace tarrow
