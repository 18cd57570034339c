#pragma once
// The wall clock, passed in so that schedules and identifiers can be tested
// with a fixed time.
#include "core/base/date_time.h"

namespace prv {

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time now.
    virtual DateTime now() const = 0;
    // Lets at least this much time pass (used between identifiers made in a row).
    virtual void waitMilliseconds(int ms) = 0;
};

// The real clock (local time of the process's time zone).
class SystemClock final : public Clock {
public:
    DateTime now() const override;
    void waitMilliseconds(int ms) override;
};

// A clock that stands still until told to move; for tests and replays.
class ManualClock final : public Clock {
public:
    explicit ManualClock(DateTime start) : now_(start) {}
    DateTime now() const override { return now_; }
    void waitMilliseconds(int ms) override { now_ += ms / 86400000.0; }
    void set(DateTime t) { now_ = t; }
    void advanceSeconds(double s) { now_ += s / 86400.0; }

private:
    DateTime now_;
};

}  // namespace prv
