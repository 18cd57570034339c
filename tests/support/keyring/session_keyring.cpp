/*
 * Runs a dbus-daemon and a gnome-keyring-daemon as child processes and queries the Secret Service
 * through one named Qt connection. The bus has to come up first, because the address it prints
 * goes into the process environment, the daemon's environment and the D-Bus calls. Starting and
 * stopping the daemon both poll the bus for the service's name, as the state of the process alone
 * does not tell whether the service answers. The teardown runs the other way: daemon, bus, then
 * the environment variable.
 */
#include "tests/support/keyring/session_keyring.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>
#include <filesystem>
#include <stdexcept>

namespace prv::test {
namespace {

// Milliseconds allowed for a single wait, not for the whole start.
constexpr int kStartMs = 30000;
constexpr char kPassword[] = "test keyring password";
constexpr char kService[] = "org.freedesktop.secrets";
// Qt hands back the existing connection when connectToBus is called again with the same name, so
// the methods here share one, separate from Qt's own session bus connection.
constexpr char kConnection[] = "prv-test-session-keyring";

}  // namespace

SessionKeyring::SessionKeyring() {
    for (const char* sub : {"home", "run"}) std::filesystem::create_directories(dir_.path() / sub);
    // This directory holds the bus socket and also serves as XDG_RUNTIME_DIR, which by its
    // specification only the owner may access.
    std::filesystem::permissions(dir_.path() / "run", std::filesystem::perms::owner_all);
    const QString config = QString::fromStdString((dir_.path() / "bus.conf").string());
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the bus configuration");
    // The policy has to allow owning names, or the keyring daemon could not claim its service name
    // on this bus.
    file.write(("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                "<busconfig><type>session</type><listen>unix:dir=" +
                (dir_.path() / "run").string() +
                "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                "<allow own=\"*\"/></policy></busconfig>\n")
                   .c_str());
    // Closing flushes the buffered text, so that dbus-daemon finds a complete file.
    file.close();
    bus_.setProgram("dbus-daemon");
    // With --nofork the bus stays our own child, which terminate and the waits depend on. The
    // address is printed on standard output, descriptor 1, and read from there below.
    bus_.setArguments({"--config-file=" + config, "--nofork", "--nopidfile", "--print-address=1"});
    bus_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bus_.start();
    if (!bus_.waitForStarted(kStartMs)) throw std::runtime_error("dbus-daemon did not start");
    QElapsedTimer t;
    t.start();
    while (!bus_.canReadLine() && t.elapsed() < kStartMs) bus_.waitForReadyRead(1000);
    // Trimming drops the line end, which would otherwise become part of the address.
    address_ = QString::fromUtf8(bus_.readLine()).trimmed();
    if (address_.isEmpty()) throw std::runtime_error("dbus-daemon gave no address");
    // qgetenv gives an empty array both for an unset and for an empty variable; this flag keeps
    // the two apart for the destructor.
    hadAddress_ = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    previousAddress_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
    startDaemon();
}

SessionKeyring::~SessionKeyring() {
    QDBusConnection::disconnectFromBus(kConnection);
    stopDaemon();
    bus_.terminate();
    // The kill comes only after ten seconds without an exit, and the second wait collects the
    // killed process. dir_ is the first member and so is destroyed last, after both process
    // objects.
    if (!bus_.waitForFinished(10000)) bus_.kill();
    bus_.waitForFinished(10000);
    if (hadAddress_) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", previousAddress_);
    } else {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

bool SessionKeyring::serviceOnBus() {
    QDBusConnection bus = QDBusConnection::connectToBus(address_, kConnection);
    // interface() is null when there is no connection, so an unreachable bus counts as no service.
    return bus.interface() && bus.interface()->isServiceRegistered(kService).value();
}

void SessionKeyring::startDaemon() {
    // Does nothing while the daemon runs. After stopDaemon it starts a new one on the same home
    // directory, so the keyring files carry over.
    if (daemon_.state() != QProcess::NotRunning) return;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = QString::fromStdString((dir_.path() / "home").string());
    env.insert("HOME", home);
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((dir_.path() / "run").string()));
    env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
    env.remove("DISPLAY");
    daemon_.setProcessEnvironment(env);
    daemon_.setProgram("gnome-keyring-daemon");
    daemon_.setArguments({"--unlock", "--components=secrets", "--foreground"});
    daemon_.setStandardOutputFile(QProcess::nullDevice());
    // Appending keeps the output of earlier starts in the log.
    daemon_.setStandardErrorFile(QString::fromStdString((dir_.path() / "daemon.log").string()), QIODevice::Append);
    daemon_.start();
    if (!daemon_.waitForStarted(kStartMs)) throw std::runtime_error("gnome-keyring-daemon did not start");
    // No event loop runs here: the password is written out before the pipe closes.
    daemon_.write(kPassword);
    daemon_.waitForBytesWritten(kStartMs);
    // The daemon reads the password up to the end of its input, so it goes on only once the pipe
    // is closed.
    daemon_.closeWriteChannel();
    QElapsedTimer t;
    t.start();
    while (!serviceOnBus()) {
        // A daemon that has exited ends the wait early, and its log goes into the exception.
        if (t.elapsed() > kStartMs || daemon_.state() == QProcess::NotRunning) {
            QFile log(QString::fromStdString((dir_.path() / "daemon.log").string()));
            log.open(QIODevice::ReadOnly);
            throw std::runtime_error("the Secret Service did not come up: " + log.readAll().toStdString());
        }
        QThread::msleep(20);
    }
}

void SessionKeyring::stopDaemon() {
    if (daemon_.state() == QProcess::NotRunning) return;
    daemon_.terminate();
    if (!daemon_.waitForFinished(10000)) daemon_.kill();
    daemon_.waitForFinished(10000);
    // The bus can list the name a moment longer than the process lives. Waiting it out keeps the
    // next startDaemon from taking the old registration for the new one.
    QElapsedTimer t;
    t.start();
    while (serviceOnBus() && t.elapsed() < kStartMs) QThread::msleep(20);
}

void SessionKeyring::lock() {
    QDBusInterface service(kService, "/org/freedesktop/secrets", "org.freedesktop.Secret.Service",
                           QDBusConnection::connectToBus(address_, kConnection));
    // The typed list is sent as an array of object paths, the argument type that Lock expects.
    const QList<QDBusObjectPath> objects{QDBusObjectPath("/org/freedesktop/secrets/collection/login")};
    const QDBusMessage reply = service.call("Lock", QVariant::fromValue(objects));
    if (reply.type() == QDBusMessage::ErrorMessage) throw std::runtime_error(reply.errorMessage().toStdString());
}

// Properties of these types come as D-Bus arguments to take apart by hand.
static QVariant property(QDBusConnection& bus, const QString& path, const QString& interface, const QString& name) {
    QDBusInterface properties(kService, path, "org.freedesktop.DBus.Properties", bus);
    const QDBusMessage reply = properties.call("Get", interface, name);
    if (reply.type() == QDBusMessage::ErrorMessage || reply.arguments().isEmpty()) return {};
    // Get wraps its result in a D-Bus variant, which is taken off here.
    return reply.arguments().first().value<QDBusVariant>().variant();
}

QStringList SessionKeyring::itemAttributes() {
    QDBusConnection bus = QDBusConnection::connectToBus(address_, kConnection);
    QList<QDBusObjectPath> paths;
    property(bus, "/org/freedesktop/secrets/collection/login", "org.freedesktop.Secret.Collection", "Items")
            .value<QDBusArgument>() >> paths;
    QStringList lines;
    for (const QDBusObjectPath& path : paths) {
        QMap<QString, QString> attributes;
        property(bus, path.path(), "org.freedesktop.Secret.Item", "Attributes").value<QDBusArgument>() >> attributes;
        QStringList pairs;
        // QMap iterates in key order, so b=2 and a=1 always give "a=1 b=2", whatever order the
        // daemon sent them in.
        for (auto it = attributes.begin(); it != attributes.end(); ++it) pairs << it.key() + "=" + it.value();
        lines << pairs.join(' ');
    }
    // Sorting makes the result independent of the order in which the daemon lists the items.
    lines.sort();
    return lines;
}

}  // namespace prv::test
