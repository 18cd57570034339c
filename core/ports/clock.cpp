/*
 * Reads the system time as local calendar parts and blocks the calling thread for waits.
 */
#include "core/ports/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace prv {

DateTime SystemClock::now() const {
    using namespace std::chrono;
    const auto tp = system_clock::now();
    const std::time_t t = system_clock::to_time_t(tp);
    std::tm local{};
    localtime_r(&t, &local);
    // The calendar parts stop at whole seconds, so the milliseconds come from the same reading:
    // 1500 ms since the epoch leaves 500.
    const auto ms = duration_cast<milliseconds>(tp.time_since_epoch()).count() % 1000;
    DateTimeParts p;
    p.year = local.tm_year + 1900;
    p.month = local.tm_mon + 1;
    p.day = local.tm_mday;
    p.hour = local.tm_hour;
    p.minute = local.tm_min;
    p.second = local.tm_sec;
    p.millisecond = static_cast<int>(ms);
    return makeDateTime(p);
}

void SystemClock::waitMilliseconds(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace prv
