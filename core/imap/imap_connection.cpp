#include "core/imap/imap_connection.h"

namespace prv {

ImapConnection::ImapConnection(std::unique_ptr<Socket> socket, ImapSessionEvents& owner, Log log)
    : socket_(std::move(socket)), owner_(owner), log_(std::move(log)), session_(*this, *this) {
    socket_->setEvents(this);
}

ImapConnection::~ImapConnection() {
    socket_->setEvents(nullptr);
    if (socket_->isOpen()) socket_->abort();
}

void ImapConnection::open(const std::string& host, int port, const TlsPeer& peer, ImapSessionOptions options) {
    peer_ = peer;
    cause_.reset();
    const bool implicitTls = options.security == ConnectionSecurity::Tls;
    session_.begin(std::move(options));
    if (implicitTls) {
        socket_->connectEncrypted(host, port, peer_);
    } else {
        socket_->connectTo(host, port);
    }
}

bool ImapConnection::abort() { return session_.abort(); }

int ImapConnection::socketNumber() const { return socket_->number(); }

bool ImapConnection::sendLine(std::string_view line) {
    if (!isSingleLine(line)) return false;
    socket_->send(std::string(line) + "\r\n");
    log("SND", line);
    return true;
}

bool ImapConnection::sendLines(const std::vector<std::string>& lines) {
    std::string wire;
    for (const std::string& line : lines) {
        if (!isSingleLine(line)) return false;
        wire.append(line).append("\r\n");
    }
    socket_->send(wire);
    for (const std::string& line : lines) log("SND", line);
    return true;
}

bool ImapConnection::sendSecretLine(std::string_view line) {
    if (!isSingleLine(line)) return false;
    socket_->send(std::string(line) + "\r\n");
    // The tag and the command stay readable.
    const std::size_t tag = line.find(' ');
    const std::size_t command = tag == std::string_view::npos ? tag : line.find(' ', tag + 1);
    log("SND", command == std::string_view::npos ? std::string("xxxxxx")
                                                 : std::string(line.substr(0, command)) + " xxxxxx");
    return true;
}

void ImapConnection::sendRaw(std::string_view bytes) { socket_->send(bytes); }
void ImapConnection::startTls() { socket_->startTls(peer_); }
void ImapConnection::closeNow() { socket_->abort(); }
void ImapConnection::closeOrderly() { socket_->close(); }
bool ImapConnection::isOpen() const { return socket_->isOpen(); }

void ImapConnection::onConnected() { log("CON", ""); }

void ImapConnection::onDataAvailable(std::string data) {
    log("REC", data);
    session_.receive(data);
}

void ImapConnection::onClosed() { session_.closed(); }

void ImapConnection::onError(int, const std::string& text) {
    log("ERR", text);
    if (!session_.running()) return;
    cause_ = ImapEnd{ImapEndReason::ConnectionFailed, text};
    session_.abort();
}

void ImapConnection::onEncrypted(const TlsSessionInfo& info) {
    log("TLS", "Secure connection: " + info.protocol + ", " + info.cipher);
    session_.tlsStarted();
}

void ImapConnection::onTlsFailed(const CertificateReport& report) {
    std::string text = "No secure connection: " + report.reason;
    if (!report.fingerprint.empty()) text += " (SHA-256 " + report.fingerprint + ")";
    log("TLS", text);
    if (!session_.running()) return;
    if (session_.encrypted()) {
        // Implicit TLS: nothing was heard yet.
        ImapEnd e{ImapEndReason::TlsFailed};
        e.certificate = report;
        cause_ = std::move(e);
        session_.abort();
        return;
    }
    session_.tlsFailed(report);
}

void ImapConnection::ended(const ImapEnd& end) {
    if (end.reason == ImapEndReason::Aborted && cause_) {
        const ImapEnd cause = std::move(*cause_);
        cause_.reset();
        owner_.ended(cause);
        return;
    }
    owner_.ended(end);
}

}  // namespace prv
