#pragma once
// Time as the virtual devices see it: milliseconds since the virtual board started. Tests can
// freeze it and move it on by hand so that clocks, timers and drifting sensors are repeatable.

#include <QDateTime>
#include <QElapsedTimer>
#include <cstdint>

namespace tarrow::sim {

class SimClock {
public:
    SimClock() { timer_.start(); startWall_ = QDateTime::currentDateTime(); }

    int64_t nowMs() const { return frozen_ ? frozenAt_ : offset_ + timer_.elapsed(); }
    // Local wall-clock time at the start of the virtual board plus nowMs().
    QDateTime wallTime() const { return startWall_.addMSecs(nowMs()); }

    void freeze() { frozenAt_ = nowMs(); frozen_ = true; }
    void advance(int64_t ms) { if (frozen_) frozenAt_ += ms; else offset_ += ms; }
    void setStartWallTime(const QDateTime &t) { startWall_ = t; }

private:
    QElapsedTimer timer_;
    QDateTime startWall_;
    int64_t offset_ = 0;
    int64_t frozenAt_ = 0;
    bool frozen_ = false;
};

}  // namespace tarrow::sim
