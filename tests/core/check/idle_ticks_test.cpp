// The tick may sleep while nothing can fall due. These tests run the same
// settings twice on a simulated clock: once ticking every 300 ms as the
// program always did, once sleeping as many ticks as idleTicks() allows,
// and require the same checks and repeats on the same ticks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/core/check/cycle_harness.h"

namespace prv {
namespace {

using test::CycleHarness;

constexpr double kTickDays = 0.3 / 86400.0;

struct Happening {
    long long tick;
    std::string what;
    bool operator==(const Happening&) const = default;
};

void PrintTo(const Happening& h, std::ostream* os) { *os << h.what << " at tick " << h.tick; }

struct Scenario {
    const char* name;
    DateTimeParts start;
    double hours;                              // simulated time
    std::function<void(CycleHarness&)> setUp;  // settings and mailboxes
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

struct RunResult {
    std::vector<Happening> happenings;
    long long wakeUps = 0;
};

// A check of one disabled mailbox needs no server: it completes in the tick
// that starts it, so every check shows as one completion.
RunResult run(const Scenario& scenario, bool sleeping) {
    // Ticks fall 100 ms after a whole second so that few lie on a rule's
    // boundary; the starts are off the half minutes so that the longest naps
    // do not meet the slots by chance.
    const DateTime t0 = makeDateTime(scenario.start) + 0.1 / 86400.0;
    CycleHarness h(t0);
    h.addMailbox("Off").bDisabled = 1;
    scenario.setUp(h);
    h.cycle();
    h.loop.runAll();
    const long long total = static_cast<long long>(scenario.hours * 3600 / 0.3);
    RunResult result;
    std::size_t statuses = h.window.statuses.size();
    std::size_t plans = h.window.plans.size();
    long long k = 0;
    while (k < total) {
        const int n = sleeping ? h.cycle().idleTicks() : 1;
        EXPECT_GE(n, 1);
        if (k + n > total) break;
        k += n;
        h.clock.set(t0 + static_cast<double>(k) * kTickDays);
        h.cycle().tick(n);
        h.loop.runAll();
        ++result.wakeUps;
        for (; statuses < h.window.statuses.size(); ++statuses) {
            result.happenings.push_back({k, "check " + formatHourMinuteSecond(h.clock.now())});
        }
        for (; plans < h.window.plans.size(); ++plans) {
            const NotificationPlan& p = h.window.plans[plans];
            if (p.beep && !p.markUnacknowledged) result.happenings.push_back({k, "repeat"});
        }
    }
    return result;
}

DateTime slot(int hour, int minute, int second = 0) {
    return 1.0 + (hour * 3600 + minute * 60 + second) / 86400.0;
}

// 2026-12-25 is a Friday, 2026-12-28 a Monday.
const Scenario kScenarios[] = {
    {"interval in a daily window over a weekend without weekend checks",
     {2026, 12, 25, 15, 0, 0, 0}, 68.0,
     [](CycleHarness& h) {
         auto& s = h.model.settings;
         s.iCheckTime = 7;
         s.iStartTime = 8;
         s.iEndTime = 17;
         s.bWeekends = 0;
     }},
    {"interval round the clock with weekends", {2026, 12, 26, 22, 30, 17, 0}, 6.0,
     [](CycleHarness& h) {
         auto& s = h.model.settings;
         s.iCheckTime = 13;
         s.iStartTime = 0;
         s.iEndTime = 24;
         s.bWeekends = 1;
     }},
    {"the first check after iWaitMinutes and two seconds", {2026, 12, 28, 9, 0, 0, 0}, 1.0,
     [](CycleHarness& h) {
         h.model.settings.iWaitMinutes = 5;
         h.model.settings.iCheckTime = 20;
     }},
    {"dial-up interval while no connection is up", {2026, 12, 28, 9, 0, 11, 0}, 2.0,
     [](CycleHarness& h) {
         auto& s = h.model.settings;
         s.bUseDialup = 1;
         s.iDialTime = 3;
         s.iCheckTime = 45;
     }},
    {"scheduled slots over two days, Tuesday unchecked", {2026, 12, 28, 23, 0, 11, 0}, 50.0,
     [](CycleHarness& h) {
         auto& s = h.model.settings;
         s.bScheduled = 1;
         for (auto& d : s.abScheduleDays) d = 1;
         s.abScheduleDays[1] = 0;  // Tuesday
         for (int day = 0; day < 7; ++day) {
             s.adScheduleTimes[day][0] = slot(9, 30);
             s.adScheduleTimes[day][3] = slot(9, 30, 30);  // within a minute of the first: never
             s.adScheduleTimes[day][7] = slot(0, 0);        // midnight is 1.0
             s.adScheduleTimes[day][23] = slot(23, 59, 30);
         }
     }},
    {"scheduled without any slot", {2026, 12, 28, 9, 0, 0, 0}, 3.0,
     [](CycleHarness& h) { h.model.settings.bScheduled = 1; }},
    {"suspended: nothing falls due", {2026, 12, 28, 9, 0, 0, 0}, 3.0,
     [](CycleHarness& h) { h.cycle().setSuspended(true); }},
};

class IdleTicks : public ::testing::TestWithParam<Scenario> {};

TEST_P(IdleTicks, SleepingDecidesAsTickingDoes) {
    const Scenario& scenario = GetParam();
    const RunResult ticking = run(scenario, false);
    const RunResult sleeping = run(scenario, true);
    EXPECT_EQ(sleeping.happenings, ticking.happenings);
    // Asleep between the longest naps, with a few wake-ups round each check.
    const long long longestNaps = ticking.wakeUps / CheckCycle::kMaxIdleTicks + 1;
    EXPECT_LE(sleeping.wakeUps, longestNaps + 3 * static_cast<long long>(ticking.happenings.size()) + 2);
}

INSTANTIATE_TEST_SUITE_P(EveryRule, IdleTicks, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

// The scenarios above must have something to compare.
TEST(IdleTicksScenarios, ChecksHappenWhereTheRulesSay) {
    const RunResult weekend = run(kScenarios[0], false);
    ASSERT_FALSE(weekend.happenings.empty());
    EXPECT_EQ(weekend.happenings.front().what, "check 15:00:02");  // iWaitMinutes 0
    // Friday's last check is before 17:00, Monday's first at 08:00.
    bool sawMondayEight = false;
    for (const Happening& h : weekend.happenings) {
        if (h.what == "check 08:00:00") sawMondayEight = true;
    }
    EXPECT_TRUE(sawMondayEight);

    std::vector<std::string> slots;
    for (const Happening& h : run(kScenarios[4], false).happenings) slots.push_back(h.what);
    // Monday 23:59:30; Tuesday unchecked; Wednesday 00:00, 09:30 (not 09:30:30,
    // a minute after it) and 23:59:30; Thursday 00:00.
    EXPECT_EQ(slots, (std::vector<std::string>{"check 23:59:30", "check 00:00:00", "check 09:30:00",
                                               "check 23:59:30", "check 00:00:00"}));
}

// A sound that repeats until acknowledged: the tick sleeps between repeats.
TEST(IdleTicksRepeat, SoundRepeatsOnTheSameTicks) {
    const auto runRepeat = [](bool sleeping) {
        CycleHarness h;
        h.model.settings.bLoopWav = 1;
        h.model.settings.iLoopWav = 10;
        h.model.settings.bBeep = 1;
        h.model.settings.bNews = 0;
        h.model.settings.iCheckTime = 30;
        h.addMailbox("Home");
        h.beginCheck();
        h.socket.events->onConnected();
        h.serverSays("+OK ready\r\n");
        h.serverSays("-ERR\r\n");  // CAPA
        h.serverSays("+OK\r\n");
        h.serverSays("+OK\r\n");
        h.serverSays("+OK 1 300\r\n");
        h.serverSays("+OK\r\n1 300\r\n.\r\n");
        h.serverSays("+OK\r\nFrom: a@example.com\r\n\r\n.\r\n");
        h.serverSays("+OK bye\r\n");
        h.confirmClose();
        h.loop.runAll();
        EXPECT_FALSE(h.cycle().running());
        EXPECT_FALSE(h.cycle().acknowledged());
        std::vector<long long> repeats;
        long long k = 0, wakeUps = 0;
        const std::size_t before = h.window.plans.size();
        const DateTime t0 = h.clock.now();
        while (k < 600) {  // three minutes
            const int n = sleeping ? h.cycle().idleTicks() : 1;
            if (k + n > 600) break;
            k += n;
            ++wakeUps;
            h.clock.set(t0 + static_cast<double>(k) * kTickDays);
            h.cycle().tick(n);
            h.loop.runAll();
            if (h.window.plans.size() > before + repeats.size()) repeats.push_back(k);
        }
        return std::make_pair(repeats, wakeUps);
    };
    const auto [ticked, tickWakeUps] = runRepeat(false);
    const auto [slept, sleepWakeUps] = runRepeat(true);
    ASSERT_GE(ticked.size(), 5u);
    EXPECT_EQ(ticked[0], 34);  // 10 seconds are 34 ticks of +3 tenths
    EXPECT_EQ(slept, ticked);
    EXPECT_LT(sleepWakeUps, tickWakeUps / 10);
}

TEST(IdleTicksBusy, EveryTickWhileWorkIsUnderWay) {
    CycleHarness h;
    h.addMailbox("Home");
    h.cycle();
    h.cycle().checkNow();
    EXPECT_EQ(h.cycle().idleTicks(), 1);  // requested
    h.loop.runAll();
    ASSERT_TRUE(h.cycle().running());
    EXPECT_EQ(h.cycle().idleTicks(), 1);  // the session's time-out counts ticks

    CycleHarness watching;
    watching.addMailbox("Home");
    watching.model.settings.bSuspendNoDial = 1;  // the connection is polled
    EXPECT_EQ(watching.cycle().idleTicks(), 1);
}

// No tick is needed to start a requested check or to complete one.
TEST(NoWaitForTheTick, RequestedCheckStartsAndCompletesWithoutATick) {
    CycleHarness h;
    h.model.settings.bNews = 0;
    h.addMailbox("Off").bDisabled = 1;
    h.cycle().checkNow();
    h.loop.runAll();
    ASSERT_EQ(h.window.statuses.size(), 1u);
    EXPECT_FALSE(h.cycle().running());

    // Asked for during a check, it starts once the first is over.
    h.addMailbox("Home");
    h.cycle().checkNow();
    h.loop.runAll();
    ASSERT_TRUE(h.cycle().running());
    h.cycle().checkNow();
    h.loop.runAll();
    h.socket.events->onConnected();
    h.serverSays("+OK ready\r\n");
    h.serverSays("-ERR\r\n");  // CAPA
    h.serverSays("+OK\r\n");
    h.serverSays("+OK\r\n");
    h.serverSays("+OK 0 0\r\n");
    h.serverSays("+OK bye\r\n");
    h.confirmClose();
    EXPECT_EQ(h.window.statuses.size(), 2u);
    EXPECT_TRUE(h.cycle().running());  // the second request
    EXPECT_EQ(h.socket.connects.size(), 2u);
}

}  // namespace
}  // namespace prv
