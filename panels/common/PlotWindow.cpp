/*
 * Shows a TPlotFeed in a Qt Charts window. A timer calls flush, which reads only the rows added
 * since flushed_. Value rows become line points, and threshold and flag rows become step corners
 * and spans kept in Tracks. updateRanges then sets both axes while following. redrawStepsAndSpans
 * rebuilds the threshold lines and flag areas from Tracks on every pass, because these stretch to
 * the newest time and the current y range. rebuildSeries drops every series and replays the whole
 * run whenever channels change. A rubber-band zoom or zoomTo sets zoomed_, which freezes the axes
 * until resetZoom.
 */
#include "panels/common/PlotWindow.h"

#include "core/ListFileIO.h"
#include "core/Messages.h"
#include "panels/common/PlotFeed.h"

#include <QAreaSeries>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPushButton>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace tarrow {

namespace {

// Steps of a threshold and spans of a flag, built from the rows as they come in.
struct Track {
    // Each change of value adds two points at the same time, the old level and then the new one,
    // so the line steps vertically.
    QList<QPointF> steps;               // threshold: corner points so far
    double last = std::nan("");         // threshold: value of the last row
    QList<QPair<double, double>> spans; // flag: closed spans
    // NaN here means no span is open.
    double openSince = std::nan("");    // flag: start of the span still open
};

}  // namespace

// Defined only here and held through unique_ptr; the destructor is defaulted below, where this
// type is complete.
struct TPlotWindow::Tracks {
    std::vector<Track> tracks;
    // Time of the newest flushed row: the right end of threshold lines, open spans and the follow
    // window.
    double tLast = 0;
};

// One chart view that turns a finished rubber-band zoom into "stop following".
class TPlotChartView : public QChartView {
public:
    using QChartView::QChartView;
    std::function<void()> onUserZoom;

protected:
    // This runs after every mouse release, not only after a drag. The callback compares the range
    // with lastRange_ to tell whether the view really zoomed.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QChartView::mouseReleaseEvent(event);
        if (onUserZoom)
            onUserZoom();
    }
};

TPlotWindow::TPlotWindow(TPlotFeed *feed, QWidget *parent)
    : QWidget(parent, Qt::Window), feed_(feed), tracks_(std::make_unique<Tracks>())
{
    setObjectName(QStringLiteral("frmPlot"));
    // Closing destroys the window, so makePlotButton finds none and builds a fresh one on the next
    // click.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(feed_->title() + QStringLiteral(" - Plot"));
    chart_ = new QChart;
    chart_->legend()->setAlignment(Qt::AlignRight);
    axisX_ = new QValueAxis(chart_);
    axisX_->setTitleText(QStringLiteral("Time (s)"));
    axisX_->setLabelFormat(QStringLiteral("%.0f"));
    axisY_ = new QValueAxis(chart_);
    axisY_->setTitleText(QStringLiteral("°C"));
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    auto *view = new TPlotChartView(chart_, this);
    view_ = view;
    view_->setObjectName(QStringLiteral("chtPlot"));
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setRubberBand(QChartView::RectangleRubberBand);
    // Redrawing is needed even without a zoom, because flag areas are drawn from the current y
    // range.
    view->onUserZoom = [this] {
        if (!settingRange_ && (axisX_->min() != lastRange_.first || axisX_->max() != lastRange_.second))
            zoomed_ = true;
        redrawStepsAndSpans();
    };

    btnPause = new QPushButton(QStringLiteral("Pause"), this);
    btnPause->setObjectName(QStringLiteral("btnPause"));
    btnPause->setCheckable(true);
    connect(btnPause, &QPushButton::toggled, this, &TPlotWindow::setPaused);
    auto *btnReset = new QPushButton(QStringLiteral("Reset Zoom"), this);
    btnReset->setObjectName(QStringLiteral("btnResetZoom"));
    connect(btnReset, &QPushButton::clicked, this, &TPlotWindow::resetZoom);
    auto *btnCsv = new QPushButton(QStringLiteral("Export CSV..."), this);
    btnCsv->setObjectName(QStringLiteral("btnExportCsv"));
    connect(btnCsv, &QPushButton::clicked, this, &TPlotWindow::btnExportCsvClick);
    auto *btnPng = new QPushButton(QStringLiteral("Export PNG..."), this);
    btnPng->setObjectName(QStringLiteral("btnExportPng"));
    connect(btnPng, &QPushButton::clicked, this, &TPlotWindow::btnExportPngClick);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnPause, btnReset, btnCsv, btnPng})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *l = new QVBoxLayout(this);
    l->addLayout(buttons);
    l->addWidget(view_, 1);
    resize(900, 520);

    // Connected before the first rebuild, so channels added later also rebuild the series.
    connect(feed_, &TPlotFeed::channelsChanged, this, &TPlotWindow::rebuildSeries);
    rebuildSeries();
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &TPlotWindow::flush);
    timer_->start(kFlushMs);
}

