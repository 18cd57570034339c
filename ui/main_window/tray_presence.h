#pragma once
// Whether the desktop has a system tray to dock the icon in. The desktop
// tells of a tray coming: a StatusNotifierWatcher taking its bus name or
// telling of a host, an XEmbed tray announcing itself on the root window.
// The answer is asked again on those events and, as a safety net (a tray
// that goes away with its panel tells nobody), every half minute; a change
// is reported. Asking every few seconds instead kept an idle program awake.
#include <QAbstractNativeEventFilter>
#include <QDBusConnection>
#include <QObject>
#include <QTimer>
#include <functional>

namespace prv {

inline constexpr const char* kNoTrayText =
    "This desktop has no system tray, so Parvolant 32 shows its window instead. The tray menu is in "
    "the window's menu bar; closing the window minimises it.";

class TrayPresence : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    using Probe = std::function<bool()>;
    static constexpr int kIntervalMs = 30000;

    // An empty probe asks the desktop, and its events on the session bus and
    // the X display are watched.
    explicit TrayPresence(Probe probe = {}, int intervalMs = kIntervalMs, QObject* parent = nullptr);
    ~TrayPresence() override;

    bool present() const { return present_; }
    // Asks again when this bus tells of a tray host coming or going.
    void watchBus(const QDBusConnection& bus);

signals:
    void changed(bool present);

public slots:
    void recheck();

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    Probe probe_;
    QTimer timer_;
    QTimer settle_;
    bool present_ = false;
};

}  // namespace prv
