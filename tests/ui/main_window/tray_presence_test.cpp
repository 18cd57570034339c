// A tray coming or going is told by the session bus: the program asks again
// at once, not at its next half-minute question.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "tests/support/dbus/private_system_bus.h"
#include "ui/main_window/tray_presence.h"

namespace prv::test {
namespace {

TEST(TrayPresence, TheWatchersEventsOnTheBusAskAgainAtOnce) {
    PrivateSystemBus bus;  // any bus will do; this one is private
    bool available = false;
    int asked = 0;
    TrayPresence presence([&] { ++asked; return available; }, 60 * 60 * 1000);
    presence.watchBus(bus.connection());
    QSignalSpy changes(&presence, &TrayPresence::changed);
    ASSERT_FALSE(presence.present());

    available = true;
    bus.python(
        "import dbus.lowlevel\n"
        "m = dbus.lowlevel.SignalMessage('/StatusNotifierWatcher', 'org.kde.StatusNotifierWatcher',"
        " 'StatusNotifierHostRegistered')\n"
        "bus.send_message(m)\n"
        "bus.flush()\n");
    ASSERT_TRUE(changes.wait(5000)) << "a host registered and nobody asked";
    EXPECT_TRUE(presence.present());

    // The watcher's name taken and let go again, as a panel that stops.
    available = false;
    bus.python("bus.request_name('org.kde.StatusNotifierWatcher')\n");
    ASSERT_TRUE(changes.wait(5000)) << "the watcher went and nobody asked";
    EXPECT_FALSE(presence.present());
    EXPECT_EQ(changes.size(), 2);

    const int before = asked;
    QTest::qWait(500);
    EXPECT_EQ(asked, before) << "asked with nothing to tell";
}

}  // namespace
}  // namespace prv::test
