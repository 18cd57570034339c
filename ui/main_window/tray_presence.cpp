#include "ui/main_window/tray_presence.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QDBusServiceWatcher>
#include <QSystemTrayIcon>

#include <xcb/xcb.h>

namespace prv {
namespace {

const QString kWatcherName = QStringLiteral("org.kde.StatusNotifierWatcher");

// Time for Qt to take in the tray's announcement before it is asked.
constexpr int kSettleMs = 200;

}  // namespace

TrayPresence::TrayPresence(Probe probe, int intervalMs, QObject* parent)
    : QObject(parent), probe_(std::move(probe)) {
    if (!probe_) {
        probe_ = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
        watchBus(QDBusConnection::sessionBus());
        if (QCoreApplication* app = QCoreApplication::instance()) app->installNativeEventFilter(this);
    }
    present_ = probe_();
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &TrayPresence::recheck);
    timer_.start();
    // Events come in bursts: one question after the last of them.
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &TrayPresence::recheck);
}

TrayPresence::~TrayPresence() {
    // Harmless when it was never installed.
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

void TrayPresence::watchBus(const QDBusConnection& bus) {
    if (!bus.isConnected()) return;
    auto* watcher = new QDBusServiceWatcher(kWatcherName, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this] { settle_.start(); });
    QDBusConnection connection(bus);
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
        connection.connect(QString(), QStringLiteral("/StatusNotifierWatcher"), kWatcherName,
                           QString::fromLatin1(signal), this, SLOT(recheck()));
    }
}

bool TrayPresence::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // A tray that takes its selection says so with a MANAGER message on the
    // root window; the tray's window being destroyed reaches us because Qt
    // watches it to dock the icon. Events about windows of our own are
    // neither, and any other is rare enough to be reason to ask again.
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    xcb_window_t window = XCB_WINDOW_NONE;
    switch (event->response_type & 0x7F) {
        case XCB_CLIENT_MESSAGE:
            window = static_cast<const xcb_client_message_event_t*>(message)->window;
            break;
        case XCB_DESTROY_NOTIFY:
            window = static_cast<const xcb_destroy_notify_event_t*>(message)->window;
            break;
        default:
            return false;
    }
    for (const QWindow* own : QGuiApplication::allWindows()) {
        if (own->handle() != nullptr && own->winId() == window) return false;
    }
    settle_.start();
    return false;
}

void TrayPresence::recheck() {
    const bool now = probe_();
    if (now == present_) return;
    present_ = now;
    emit changed(now);
}

}  // namespace prv
