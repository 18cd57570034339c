/*
 * Puts a picture and a tip into the system tray and turns the tray's activations into click
 * signals. A picture request tries the sheet for the current palette, then the plain file; the
 * name asked for is remembered so that a palette change can repeat the choice.
 */
#include "ui/main_window/task_icon.h"

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QStyleHints>

#include "ui/icons/ico_reader.h"
#include "ui/icons/panel_sheet.h"

namespace prv {

TaskIcon::TaskIcon(QObject* parent) : QObject(parent) {
    connect(&tray_, &QSystemTrayIcon::activated, this, &TaskIcon::onActivated);
    if (qApp) qApp->installEventFilter(this);
}

TaskIcon::~TaskIcon() = default;

bool TaskIcon::setIconFile(const std::string& path) {
    const QString file = QFile::decodeName(QByteArray::fromStdString(path));
    const icons::Sheet sheet = icons::sheetFor(QGuiApplication::palette());
    // A program directory with the default sheet only still shows pictures.
    if (!load(icons::sheetFileName(file, sheet)) && !load(file)) return false;
    // Stored only after a successful load, and without the sheet's suffix, so a later palette
    // change starts from a name that worked.
    iconFile_ = path;
    return true;
}

bool TaskIcon::load(const QString& file) {
    // QIcon loads lazily and would accept any name; read the picture now so
    // that a bad file leaves the old picture, and only in the sizes a
    // desktop shows it at.
    const QIcon icon = icons::iconFromFile(file, icons::largestShownPicture());
    if (icon.isNull()) return false;
    tray_.setIcon(icon);
    // Set before the signal, so that receivers already see the new picture and its name.
    shownFile_ = file;
    emit iconChanged(file);
    return true;
}

bool TaskIcon::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the events of every object in the application, hence the test for the
    // application itself.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && !iconFile_.empty())
        setIconFile(iconFile_);
    return QObject::eventFilter(watched, event);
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
        case QSystemTrayIcon::Trigger:
            // With an interval of 400 ms, triggers at 0, 250 and 300 ms give click, doubleClick,
            // click: the second clears the timer, so the third starts a new pair.
            if (sinceClick_.isValid() &&
                sinceClick_.elapsed() <= QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
                sinceClick_.invalidate();
                emit doubleClick();
            } else {
                sinceClick_.start();
                emit click();
            }
            break;
        case QSystemTrayIcon::DoubleClick:
            // The tray told the double click itself; a timer left running would turn the next
            // single click into another.
            sinceClick_.invalidate();
            emit doubleClick();
            break;
        case QSystemTrayIcon::Context: emit rightClick(); break;
        default: break;
    }
}

}  // namespace prv
