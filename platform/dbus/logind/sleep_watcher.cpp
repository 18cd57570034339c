/*
 * Listens for logind's PrepareForSleep signal on a connected bus and emits woke() when it carries
 * false, which logind sends after the sleep.
 */
#include "platform/dbus/logind/sleep_watcher.h"

namespace prv {

SleepWatcher::SleepWatcher(QDBusConnection bus, QObject* parent) : QObject(parent) {
    if (!bus.isConnected()) return;
    bus.connect("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                "PrepareForSleep", this, SLOT(prepareForSleep(bool)));
}

void SleepWatcher::prepareForSleep(bool sleeping) {
    if (!sleeping) emit woke();
}

}  // namespace prv
