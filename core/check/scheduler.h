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

// When the time rules can next change their answer, in milliseconds from now,
// for a tick that sleeps while nothing can fall due. Early is harmless (the
// tick asks again), late is not, so each is the first moment the rule can
// hold, never after it.

// Scheduled mode: 0 while a slot is due; otherwise until the next slot of a
// checked weekday passes; -1 when no slot is in use on any checked day.
long long millisecondsUntilSlot(const SettingsRecord& s, DateTime now);

// Until more than the interval has passed since lastCheck; 0 once it has.
long long millisecondsUntilIntervalElapsed(DateTime lastCheck, DateTime now, long intervalSeconds);

// Until the next full hour: the daily window and the weekday change only there.
long long millisecondsUntilNextHour(DateTime now);

// The last-check time that makes the next check fall due in n seconds; when
// n exceeds the interval, one full interval from now.
DateTime lastCheckForCheckIn(DateTime now, long intervalSeconds, long n);

}  // namespace prv
