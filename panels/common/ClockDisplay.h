#pragma once
// An instrument-style digital clock: hours, minutes and (optionally) seconds as seven-segment
// digits, "HH:MM:SS" or "HH:MM". It shows the values it is given and does not run by itself;
// values outside a clock's range (79 seconds) are shown as they are, two digits each.

#include <QLCDNumber>

namespace tarrow::ui {

class TClockDisplay : public QLCDNumber {
    Q_OBJECT
public:
    explicit TClockDisplay(bool showSeconds = true, QWidget *parent = nullptr);

    void setTime(int hours, int minutes, int seconds = 0);
    void setHours(int hours);
    void setMinutes(int minutes);
    void setSeconds(int seconds);
    int hours() const { return hours_; }
    int minutes() const { return minutes_; }
    int seconds() const { return seconds_; }
    bool showsSeconds() const { return showSeconds_; }
    // What the display shows, e.g. "12:05:45".
    QString text() const { return text_; }

    QSize sizeHint() const override;

private:
    void refresh();

    bool showSeconds_;
    int hours_ = 0, minutes_ = 0, seconds_ = 0;
    QString text_;
};

}  // namespace tarrow::ui
