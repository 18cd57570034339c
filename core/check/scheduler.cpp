#include "core/check/scheduler.h"

#include <cmath>
#include <cstdlib>

#include "core/settings/effective_values.h"

namespace prv {
namespace {

constexpr long long kMinuteMs = 60 * 1000;
constexpr long long kHourMs = 60 * kMinuteMs;
constexpr long long kDayMs = 24 * kHourMs;

long long millisecondOfDay(DateTime value) { return std::llround(timeOfDay(value) * 86400000.0); }

}  // namespace

bool intervalWindowOpen(const SettingsRecord& s, DateTime now) {
    const int weekday = isoWeekday(now);
    if (!s.bWeekends && weekday >= 6) return false;
    const int hour = splitDateTime(now).hour;
    return s.iStartTime <= hour && hour < s.iEndTime;
}

bool scheduledSlotDue(const SettingsRecord& s, DateTime now) {
    const int day = isoWeekday(now) - 1;
    if (!s.abScheduleDays[day]) return false;
    // Compared in whole milliseconds: the stored values are binary fractions.
    const long long time = millisecondOfDay(now);
    // The last check counts only when it was today: a slot that fired a week
    // ago on this weekday must fire again.
    const bool lastCheckToday = std::floor(s.dLastCheck) == std::floor(now);
    const long long lastTime = millisecondOfDay(s.dLastCheck);
    for (int i = 0; i < 24; ++i) {
        const DateTime slot = s.adScheduleTimes[day][i];  // packed: read by value, never by reference
        if (slot == 0.0) continue;
        const long long slotTime = millisecondOfDay(slot);  // a slot holds 1.0 + the time of day
        const long long since = time - slotTime;
        if (since <= 0 || since >= kMinuteMs) continue;
        if (lastCheckToday && std::llabs(lastTime - slotTime) < kMinuteMs) continue;
        return true;
    }
    return false;
}

bool isCheckDue(const SettingsRecord& s, DateTime now, bool checkRequested) {
    if (checkRequested) return true;
    return s.bScheduled ? scheduledSlotDue(s, now) : intervalWindowOpen(s, now);
}

long currentIntervalSeconds(const SettingsRecord& s, bool dialUpOnline) {
    const bool useDialTime = s.bUseDialup && s.iDialTime > 0 && !dialUpOnline;
    return static_cast<long>(useDialTime ? s.iDialTime : checkIntervalMinutes(s)) * 60L;
}

bool intervalElapsed(DateTime lastCheck, DateTime now, long intervalSeconds) {
    return (now - lastCheck) * 86400.0 > static_cast<double>(intervalSeconds);
}

long long millisecondsUntilSlot(const SettingsRecord& s, DateTime now) {
    if (scheduledSlotDue(s, now)) return 0;
    const int today = isoWeekday(now) - 1;
    const long long time = millisecondOfDay(now);
    long long soonest = -1;
    // Today's later slots, then the coming days', up to this weekday next week.
    for (int ahead = 0; ahead <= 7; ++ahead) {
        const int day = (today + ahead) % 7;
        if (!s.abScheduleDays[day]) continue;
        for (int i = 0; i < 24; ++i) {
            const DateTime slot = s.adScheduleTimes[day][i];
            if (slot == 0.0) continue;
            const long long until = ahead * kDayMs + millisecondOfDay(slot) - time;
            if (until < 0) continue;  // passed (and not due): next week's turn
            if (soonest < 0 || until < soonest) soonest = until;
        }
        if (soonest >= 0 && soonest < (ahead + 1) * kDayMs - time) break;
    }
    return soonest;
}

long long millisecondsUntilIntervalElapsed(DateTime lastCheck, DateTime now, long intervalSeconds) {
    if (intervalElapsed(lastCheck, now, intervalSeconds)) return 0;
    const double until = (lastCheck - now) * 86400000.0 + static_cast<double>(intervalSeconds) * 1000.0;
    return until > 0 ? static_cast<long long>(until) : 0;
}

long long millisecondsUntilNextHour(DateTime now) {
    return kHourMs - millisecondOfDay(now) % kHourMs;
}

DateTime lastCheckForCheckIn(DateTime now, long intervalSeconds, long n) {
    if (n > intervalSeconds) return now;
    return now - static_cast<double>(intervalSeconds - n) * kOneSecond;
}

}  // namespace prv
