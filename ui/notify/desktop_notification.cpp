/*
 * Talks to the notification service with blocking D-Bus calls and keeps one piece of state, the id
 * the service gave the notice. show() asks for the capabilities, then for the silence properties,
 * and sends Notify if neither stands in the way. The id from the reply goes out with the next
 * Notify so that the notice is replaced, withdraw() closes the notice by it, and the two signal
 * slots compare against it.
 */
#include "ui/notify/desktop_notification.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QVariantMap>

namespace prv {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// A silenced service says so in one of these properties.
struct SilenceProperty {
    const char* interface;
    const char* name;
};
constexpr SilenceProperty kSilenceProperties[] = {
    {"org.freedesktop.Notifications", "Inhibited"},  // Plasma and others
    {"org.dunstproject.cmd0", "paused"},             // dunst
};

QString plainForMarkup(const QString& text) {
    return text.toHtmlEscaped();
}

}  // namespace

DesktopNotification::DesktopNotification(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    // Qt matches these SLOT strings at run time: the parameter types have to fit the signals'
    // D-Bus signatures, (us) here and (uu) below, or the connection fails without a compile error.
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(onClosed(uint, uint)));
}

QStringList DesktopNotification::capabilities() const {
    const QDBusReply<QStringList> reply =
        bus_.call(QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities")));
    // A failed call and a service that lists nothing both give an empty list, which show() takes
    // as no service.
    return reply.isValid() ? reply.value() : QStringList();
}

bool DesktopNotification::doNotDisturb() const {
    for (const SilenceProperty& p : kSilenceProperties) {
        QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << QString::fromLatin1(p.interface) << QString::fromLatin1(p.name);
        const QDBusReply<QDBusVariant> reply = bus_.call(get);
        // An error reply, as from a service without this property, counts as not silenced, and the
        // next entry is tried.
        if (reply.isValid() && reply.value().variant().toBool()) return true;
    }
    return false;
}

bool DesktopNotification::show(const QString& summary, const QString& body) {
    const QStringList caps = capabilities();
    if (caps.isEmpty() || doNotDisturb()) return false;
    const bool markup = caps.contains(QStringLiteral("body-markup"));
    // Showing the headers is the notice's default action, which one service
    // runs on a click of the notice and another shows as a button or a menu
    // entry by its label: sent once, each way shows it once.
    QStringList actions;
    // A flat list of pairs, key before label; the key is what comes back in onActionInvoked().
    if (caps.contains(QStringLiteral("actions"))) {
        actions << QString::fromLatin1(kShowHeadersAction) << QStringLiteral("Show headers")
                << QString::fromLatin1(kStartMailAction) << QStringLiteral("Start e-mail program");
    }
    QVariantMap hints;
    hints.insert(QStringLiteral("category"), QStringLiteral("email.arrived"));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("prvln32"));

    QDBusMessage notify = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The types and their order make up the signature susssasa{sv}i, so id_ must stay a uint and
    // the timeout an int. An id of 0 asks for a new notice, another value replaces that one, and
    // -1 leaves the display time to the service.
    notify << QStringLiteral("Parvolant 32") << id_ << QStringLiteral("mail-unread") << summary
           << (markup ? plainForMarkup(body) : body) << actions << hints << -1;
    const QDBusReply<uint> reply = bus_.call(notify);
    if (!reply.isValid()) return false;
    id_ = reply.value();
    return true;
}

void DesktopNotification::withdraw() {
    if (id_ == 0) return;
    QDBusMessage close = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    close << id_;
    // The message already holds the id; with id_ at 0 before the call, a closing signal for this
    // notice no longer matches.
    id_ = 0;
    bus_.call(close);
}

void DesktopNotification::onActionInvoked(uint id, const QString& action) {
    if (id == 0 || id != id_) return;  // another program's notice
    if (action == QLatin1String(kStartMailAction)) {
        emit startMailProgramRequested();
    } else {
        // Every key but the mail program's ends here, the default action included.
        emit showHeadersRequested();
    }
}

void DesktopNotification::onClosed(uint id, uint /*reason*/) {
    // A closing signal for an older id leaves the present notice's id alone.
    if (id == id_) id_ = 0;
}

}  // namespace prv