TPlotWindow::~TPlotWindow() = default;

QLineSeries *TPlotWindow::line(int channel) const
{
    // Out-of-range channels give null; flag channels hold null here by design.
    return channel >= 0 && channel < static_cast<int>(lines_.size()) ? lines_[static_cast<size_t>(channel)] : nullptr;
}

QAreaSeries *TPlotWindow::area(int channel) const
{
    return channel >= 0 && channel < static_cast<int>(areas_.size()) ? areas_[static_cast<size_t>(channel)] : nullptr;
}

void TPlotWindow::rebuildSeries()
{
    // removeAllSeries deletes the old series. Clearing Tracks and flushed_ makes the final flush
    // replay every row of the feed.
    chart_->removeAllSeries();
    lines_.clear();
    areas_.clear();
    lastShown_.clear();
    flushed_ = 0;
    *tracks_ = {};
    tracks_->tracks.resize(feed_->channels().size());
    for (const TPlotFeed::Channel &c : feed_->channels()) {
        QLineSeries *line = nullptr;
        QAreaSeries *area = nullptr;
        if (c.kind == TPlotFeed::Kind::Flag) {
            // Two line series make the area: the upper one traces the spans, the lower one is the
            // baseline at the axis bottom.
            area = new QAreaSeries(new QLineSeries(chart_), new QLineSeries(chart_));
            area->setName(c.name);
            static const QColor hues[] = {QColor(0xE0, 0x40, 0x40), QColor(0xE0, 0x90, 0x20), QColor(0x90, 0x40, 0xD0)};
            // Counting the flags built so far picks their hue; hues repeat every 3 flags and line
            // colours every 10 lines.
            int flags = 0;  // a hue per flag
            for (QAreaSeries *a : areas_)
                flags += a != nullptr;
            QColor fill = hues[flags % 3];
            // Alpha 60 keeps the lines under a span visible.
            fill.setAlpha(60);
            area->setBrush(fill);
            area->setPen(QPen(fill.darker(), 0));
            chart_->addSeries(area);
            area->attachAxis(axisX_);
            area->attachAxis(axisY_);
        } else {
            // Distinct colours for the lines, values first in strong ones.
            static const QColor palette[] = {QColor(0x1F, 0x77, 0xB4), QColor(0x2C, 0xA0, 0x2C), QColor(0xD6, 0x27, 0x28),
                                             QColor(0xFF, 0x7F, 0x0E), QColor(0x94, 0x67, 0xBD), QColor(0x8C, 0x56, 0x4B),
                                             QColor(0xE3, 0x77, 0xC2), QColor(0x7F, 0x7F, 0x7F), QColor(0xBC, 0xBD, 0x22),
                                             QColor(0x17, 0xBE, 0xCF)};
            int lineCount = 0;
            for (QLineSeries *l : lines_)
                lineCount += l != nullptr;
            line = new QLineSeries(chart_);
            line->setName(c.name);
            chart_->addSeries(line);
            line->attachAxis(axisX_);
            line->attachAxis(axisY_);
            line->setColor(palette[lineCount % 10]);
            if (c.kind == TPlotFeed::Kind::Threshold) {
                QPen pen = line->pen();
                pen.setStyle(Qt::DashLine);
                pen.setWidthF(1.5);
                line->setPen(pen);
            } else {
                QPen pen = line->pen();
                pen.setWidthF(2);
                line->setPen(pen);
            }
        }
        lines_.push_back(line);
        areas_.push_back(area);
        lastShown_.push_back(std::nan(""));
    }
    flush();
}

