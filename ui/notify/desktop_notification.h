#pragma once
// The new-mail notice in the desktop's own notification list, through the
// freedesktop notification service on the session bus. One notice at a
// time: a new one replaces it, acknowledging the mail withdraws it. Texts
// go as plain text; a service that reads markup gets them escaped.
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

namespace prv {

class DesktopNotification : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotification(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // Shows or replaces the notice. False when no service answered or the
    // service is in do-not-disturb mode (nothing is shown then).
    bool show(const QString& summary, const QString& body);
    // Withdraws the notice shown now, if any.
    void withdraw();
    // The service's id of the notice shown now; 0 when none.
    uint shownId() const { return id_; }

    // Whether the service is silenced by its user, where it says so.
    bool doNotDisturb() const;

signals:
    void showHeadersRequested();
    void startMailProgramRequested();

private slots:
    void onActionInvoked(uint id, const QString& action);
    void onClosed(uint id, uint reason);

private:
    QStringList capabilities() const;

    QDBusConnection bus_;
    uint id_ = 0;
};

// The action keys offered with the notice.
inline constexpr const char* kShowHeadersAction = "default";
inline constexpr const char* kStartMailAction = "start-mail";

}  // namespace prv
