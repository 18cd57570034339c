#pragma once
// Drives the check cycle's 300 ms tick without waking an idle program: while
// the tick has work it runs every 300 ms; otherwise the timer sleeps as many
// ticks as the cycle says nothing can happen, and the tick is told how many
// passed. Just before the event loop waits, the pacer asks again, so whatever
// an event changed (a request, the properties, a resume) is seen before the
// program sleeps.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

namespace prv {

class TickPacer final : public QObject {
public:
    static constexpr int kTickMilliseconds = 300;

    // idleTicks: ticks from now until the tick can have something to do (>= 1).
    // tick: runs the tick for that many elapsed ticks.
    TickPacer(std::function<int()> idleTicks, std::function<void(int)> tick,
              QObject* parent = nullptr);
    ~TickPacer() override;

    void start();
    void stop();
    bool active() const { return started_; }
    // Times the timer has fired (the program's own wake-ups for the tick).
    long long wakeUps() const { return wakeUps_; }
    // Milliseconds the timer is set to wait from its last start; -1 when stopped.
    int armedMilliseconds() const { return timer_.isActive() ? timer_.interval() : -1; }

private:
    void arm();
    void fire();

    std::function<int()> idleTicks_;
    std::function<void(int)> tick_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastTickAt_ = 0;  // on clock_
    qint64 armedFor_ = -1;   // the moment the timer is set for, on clock_
    bool started_ = false;
    bool ticking_ = false;
    long long wakeUps_ = 0;
    QMetaObject::Connection beforeWait_;
};

}  // namespace prv
