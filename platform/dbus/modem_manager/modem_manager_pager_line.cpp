/*
 * Places a voice call through ModemManager and sends digits as tones once it is answered. call()
 * looks up the number and modem with findTarget(), then creates the call and starts it; from there
 * the StateChanged signal drives callStateIs(). Success, errors and the answer timer all end in
 * callFinished(), which reports once. The call object stays known after that, so hangUp() has to
 * come before the next call. Everything runs asynchronously on the object's own event loop, with
 * callDone_ and call_ as the shared state.
 */
#include "platform/dbus/modem_manager/modem_manager_pager_line.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "platform/dbus/network_manager/network_manager_dial_up.h"

namespace prv {
namespace {

constexpr char kService[] = "org.freedesktop.ModemManager1";
constexpr char kPath[] = "/org/freedesktop/ModemManager1";
constexpr char kObjectManager[] = "org.freedesktop.DBus.ObjectManager";
constexpr char kModemInterface[] = "org.freedesktop.ModemManager1.Modem";
constexpr char kVoiceInterface[] = "org.freedesktop.ModemManager1.Modem.Voice";
constexpr char kCallInterface[] = "org.freedesktop.ModemManager1.Call";
constexpr int kCallTimeoutMs = 5000;

// MM_MODEM_STATE_CONNECTED and MM_CALL_STATE_*
constexpr int kModemConnected = 11;
constexpr int kCallActive = 4;
constexpr int kCallTerminated = 7;

using Interfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;

QDBusMessage method(const QString& path, const QString& interface, const QString& name) {
    return QDBusMessage::createMethodCall(kService, path, interface, name);
}

// Runs `then` with the reply, or with the error's text.
void callAsync(QDBusConnection& bus, QObject* context, const QDBusMessage& m,
               std::function<void(const QDBusMessage& reply, const QString& error)> then) {
    // The context owns the watcher and receives its signal, so once the context is destroyed
    // `then` is not run on a dead object.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(m, kCallTimeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [then = std::move(then)](QDBusPendingCallWatcher* w) {
                         // The watcher is still emitting its signal here, so it must not be
                         // deleted directly.
                         w->deleteLater();
                         const QDBusMessage reply = w->reply();
                         if (reply.type() == QDBusMessage::ErrorMessage) {
                             // Callers tell failure by a non-empty text, so an error without a
                             // message gives its name instead.
                             then(reply, reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage());
                         } else {
                             then(reply, {});
                         }
                     });
}

// A setting or key that is missing gives an empty string, as value() falls back to an empty map or
// variant.
QString stringSetting(const nm::ProfileSettings& settings, const char* setting, const char* key) {
    return settings.value(setting).value(key).toString();
}

}  // namespace

ModemManagerPagerLine::ModemManagerPagerLine(QDBusConnection bus, const NetworkManagerDialUp* profiles,
                                             QObject* parent)
    : QObject(parent), bus_(std::move(bus)), profiles_(profiles) {
    answerTimer_.setSingleShot(true);
    QObject::connect(&answerTimer_, &QTimer::timeout, this, [this] { callFinished("The pager did not answer."); });
    if (bus_.isConnected()) {
        // The empty path matches the call objects at all paths, since the path of our own is known
        // only after CreateCall; callStateSignal() picks it out.
        bus_.connect(kService, QString(), kCallInterface, "StateChanged", this, SLOT(callStateSignal(int, int, uint)));
    }
}

// Without a profile or number `then` runs before this returns, otherwise when ModemManager has
// replied. Callers must therefore have their state set before calling.
void ModemManagerPagerLine::findTarget(const std::string& entry, std::function<void(const Target&)> then) {
    Target target;
    const nm::Profile* profile =
        profiles_ ? profiles_->snapshot().profileNamed(QString::fromStdString(entry)) : nullptr;
    if (!profile) {
        target.error = "There is no connection named \"" + QString::fromStdString(entry) + "\".";
        then(target);
        return;
    }
    target.number = stringSetting(profile->settings, "gsm", "number");
    if (target.number.isEmpty()) target.number = stringSetting(profile->settings, "cdma", "number");
    if (target.number.isEmpty()) {
        target.error = "\"" + profile->id + "\" is not a mobile broadband connection with a telephone number.";
        then(target);
        return;
    }
    const QString deviceId = stringSetting(profile->settings, "gsm", "device-id");
    const QString interfaceName = stringSetting(profile->settings, "connection", "interface-name");
    callAsync(bus_, this, method(kPath, kObjectManager, "GetManagedObjects"),
              [target, deviceId, interfaceName, then = std::move(then)](const QDBusMessage& reply,
                                                                        const QString& error) mutable {
                  if (!error.isEmpty() || reply.arguments().isEmpty()) {
                      target.error = "ModemManager does not answer.";
                      then(target);
                      return;
                  }
                  // Object path, then interface name, then the properties of that interface.
                  const auto objects = qdbus_cast<ManagedObjects>(reply.arguments().at(0));
                  std::vector<Modem> modems;
                  for (auto it = objects.begin(); it != objects.end(); ++it) {
                      if (!it.value().contains(kModemInterface)) continue;
                      const QVariantMap& props = it.value().value(kModemInterface);
                      Modem m;
                      m.path = it.key().path();
                      m.hasVoice = it.value().contains(kVoiceInterface);
                      m.state = props.value("State").toInt();
                      // Without the voice interface the lookup gives an empty map, hence no calls.
                      m.calls = qdbus_cast<QList<QDBusObjectPath>>(it.value().value(kVoiceInterface).value("Calls")).size();
                      m.deviceIdentifier = props.value("DeviceIdentifier").toString();
                      m.primaryPort = props.value("PrimaryPort").toString();
                      modems.push_back(m);
                  }
                  const Modem* chosen = nullptr;
                  for (const Modem& m : modems) {
                      // The empty checks matter: a profile without a device identifier would
                      // otherwise match a modem that reports none.
                      const bool named = (!deviceId.isEmpty() && m.deviceIdentifier == deviceId) ||
                                         (!interfaceName.isEmpty() && m.primaryPort == interfaceName);
                      if (named) chosen = &m;
                  }
                  // Only when no modem was named does the first with voice serve. A named modem
                  // without voice stays chosen and gives an error: with device-id "A", modem A
                  // without voice and modem B with it, B is not used.
                  for (const Modem& m : modems) {
                      if (!chosen && m.hasVoice) chosen = &m;
                  }
                  if (!chosen) {
                      target.error = "No modem that can place voice calls is available.";
                  } else if (!chosen->hasVoice) {
                      target.error = "The modem of this connection cannot place voice calls.";
                  } else {
                      target.modem = *chosen;
                  }
                  then(target);
              });
}

