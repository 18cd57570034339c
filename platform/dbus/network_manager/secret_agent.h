#pragma once
// Hands the password of a dial to NetworkManager for that one activation:
// while the dial is under way this object answers NetworkManager's request
// for the profile's secret, and for nothing else. Nothing is kept or saved.
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <functional>

#include "platform/dbus/network_manager/nm_snapshot.h"

namespace prv {

class SecretAgent final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager.SecretAgent")
public:
    static constexpr char kObjectPath[] = "/org/freedesktop/NetworkManager/SecretAgent";
    static constexpr char kIdentifier[] = "parvolant32.dialup";

    explicit SecretAgent(QDBusConnection bus, QObject* parent = nullptr);
    ~SecretAgent() override;

    // Registers with NetworkManager for the profile at profilePath, then runs
    // `then` (also when registering failed: the stored secret may do).
    void offer(const QString& profilePath, const QString& password, std::function<void()> then);
    // The dial is over: the secret is forgotten and the agent leaves.
    void withdraw();

    // The key that holds a setting's password.
    static QVariantMap secretFor(const QString& setting, const QString& password);

public slots:
    Q_SCRIPTABLE QMap<QString, QVariantMap> GetSecrets(const QMap<QString, QVariantMap>& connection, const QDBusObjectPath& path,
                                                const QString& setting, const QStringList& hints, uint flags);
    Q_SCRIPTABLE void CancelGetSecrets(const QDBusObjectPath& path, const QString& setting);
    Q_SCRIPTABLE void SaveSecrets(const QMap<QString, QVariantMap>& connection, const QDBusObjectPath& path);
    Q_SCRIPTABLE void DeleteSecrets(const QMap<QString, QVariantMap>& connection, const QDBusObjectPath& path);

private:
    QDBusConnection bus_;
    bool exported_ = false;
    bool registered_ = false;
    QString profilePath_;
    QString password_;
    QString owner_;  // NetworkManager's unique name on the bus
};

}  // namespace prv
