#pragma once
// Whether the desktop has a system tray to dock the icon in. No signal
// tells of a tray coming or going, so the answer is asked again every few
// seconds and a change is reported.
#include <QObject>
#include <QTimer>
#include <functional>

namespace prv {

inline constexpr const char* kNoTrayText =
    "This desktop has no system tray, so Parvolant 32 shows its window instead. The tray menu is in "
    "the window's menu bar; closing the window minimises it.";

class TrayPresence : public QObject {
    Q_OBJECT
public:
    using Probe = std::function<bool()>;
    static constexpr int kIntervalMs = 2000;

    // An empty probe asks the desktop.
    explicit TrayPresence(Probe probe = {}, int intervalMs = kIntervalMs, QObject* parent = nullptr);

    bool present() const { return present_; }

signals:
    void changed(bool present);

private:
    void poll();

    Probe probe_;
    QTimer timer_;
    bool present_ = false;
};

}  // namespace prv
