#pragma once
// The RT0001 real-time clock/calendar: sixteen registers behind an auto-incrementing pointer that
// wraps from 0x0F to 0x00.
//
//  0x00 control/status 1   bit 7 TEST, bit 5 STOP, bit 3 TESTC (other bits read 0)
//  0x01 control/status 2   bit 4 TI/TP, bit 3 AF, bit 2 TF, bit 1 AIE, bit 0 TIE (other bits read 0)
//  0x02 seconds            bit 7 clock integrity (1 = not guaranteed), bits 6..0 BCD
//  0x03 minutes            bits 6..0 BCD
//  0x04 hours              bits 5..0 BCD, 0..23
//  0x05 day                bits 5..0 BCD, 1..31
//  0x06 weekday            bits 2..0, 1 = Sunday .. 7 = Saturday (0 also counts as Sunday)
//  0x07 month/century      bit 7 century (set for 19xx), bits 4..0 BCD month
//  0x08 years              BCD 00..99
//  0x09..0x0C alarm        minute, hour, day, weekday; bit 7 set = that field does not take part
//  0x0D CLKOUT control     stored as written
//  0x0E timer control      bit 7 timer enabled, bits 1..0 frequency: 4096 Hz, 64 Hz, 1 Hz, 1/60 Hz
//  0x0F timer              countdown reload value
//
// Behaviour the real device leaves to us:
//  - Time runs from the virtual board's wall clock (SimClock::wallTime) as of the first access,
//    which is the time the board started plus the time since; the integrity bit starts clear.
//  - Counting is second by second with carries through minutes, hours, days (month lengths with
//    a leap year every fourth year of the two-digit year), months and years; the century bit
//    flips when the year wraps from 99 to 00. A field that holds a value beyond its range (such as
//    seconds 0x7F) keeps it until its next count, which takes it to its lowest value and carries.
//  - The weekday counts 1..7 and wraps from 7 to 1; a 0 written counts on to 2 like a 1.
//  - Writing the seconds register restarts the second's fraction. While STOP is set time stands.
//  - A multi-byte read sees the time as of the start of the read (no rollover between bytes).
//  - AF and TF are set by the device; writing 0 clears them, writing 1 leaves them as they are.
//  - The alarm: each time the minute changes by counting, AF sets when at least one alarm field
//    takes part and every one that does matches the current minute, hour, day and weekday.
//  - The countdown timer runs while bit 7 of 0x0E is set and 0x0F is not 0: every 0x0F periods of
//    the selected frequency, counted from the last write of 0x0E or 0x0F, TF sets. 0x0F reads
//    back the reload value, not the running count (see timerCount()).
//  - Registers 0x09..0x0F read back exactly what was written. At start: alarms 0x80 (all off),
//    CLKOUT 0x80, timer control 0x03, timer 0x00.

#include "sim/RegisterFileDevice.h"

#include <QDateTime>

namespace tarrow::sim {

class RT0001Device : public RegisterFileDevice {
public:
    explicit RT0001Device(QString model = QStringLiteral("RT0001"));

    bool write(std::span<const uint8_t> bytes) override;
    bool read(std::span<uint8_t> out) override;

    // For tests: the registers as they stand now (time brought up to date), and the timer's
    // running count.
    uint8_t current(int r);
    int timerCount();

protected:
    void writeRegister(int r, uint8_t v) override;

private:
    void sync();           // brings time, alarm and timer up to the board's time
    void start();          // seeds the registers from the wall clock at the first access
    void countSeconds(int64_t n);
    void countMinute();    // one minute has passed: carry upward, then check the alarm
    void checkAlarm();
    int64_t timerPeriodTicks(int64_t ms) const;  // timer periods elapsed in ms at the selected frequency

    bool started_ = false;
    int64_t secondStartMs_ = 0;   // board time at which the current second began
    int64_t timerStartMs_ = 0;    // board time at which the countdown (re)started
    int64_t timerFired_ = 0;      // countdowns completed since timerStartMs_
};

}  // namespace tarrow::sim
