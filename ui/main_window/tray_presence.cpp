#include "ui/main_window/tray_presence.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace prv {
namespace {

const QString kWatcherName = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");

// Time for Qt to take in the tray's announcement before it is asked.
constexpr int kSettleMs = 200;
// A watcher that does not answer within this is taken for none.
constexpr int kAnswerMs = 2000;

// The question Qt asks when it makes the icon: a watcher with a host. It
// goes over the given connection, and starts no watcher that the bus could
// activate.
bool statusNotifierHostRegistered(const QDBusConnection& bus) {
    if (!bus.isConnected()) return false;
    QDBusMessage get = QDBusMessage::createMethodCall(kWatcherName, kWatcherPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get.setAutoStartService(false);
    get << kWatcherName << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusReply<QDBusVariant> reply = bus.call(get, QDBus::Block, kAnswerMs);
    return reply.isValid() && reply.value().variant().toBool();
}

xcb_connection_t* xConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The screen that DISPLAY names (":0.1" is screen 1), as Qt's connection takes it.
int displayScreen() {
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype colon = display.lastIndexOf(':');
    const qsizetype dot = colon < 0 ? -1 : display.indexOf('.', colon + 1);
    return dot < 0 ? 0 : display.mid(dot + 1).toInt();
}

xcb_window_t rootWindow(xcb_connection_t* c, int screen) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; it.rem > 0; ++i, xcb_screen_next(&it)) {
        if (i == screen) return it.data->root;
    }
    return XCB_WINDOW_NONE;
}

xcb_atom_t internAtom(xcb_connection_t* c, const QByteArray& name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.constData()),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t selectionOwner(xcb_connection_t* c, xcb_atom_t selection) {
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr), &std::free);
    return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}

// Adds structure events of the window to those this connection (Qt's own)
// already takes from it, which stay as they are.
void takeStructureEvents(xcb_connection_t* c, xcb_window_t window) {
    xcb_generic_error_t* gone = nullptr;  // a window that ended meanwhile
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), &gone), &std::free);
    std::free(gone);
    if (!attributes || (attributes->your_event_mask & XCB_EVENT_MASK_STRUCTURE_NOTIFY)) return;
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

}  // namespace

TrayPresence::TrayPresence(const QDBusConnection& sessionBus, QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &TrayPresence::recheck);
    // Qt has just made the icon on the same answer.
    statusNotifier_ = statusNotifierHostRegistered(sessionBus);
    if (statusNotifier_) {
        probe_ = [bus = sessionBus] { return statusNotifierHostRegistered(bus); };
        watchBus(sessionBus);
        present_ = true;
        return;
    }
    if (xcb_connection_t* c = xConnection()) {
        selectionAtom_ = internAtom(c, "_NET_SYSTEM_TRAY_S" + QByteArray::number(displayScreen()));
        managerAtom_ = internAtom(c, "MANAGER");
        // A new tray announces itself to the root window's structure events.
        if (const xcb_window_t root = rootWindow(c, displayScreen())) takeStructureEvents(c, root);
        probe_ = [this] { return xembedTrayPresent(); };
        QCoreApplication::instance()->installNativeEventFilter(this);
        present_ = xembedTrayPresent();
    } else {
        probe_ = [] { return false; };
    }
}

TrayPresence::TrayPresence(Probe probe, int pollMs, QObject* parent) : QObject(parent), probe_(std::move(probe)) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &TrayPresence::recheck);
    present_ = probe_();
    if (pollMs > 0) {
        poll_.setInterval(pollMs);
        connect(&poll_, &QTimer::timeout, this, &TrayPresence::recheck);
        poll_.start();
    }
}

TrayPresence::~TrayPresence() {
    // Harmless when it was never installed.
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

void TrayPresence::watchBus(const QDBusConnection& bus) {
    if (!bus.isConnected()) return;
    auto* watcher = new QDBusServiceWatcher(kWatcherName, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { settle_.start(); });
    QDBusConnection connection(bus);
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
        connection.connect(QString(), kWatcherPath, kWatcherName, QString::fromLatin1(signal), this, SLOT(recheck()));
    }
}

bool TrayPresence::xembedTrayPresent() {
    xcb_connection_t* c = xConnection();
    if (!c || selectionAtom_ == XCB_ATOM_NONE) return false;
    // The owner is asked again once its events are taken: a tray that ended
    // in between would otherwise never be heard of.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const xcb_window_t owner = selectionOwner(c, selectionAtom_);
        if (owner == XCB_WINDOW_NONE || owner == owner_) {
            owner_ = owner;
            return owner != XCB_WINDOW_NONE;
        }
        takeStructureEvents(c, owner);
        owner_ = owner;
    }
    return owner_ != XCB_WINDOW_NONE;
}

bool TrayPresence::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
        case XCB_CLIENT_MESSAGE: {
            const auto* m = static_cast<const xcb_client_message_event_t*>(message);
            if (m->type == managerAtom_ && m->data.data32[1] == selectionAtom_) settle_.start();
            break;
        }
        case XCB_DESTROY_NOTIFY:
            if (owner_ != XCB_WINDOW_NONE && static_cast<const xcb_destroy_notify_event_t*>(message)->window == owner_)
                settle_.start();
            break;
        default:
            break;
    }
    return false;
}

void TrayPresence::recheck() {
    const bool now = probe_();
    if (now == present_) return;
    present_ = now;
    emit changed(now);
}

}  // namespace prv
