#pragma once
// Deferred steps on the Qt event loop of the thread that owns this object.
#include <QObject>

#include "core/ports/event_loop.h"

namespace prv {

class QtEventLoop final : public QObject, public EventLoop {
public:
    explicit QtEventLoop(QObject* parent = nullptr) : QObject(parent) {}
    void post(std::function<void()> task) override;
    void postDelayed(int milliseconds, std::function<void()> task) override;
};

}  // namespace prv
