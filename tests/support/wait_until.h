#pragma once
// Waits for a condition in a real event loop. Unlike processEvents, the loop
// blocks between events as the program's own loop does, so what the program
// does just before it sleeps (the tick sets its next wake-up) happens here too.
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace prv::test {

// False when the condition never held within a generous limit (a hang, not
// a measurement).
inline bool waitUntil(const std::function<bool()>& done, int limitMs = 60000) {
    QDeadlineTimer deadline(limitMs);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired()) loop.quit();
    });
    poll.start(5);
    // A quit of the application ends every running loop, this one too.
    while (!done()) {
        if (deadline.hasExpired()) return false;
        loop.exec();
    }
    return true;
}

}  // namespace prv::test
