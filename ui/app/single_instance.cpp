#include "ui/app/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace prv {
namespace {

const QByteArray kShowRequest = QByteArrayLiteral("show\n");

// In the user's runtime directory (only the user may enter it), named after
// the settings directory so that two settings directories run side by side.
QString serverNameFor(const QString& settingsDir) {
    const QString canonical = QFileInfo(settingsDir).absoluteFilePath();
    const QByteArray digest =
        QCryptographicHash::hash(QDir::cleanPath(canonical).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) runtime = QDir::tempPath();
    return runtime + QStringLiteral("/prvln32-") + QString::fromLatin1(digest);
}

}  // namespace

SingleInstance::SingleInstance(const QString& settingsDir, QObject* parent)
    : QObject(parent),
      serverName_(serverNameFor(settingsDir)),
      lock_(std::make_unique<QLockFile>(QDir(settingsDir).filePath(QLatin1String(kLockFileName)))) {
    // Only a dead owner makes a lock stale, never its age: a checker runs for days.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Claim SingleInstance::claim() {
    if (lock_->tryLock(0)) {
        listen();
        return Claim::First;
    }
    if (lock_->error() == QLockFile::LockFailedError) return Claim::Running;
    return Claim::Unguarded;
}

void SingleInstance::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock: a socket file still there belongs to a start that died.
    QLocalServer::removeServer(serverName_);
    if (!server_->listen(serverName_)) return;  // still one checker; only the hand-over is lost
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) {
                    // Nothing longer than the request is waited for.
                    if (socket->bytesAvailable() > kShowRequest.size()) socket->abort();
                    return;
                }
                if (socket->readLine(64) == kShowRequest) emit showRequested();
                socket->disconnectFromServer();
            });
        }
    });
}

bool SingleInstance::askRunningToShow(int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    // The holder may still be starting and not listen yet.
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(serverName_);
        if (socket.waitForConnected(static_cast<int>(std::max<qint64>(0, deadline.remainingTime())))) {
            socket.write(kShowRequest);
            const bool sent = socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return sent;
        }
        if (deadline.hasExpired()) return false;
        QThread::msleep(100);
    }
}

}  // namespace prv
