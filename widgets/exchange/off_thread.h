#pragma once
// Runs work that waits on a server on a thread of its own while the windows
// go on painting; the user's input waits until it is done, so nothing the
// work relies on can go meanwhile.
#include <QEventLoop>
#include <QMetaObject>
#include <thread>
#include <utility>

namespace prv {

template <typename Work>
auto waitOffThread(Work work) -> decltype(work()) {
    QEventLoop loop;
    decltype(work()) result{};
    std::thread worker([&] {
        result = work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return result;
}

}  // namespace prv
