// The pacer against Qt's real event loop: it sleeps as long as it is told,
// and an event that shortens the sleep is seen before the loop waits again.
#include "platform/qt/tick_pacer.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <functional>
#include <vector>

namespace prv {
namespace {

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "tick_pacer_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app =
        QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    return *QCoreApplication::instance();
}

using test::waitUntil;

TEST(TickPacer, SleepsTheIdleTicksAndTellsTheTickHowManyPassed) {
    application();
    int idle = 4;
    std::vector<int> ticks;
    TickPacer pacer([&] { return idle; }, [&](int n) {
        ticks.push_back(n);
        idle = 1;
    });
    pacer.start();
    EXPECT_EQ(pacer.armedMilliseconds(), 4 * TickPacer::kTickMilliseconds);
    ASSERT_TRUE(waitUntil([&] { return ticks.size() >= 3; }));
    EXPECT_GE(ticks[0], 4);  // a late timer counts more, never fewer
    EXPECT_GE(ticks[1], 1);
    EXPECT_EQ(pacer.wakeUps(), static_cast<long long>(ticks.size()));
}

TEST(TickPacer, AnEventThatBringsWorkWakesItBeforeTheLongSleepEnds) {
    application();
    int idle = 100;
    int ticked = 0;
    TickPacer pacer([&] { return idle; }, [&](int) { ++ticked; });
    pacer.start();
    EXPECT_EQ(pacer.armedMilliseconds(), 100 * TickPacer::kTickMilliseconds);
    // Some event of the program (a request, say) makes the next tick needed.
    QTimer::singleShot(0, [&] { idle = 1; });
    ASSERT_TRUE(waitUntil([&] { return ticked > 0; }, 10000));
    EXPECT_LE(pacer.armedMilliseconds(), TickPacer::kTickMilliseconds);
    pacer.stop();
    EXPECT_EQ(pacer.armedMilliseconds(), -1);
}

}  // namespace
}  // namespace prv
