#include "platform/dbus/network_manager/secret_agent.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace prv {
namespace {

constexpr char kAgentManagerPath[] = "/org/freedesktop/NetworkManager/AgentManager";
constexpr char kAgentManagerInterface[] = "org.freedesktop.NetworkManager.AgentManager";
constexpr char kNoSecrets[] = "org.freedesktop.NetworkManager.SecretAgent.NoSecrets";

QDBusMessage agentManagerCall(const QString& method) {
    QDBusMessage m = QDBusMessage::createMethodCall(nm::kService, kAgentManagerPath, kAgentManagerInterface, method);
    if (method == "Register") m << QString(SecretAgent::kIdentifier);
    return m;
}

}  // namespace

SecretAgent::SecretAgent(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {
    qDBusRegisterMetaType<nm::ProfileSettings>();
}

SecretAgent::~SecretAgent() {
    withdraw();
    if (exported_) bus_.unregisterObject(kObjectPath);
}

QVariantMap SecretAgent::secretFor(const QString& setting, const QString& password) {
    if (setting == "802-11-wireless-security") return {{"psk", password}};
    if (setting == "vpn") {
        return {{"secrets", QVariant::fromValue(QMap<QString, QString>{{"password", password}})}};
    }
    return {{"password", password}};  // mobile broadband, PPPoE, 802.1X
}

void SecretAgent::offer(const QString& profilePath, const QString& password, std::function<void()> then) {
    profilePath_ = profilePath;
    password_ = password;
    if (!exported_) exported_ = bus_.registerObject(kObjectPath, this, QDBusConnection::ExportScriptableSlots);
    if (!exported_) {
        then();
        return;
    }
    // Whoever owns NetworkManager's name now is the one peer that may ask.
    QDBusMessage owner = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                        "org.freedesktop.DBus", "GetNameOwner");
    owner << QString(nm::kService);
    auto* asked = new QDBusPendingCallWatcher(bus_.asyncCall(owner, nm::kCallTimeoutMs), this);
    QObject::connect(asked, &QDBusPendingCallWatcher::finished, this,
                     [this, then = std::move(then)](QDBusPendingCallWatcher* w) mutable {
                         w->deleteLater();
                         const QDBusPendingReply<QString> reply = *w;
                         owner_ = reply.isError() ? QString() : reply.value();
                         auto* registering = new QDBusPendingCallWatcher(
                             bus_.asyncCall(agentManagerCall("Register"), nm::kCallTimeoutMs), this);
                         QObject::connect(registering, &QDBusPendingCallWatcher::finished, this,
                                          [this, then = std::move(then)](QDBusPendingCallWatcher* r) {
                                              r->deleteLater();
                                              registered_ = !r->isError();
                                              then();
                                          });
                     });
}

void SecretAgent::withdraw() {
    profilePath_.clear();
    password_.clear();
    owner_.clear();
    if (!registered_) return;
    registered_ = false;
    bus_.asyncCall(agentManagerCall("Unregister"), nm::kCallTimeoutMs);
}

QMap<QString, QVariantMap> SecretAgent::GetSecrets(const QMap<QString, QVariantMap>&, const QDBusObjectPath& path,
                                            const QString& setting, const QStringList&, uint) {
    // Only NetworkManager itself asks, and only for the profile being dialled.
    const bool fromService = calledFromDBus() && !owner_.isEmpty() && message().service() == owner_;
    if (!fromService || profilePath_.isEmpty() || path.path() != profilePath_) {
        sendErrorReply(kNoSecrets, "No secret for this connection.");
        return {};
    }
    return {{setting, secretFor(setting, password_)}};
}

void SecretAgent::CancelGetSecrets(const QDBusObjectPath&, const QString&) {}

void SecretAgent::SaveSecrets(const QMap<QString, QVariantMap>&, const QDBusObjectPath&) {}

void SecretAgent::DeleteSecrets(const QMap<QString, QVariantMap>&, const QDBusObjectPath&) {}

}  // namespace prv
