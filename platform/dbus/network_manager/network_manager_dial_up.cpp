/*
 * Dials and hangs up NetworkManager profiles and keeps a snapshot of its state. Signals from the
 * bus lead to refresh(), which reads a new snapshot on a worker thread; readDone() takes it over
 * on the object's own thread, and the query methods answer from it without waiting. A dial goes
 * from connect() through a fresh read, activate(), sendActivation() and watchDial() to
 * dialFinished(), which reports once. dialling_ is the connection being brought up, and ours_ the
 * one this object brought up, the only one hangUp() takes down.
 */
#include "platform/dbus/network_manager/network_manager_dial_up.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QMetaObject>

namespace prv {
namespace {

constexpr char kDialFailed[] = "RasDial failed: ";

std::string failedBecause(const QString& reason) {
    // An empty or blank reason gives "RasDial failed: Modem error?".
    if (reason.trimmed().isEmpty()) return std::string(kDialFailed) + "Modem error?";
    return kDialFailed + reason.toStdString();
}

}  // namespace

NetworkManagerDialUp::NetworkManagerDialUp(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), agent_(bus_) {
    dialTimer_.setSingleShot(true);
    QObject::connect(&dialTimer_, &QTimer::timeout, this, [this] {
        // Copied first, because dialFinished() clears dialling_.
        const QString path = dialling_;
        dialFinished(failedBecause("The connection did not come up in time."));
        if (!path.isEmpty()) {
            QDBusMessage m = QDBusMessage::createMethodCall(nm::kService, nm::kPath, nm::kInterface,
                                                            "DeactivateConnection");
            m << QVariant::fromValue(QDBusObjectPath(path));
            // The dial has been reported as failed already, so nobody waits for this reply.
            bus_.asyncCall(m, nm::kCallTimeoutMs);
        }
    });
    if (!bus_.isConnected()) return;

    // Hears NetworkManager start, stop or restart, when its own signals cannot tell of it.
    auto* watcher = new QDBusServiceWatcher(nm::kService, bus_,
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    QObject::connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                     &NetworkManagerDialUp::somethingChanged);
    // Profiles come and go; connections change state. Both the properties
    // signal of the bus and NetworkManager's own older one are heard.
    const QString any;
    bus_.connect(nm::kService, nm::kSettingsPath, nm::kSettingsInterface, "NewConnection", this,
                 SLOT(somethingChanged()));
    bus_.connect(nm::kService, nm::kSettingsPath, nm::kSettingsInterface, "ConnectionRemoved", this,
                 SLOT(somethingChanged()));
    // The empty path matches every object, as profiles and active connections each have their own.
    bus_.connect(nm::kService, any, nm::kProfileInterface, "Updated", this, SLOT(somethingChanged()));
    bus_.connect(nm::kService, nm::kPath, nm::kInterface, "PropertiesChanged", this, SLOT(somethingChanged()));
    bus_.connect(nm::kService, nm::kPath, nm::kInterface, "StateChanged", this, SLOT(somethingChanged()));
    // Of the properties only the manager's and the active connections' matter
    // (access points, for one, change all the time).
    for (const char* interface : {nm::kInterface, nm::kActiveInterface}) {
        // The list matches the signal's first argument, the name of the interface whose properties
        // changed, so the bus filters out the others.
        bus_.connect(nm::kService, any, nm::kPropertiesInterface, "PropertiesChanged", {interface}, QString(), this,
                     SLOT(somethingChanged()));
    }
    bus_.connect(nm::kService, any, nm::kActiveInterface, "StateChanged", this,
                 SLOT(activeStateSignal(uint, uint)));
    refresh();
}

NetworkManagerDialUp::~NetworkManagerDialUp() {
    // Goes first, so that a read still under way finds alive_ expired and posts nothing. The join
    // then keeps this object in place until the thread is done with it.
    alive_.reset();
    if (reader_.joinable()) reader_.join();
}

void NetworkManagerDialUp::somethingChanged() { refresh(); }

// `then` runs after a read that began after this call. Asked during read 1, it sets readAgain_,
// and the callback waits for read 2; several requests during one read share the next.
void NetworkManagerDialUp::refresh(std::function<void()> then) {
    if (then) afterRead_.push_back(std::move(then));
    if (reading_) {
        readAgain_ = true;  // what changed now may have been missed by the read under way
        return;
    }
    startRead();
}

void NetworkManagerDialUp::startRead() {
    // Assigning to a thread that is still joinable would end the program.
    if (reader_.joinable()) reader_.join();  // it has handed its result over already
    reading_ = true;
    readAgain_ = false;
    // The thread works on its own copies of the bus connection and the weak pointer, not on
    // members.
    reader_ = std::thread([this, bus = bus_, alive = std::weak_ptr<bool>(alive_)] {
        nm::Snapshot s = nm::readSnapshot(bus);
        if (alive.expired()) return;
        // Queued, so that readDone() runs on this object's thread and the members need no lock.
        QMetaObject::invokeMethod(this, [this, s = std::move(s)]() mutable { readDone(std::move(s)); },
                                  Qt::QueuedConnection);
    });
}

void NetworkManagerDialUp::readDone(nm::Snapshot snapshot) {
    reading_ = false;
    // Must be worked out before snapshot_ is replaced.
    const bool wasFull = haveConnectivity_ && snapshot_.connectivity == nm::kConnectivityFull;
    snapshot_ = std::move(snapshot);
    if (!ours_.isEmpty()) {
        const nm::ActiveConnection* a = snapshot_.activeAt(ours_);
        // Done before the test below, so once our own connection is gone a return of the network
        // counts again.
        if (!a || a->state >= nm::Deactivating) ours_.clear();  // it went down by itself
    }
    const bool full = snapshot_.answered && snapshot_.connectivity == nm::kConnectivityFull;
    // The program's own dial brings the network up too: that is no return.
    if (haveConnectivity_ && full && !wasFull && !dialDone_ && ours_.isEmpty()) emit networkBack();
    haveConnectivity_ = snapshot_.answered;
    // The waiting callbacks and refreshed() are held back until no further read is due.
    if (readAgain_) {
        startRead();
        return;
    }
    // Moved out because a callback may call refresh(), which would add to the list during the
    // loop.
    auto waiting = std::move(afterRead_);
    afterRead_.clear();
    emit refreshed();
    for (auto& then : waiting) then();
}

bool NetworkManagerDialUp::load() { return snapshot_.answered; }

bool NetworkManagerDialUp::isOnline() { return snapshot_.answered && snapshot_.online(); }

bool NetworkManagerDialUp::dialledByUs() const { return !ours_.isEmpty(); }

std::vector<std::string> NetworkManagerDialUp::listEntries() {
    std::vector<std::string> names;
    for (const nm::Profile& p : snapshot_.profiles) names.push_back(p.id.toStdString());
    return names;
}

void NetworkManagerDialUp::connect(const std::string& entry, const std::string& password, DialDone done) {
    if (dialDone_) {
        done(failedBecause("A dial is already under way."));
        return;
    }
    // Marks the dial as under way from here on, before the read, so that a second one is refused.
    dialDone_ = std::move(done);
    // Decide on what NetworkManager says now, not on the last signal.
    refresh([this, entry, password] {
        if (!snapshot_.answered || snapshot_.online()) {
            dialFinished("");  // nothing to dial, or a connection is up already
            return;
        }
        const nm::Profile* profile = snapshot_.profileNamed(QString::fromStdString(entry));
        if (!profile) {
            dialFinished(failedBecause("There is no connection named \"" + QString::fromStdString(entry) + "\"."));
            return;
        }
        activate(*profile, password);
    });
}

void NetworkManagerDialUp::activate(const nm::Profile& profile, const std::string& password) {
    // One limit for the whole dial: offering the password, the activation request and the
    // connection coming up.
    dialTimer_.start(kDialTimeoutMs);
    if (password.empty()) {
        sendActivation(profile.path);
        return;
    }
    // The activation waits until the agent has the password on offer. The path is copied, since a
    // new snapshot may replace the profile meanwhile.
    agent_.offer(profile.path, QString::fromStdString(password), [this, path = profile.path] {
        // The dial may have timed out while the agent was getting ready.
        if (dialDone_) sendActivation(path);
    });
}

void NetworkManagerDialUp::sendActivation(const QString& profilePath) {
    QDBusMessage m = QDBusMessage::createMethodCall(nm::kService, nm::kPath, nm::kInterface, "ActivateConnection");
    // The two "/" paths stand for the device and the specific object, and leave the choice of both
    // to NetworkManager.
    m << QVariant::fromValue(QDBusObjectPath(profilePath)) << QVariant::fromValue(QDBusObjectPath("/"))
      << QVariant::fromValue(QDBusObjectPath("/"));
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(m, nm::kCallTimeoutMs), this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (!dialDone_) return;  // given up meanwhile
        if (reply.isError()) {
            dialFinished(failedBecause(reply.error().message()));
            return;
        }
        watchDial(reply.value().path());
    });
}

