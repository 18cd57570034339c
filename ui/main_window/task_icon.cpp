#include "ui/main_window/task_icon.h"

#include <QFile>
#include <QIcon>
#include <QImageReader>

namespace prv {

TaskIcon::TaskIcon(QObject* parent) : QObject(parent) {
    connect(&tray_, &QSystemTrayIcon::activated, this, &TaskIcon::onActivated);
}

TaskIcon::~TaskIcon() = default;

bool TaskIcon::setIconFile(const std::string& path) {
    const QString file = QFile::decodeName(QByteArray::fromStdString(path));
    // QIcon loads lazily and would accept any name; read the picture now so
    // that a bad file leaves the old picture.
    QImageReader reader(file);
    if (reader.read().isNull()) return false;
    const QIcon icon(file);
    if (icon.isNull()) return false;
    tray_.setIcon(icon);
    iconFile_ = path;
    emit iconChanged(file);
    return true;
}

void TaskIcon::setTip(const QString& tip) {
    tray_.setToolTip(tip.left(kTipLength));
}

QString TaskIcon::tip() const {
    return tray_.toolTip();
}

void TaskIcon::setEnabled(bool enabled) {
    enabled_ = enabled;
    tray_.setVisible(enabled);
}

void TaskIcon::setMenu(QMenu* menu) {
    tray_.setContextMenu(menu);
}

void TaskIcon::onActivated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger: emit click(); break;
        case QSystemTrayIcon::DoubleClick: emit doubleClick(); break;
        case QSystemTrayIcon::Context: emit rightClick(); break;
        default: break;
    }
}

}  // namespace prv
