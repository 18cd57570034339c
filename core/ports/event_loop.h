#pragma once
// Deferred work on the user-interface thread. The check cycle uses it where the
// original program started a short-lived thread or waited: the step runs after
// the current event has been handled, keeping the order of the steps.
#include <functional>

namespace prv {

class EventLoop {
public:
    virtual ~EventLoop() = default;
    virtual void post(std::function<void()> task) = 0;
    virtual void postDelayed(int milliseconds, std::function<void()> task) = 0;
};

}  // namespace prv