void TPlotWindow::flush()
{
    // While paused, rows pile up in the feed only; flushed_ stays put, so resuming takes them all
    // at once.
    if (paused_)
        return;
    const auto &rows = feed_->rows();
    const auto &channels = feed_->channels();
    auto &store = *tracks_;
    if (flushed_ >= rows.size()) {
        updateRanges();
        return;
    }
    std::vector<QList<QPointF>> batch(channels.size());
    // holdLast marks a batch whose last point repeats the value before it. Example: fresh values
    // 5, 5, 5 give 5 (appended), 5 (appended, holdLast set) and then only a move of that second
    // point to the latest time, leaving a flat two-point segment.
    std::vector<bool> holdLast(channels.size(), false);
    for (size_t r = flushed_; r < rows.size(); ++r) {
        const TPlotFeed::Row &row = rows[r];
        store.tLast = row.t;
        for (size_t c = 0; c < channels.size(); ++c) {
            const double v = row.value[c];
            Track &tr = store.tracks[c];
            switch (channels[c].kind) {
            case TPlotFeed::Kind::Value:
                // Value channels use only rows in which the value was read.
                if (!row.fresh[c] || std::isnan(v))
                    break;
                // Repeats of the same reading move one trailing point along instead of adding.
                if (v == lastShown_[c] && holdLast[c] && !batch[c].isEmpty()) {
                    batch[c].back() = QPointF(row.t, v);
                } else if (v == lastShown_[c] && batch[c].isEmpty() && lines_[c]->count() > 1 &&
                           lines_[c]->at(lines_[c]->count() - 2).y() == v) {
                    lines_[c]->replace(lines_[c]->count() - 1, QPointF(row.t, v));
                } else {
                    batch[c].append(QPointF(row.t, v));
                    holdLast[c] = v == lastShown_[c];
                }
                lastShown_[c] = v;
                break;
            case TPlotFeed::Kind::Threshold:
                // Only a change adds corners. Example: at 40, a change to 45 at t = 12 adds (12,
                // 40) and (12, 45).
                if (std::isnan(v) || v == tr.last)
                    break;
                if (!std::isnan(tr.last))
                    tr.steps.append(QPointF(row.t, tr.last));
                tr.steps.append(QPointF(row.t, v));
                tr.last = v;
                break;
            case TPlotFeed::Kind::Flag:
                // A nonzero value opens a span and a zero closes it; repeats in either state
                // change nothing.
                if (v != 0 && std::isnan(tr.openSince))
                    tr.openSince = row.t;
                else if (v == 0 && !std::isnan(tr.openSince)) {
                    tr.spans.append({tr.openSince, row.t});
                    tr.openSince = std::nan("");
                }
                break;
            }
        }
    }
    // Points are appended once per channel per flush, so the series is updated in one call rather
    // than row by row.
    flushed_ = rows.size();
    for (size_t c = 0; c < channels.size(); ++c)
        if (!batch[c].isEmpty())
            lines_[c]->append(batch[c]);
    updateRanges();
}

void TPlotWindow::updateRanges()
{
    const auto &store = *tracks_;
    if (!zoomed_) {
        const double tLast = store.tLast;
        // Example: tLast 30 gives x 0..60 (at least 60 s are shown); tLast 700 gives x 100..700
        // (the last kFollowSpan seconds).
        const double x0 = std::max(0.0, tLast - kFollowSpan);
        const double x1 = std::max(tLast, x0 + 60.0);
        double lo = INFINITY, hi = -INFINITY;
        const auto &rows = feed_->rows();
        // Rows are ordered by time, so lower_bound finds the first row in view. The y range covers
        // non-flag values in view; with none, 0..50 is used.
        auto first = std::lower_bound(rows.begin(), rows.end(), x0,
                                      [](const TPlotFeed::Row &r, double t) { return r.t < t; });
        for (auto it = first; it != rows.end(); ++it)
            for (size_t c = 0; c < feed_->channels().size(); ++c)
                if (feed_->channels()[c].kind != TPlotFeed::Kind::Flag && !std::isnan(it->value[c])) {
                    lo = std::min(lo, it->value[c]);
                    hi = std::max(hi, it->value[c]);
                }
        if (!(lo <= hi)) {
            lo = 0;
            hi = 50;
        }
        // Example: values 20..30 give a margin of max(1, 0.8) = 1, so y is 19..31 before the nice
        // numbers are applied.
        const double margin = std::max(1.0, (hi - lo) * 0.08);
        // The flag lets the zoom callback ignore range changes made here.
        settingRange_ = true;
        axisX_->setRange(x0, x1);
        // Ticks on round seconds: 1, 2 or 5 times a power of ten, about six of them.
        const double raw = (x1 - x0) / 6;
        // Example: a 60 s span gives raw 10, decade 10 and a step of 10. A 90 s span gives raw 15
        // and a step of 20.
        const double decade = std::pow(10.0, std::floor(std::log10(raw)));
        const double step = raw <= decade ? decade : raw <= 2 * decade ? 2 * decade : raw <= 5 * decade ? 5 * decade : 10 * decade;
        axisX_->setTickType(QValueAxis::TicksDynamic);
        axisX_->setTickAnchor(0);
        axisX_->setTickInterval(step);
        axisY_->setRange(std::floor(lo - margin), std::ceil(hi + margin));
        axisY_->applyNiceNumbers();
        settingRange_ = false;
        lastRange_ = {axisX_->min(), axisX_->max()};
    }
    redrawStepsAndSpans();
}

