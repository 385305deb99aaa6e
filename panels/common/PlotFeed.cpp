/*
 * Holds a panel's channels and the run of sampled rows. set writes current_ and marks the channel
 * in fresh_. sample copies both into a new row, timed from the first sample, and then clears
 * fresh_. addChannel pads every existing row, so each row keeps one entry per channel. csv renders
 * the whole run.
 */
#include "panels/common/PlotFeed.h"

#include <QElapsedTimer>
#include <cmath>
#include <limits>
#include <memory>

namespace tarrow {

namespace {
constexpr double kRepeatInterval = 0.1;  // s between stored rows that repeat the previous one
}

TPlotFeed::TPlotFeed(const QString &title, QObject *parent) : QObject(parent), title_(title)
{
    // The timer lives in a shared_ptr captured by the lambda, so every copy of clock_ keeps it
    // alive. Nanoseconds are converted to seconds.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    clock_ = [timer] { return static_cast<double>(timer->nsecsElapsed()) / 1e9; };
}

int TPlotFeed::addChannel(const QString &name, Kind kind)
{
    channels_.push_back({name, kind});
    // A new channel is NaN until set, and rows taken before it existed get NaN too, which csv
    // writes as an empty field.
    current_.push_back(std::numeric_limits<double>::quiet_NaN());
    fresh_.push_back(false);
    for (Row &r : rows_) {
        r.value.push_back(std::numeric_limits<double>::quiet_NaN());
        r.fresh.push_back(false);
    }
    emit channelsChanged();
    return static_cast<int>(channels_.size()) - 1;
}

void TPlotFeed::set(int channel, double value)
{
    // An out-of-range channel index is silently ignored.
    if (channel < 0 || channel >= static_cast<int>(channels_.size()))
        return;
    current_[static_cast<size_t>(channel)] = value;
    fresh_[static_cast<size_t>(channel)] = true;
}

void TPlotFeed::sample()
{
    const double now = clock_();
    if (!started_) {
        t0_ = now;
        started_ = true;
    }
    const double t = now - t0_;
    if (!rows_.empty()) {
        const Row &last = rows_.back();
        // A row is dropped only if it comes within 0.1 s of the last row and every value matches,
        // NaN counting as equal to NaN. Example: last row at 2.00 s; an unchanged sample at 2.05 s
        // is dropped, one at 2.10 s is stored.
        bool same = t - last.t < kRepeatInterval;
        for (size_t i = 0; same && i < current_.size(); ++i) {
            const double a = current_[i], b = last.value[i];
            same = a == b || (std::isnan(a) && std::isnan(b));
        }
        if (same) {
            // Fresh marks are cleared even for a dropped row, so those reads are not carried into
            // the next stored row.
            std::fill(fresh_.begin(), fresh_.end(), false);
            return;
        }
    }
    rows_.push_back({t, current_, fresh_});
    std::fill(fresh_.begin(), fresh_.end(), false);
}

QByteArray TPlotFeed::csv() const
{
    QByteArray out = "Time (s)";
    for (const Channel &c : channels_) {
        QString name = c.name;
        // Names are always quoted, with embedded quotes doubled as CSV requires.
        name.replace(QLatin1Char('"'), QLatin1String("\"\""));
        out += ",\"" + name.toUtf8() + '"';
    }
    out += "\r\n";
    for (const Row &r : rows_) {
        // Time has 3 decimals and values 10 significant digits. A flag writes 1 for any nonzero
        // value.
        out += QByteArray::number(r.t, 'f', 3);
        for (size_t i = 0; i < channels_.size(); ++i) {
            out += ',';
            const double v = r.value[i];
            // An unknown value leaves an empty field; the comma has already been written.
            if (std::isnan(v))
                continue;
            out += channels_[i].kind == Kind::Flag ? QByteArray(v != 0 ? "1" : "0") : QByteArray::number(v, 'g', 10);
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace tarrow
