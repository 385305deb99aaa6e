#pragma once
// Runs of a message list on the user-interface thread (send all, send a sequence, send
// continuously), shared by the expert windows.
//
// - begin()/end() bracket a run; running() tells the window to keep its send buttons, row
//   commands and file commands out of the way, so that nothing re-enters while a run waits.
// - wait(ms) is the per-message delay: it keeps the window painting and its buttons working (a
//   nested event loop with a timer) instead of sleeping. A stop request ends the wait at once.
// - letInputThrough() is the continuous loop's once-per-pass look at pending input; a pass that
//   sent nothing sleeps until the next event instead of spinning the processor.
// - requestStop() is what the "Stop Sequencing" click (or closing the window) calls.

#include <QObject>
#include <QPointer>

class QEventLoop;

namespace tarrow::expert {

class RunControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool running() const { return running_; }
    // Starts a run; false (and nothing changes) when one is already running.
    bool begin();
    void end();

    void requestStop();
    bool stopRequested() const { return stop_; }

    // Waits ms milliseconds while pending events are handled. Returns false when a stop was
    // requested before or during the wait.
    bool wait(int ms);
    // Handles pending input once; when idle, waits for the next event first.
    void letInputThrough(bool idle);

signals:
    void runningChanged(bool running);

private:
    bool running_ = false;
    bool stop_ = false;
    QPointer<QEventLoop> loop_;
};

}  // namespace tarrow::expert
