#pragma once
// A private session bus, pointed at by DBUS_SESSION_BUS_ADDRESS while the
// object lives, with gnome-keyring-daemon's Secret Service on it, its
// keyring files in a temporary home unlocked with a test password. The bus
// starts no service by itself, so that nothing outside the test answers in
// the keyring's place and no keyring daemon of the user's is reached.
#include <QProcess>
#include <QString>

#include "tests/support/temp_dir.h"

namespace prv::test {

class SessionKeyring {
public:
    // Throws when the bus or the daemon does not come up.
    SessionKeyring();
    ~SessionKeyring();
    SessionKeyring(const SessionKeyring&) = delete;
    SessionKeyring& operator=(const SessionKeyring&) = delete;

    const QString& address() const { return address_; }
    // The daemon, unlocking the login keyring with the test password (made
    // on its first start).
    void startDaemon();
    void stopDaemon();
    // Locks the default collection, as the desktop does after a while; with
    // no prompt to ask for the password, it stays locked.
    void lock();
    // The attributes of each item, one "name=value ..." line per item, sorted.
    QStringList itemAttributes();

private:
    bool serviceOnBus();

    TempDir dir_{"prv-keyring"};
    QProcess bus_;
    QProcess daemon_;
    QString address_;
    QByteArray previousAddress_;
    bool hadAddress_ = false;
};

}  // namespace prv::test
