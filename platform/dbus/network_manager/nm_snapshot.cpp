#include "platform/dbus/network_manager/nm_snapshot.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>

namespace prv::nm {
namespace {

QDBusMessage call(QDBusConnection& bus, const QString& path, const QString& interface, const QString& method,
                  const QVariantList& args = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall(kService, path, interface, method);
    m.setArguments(args);
    return bus.call(m, QDBus::Block, kCallTimeoutMs);
}

bool failed(const QDBusMessage& reply) { return reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty(); }

QVariant unwrap(const QVariant& v) {
    if (v.canConvert<QDBusVariant>()) return v.value<QDBusVariant>().variant();
    return v;
}

QList<QDBusObjectPath> paths(const QVariant& v) { return qdbus_cast<QList<QDBusObjectPath>>(unwrap(v)); }

QVariantMap properties(QDBusConnection& bus, const QString& path, const QString& interface) {
    const QDBusMessage reply = call(bus, path, kPropertiesInterface, "GetAll", {interface});
    if (failed(reply)) return {};
    return qdbus_cast<QVariantMap>(reply.arguments().at(0));
}

}  // namespace

const Profile* Snapshot::profileNamed(const QString& id) const {
    for (const Profile& p : profiles) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

const ActiveConnection* Snapshot::activeAt(const QString& path) const {
    for (const ActiveConnection& a : active) {
        if (a.path == path) return &a;
    }
    return nullptr;
}

bool Snapshot::online() const {
    for (const ActiveConnection& a : active) {
        if (a.state != Activated || !a.defaultRoute) continue;
        for (const Profile& p : profiles) {
            if (p.path == a.profilePath) return true;
        }
    }
    return false;
}

Snapshot readSnapshot(QDBusConnection bus) {
    Snapshot s;
    if (!bus.isConnected()) return s;
    const QVariantMap manager = properties(bus, kPath, kInterface);
    if (manager.isEmpty()) return s;
    s.answered = true;
    s.connectivity = manager.value("Connectivity").toUInt();

    const QDBusMessage list = call(bus, kSettingsPath, kSettingsInterface, "ListConnections");
    if (!failed(list)) {
        for (const QDBusObjectPath& path : paths(list.arguments().at(0))) {
            const QDBusMessage reply = call(bus, path.path(), kProfileInterface, "GetSettings");
            if (failed(reply)) continue;  // removed meanwhile
            Profile p;
            p.path = path.path();
            p.settings = qdbus_cast<ProfileSettings>(reply.arguments().at(0));
            p.id = p.settings.value("connection").value("id").toString();
            s.profiles.push_back(std::move(p));
        }
    }
    for (const QDBusObjectPath& path : paths(manager.value("ActiveConnections"))) {
        const QVariantMap props = properties(bus, path.path(), kActiveInterface);
        if (props.isEmpty()) continue;
        ActiveConnection a;
        a.path = path.path();
        a.profilePath = qdbus_cast<QDBusObjectPath>(props.value("Connection")).path();
        a.state = props.value("State").toUInt();
        a.defaultRoute = props.value("Default").toBool() || props.value("Default6").toBool();
        s.active.push_back(a);
    }
    return s;
}

QString activeStateReasonText(uint reason) {
    // NM_ACTIVE_CONNECTION_STATE_REASON_*
    switch (reason) {
        case 2: return "The connection was disconnected by the user.";
        case 3: return "The device was disconnected.";
        case 4: return "The connection service stopped.";
        case 5: return "The connection's IP configuration is invalid.";
        case 6: return "The connection timed out.";
        case 7: return "The connection service did not start in time.";
        case 8: return "The connection service failed to start.";
        case 9: return "No password or other secret was given.";
        case 10: return "The log-in failed.";
        case 11: return "The connection was deleted.";
        case 12: return "A connection it depends on failed.";
        case 13: return "The device could not be set up.";
        case 14: return "The device was removed.";
        default: return {};
    }
}

}  // namespace prv::nm
