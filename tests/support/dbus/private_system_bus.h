#pragma once
// A private dbus-daemon that stands in for the system bus: it is started in
// a temporary directory, DBUS_SYSTEM_BUS_ADDRESS points at it while the
// object lives, and python3-dbusmock plays the system services on it.
#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "tests/support/temp_dir.h"

namespace prv::test {

class PrivateSystemBus {
public:
    PrivateSystemBus();
    ~PrivateSystemBus();
    PrivateSystemBus(const PrivateSystemBus&) = delete;
    PrivateSystemBus& operator=(const PrivateSystemBus&) = delete;

    const QString& address() const { return address_; }
    // A connection of the program under test, as its system bus.
    QDBusConnection connection();

    // Starts dbusmock with one of its templates ("networkmanager",
    // "logind") and waits until the service is on the bus.
    void startTemplate(const QString& name, const QString& service);
    // Starts a bare dbusmock service whose main object is an object manager.
    void startObjectManager(const QString& service, const QString& path, const QString& interface);

    // Runs Python with `dbus`, `bus` (this bus) and `mock(service, path)`
    // (the mock-control interface of an object) defined; returns its output
    // and fails the test when it fails.
    QString python(const QString& code);
    // The calls the mock of `service` logged so far.
    QString callLog(const QString& service) const;

private:
    void waitForService(const QString& service);

    TempDir dir_{"prv-dbus"};
    QProcess daemon_;
    std::vector<std::unique_ptr<QProcess>> mocks_;
    QString address_;
    QByteArray previousAddress_;
    bool hadAddress_ = false;
    QString connectionName_;
};

}  // namespace prv::test
