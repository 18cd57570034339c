#pragma once
// When a check falls due: the interval with its daily window and weekends,
// or the scheduled slots of each weekday.
#include "core/base/date_time.h"
#include "core/settings/records.h"

namespace prv {

// Interval mode: the daily window and the weekend rule allow a check now.
bool intervalWindowOpen(const SettingsRecord& s, DateTime now);

// Scheduled mode: one of today's slots was passed less than a minute ago and
// has not fired yet (the last check is not within a minute of it today).
bool scheduledSlotDue(const SettingsRecord& s, DateTime now);

// The check is due by the time rules of the mode in use, or because it was asked for.
bool isCheckDue(const SettingsRecord& s, DateTime now, bool checkRequested);

// Seconds of the current interval: iDialTime minutes while dial-up is in use
// and no connection is up, otherwise iCheckTime minutes.
long currentIntervalSeconds(const SettingsRecord& s, bool dialUpOnline);

// More than the interval has passed since lastCheck.
bool intervalElapsed(DateTime lastCheck, DateTime now, long intervalSeconds);

// The last-check time that makes the next check fall due in n seconds; when
// n exceeds the interval, one full interval from now.
DateTime lastCheckForCheckIn(DateTime now, long intervalSeconds, long n);

}  // namespace prv