void NetworkManagerDialUp::watchDial(const QString& activePath) {
    // Set before asking for the state, so that a signal arriving before the reply is matched too.
    dialling_ = activePath;
    // The connection may be up (or down) before its signal could be heard.
    QDBusMessage m = QDBusMessage::createMethodCall(nm::kService, activePath, nm::kPropertiesInterface, "Get");
    m << QString(nm::kActiveInterface) << QString("State");
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(m, nm::kCallTimeoutMs), this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, activePath](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<QDBusVariant> reply = *w;
        // A signal or the timeout has settled this dial already.
        if (dialling_ != activePath) return;
        if (reply.isError()) {
            // The connection object is gone: it failed at once.
            dialFinished(failedBecause(reply.error().message()));
            return;
        }
        const uint state = reply.value().variant().toUInt();
        // The State property brings no reason with it, hence 0.
        activeStateIs(activePath, state, 0);
    });
}

void NetworkManagerDialUp::activeStateSignal(uint state, uint reason) {
    activeStateIs(message().path(), state, reason);
    // Any active connection's signal gets here, not just the dialled one's, and each may change
    // the snapshot.
    refresh();
}

void NetworkManagerDialUp::activeStateIs(const QString& path, uint state, uint reason) {
    // Only the connection being dialled counts. While it is still activating, neither branch
    // applies and the dial goes on waiting.
    if (!dialling_.isEmpty() && path == dialling_) {
        if (state == nm::Activated) {
            // Set before dialFinished(), which clears dialling_ and runs a callback that may ask
            // dialledByUs().
            ours_ = dialling_;
            dialFinished("");
        } else if (state >= nm::Deactivating) {
            dialFinished(failedBecause(nm::activeStateReasonText(reason)));
        }
    }
}