void ModemManagerPagerLine::checkLine(const std::string& entry, LineChecked done) {
    // What keeps the call from being placed is said by call(); here only a
    // busy line counts.
    findTarget(entry, [done = std::move(done)](const Target& t) {
        // State 11, or one listed call in some other state, makes the line busy; state 8 with no
        // calls does not. An error counts as not busy.
        done(t.error.isEmpty() && (t.modem.state == kModemConnected || t.modem.calls > 0));
    });
}

void ModemManagerPagerLine::call(const std::string& entry, const std::string& digits, CallDone done) {
    // call_ outlives the result of a call, so a new one is refused until hangUp() has cleared it.
    if (callDone_ || !call_.isEmpty()) {
        done("A pager call is already under way.");
        return;
    }
    callDone_ = std::move(done);
    digits_ = digits;
    findTarget(entry, [this](const Target& t) {
        if (!t.error.isEmpty()) {
            callFinished(t.error.toStdString());
            return;
        }
        // Kept for hangUp(), which deletes the call through the modem that made it.
        modem_ = t.modem.path;
        QDBusMessage create = method(modem_, kVoiceInterface, "CreateCall");
        create << QVariantMap{{"number", t.number}};
        callAsync(bus_, this, create, [this](const QDBusMessage& reply, const QString& error) {
            if (!error.isEmpty() || reply.arguments().isEmpty()) {
                callFinished(error.toStdString());
                return;
            }
            // Set before Start is sent, so that the state signals of this call are recognised from
            // the first one on.
            call_ = qdbus_cast<QDBusObjectPath>(reply.arguments().at(0)).path();
            // CreateCall does not dial yet; the wait for an answer also covers the Start request.
            answerTimer_.start(kAnswerTimeoutMs);
            callAsync(bus_, this, method(call_, kCallInterface, "Start"),
                      [this](const QDBusMessage&, const QString& startError) {
                          // A good reply means only that dialling began. Whether the call is
                          // answered comes with StateChanged.
                          if (!startError.isEmpty()) callFinished(startError.toStdString());
                      });
        });
    });
}

void ModemManagerPagerLine::callStateSignal(int, int newState, uint) {
    // Signals of other calls arrive here too, and those of our own may still come after its result
    // was given; both are dropped.
    if (message().path() != call_ || !callDone_) return;
    callStateIs(newState);
}

// States other than active (4) and terminated (7), such as ringing, change nothing and leave the
// timer running.
void ModemManagerPagerLine::callStateIs(int state) {
    if (state == kCallActive) {
        // The time limit is for the answer only and must not cut off the sending of the tones.
        answerTimer_.stop();
        QDBusMessage tones = method(call_, kCallInterface, "SendDtmf");
        tones << QString::fromStdString(digits_);
        callAsync(bus_, this, tones, [this](const QDBusMessage&, const QString& error) {
            // An empty error text reports success: the tones were accepted.
            callFinished(error.toStdString());
        });
    } else if (state == kCallTerminated) {
        callFinished("The call ended before it was answered.");
    }
}

// The timer, a failed request and a state signal can each get here for the same call; the first
// one takes callDone_ and later ones find it empty. It is cleared before it runs, so the callback
// may use this object again.
void ModemManagerPagerLine::callFinished(const std::string& errorText) {
    answerTimer_.stop();
    if (!callDone_) return;
    auto done = std::move(callDone_);
    callDone_ = nullptr;
    done(errorText);
}

void ModemManagerPagerLine::hangUp(std::function<void()> done) {
    // The callback of a call still under way is dropped without being run.
    callDone_ = nullptr;
    answerTimer_.stop();
    if (call_.isEmpty()) {
        done();
        return;
    }
    // Copies, because call_ is cleared at once and a new call may set modem_ before the replies
    // come.
    const QString callPath = call_;
    const QString modemPath = modem_;
    call_.clear();
    callAsync(bus_, this, method(callPath, kCallInterface, "Hangup"),
              [this, callPath, modemPath, done = std::move(done)](const QDBusMessage&, const QString&) {
                  // A call hung up already stays listed until it is deleted.
                  QDBusMessage remove = method(modemPath, kVoiceInterface, "DeleteCall");
                  remove << QVariant::fromValue(QDBusObjectPath(callPath));
                  // Errors of Hangup and DeleteCall are passed over: done runs after the second
                  // reply either way.
                  callAsync(bus_, this, remove, [done](const QDBusMessage&, const QString&) { done(); });
              });
}

}  // namespace prv
