#pragma once
// The one socket of the program, as the check cycle sees it: it connects,
// in the clear or over TLS, sends text, closes, and reports its events. The
// platform implements it.
#include <string>
#include <string_view>

#include "core/ports/tls.h"

namespace prv {

class SocketEvents {
public:
    virtual ~SocketEvents() = default;
    virtual void onConnected() = 0;
    // At most kMaxReceiveLength bytes per call; more arrive in further calls.
    virtual void onDataAvailable(std::string data) = 0;
    // The peer closed the connection, or an orderly close completed.
    virtual void onClosed() = 0;
    // A connection or transfer failure; no onClosed follows for it.
    virtual void onError(int code, const std::string& text) = 0;
    // TLS is up (right after connecting, or after startTls); what is sent
    // from now on is encrypted.
    virtual void onEncrypted(const TlsSessionInfo& info) = 0;
    // The TLS handshake failed or the certificate is not trusted. The
    // connection has been dropped and nothing was sent over it; neither
    // onClosed nor onError follows.
    virtual void onTlsFailed(const CertificateReport& report) = 0;
};

class Socket {
public:
    static constexpr int kMaxReceiveLength = 8192;
    virtual ~Socket() = default;
    virtual void setEvents(SocketEvents* events) = 0;
    virtual void connectTo(const std::string& host, int port) = 0;
    // Connects and starts TLS at once (implicit TLS); onConnected comes when
    // the connection stands, onEncrypted when TLS is up.
    virtual void connectEncrypted(const std::string& host, int port, const TlsPeer& peer) = 0;
    // Starts TLS on the open connection (after STLS or STARTTLS was granted).
    virtual void startTls(const TlsPeer& peer) = 0;
    virtual void send(std::string_view bytes) = 0;
    // Closes at once; no onClosed is raised.
    virtual void abort() = 0;
    // Orderly close; onClosed is raised when it has completed.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Number of the current connection, shown in the protocol log.
    virtual int number() const = 0;
};

}  // namespace prv
