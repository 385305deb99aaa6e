/*
 * Shows hours, minutes and optionally seconds on an LCD number as "HH:MM" or "HH:MM:SS". Each
 * setter stores its field and rebuilds the whole text, so fields can be set in any order.
 */
#include "panels/common/ClockDisplay.h"

#include "panels/common/DigitDisplay.h"

#include <algorithm>

namespace tarrow::ui {

namespace {

QString twoDigits(int v)
{
    // Values are clamped, not checked as time: 75 shows "75" and -3 shows "00".
    return QString::number(std::clamp(v, 0, 99)).rightJustified(2, QLatin1Char('0'));
}

}  // namespace

TClockDisplay::TClockDisplay(bool showSeconds, QWidget *parent)
    : QLCDNumber(parent), showSeconds_(showSeconds)
{
    // Eight positions fit "HH:MM:SS" and five fit "HH:MM", each colon taking one position.
    setDigitCount(showSeconds_ ? 8 : 5);
    styleInstrument(this);
    refresh();
}

void TClockDisplay::setTime(int hours, int minutes, int seconds)
{
    hours_ = hours;
    minutes_ = minutes;
    seconds_ = seconds;
    refresh();
}

void TClockDisplay::setHours(int hours) { hours_ = hours; refresh(); }
void TClockDisplay::setMinutes(int minutes) { minutes_ = minutes; refresh(); }
void TClockDisplay::setSeconds(int seconds) { seconds_ = seconds; refresh(); }

void TClockDisplay::refresh()
{
    text_ = twoDigits(hours_) + QLatin1Char(':') + twoDigits(minutes_);
    if (showSeconds_)
        text_ += QLatin1Char(':') + twoDigits(seconds_);
    display(text_);
}

QSize TClockDisplay::sizeHint() const
{
    return {showSeconds_ ? 170 : 110, 40};
}

}  // namespace tarrow::ui