void TPlotWindow::redrawStepsAndSpans()
{
    const auto &store = *tracks_;
    const double tEnd = store.tLast;
    // Flag spans fill the whole current y range, from bottom to top.
    const double bottom = axisY_->min(), top = axisY_->max();
    for (size_t c = 0; c < feed_->channels().size(); ++c) {
        const Track &tr = store.tracks[c];
        switch (feed_->channels()[c].kind) {
        case TPlotFeed::Kind::Value: break;
        case TPlotFeed::Kind::Threshold: {
            QList<QPointF> pts = tr.steps;
            if (!pts.isEmpty())
                pts.append(QPointF(tEnd, tr.last));
            lines_[c]->replace(pts);
            break;
        }
        case TPlotFeed::Kind::Flag: {
            // The upper outline starts at (0, bottom), rises to the top for each span and ends at
            // the newest time.
            QList<QPointF> upper{QPointF(0, bottom)};
            auto span = [&](double s, double e) {
                upper << QPointF(s, bottom) << QPointF(s, top) << QPointF(e, top) << QPointF(e, bottom);
            };
            for (const auto &[s, e] : tr.spans)
                span(s, e);
            if (!std::isnan(tr.openSince))
                span(tr.openSince, tEnd);
            upper << QPointF(std::max(tEnd, 0.0), bottom);
            areas_[c]->upperSeries()->replace(upper);
            areas_[c]->lowerSeries()->replace({QPointF(0, bottom), QPointF(std::max(tEnd, 0.0), bottom)});
            break;
        }
        }
    }
}

void TPlotWindow::setPaused(bool on)
{
    paused_ = on;
    // setPaused is also called directly, so the button is brought into step with the state here.
    if (btnPause->isChecked() != on)
        btnPause->setChecked(on);
    btnPause->setText(on ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    if (!on)
        flush();
}

void TPlotWindow::zoomTo(double t0, double t1)
{
    zoomed_ = true;
    axisX_->setRange(t0, t1);
    redrawStepsAndSpans();
}

void TPlotWindow::resetZoom()
{
    zoomed_ = false;
    // zoomReset undoes the chart's own zoom; updateRanges then sets the follow range again.
    chart_->zoomReset();
    updateRanges();
}

QString TPlotWindow::exportCsv(const QString &path) const
{
    QString error;
    // Returns an empty string on success, else the writer's message.
    if (!listfile::writeFileSafely(path, feed_->csv(), &error))
        return error;
    return QString();
}

QString TPlotWindow::exportPng(const QString &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The PNG is encoded in memory first, so only the safe writer touches the file.
    buffer.open(QIODevice::WriteOnly);
    if (!view_->grab().save(&buffer, "PNG"))
        return QStringLiteral("The picture could not be rendered.");
    QString error;
    if (!listfile::writeFileSafely(path, bytes, &error))
        return error;
    return QString();
}

void TPlotWindow::exportWithDialog(const QString &title, const QString &filter,
                                   const std::function<QString(const QString &)> &save)
{
    const QString path = QFileDialog::getSaveFileName(this, title, QString(), filter);
    // A cancelled dialog gives an empty path and nothing is saved.
    if (path.isEmpty())
        return;
    const QString error = save(path);
    if (!error.isEmpty())
        ui::showError(this, error);
}

void TPlotWindow::btnExportCsvClick()
{
    exportWithDialog(QStringLiteral("Export CSV"), QStringLiteral("CSV files (*.csv);;All files (*)"),
                     [this](const QString &path) { return exportCsv(path); });
}

void TPlotWindow::btnExportPngClick()
{
    exportWithDialog(QStringLiteral("Export PNG"), QStringLiteral("PNG pictures (*.png);;All files (*)"),
                     [this](const QString &path) { return exportPng(path); });
}

QPushButton *makePlotButton(QWidget *panel, TPlotFeed *feed)
{
    auto *b = new QPushButton(QStringLiteral("Plot"), panel);
    b->setObjectName(QStringLiteral("btnPlot"));
    b->setToolTip(QStringLiteral("Plot the values this panel reads over time"));
    QObject::connect(b, &QPushButton::clicked, panel, [panel, feed] {
        TPlotWindow *w = nullptr;
        // Only direct children with this feed count. A closed window has been deleted and is not
        // found, so a new one is built.
        for (auto *candidate : panel->findChildren<TPlotWindow *>(QString(), Qt::FindDirectChildrenOnly))
            if (candidate->feed() == feed)
                w = candidate;
        if (!w)
            w = new TPlotWindow(feed, panel);
        w->show();
        w->raise();
        w->activateWindow();
    });
    return b;
}

}  // namespace tarrow
