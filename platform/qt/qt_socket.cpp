#include "platform/qt/qt_socket.h"

#include <QTimer>

namespace prv {

QtSocket::QtSocket(QObject* parent) : QObject(parent) {
    connect(&socket_, &QTcpSocket::connected, this, &QtSocket::onConnected);
    connect(&socket_, &QTcpSocket::readyRead, this, &QtSocket::onReadyRead);
    connect(&socket_, &QTcpSocket::disconnected, this, &QtSocket::onDisconnected);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &QtSocket::onErrorOccurred);
}

QtSocket::~QtSocket() {
    events_ = nullptr;
    socket_.abort();
}

void QtSocket::connectTo(const std::string& host, int port) {
    closeReported_ = true;
    socket_.abort();
    ++number_;
    closeReported_ = false;
    socket_.connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
}

void QtSocket::send(std::string_view bytes) {
    if (socket_.state() == QAbstractSocket::UnconnectedState) return;
    socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Hand the command to the system now rather than on the next pass of the
    // event loop: a check is one round trip per message.
    if (socket_.state() == QAbstractSocket::ConnectedState) socket_.flush();
}

void QtSocket::abort() {
    closeReported_ = true;
    socket_.abort();
}

void QtSocket::close() {
    if (closeReported_) return;
    if (socket_.state() == QAbstractSocket::ConnectedState) {
        // disconnected() follows once what was written has gone out.
        socket_.disconnectFromHost();
        return;
    }
    // Still looking up or connecting: there is nothing to close gracefully,
    // but the closed event is owed all the same.
    socket_.abort();
    const int closing = number_;
    QTimer::singleShot(0, this, [this, closing] {
        if (number_ == closing) raiseClosed();
    });
}

bool QtSocket::isOpen() const {
    return !closeReported_ && socket_.state() != QAbstractSocket::UnconnectedState;
}

void QtSocket::onConnected() {
    if (events_) events_->onConnected();
}

void QtSocket::onReadyRead() {
    const int connection = number_;
    while (socket_.bytesAvailable() > 0 && number_ == connection) {
        const QByteArray chunk = socket_.read(kMaxReceiveLength);
        if (chunk.isEmpty()) break;
        if (events_) events_->onDataAvailable(std::string(chunk.constData(), chunk.size()));
    }
}

void QtSocket::onDisconnected() {
    // Data that came with the close is delivered first.
    if (socket_.bytesAvailable() > 0) onReadyRead();
    raiseClosed();
}

void QtSocket::raiseClosed() {
    if (closeReported_) return;
    closeReported_ = true;
    if (events_) events_->onClosed();
}

void QtSocket::onErrorOccurred(QAbstractSocket::SocketError error) {
    // The peer closing is an ordinary end, reported by disconnected().
    if (error == QAbstractSocket::RemoteHostClosedError) return;
    if (closeReported_) return;
    closeReported_ = true;
    const std::string text = socket_.errorString().toStdString();
    socket_.abort();
    if (events_) events_->onError(static_cast<int>(error), text);
}

}  // namespace prv
