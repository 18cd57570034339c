// logind's sleep and wake, against dbusmock's logind.
#include "platform/dbus/logind/sleep_watcher.h"

#include "tests/platform/dbus/dbus_fixture.h"

namespace prv::test {
namespace {

// The mock broadcasts PrepareForSleep with true before sleep and false after waking; only the
// second may reach woke.
TEST(SleepWatcher, WakingUpIsSignalledGoingToSleepIsNot) {
    application();
    PrivateSystemBus bus;
    bus.startTemplate("logind", "org.freedesktop.login1");
    SleepWatcher watcher(bus.connection());
    QSignalSpy woke(&watcher, &SleepWatcher::woke);
    const QString prepare =
        "mock('org.freedesktop.login1', '/org/freedesktop/login1')"
        ".EmitSignal('org.freedesktop.login1.Manager', 'PrepareForSleep', 'b', [%1])\n";
    bus.python(prepare.arg("True"));
    // Runs the event loop long enough for a wrongly forwarded signal to arrive; without it a count
    // of zero would prove nothing.
    QTest::qWait(300);
    EXPECT_EQ(woke.count(), 0);
    bus.python(prepare.arg("False"));
    ASSERT_TRUE(waitUntil([&] { return woke.count() == 1; }));
}

}  // namespace
}  // namespace prv::test
