#pragma once
// NetworkManager on the system bus as the dial-up facility. Its connection
// profiles are the entries; "online" means a listed profile is active and
// activated. Only the connection the program activated itself is ever
// deactivated again: one the user made (Wi-Fi, cable, a VPN) is left alone.
//
// The state is read on a worker thread whenever NetworkManager signals a
// change, and kept here for the tick; dialling and hanging up answer through
// D-Bus replies and signals on the thread that owns this object.
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "core/ports/dial_up.h"
#include "platform/dbus/network_manager/nm_snapshot.h"
#include "platform/dbus/network_manager/secret_agent.h"

namespace prv {

class NetworkManagerDialUp final : public QObject, public DialUp, protected QDBusContext {
    Q_OBJECT
public:
    // A dial that is neither activated nor failed by then is given up.
    static constexpr int kDialTimeoutMs = 120000;
    static constexpr int kPauseAfterHangUpMs = 1000;

    explicit NetworkManagerDialUp(QDBusConnection bus, QObject* parent = nullptr);
    ~NetworkManagerDialUp() override;

    bool load() override;
    void connect(const std::string& entry, const std::string& password, DialDone done) override;
    bool isOnline() override;
    bool dialledByUs() const override;
    void hangUp(HangUpDone done) override;
    std::vector<std::string> listEntries() override;

    // The last state read; for the pager, which finds its number here.
    const nm::Snapshot& snapshot() const { return snapshot_; }
    // Reads the state again; then runs after it has been taken in.
    void refresh(std::function<void()> then = {});

signals:
    // A state read was taken in (tests wait for it).
    void refreshed();
    // The network is fully connected again after it was not, and not by a
    // dial of the program's.
    void networkBack();

private slots:
    void somethingChanged();
    void activeStateSignal(uint state, uint reason);

private:
    void activeStateIs(const QString& path, uint state, uint reason);
    void startRead();
    void readDone(nm::Snapshot snapshot);
    void activate(const nm::Profile& profile, const std::string& password);
    void sendActivation(const QString& profilePath);
    void dialFinished(const std::string& errorText);
    void watchDial(const QString& activePath);

    QDBusConnection bus_;
    SecretAgent agent_;  // the dial's password, while it is under way
    nm::Snapshot snapshot_;
    bool haveConnectivity_ = false;
    std::thread reader_;
    bool reading_ = false;
    bool readAgain_ = false;
    std::vector<std::function<void()>> afterRead_;

    QString ours_;  // the active connection the program activated
    QString dialling_;  // the active connection being waited for
    DialDone dialDone_;
    QTimer dialTimer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace prv
