#pragma once
// The live plot of a panel's polled values: each value channel of the panel's TPlotFeed as a
// line, its thresholds as horizontal lines (steps where they changed), its flags as shaded spans;
// seconds on the x axis. It follows the newest samples with the last 10 minutes in view; the whole
// run stays in the feed. Pause freezes the view (samples keep coming in), a rectangle dragged
// with the mouse zooms into it (the view stops following), Reset goes back to following.
// Export CSV and Export PNG save through the safe writer (a failed save keeps the old file).
//
// New samples are taken over in batches by a timer of kFlushMs, so the poll loop that feeds the
// plot only appends to the feed.
//
// makePlotButton gives a panel its "Plot" button (btnPlot): the first click opens the window,
// later clicks raise it; the window is a child of the panel and goes when the panel goes.

#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAreaSeries;
class QChart;
class QChartView;
class QLineSeries;
class QPushButton;
class QTimer;
class QValueAxis;

namespace tarrow {

class TPlotFeed;

class TPlotWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFlushMs = 150;
    static constexpr double kFollowSpan = 600.0;  // s in view while following

    explicit TPlotWindow(TPlotFeed *feed, QWidget *parent = nullptr);
    ~TPlotWindow() override;

    TPlotFeed *feed() const { return feed_; }
    // Takes over the samples added since the last flush (the timer does this by itself).
    void flush();
    bool paused() const { return paused_; }
    void setPaused(bool on);
    bool following() const { return !zoomed_; }
    // Zooms into the x range (as a mouse drag does) / goes back to following the newest samples.
    void zoomTo(double t0, double t1);
    void resetZoom();

    // The series of a channel (value and threshold channels: lines; flags: areas).
    QLineSeries *line(int channel) const;
    QAreaSeries *area(int channel) const;
    QValueAxis *timeAxis() const { return axisX_; }
    QValueAxis *valueAxis() const { return axisY_; }

    // Saves without asking; returns an empty string or the reason it failed.
    QString exportCsv(const QString &path) const;
    QString exportPng(const QString &path);

private:
    void rebuildSeries();
    void updateRanges();
    void redrawStepsAndSpans();
    void exportWithDialog(const QString &title, const QString &filter,
                          const std::function<QString(const QString &)> &save);
    void btnExportCsvClick();
    void btnExportPngClick();

    struct Tracks;
    TPlotFeed *feed_;
    std::unique_ptr<Tracks> tracks_;
    std::pair<double, double> lastRange_{0, 0};  // the x range set while following
    QChart *chart_ = nullptr;
    QChartView *view_ = nullptr;
    QValueAxis *axisX_ = nullptr;
    QValueAxis *axisY_ = nullptr;
    QTimer *timer_ = nullptr;
    QPushButton *btnPause = nullptr;
    std::vector<QLineSeries *> lines_;   // per channel, null for flags
    std::vector<QAreaSeries *> areas_;   // per channel, null for values and thresholds
    std::vector<double> lastShown_;      // value channels: the last point appended
    size_t flushed_ = 0;                 // rows taken over
    bool paused_ = false;
    bool zoomed_ = false;
    bool settingRange_ = false;
};

// The panel's "Plot" button (btnPlot) for its feed.
QPushButton *makePlotButton(QWidget *panel, TPlotFeed *feed);

}  // namespace tarrow
