#pragma once
// The tray icon: one picture loaded from a file, a tip, shown while enabled,
// and the three mouse events the main window reacts to. The picture comes from
// the sheet that suits the application palette and follows its changes.
#include <QElapsedTimer>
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

    // Loads the picture, from the dark-panel file beside it when the palette
    // is dark and that file reads; a missing or unreadable file keeps the
    // previous one (false).
    bool setIconFile(const std::string& path);
    // The file asked for last (default sheet name); empty before the first.
    const std::string& iconFile() const { return iconFile_; }
    // The file the picture shown now was read from.
    const QString& shownFile() const { return shownFile_; }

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
    // Left double click; a click comes first. A tray that only tells of
    // activations (a StatusNotifierItem host) tells a double click as two
    // of them within the double-click interval.
    void doubleClick();
    void rightClick();   // right button up
    void iconChanged(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    bool load(const QString& file);

    QSystemTrayIcon tray_;
    QElapsedTimer sinceClick_;  // running from a click that could begin a double click
    std::string iconFile_;
    QString shownFile_;
    bool enabled_ = false;
};

}  // namespace prv
