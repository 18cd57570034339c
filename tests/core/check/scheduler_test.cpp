/*
 * Tests the rules that decide when a check is due: the daily window, weekends, scheduled slots,
 * the length of the interval and the delay before a first check. Settings and a moment are passed
 * straight to the scheduler's functions, with no clock or cycle between. The dates lie around
 * Monday 28 December 2026, as the weekday decides several results.
 */
#include "core/check/scheduler.h"

#include <gtest/gtest.h>

namespace prv {
namespace {

// 2026-12-28 is a Monday.
DateTime at(int day, int hour, int minute, int second = 0) {
    return makeDateTime({2026, 12, day, hour, minute, second, 0});
}

SettingsRecord intervalSettings() {
    // Value initialization sets the fields not named below to zero, so slots and dial-up stay off
    // unless a test turns them on.
    SettingsRecord s{};
    s.iCheckTime = 10;
    s.iStartTime = 8;
    s.iEndTime = 17;
    s.bWeekends = 1;
    return s;
}

TEST(Scheduler, DailyWindowAndWeekends) {
    struct Case {
        const char* name;
        DateTime now;
        bool weekends;
        bool due;
    } cases[] = {
        {"before the window", at(28, 7, 59), true, false},
        {"window opens", at(28, 8, 0), true, true},
        {"last minute", at(28, 16, 59, 59), true, true},
        {"window closed at 17:00", at(28, 17, 0), true, false},
        {"saturday with weekends", at(26, 10, 0), true, true},
        {"saturday without weekends", at(26, 10, 0), false, false},
        {"sunday without weekends", at(27, 10, 0), false, false},
        {"friday without weekends", at(25, 10, 0), false, true},
    };
    for (const Case& c : cases) {
        SettingsRecord s = intervalSettings();
        s.bWeekends = c.weekends;
        EXPECT_EQ(isCheckDue(s, c.now, false), c.due) << c.name;
    }
    SettingsRecord s = intervalSettings();
    s.bWeekends = 0;
    EXPECT_TRUE(isCheckDue(s, at(27, 10, 0), true)) << "check now runs on a Sunday too";
}

TEST(Scheduler, ScheduledSlotFiresOnceInItsMinute) {
    SettingsRecord s{};
    s.bScheduled = 1;
    for (auto& d : s.abScheduleDays) d = 1;
    // Row 0 is Monday and a slot is a time of day on top of 1.0: 09:30 is 570 minutes, so 1 +
    // 570/1440, about 1.396. Using column 3 leaves empty slots before it, which must not end the
    // search.
    s.adScheduleTimes[0][3] = 1.0 + (9 * 60 + 30) * kOneMinute;  // Monday 09:30

    EXPECT_FALSE(scheduledSlotDue(s, at(28, 9, 29, 59)));
    EXPECT_FALSE(scheduledSlotDue(s, at(28, 9, 30, 0))) << "later by more than 0";
    EXPECT_TRUE(scheduledSlotDue(s, at(28, 9, 30, 1)));
    EXPECT_TRUE(scheduledSlotDue(s, at(28, 9, 30, 59)));
    EXPECT_FALSE(scheduledSlotDue(s, at(28, 9, 31, 0)));
    EXPECT_FALSE(scheduledSlotDue(s, at(29, 9, 30, 30))) << "Tuesday has no slot";

    // The last check now lies inside the slot's minute, which marks the slot as used. A week later
    // that check is seven days old and no longer counts.
    s.dLastCheck = at(28, 9, 30, 1);
    EXPECT_FALSE(scheduledSlotDue(s, at(28, 9, 30, 2))) << "fired already";

    // A week later the same slot fires again.
    EXPECT_TRUE(scheduledSlotDue(s, makeDateTime({2027, 1, 4, 9, 30, 20, 0})));

    s.dLastCheck = 0;
    s.abScheduleDays[0] = 0;
    EXPECT_FALSE(scheduledSlotDue(s, at(28, 9, 30, 30))) << "day switched off";
}

TEST(Scheduler, CheckInSeconds) {
    const DateTime now = at(28, 12, 0);
    // With an interval of 600 seconds and a wanted delay of 302, the last check is placed about
    // 298 seconds before now. The tests look at 301 and 303 seconds, since a moment is a fraction
    // of a day and rounding could tip exact equality either way.
    const long interval = 10 * 60;
    // The first check 5 minutes and 2 seconds after start.
    const DateTime last = lastCheckForCheckIn(now, interval, 5 * 60 + 2);
    EXPECT_FALSE(intervalElapsed(last, now + (5 * 60 + 1) * kOneSecond, interval));
    EXPECT_TRUE(intervalElapsed(last, now + (5 * 60 + 3) * kOneSecond, interval));
    // More than the interval: one full interval from now.
    EXPECT_EQ(lastCheckForCheckIn(now, interval, interval + 1), now);
    // Check now is due at once.
    EXPECT_TRUE(intervalElapsed(lastCheckForCheckIn(now, interval, 0), now + kOneSecond, interval));
}

TEST(Scheduler, DialTimeOnlyWhileOffline) {
    SettingsRecord s = intervalSettings();
    s.bUseDialup = 1;
    s.iDialTime = 120;
    EXPECT_EQ(currentIntervalSeconds(s, false), 120 * 60);
    EXPECT_EQ(currentIntervalSeconds(s, true), 10 * 60);
    // iDialTime still holds 120 here but no longer counts: without dial-up the interval is
    // iCheckTime, 10 minutes or 600 seconds, even while offline.
    s.bUseDialup = 0;
    EXPECT_EQ(currentIntervalSeconds(s, false), 10 * 60);
    // What an empty field stored: no check without pause.
    for (const int stored : {0, -5}) {
        s.iCheckTime = stored;
        EXPECT_EQ(currentIntervalSeconds(s, false), 60) << stored;
    }
}

}  // namespace
}  // namespace prv
