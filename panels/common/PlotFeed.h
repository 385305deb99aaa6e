#pragma once
// What a panel hands to its plot window: named channels and the run of samples. A panel declares
// its channels once (temperatures it reads, the thresholds it holds, the flags it knows), sets
// their current values after each read and calls sample() to add a row at the current time.
// Widget-free and cheap to feed: sample() only appends to the run, the plot window (PlotWindow.h)
// picks up new rows on its own pace.
//
// The run is kept whole for the CSV export. Rows whose channels all equal the previous row's are
// stored at most every 0.1 s, so a tight poll loop does not pile up identical rows.

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace tarrow {

class TPlotFeed : public QObject {
    Q_OBJECT
public:
    enum class Kind { Value, Threshold, Flag };
    struct Channel {
        QString name;
        Kind kind;
    };
    struct Row {
        double t;                   // seconds since the first row
        std::vector<double> value;  // per channel; NaN where not known yet; flags 0 or 1
        std::vector<bool> fresh;    // per channel: read for this row (values); set since the last row
    };

    explicit TPlotFeed(const QString &title, QObject *parent = nullptr);

    const QString &title() const { return title_; }
    int addChannel(const QString &name, Kind kind);
    const std::vector<Channel> &channels() const { return channels_; }

    // The current value of a channel (flags: 0 or 1); marks a value channel read for the next row.
    void set(int channel, double value);
    void setFlag(int channel, bool on) { set(channel, on ? 1.0 : 0.0); }
    // The channel's current value (NaN until set).
    double current(int channel) const { return current_.at(static_cast<size_t>(channel)); }
    // Adds a row at the current time with every channel's current value.
    void sample();

    const std::vector<Row> &rows() const { return rows_; }
    // The clock in seconds (a monotonic timer by default); tests give the board's clock.
    void setClock(std::function<double()> seconds) { clock_ = std::move(seconds); }

    // "Time (s),<channel>,...": one line per row, '.' as decimal separator, flags 0/1, unknown
    // values empty.
    QByteArray csv() const;

signals:
    // A channel was added (the plot window rebuilds its series).
    void channelsChanged();

private:
    QString title_;
    std::vector<Channel> channels_;
    std::vector<double> current_;
    std::vector<bool> fresh_;
    std::vector<Row> rows_;
    std::function<double()> clock_;
    double t0_ = 0;
    bool started_ = false;
};

}  // namespace tarrow
