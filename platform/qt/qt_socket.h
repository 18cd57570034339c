#pragma once
// The program's one socket over QTcpSocket, raising the events the check
// cycle expects and handing over at most 8192 bytes per event.
#include <QObject>
#include <QTcpSocket>

#include "core/ports/socket.h"

namespace prv {

class QtSocket final : public QObject, public Socket {
    Q_OBJECT
public:
    explicit QtSocket(QObject* parent = nullptr);
    ~QtSocket() override;

    void setEvents(SocketEvents* events) override { events_ = events; }
    void connectTo(const std::string& host, int port) override;
    void send(std::string_view bytes) override;
    void abort() override;
    void close() override;
    bool isOpen() const override;
    int number() const override { return number_; }

private:
    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void onErrorOccurred(QAbstractSocket::SocketError error);
    void raiseClosed();

    QTcpSocket socket_;
    SocketEvents* events_ = nullptr;
    int number_ = 0;
    bool closeReported_ = true;  // no onClosed is owed for the current connection
};

}  // namespace prv
