#include "ui/main_window/tray_presence.h"

#include <QSystemTrayIcon>

namespace prv {

TrayPresence::TrayPresence(Probe probe, int intervalMs, QObject* parent)
    : QObject(parent), probe_(std::move(probe)) {
    if (!probe_) probe_ = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    present_ = probe_();
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &TrayPresence::poll);
    timer_.start();
}

void TrayPresence::poll() {
    const bool now = probe_();
    if (now == present_) return;
    present_ = now;
    emit changed(now);
}

}  // namespace prv
