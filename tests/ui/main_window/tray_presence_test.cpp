// A tray coming or going is told by the desktop: the program asks again on
// those events only, and over the connection it has.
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
    TrayPresence presence([&] { ++asked; return available; }, 0);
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

// The number in the bus's next unique name: every connection takes one.
int nextConnectionNumber(PrivateSystemBus& bus) {
    return bus.python("print(bus.get_unique_name().split('.')[-1])").trimmed().toInt();
}

int questionsAsked(const PrivateSystemBus& bus) {
    return int(bus.callLog(QStringLiteral("org.kde.StatusNotifierWatcher"))
                   .count(QStringLiteral("Get /StatusNotifierWatcher org.kde.StatusNotifierWatcher."
                                         "IsStatusNotifierHostRegistered")));
}

// The desktop's own answer, from the panel's watcher (the one the tray tests
// use): a host leaving and coming back is followed; each question goes to
// the watcher over the program's one connection, and none is asked between.
TEST(TrayPresence, AStatusNotifierTrayIsAskedOnItsEventsOverTheOneConnection) {
    PrivateSystemBus bus;
    bus.startTemplate(QStringLiteral(PRV_SOURCE_DIR "/scripts/servers/dbusmock/status_notifier_watcher.py"),
                      QStringLiteral("org.kde.StatusNotifierWatcher"));
    const int firstNumber = nextConnectionNumber(bus);
    TrayPresence presence(bus.connection());
    EXPECT_TRUE(presence.statusNotifier());
    EXPECT_TRUE(presence.present());
    QSignalSpy changes(&presence, &TrayPresence::changed);

    const auto hostIs = [&](bool registered) {
        const char* signal = registered ? "StatusNotifierHostRegistered" : "StatusNotifierHostUnregistered";
        bus.python(QStringLiteral("w = bus.get_object('org.kde.StatusNotifierWatcher', '/StatusNotifierWatcher')\n"
                                  "w.Set('org.kde.StatusNotifierWatcher', 'IsStatusNotifierHostRegistered', %1,"
                                  " dbus_interface='org.freedesktop.DBus.Properties')\n"
                                  "w.EmitSignal('org.kde.StatusNotifierWatcher', '%2', '', [],"
                                  " dbus_interface='org.freedesktop.DBus.Mock')\n")
                       .arg(registered ? "True" : "False", signal));
    };
    hostIs(false);
    ASSERT_TRUE(changes.wait(5000)) << "the host left and nobody asked";
    EXPECT_FALSE(presence.present());
    hostIs(true);
    ASSERT_TRUE(changes.wait(5000)) << "the host came back and nobody asked";
    EXPECT_TRUE(presence.present());

    QTest::qWait(500);
    EXPECT_EQ(questionsAsked(bus), 3) << "once at the start and once for each event";
    // Python's, for the two events and this question.
    EXPECT_EQ(nextConnectionNumber(bus), firstNumber + 3) << "a question opened a connection of its own";
}

}  // namespace
}  // namespace prv::test
