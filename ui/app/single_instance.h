#pragma once
// One checker per settings directory: the first start holds a lock file in
// that directory and listens on a local socket; a later start finds the lock
// taken, asks the running one to show its header window, and steps aside.
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

namespace prv {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The lock file's name in the settings directory.
    static constexpr const char* kLockFileName = "prvln32.lock";

    explicit SingleInstance(const QString& settingsDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        First,      // this start holds the lock and listens
        Running,    // another start holds it
        Unguarded,  // the lock could not be written (a read-only directory): run without it
    };
    // Takes the lock; a lock left by a process that is gone is taken over.
    Claim claim();

    // From a start that found the lock taken: asks the holder to show its
    // header window. False when it could not be reached in `waitMs`.
    bool askRunningToShow(int waitMs = 3000);

    // The socket the holder listens on (one per settings directory).
    const QString& serverName() const { return serverName_; }

signals:
    // A later start asked for the header window.
    void showRequested();

private:
    void listen();

    QString serverName_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace prv
