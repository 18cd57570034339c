#pragma once
// What NetworkManager says about its profiles and active connections, read
// in one go with blocking calls (on a worker thread, never the windows').
#include <QDBusConnection>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <vector>

namespace prv::nm {

inline constexpr char kService[] = "org.freedesktop.NetworkManager";
inline constexpr char kPath[] = "/org/freedesktop/NetworkManager";
inline constexpr char kInterface[] = "org.freedesktop.NetworkManager";
inline constexpr char kSettingsPath[] = "/org/freedesktop/NetworkManager/Settings";
inline constexpr char kSettingsInterface[] = "org.freedesktop.NetworkManager.Settings";
inline constexpr char kProfileInterface[] = "org.freedesktop.NetworkManager.Settings.Connection";
inline constexpr char kActiveInterface[] = "org.freedesktop.NetworkManager.Connection.Active";
inline constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";

// NM_ACTIVE_CONNECTION_STATE_*
enum ActiveState : uint { Unknown = 0, Activating = 1, Activated = 2, Deactivating = 3, Deactivated = 4 };
inline constexpr uint kConnectivityFull = 4;

using ProfileSettings = QMap<QString, QVariantMap>;  // setting name -> key -> value

struct Profile {
    QString path;
    QString id;  // the name the user gave it
    ProfileSettings settings;
};

struct ActiveConnection {
    QString path;
    QString profilePath;
    uint state = Unknown;
    bool defaultRoute = false;  // IPv4 or IPv6 traffic goes out through it
};

struct Snapshot {
    bool answered = false;  // NetworkManager is on the bus and answered
    std::vector<Profile> profiles;  // in NetworkManager's order
    std::vector<ActiveConnection> active;
    uint connectivity = 0;

    const Profile* profileNamed(const QString& id) const;
    // A listed profile is active, activated and carries the default route:
    // the loopback or a container's bridge is no way out.
    bool online() const;
    const ActiveConnection* activeAt(const QString& path) const;
};

// Every call waits at most this long, so that a hung service cannot hold
// the worker (or the program's end) for long.
inline constexpr int kCallTimeoutMs = 5000;

Snapshot readSnapshot(QDBusConnection bus);

QString activeStateReasonText(uint reason);

}  // namespace prv::nm
