/*
 * Runs a message bus of its own and points DBUS_SYSTEM_BUS_ADDRESS at it, so child processes
 * started afterwards take it for the system bus. The constructor must get the address from the
 * daemon before anything else can connect. Mock services are then started one by one, each start
 * returning once its name is on the bus, and Python snippets control them over the same address.
 * The environment variable is shared by the whole process, so objects whose lives overlap must end
 * in the reverse order of their making.
 */
#include "tests/support/dbus/private_system_bus.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <atomic>
#include <stdexcept>

namespace prv::test {
namespace {

// Debian's Python, which has python3-dbusmock.
constexpr char kPython[] = "/usr/bin/python3";
// Limit in milliseconds for each single wait: the daemon's start, its address, a service's name
// and a Python snippet.
constexpr int kStartMs = 60000;

// The name is derived from the service alone, so callLog finds the file again without a table. Two
// mocks of one service would share a log.
QString logFile(const std::filesystem::path& dir, const QString& service) {
    return QString::fromStdString((dir / (service.toStdString() + ".log")).string());
}

}  // namespace

PrivateSystemBus::PrivateSystemBus() {
    const QString socket = QString::fromStdString((dir_.path() / "system_bus_socket").string());
    daemon_.setProgram("dbus-daemon");
    // The session configuration lets an ordinary user own service names, which the system one
    // restricts. Without forking the daemon stays the direct child of daemon_, so terminate()
    // reaches it. The address is printed to descriptor 1.
    daemon_.setArguments({"--session", "--nofork", "--nopidfile", "--print-address=1",
                          "--address=unix:path=" + socket});
    // Only stderr is passed on; stdout stays readable here, as the address arrives there.
    daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon_.start();
    if (!daemon_.waitForStarted(kStartMs)) throw std::runtime_error("dbus-daemon did not start");
    // Data may arrive in pieces, so the loop waits for a complete line, in steps of at most a
    // second to keep checking the total time.
    QElapsedTimer t;
    t.start();
    while (!daemon_.canReadLine() && t.elapsed() < kStartMs) daemon_.waitForReadyRead(1000);
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    // This check comes before the environment is changed: a constructor that throws gets no
    // destructor call to restore it.
    if (address_.isEmpty()) throw std::runtime_error("dbus-daemon gave no address");
    // Whether the variable was set is kept apart from its value, so that an unset variable is
    // removed again and not left behind as an empty one.
    hadAddress_ = qEnvironmentVariableIsSet("DBUS_SYSTEM_BUS_ADDRESS");
    previousAddress_ = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address_.toUtf8());
    // Qt keeps connections by name for the whole process, so each object needs a name of its own.
    static std::atomic<int> count{0};
    connectionName_ = QString("prv-test-system-bus-%1").arg(++count);
}

// Takes things down in reverse: the connection, the mocks, then the daemon they talk to. Each
// process gets ten seconds after TERM before KILL, and the last wait collects it.
PrivateSystemBus::~PrivateSystemBus() {
    QDBusConnection::disconnectFromBus(connectionName_);
    for (auto& mock : mocks_) {
        mock->terminate();
        if (!mock->waitForFinished(10000)) mock->kill();
        mock->waitForFinished(10000);
    }
    daemon_.terminate();
    if (!daemon_.waitForFinished(10000)) daemon_.kill();
    daemon_.waitForFinished(10000);
    if (hadAddress_) {
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", previousAddress_);
    } else {
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    }
}

// Qt returns the existing connection for a known name, so repeated calls share one.
QDBusConnection PrivateSystemBus::connection() { return QDBusConnection::connectToBus(address_, connectionName_); }

void PrivateSystemBus::startTemplate(const QString& name, const QString& service) {
    auto mock = std::make_unique<QProcess>();
    mock->setProgram(kPython);
    mock->setArguments({"-m", "dbusmock", "--system", "--template", name, "-l", logFile(dir_.path(), service)});
    mock->setProcessChannelMode(QProcess::ForwardedChannels);
    mock->start();
    // The mock is stored before the wait, which may throw; the destructor still ends it then.
    mocks_.push_back(std::move(mock));
    waitForService(service);
}

void PrivateSystemBus::startObjectManager(const QString& service, const QString& path, const QString& interface) {
    auto mock = std::make_unique<QProcess>();
    mock->setProgram(kPython);
    // The first -m is Python's and names the module; the second is dbusmock's own and asks for an
    // object manager.
    mock->setArguments({"-m", "dbusmock", "--system", "-m", "-l", logFile(dir_.path(), service), service, path,
                        interface});
    mock->setProcessChannelMode(QProcess::ForwardedChannels);
    mock->start();
    mocks_.push_back(std::move(mock));
    waitForService(service);
}

void PrivateSystemBus::waitForService(const QString& service) {
    QDBusConnection bus = connection();
    QElapsedTimer t;
    t.start();
    // A failed query yields false and counts as "not there yet", so it is tried again until the
    // limit.
    while (!bus.interface()->isServiceRegistered(service).value()) {
        if (t.elapsed() > kStartMs) throw std::runtime_error("no " + service.toStdString() + " on the bus");
        QThread::msleep(50);
    }
}

QString PrivateSystemBus::python(const QString& code) {
    const QString prelude =
        "import dbus\n"
        "bus = dbus.SystemBus()\n"
        "def mock(service, path):\n"
        "    return dbus.Interface(bus.get_object(service, path), 'org.freedesktop.DBus.Mock')\n";
    QProcess p;
    p.start(kPython, {"-c", prelude + code});
    // Closing stdin gives a snippet that reads it an end of file instead of a wait.
    p.closeWriteChannel();
    if (!p.waitForFinished(kStartMs)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "python did not end: " << code.toStdString();
        return {};
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // A crash and a non-zero exit both fail the test, but ADD_FAILURE doesn't stop it: the output
    // is still returned and the caller goes on.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "python failed: " << p.readAllStandardError().toStdString() << "\n" << code.toStdString();
    }
    return out;
}

QString PrivateSystemBus::callLog(const QString& service) const {
    QFile f(logFile(dir_.path(), service));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

}  // namespace prv::test