// Every end of a dial comes through here. The timer, path and password offer are cleared even
// without a callback, and dialDone_ is emptied before it runs, so the callback may dial again.
void NetworkManagerDialUp::dialFinished(const std::string& errorText) {
    dialTimer_.stop();
    dialling_.clear();
    agent_.withdraw();
    if (!dialDone_) return;
    auto done = std::move(dialDone_);
    dialDone_ = nullptr;
    done(errorText);
}

void NetworkManagerDialUp::hangUp(HangUpDone done) {
    if (ours_.isEmpty()) {
        // Here a single space is the text for no error, unlike the empty one of a dial.
        done(" ");
        return;
    }
    const QString path = ours_;
    // Cleared before the reply, so a second hangUp() meanwhile finds nothing to take down.
    ours_.clear();
    QDBusMessage m = QDBusMessage::createMethodCall(nm::kService, nm::kPath, nm::kInterface, "DeactivateConnection");
    m << QVariant::fromValue(QDBusObjectPath(path));
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(m, nm::kCallTimeoutMs), this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this,
                     [this, done = std::move(done)](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         if (QDBusPendingReply<>(*w).isError()) {
                             done("RasHangUp failed.");
                             return;
                         }
                         refresh();
                         // Success is reported only after a pause; bound to this object, the timer
                         // does not fire once it is destroyed.
                         QTimer::singleShot(kPauseAfterHangUpMs, this, [done] { done(" "); });
                     });
}

}  // namespace prv
