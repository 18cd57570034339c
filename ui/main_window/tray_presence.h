#pragma once
// Whether the desktop has a system tray to dock the icon in, followed by the
// desktop's own events only: nothing is asked on a timer, so that an idle
// program wakes neither itself nor the session bus nor the panel.
//
// The icon goes to the kind of tray that was there when it was made, as Qt
// decides once per run: a StatusNotifierItem tray when a watcher with a host
// was on the session bus, else an XEmbed tray.
//  - StatusNotifierItem: the watcher's name changing owner and its host
//    registered and unregistered signals; the question goes over the one
//    session-bus connection, never over a new one.
//  - XEmbed: a tray taking the tray selection says so with a MANAGER message
//    on the root window; the window of the selection's owner is watched for
//    its end, which is how a panel that stops tells.
#include <QAbstractNativeEventFilter>
#include <QDBusConnection>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace prv {

inline constexpr const char* kNoTrayText =
    "This desktop has no system tray, so Parvolant 32 shows its window instead. The tray menu is in "
    "the window's menu bar; closing the window minimises it.";

class TrayPresence : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    using Probe = std::function<bool()>;

    // Asks the desktop: the tray of either kind on this session bus and on
    // the application's X display.
    explicit TrayPresence(const QDBusConnection& sessionBus = QDBusConnection::sessionBus(),
                          QObject* parent = nullptr);
    // Asks `probe` instead: on the watcher's events of watchBus() and, when
    // pollMs is above 0, that often besides.
    TrayPresence(Probe probe, int pollMs, QObject* parent = nullptr);
    ~TrayPresence() override;

    bool present() const { return present_; }
    // True when the icon is a StatusNotifierItem.
    bool statusNotifier() const { return statusNotifier_; }
    // Asks again when this bus tells of a tray host coming or going.
    void watchBus(const QDBusConnection& bus);

signals:
    void changed(bool present);

public slots:
    void recheck();

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool xembedTrayPresent();

    Probe probe_;
    QTimer poll_;
    QTimer settle_;
    bool present_ = false;
    bool statusNotifier_ = false;
    // XEmbed: the tray selection and the window that owns it now.
    std::uint32_t selectionAtom_ = 0;
    std::uint32_t managerAtom_ = 0;
    std::uint32_t owner_ = 0;
};

}  // namespace prv
