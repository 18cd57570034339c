#pragma once
// What a protocol session may do with its connection. The check cycle
// implements it over the one socket; tests implement it as a transcript.
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/tls.h"

namespace prv {

class SessionChannel {
public:
    virtual ~SessionChannel() = default;
    // Sends the line followed by CR LF and logs it ("SND"; the secret of
    // "PASS" and "APOP" masked). A line holding CR, LF or NUL is refused:
    // nothing is sent and false is returned.
    virtual bool sendLine(std::string_view line) = 0;
    // Several command lines in one write, for commands sent ahead of their
    // replies; each is checked and logged as by sendLine. When one is
    // refused nothing is sent and false is returned.
    virtual bool sendLines(const std::vector<std::string>& lines);
    // The same for a line that is a secret as a whole (an AUTH LOGIN
    // answer): the log shows "xxxxxx".
    virtual bool sendSecretLine(std::string_view line) = 0;
    // Sends the bytes as they are, a request of several lines for instance,
    // and logs them ("SND"). The socket queues what it cannot send at once.
    virtual void sendRaw(std::string_view bytes) = 0;
    // Opens a connection; its events reach the session (web sessions open
    // one per request and follow redirects this way).
    virtual void connectTo(const std::string& host, int port) = 0;
    // Opens a connection over TLS at once (implicit TLS).
    virtual void connectEncrypted(const std::string& host, int port) { connectTo(host, port); }
    // Whom the next connection must prove to be, at once or after startTls.
    virtual void expectPeer(const TlsPeer&) {}
    // Starts TLS on the open connection, for the server the session was
    // opened to; the session hears of it through tlsStarted or tlsFailed.
    virtual void startTls() = 0;
    // Closes at once, without the session-closed handling.
    virtual void closeNow() = 0;
    // Closes in the orderly way; the session-closed handling follows.
    virtual void closeOrderly() = 0;
    virtual bool isOpen() const = 0;
    // The session is over: go on with the next mailbox (deferred).
    virtual void startNextMailbox() = 0;
    // The session is alive without a socket event (a check on a connection
    // of its own): the time-out starts again.
    virtual void keepAlive() {}
    // A server's certificate was refused, and the user may accept it.
    virtual void certificateRefused(const CertificateReport&) {}
    // Number of the connection, shown in the protocol log.
    virtual int socketNumber() const { return 0; }
};

// The line as the protocol log shows it: "PASS xxxxxx" and "APOP xxxxxx"
// stand for those two commands, whatever followed them, and "AUTH PLAIN
// xxxxxx" for an AUTH command with its initial response.
std::string maskedForLog(std::string_view line);

// True when the text may travel inside one command or header line.
inline bool isSingleLine(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace prv
