/*
 * Talks to the mock notification daemon through its control interface, over a connection private
 * to each object. One direction reads back the calls the daemon recorded and unpacks them from
 * their D-Bus form; the other makes the daemon send a signal. Both block until the daemon answers,
 * and the daemon must already be on the bus.
 */
#include "tests/support/desktop/notification_mock.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <atomic>

namespace prv::test {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");

QString nextConnectionName() {
    // Qt would hand out the old connection for a name used before, even with another address, so
    // each object counts up.
    static std::atomic<int> count{0};
    return QStringLiteral("prv-notification-mock-%1").arg(++count);
}

}  // namespace

NotificationMock::NotificationMock(const std::string& busAddress)
    : bus_(QDBusConnection::connectToBus(QString::fromStdString(busAddress), nextConnectionName())),
      connectionName_(bus_.name()) {}

NotificationMock::~NotificationMock() {
    QDBusConnection::disconnectFromBus(connectionName_);
}

// The daemon returns its whole record and the choice by method is made here. A failed call also
// gives an empty list, so "no calls" alone doesn't prove that the daemon was reached.
std::vector<BusCall> NotificationMock::calls(const QString& method) const {
    const QDBusMessage reply =
        bus_.call(QDBusMessage::createMethodCall(kService, kPath, kMock, QStringLiteral("GetCalls")));
    std::vector<BusCall> out;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return out;
    // a(tsav): time, method, arguments
    const QDBusArgument arg = reply.arguments().front().value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        BusCall c;
        qulonglong time = 0;
        arg.beginStructure();
        arg >> time >> c.method;
        // Each argument comes wrapped in a variant and is unwrapped, so tests compare plain
        // values. Begin and end calls must pair up, or the next record would be read from the
        // wrong place.
        arg.beginArray();
        while (!arg.atEnd()) {
            QDBusVariant v;
            arg >> v;
            c.args << v.variant();
        }
        arg.endArray();
        arg.endStructure();
        if (c.method == method) out.push_back(c);
    }
    arg.endArray();
    return out;
}

// True means that the mock accepted the request, not that a program has received the signal; a
// test still has to wait for its effect.
bool NotificationMock::emitSignal(const QString& name, const QString& signature, const QVariantList& args) const {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kMock, QStringLiteral("EmitSignal"));
    call << kService << name << signature << args;
    return bus_.call(call).type() == QDBusMessage::ReplyMessage;
}

}  // namespace prv::test
