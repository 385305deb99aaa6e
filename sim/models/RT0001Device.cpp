/*
 * Brings the register file up to the board's time only when it is touched: each bus read or write
 * and each test accessor calls sync first. On the first call, sync seeds the registers from the
 * wall clock. It then counts whole elapsed seconds into the BCD time registers and sets TF for
 * each newly completed countdown. countSeconds batches seconds and hands each minute carry to
 * countMinute, which rolls the calendar and then checks the alarm. writeRegister masks the
 * writable bits of each register and restarts the second fraction or the timer phase where a write
 * moves them.
 */
#include "sim/models/RT0001Device.h"

#include "sim/SimClock.h"

#include <algorithm>

namespace tarrow::sim {

namespace {

constexpr int kSeconds = 0x02, kMinutes = 0x03, kHours = 0x04, kDay = 0x05, kWeekday = 0x06, kMonth = 0x07,
              kYear = 0x08, kAlarmMinute = 0x09, kAlarmHour = 0x0A, kAlarmDay = 0x0B, kAlarmWeekday = 0x0C,
              kTimerControl = 0x0E, kTimer = 0x0F;
constexpr uint8_t kStop = 0x20, kAF = 0x08, kTF = 0x04, kVL = 0x80, kCentury = 0x80, kAlarmOff = 0x80,
                  kTimerEnabled = 0x80;

int decode(uint8_t b)
{
    // Each nibble is clamped to 9, so a non-BCD value still decodes: 0x7F gives 7*10+9 = 79, which
    // is past 59, so the next count wraps it and carries.
    return std::min(b >> 4, 9) * 10 + std::min(b & 0x0F, 9);
}

uint8_t encode(int n)
{
    // Reduces n into 0..99 even when it is negative: -1 becomes 99, which encodes as 0x99, and 45
    // encodes as 0x45.
    n = ((n % 100) + 100) % 100;
    return static_cast<uint8_t>((n / 10) * 16 + n % 10);
}

int daysInMonth(int month, int year)
{
    switch (month) {
    // The leap rule looks only at the two-digit year, so year 00 counts as a leap year.
    case 2: return year % 4 == 0 ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;  // also for a month register holding no valid month
    }
}

int weekdayNumber(uint8_t v)
{
    const int w = v & 7;
    return w == 0 ? 1 : w;  // 0 is taken as Sunday like 1
}

RegisterFileLayout clockLayout()
{
    RegisterFileLayout l;
    l.size = 16;
    l.increment = RegisterFileLayout::Increment::Always;
    // Day, weekday and month start at 1. The alarms and CLKOUT start at 0x80 (off), and timer
    // control at 0x03 (1/60 Hz).
    l.resetValues = {0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01,
                     0x00, 0x80, 0x80, 0x80, 0x80, 0x80, 0x03, 0x00};
    return l;
}

}  // namespace

RT0001Device::RT0001Device(QString model)
    : RegisterFileDevice(std::move(model), clockLayout())
{
}

static int64_t boardNow(const SimClock *clock)
{
    return clock ? clock->nowMs() : 0;
}

void RT0001Device::start()
{
    started_ = true;
    const QDateTime t = clock() ? clock()->wallTime() : QDateTime::currentDateTime();
    const int64_t now = boardNow(clock());
    // Backdated by the wall clock's milliseconds so the first rollover matches the wall clock:
    // wall time 12:00:05.300 at board 1000 ms gives 700, and seconds reach 06 at board 1700 ms.
    secondStartMs_ = now - t.time().msec();
    timerStartMs_ = now;
    timerFired_ = 0;
    const QDate d = t.date();
    setReg(kSeconds, encode(t.time().second()));
    setReg(kMinutes, encode(t.time().minute()));
    setReg(kHours, encode(t.time().hour()));
    setReg(kDay, encode(d.day()));
    // Qt numbers Monday 1 to Sunday 7, so %7+1 maps Sunday to 1, Monday to 2 and Saturday to 7.
    setReg(kWeekday, static_cast<uint8_t>(d.dayOfWeek() % 7 + 1));  // 1 = Sunday .. 7 = Saturday
    // The century bit is set for an odd century: 1999 gives 19 and sets it, 2024 gives 20 and
    // clears it.
    setReg(kMonth, static_cast<uint8_t>(encode(d.month()) | ((d.year() / 100) % 2 ? kCentury : 0)));
    setReg(kYear, encode(d.year() % 100));
}

void RT0001Device::sync()
{
    if (!started_)
        start();
    const int64_t now = boardNow(clock());
    // While STOP is set, the second's start follows the board time, so no seconds pile up and
    // counting resumes with a fresh second once STOP clears.
    if (reg(0x00) & kStop) {
        secondStartMs_ = now;
    } else if (now - secondStartMs_ >= 1000) {
        // For example, 2500 ms elapsed counts 2 seconds and moves the start by 2000 ms, keeping
        // the 500 ms already spent in the current second.
        const int64_t n = (now - secondStartMs_) / 1000;
        secondStartMs_ += n * 1000;
        countSeconds(n);
    }
    const uint8_t reload = reg(kTimer);
    if ((reg(kTimerControl) & kTimerEnabled) && reload != 0) {
        // Countdowns done are elapsed ticks divided by the reload: at 1 Hz with reload 10, 25 s
        // gives 2. TF sets only when this number grows, so clearing TF holds until the next
        // countdown completes.
        const int64_t completed = timerPeriodTicks(now - timerStartMs_) / reload;
        if (completed > timerFired_) {
            timerFired_ = completed;
            setReg(0x01, reg(0x01) | kTF);
        }
    }
}

int64_t RT0001Device::timerPeriodTicks(int64_t ms) const
{
    switch (reg(kTimerControl) & 3) {
    case 0: return ms * 4096 / 1000;
    case 1: return ms * 64 / 1000;
    case 2: return ms / 1000;
    default: return ms / 60000;
    }
}

void RT0001Device::countSeconds(int64_t n)
{
    // Seconds are added in one step up to 59, then one count wraps and carries. From 10 with n =
    // 100: step 49 reaches 59, the wrap leaves 50, and the last step gives 50 with one minute
    // carried.
    while (n > 0) {
        const int s = decode(reg(kSeconds) & 0x7F);
        // The integrity bit is carried through every count unchanged.
        const uint8_t vl = reg(kSeconds) & kVL;
        if (s < 59) {
            const int step = static_cast<int>(std::min<int64_t>(n, 59 - s));
            setReg(kSeconds, static_cast<uint8_t>(vl | encode(s + step)));
            n -= step;
        } else {
            setReg(kSeconds, vl);
            --n;
            countMinute();
        }
    }
}

void RT0001Device::countMinute()
{
    const int minute = decode(reg(kMinutes) & 0x7F);
    if (minute < 59) {
        setReg(kMinutes, encode(minute + 1));
    } else {
        setReg(kMinutes, 0);
        const int hour = decode(reg(kHours) & 0x3F);
        if (hour < 23) {
            setReg(kHours, encode(hour + 1));
        } else {
            setReg(kHours, 0);
            const int w = reg(kWeekday) & 7;
            // A weekday of 7 wraps to 1; 0 is treated as 1 and becomes 2.
            setReg(kWeekday, static_cast<uint8_t>(w >= 7 ? 1 : std::max(w, 1) + 1));
            const uint8_t century = reg(kMonth) & kCentury;
            const int month = decode(reg(kMonth) & 0x1F);
            const int year = decode(reg(kYear));
            const int day = decode(reg(kDay) & 0x3F);
            if (day < daysInMonth(month, year)) {
                setReg(kDay, encode(day + 1));
            } else {
                setReg(kDay, 1);
                if (month < 12) {
                    setReg(kMonth, static_cast<uint8_t>(century | encode(month + 1)));
                } else if (year < 99) {
                    setReg(kMonth, static_cast<uint8_t>(century | 1));
                    setReg(kYear, encode(year + 1));
                } else {
                    // December of year 99 rolls over to January 00 and flips the century bit.
                    setReg(kMonth, static_cast<uint8_t>((century ^ kCentury) | 1));
                    setReg(kYear, 0);
                }
            }
        }
    }
    // Runs after every minute count, not only when the hour or date changes.
    checkAlarm();
}

void RT0001Device::checkAlarm()
{
    bool any = false;
    bool match = true;
    // An alarm field with bit 7 set is skipped. Any other field takes part and must match. If all
    // four fields are off, AF is left unchanged.
    auto field = [&](int alarmReg, bool equal) {
        if (reg(alarmReg) & kAlarmOff)
            return;
        any = true;
        match = match && equal;
    };
    // The comparisons use the masked raw register bits, not decoded numbers.
    field(kAlarmMinute, (reg(kAlarmMinute) & 0x7F) == (reg(kMinutes) & 0x7F));
    field(kAlarmHour, (reg(kAlarmHour) & 0x3F) == (reg(kHours) & 0x3F));
    field(kAlarmDay, (reg(kAlarmDay) & 0x3F) == (reg(kDay) & 0x3F));
    field(kAlarmWeekday, weekdayNumber(reg(kAlarmWeekday)) == weekdayNumber(reg(kWeekday)));
    if (any && match)
        setReg(0x01, reg(0x01) | kAF);
}

bool RT0001Device::write(std::span<const uint8_t> bytes)
{
    // Syncing before the write makes the written value replace up-to-date time, so the elapsed
    // time is not counted over it afterwards.
    sync();
    return RegisterFileDevice::write(bytes);
}

bool RT0001Device::read(std::span<uint8_t> out)
{
    // One sync before the whole transfer makes every byte of a multi-byte read reflect the same
    // instant.
    sync();
    return RegisterFileDevice::read(out);
}

void RT0001Device::writeRegister(int r, uint8_t v)
{
    const int64_t now = boardNow(clock());
    switch (r) {
    case 0x00:
        setReg(r, v & 0xA8);
        break;
    // The mask 0x13 keeps TI/TP, AIE and TIE from the write. AF and TF become old AND written:
    // with AF set, writing 0x08 keeps it and 0x00 clears it, and a 1 never sets a clear flag.
    case 0x01:
        // AF and TF only clear by writing 0; a 1 leaves them as they are.
        setReg(r, static_cast<uint8_t>((v & 0x13) | (reg(r) & v & (kAF | kTF))));
        break;
    case kSeconds:
        setReg(r, v);
        secondStartMs_ = now;
        break;
    case kMinutes: setReg(r, v & 0x7F); break;
    case kHours: setReg(r, v & 0x3F); break;
    case kDay: setReg(r, v & 0x3F); break;
    case kWeekday: setReg(r, v & 0x07); break;
    case kMonth: setReg(r, v & 0x9F); break;
    // Writing either timer register restarts the countdown phase and its count of completed
    // countdowns.
    case kTimerControl:
    case kTimer:
        setReg(r, v);
        timerStartMs_ = now;
        timerFired_ = 0;
        break;
    default:
        setReg(r, v);
        break;
    }
}

uint8_t RT0001Device::current(int r)
{
    sync();
    // Masking keeps the index inside the 16 registers.
    return reg(r & 0x0F);
}

int RT0001Device::timerCount()
{
    sync();
    const int reload = reg(kTimer);
    if (!(reg(kTimerControl) & kTimerEnabled) || reload == 0)
        return reload;
    // The remaining count is the reload minus the ticks into the current countdown: reload 10
    // after 23 ticks reads 7, and just after a completion it reads the full reload.
    return reload - static_cast<int>(timerPeriodTicks(boardNow(clock()) - timerStartMs_) % reload);
}

}  // namespace tarrow::sim
