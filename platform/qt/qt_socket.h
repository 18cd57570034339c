#pragma once
// The program's one socket, raising the events the check cycle expects and
// handing over at most 8192 bytes per event. A connection in the clear runs
// on a plain QTcpSocket, so that a check that never uses TLS never loads the
// TLS library; STLS hands the open connection to a QSslSocket. TLS checks the
// server's certificate against the system's trusted authorities (and those of
// the file SSL_CERT_FILE names, when set: see extra_authorities.h) and the
// server's name by host_name_match.h; a certificate that does not verify is
// taken only when its fingerprint is the one the user accepted.
#include <QList>
#include <QObject>
#include <QSslError>
#include <QSslSocket>
#include <QStringList>
#include <QTcpSocket>

#include <optional>

#include "core/ports/socket.h"

namespace prv {

class QtSocket final : public QObject, public Socket {
    Q_OBJECT
public:
    explicit QtSocket(QObject* parent = nullptr);
    ~QtSocket() override;

    void setEvents(SocketEvents* events) override { events_ = events; }
    void connectTo(const std::string& host, int port) override;
    void connectEncrypted(const std::string& host, int port, const TlsPeer& peer) override;
    void startTls(const TlsPeer& peer) override;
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
    void onEncrypted();
    void onSslErrors(const QList<QSslError>& errors);
    void raiseClosed();
    void prepareTls(const TlsPeer& peer);
    CertificateReport certificateReport() const;
    // Why the server's certificate is refused, given what the handshake
    // found; none when it is taken.
    std::optional<std::string> refusalOf(const QList<QSslError>& errors) const;
    QStringList chainRefusals(const QList<QSslError>& errors) const;
    // Drops the connection and reports the refusal from the event loop.
    void failTls(CertificateReport report);
    // Drops the connection without raising its events.
    void dropQuietly();
    // The socket for the next connection: plain (the present one when it is
    // plain) or a new secure one.
    void useSocket(bool secure);
    // Moves the open plain connection onto a secure socket; false when the
    // system refuses, and the connection is then gone.
    bool moveToSecureSocket();
    void replaceSocket(QTcpSocket* next);
    QSslSocket* secureSocket() const { return qobject_cast<QSslSocket*>(socket_); }

    QTcpSocket* socket_ = nullptr;  // a child of this object
    TlsPeer peer_;
    int port_ = 0;
    bool handshaking_ = false;
    bool certificateTaken_ = false;  // decided while the handshake reported its errors
    // Why the certificate was refused, kept until the handshake's error comes.
    std::optional<std::string> refusal_;
    SocketEvents* events_ = nullptr;
    int number_ = 0;
    bool closeReported_ = true;  // no onClosed is owed for the current connection
};

}  // namespace prv
