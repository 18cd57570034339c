#pragma once
// Hears logind say that the system is going to sleep or has woken up.
#include <QDBusConnection>
#include <QObject>

namespace prv {

class SleepWatcher final : public QObject {
    Q_OBJECT
public:
    explicit SleepWatcher(QDBusConnection bus, QObject* parent = nullptr);

signals:
    void woke();

private slots:
    void prepareForSleep(bool sleeping);
};

}  // namespace prv
