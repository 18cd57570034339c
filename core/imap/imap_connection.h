#pragma once
// An IMAP session on a socket of the program's kind: the socket's events go
// to the session, what the session sends goes to the socket and the log,
// and the session's events go to the owner. TLS is the socket's: at once for
// implicit TLS, after STARTTLS otherwise, for the peer's name and the
// fingerprint the user accepted for it. A socket that fails ends the session
// as ConnectionFailed, an implicit TLS that fails as TlsFailed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/imap/imap_session.h"
#include "core/ports/socket.h"

namespace prv {

class ImapConnection final : private SocketEvents, private SessionChannel, private ImapSessionEvents {
public:
    // tag ("CON", "REC", "SND", "TLS", "ERR"), socket number, text; sent
    // secrets come masked.
    using Log = std::function<void(std::string_view tag, int socket, std::string_view text)>;

    ImapConnection(std::unique_ptr<Socket> socket, ImapSessionEvents& owner, Log log = {});
    ~ImapConnection() override;
    ImapConnection(const ImapConnection&) = delete;
    ImapConnection& operator=(const ImapConnection&) = delete;

    void open(const std::string& host, int port, const TlsPeer& peer, ImapSessionOptions options);
    // Ends a running session at once (a time-out, the user); false when
    // none runs.
    bool abort();
    bool running() const { return session_.running(); }
    // A watch (ImapSessionOptions::idle): renewed, or ended with LOGOUT.
    void renewIdle() { session_.renewIdle(); }
    void stopIdle() { session_.stopIdle(); }
    int socketNumber() const override;

private:
    // SessionChannel
    bool sendLine(std::string_view line) override;
    bool sendLines(const std::vector<std::string>& lines) override;
    bool sendSecretLine(std::string_view line) override;
    void sendRaw(std::string_view bytes) override;
    void connectTo(const std::string&, int) override {}
    void startTls() override;
    void closeNow() override;
    void closeOrderly() override;
    bool isOpen() const override;
    void startNextMailbox() override {}

    // SocketEvents
    void onConnected() override;
    void onDataAvailable(std::string data) override;
    void onClosed() override;
    void onError(int code, const std::string& text) override;
    void onEncrypted(const TlsSessionInfo& info) override;
    void onTlsFailed(const CertificateReport& report) override;

    // ImapSessionEvents, passed on
    void greeted() override { owner_.greeted(); }
    std::vector<std::size_t> foldersToCheck(const std::vector<ImapFolderInfo>& folders) override {
        return owner_.foldersToCheck(folders);
    }
    ImapVerdict message(const ImapMessageFacts& facts) override { return owner_.message(facts); }
    void folderChecked(std::size_t folder, std::size_t unseen, const std::vector<std::uint32_t>& removed,
                       const std::vector<std::uint32_t>& kept) override {
        owner_.folderChecked(folder, unseen, removed, kept);
    }
    void ended(const ImapEnd& end) override;
    void idling() override { owner_.idling(); }
    void newMail(std::size_t folder) override { owner_.newMail(folder); }

    void log(std::string_view tag, std::string_view text) const {
        if (log_) log_(tag, socketNumber(), text);
    }

    std::unique_ptr<Socket> socket_;
    ImapSessionEvents& owner_;
    Log log_;
    ImapSession session_;
    TlsPeer peer_;
    // Why the session was cut short from outside it, told with its end.
    std::optional<ImapEnd> cause_;
};

}  // namespace prv
