#pragma once
// Waits for a condition in a real event loop. Unlike processEvents, the loop
// blocks between events as the program's own loop does, so what the program
// does just before it sleeps (the tick sets its next wake-up) happens here too.
#include <QCoreApplication>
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
    poll.setSingleShot(true);
    QObject::connect(&poll, &QTimer::timeout, &loop, &QEventLoop::quit);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        poll.start(5);
        loop.exec();
        // Deferred deletes the test itself caused run only at its own level.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

}  // namespace prv::test
