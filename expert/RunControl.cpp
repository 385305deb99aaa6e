/*
 * Brackets a run and supplies its interruptible delay: begin and end flip the running flag and
 * emit runningChanged, requestStop sets the stop flag and quits any wait in progress, and wait
 * spins a local event loop until its timer fires or a stop quits it.
 */
#include "expert/RunControl.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace tarrow::expert {

bool RunControl::begin()
{
    if (running_)
        return false;
    running_ = true;
    stop_ = false;
    emit runningChanged(true);
    return true;
}

void RunControl::end()
{
    if (!running_)
        return;
    running_ = false;
    stop_ = false;
    emit runningChanged(false);
}

void RunControl::requestStop()
{
    if (!running_)
        return;
    stop_ = true;
    if (loop_)
        loop_->quit();
}

bool RunControl::wait(int ms)
{
    if (stop_)
        return false;
    if (ms <= 0)
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The pointer lets requestStop quit this loop early, and it is cleared once the wait ends.
    loop_ = &loop;
    timer.start(ms);
    loop.exec();
    loop_ = nullptr;
    return !stop_;
}

void RunControl::letInputThrough(bool idle)
{
    QCoreApplication::processEvents(idle ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

}  // namespace tarrow::expert
