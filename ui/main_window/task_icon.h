#pragma once
// The tray icon: one picture loaded from a file, a tip, shown while enabled,
// and the three mouse events the main window reacts to.
#include <QObject>
#include <QMenu>
#include <QString>
#include <QSystemTrayIcon>
#include <string>

namespace prv {

class TaskIcon : public QObject {
    Q_OBJECT
public:
    // The shell shows this many characters of the tip.
    static constexpr int kTipLength = 63;

    explicit TaskIcon(QObject* parent = nullptr);
    ~TaskIcon() override;

    // Loads the picture; a missing or unreadable file keeps the previous one
    // (false).
    bool setIconFile(const std::string& path);
    // The file of the picture shown now; empty before the first one.
    const std::string& iconFile() const { return iconFile_; }

    void setTip(const QString& tip);
    // The tip as the shell shows it.
    QString tip() const;

    // True adds the icon to the task bar, false removes it.
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }

    // The menu the tray shows on a right click. Qt pops it up itself in an
    // XEmbed tray and exports it over D-Bus to a StatusNotifierItem host, so
    // both kinds of tray show the same items in their current states.
    void setMenu(QMenu* menu);

    QSystemTrayIcon& trayIcon() { return tray_; }

signals:
    void click();        // left button up
    void doubleClick();  // left double click; a click comes first
    void rightClick();   // right button up
    void iconChanged(const QString& path);

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon tray_;
    std::string iconFile_;
    bool enabled_ = false;
};

}  // namespace prv
