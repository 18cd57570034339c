#pragma once
// A private Dovecot (POP3 with APOP, and IMAP) on loopback in a fresh
// temporary directory, on ports chosen when it starts; stopped and removed
// with the object. Each test gives itself a user of its own. With TLS it
// offers STLS on the POP3 port and POP3S on a port of its own.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/servers/script_process.h"
#include "tests/support/temp_dir.h"

namespace prv::test {

struct DovecotTls {
    std::string certificateFile;
    std::string keyFile;
    bool required = false;  // no log-in in the clear
    bool weak = false;      // a certificate the TLS library's security level refuses to serve
};

// OAuth 2.0 log-ins (OAUTHBEARER, XOAUTH2) beside the passwords, their
// tokens checked by introspection at the URL; with a relay port, a
// submission service that passes the mail on to it.
struct DovecotSignIn {
    std::string introspectionUrl;
    int submissionRelayPort = 0;
};

class DovecotServer {
public:
    // Throws with Dovecot's own log when it does not come up.
    explicit DovecotServer(std::optional<DovecotTls> tls = std::nullopt,
                           std::optional<DovecotSignIn> signIn = std::nullopt);
    ~DovecotServer();

    int pop3Port() const { return pop3Port_; }
    int pop3sPort() const { return pop3sPort_; }  // 0 without TLS
    int imapPort() const { return imapPort_; }
    int submissionPort() const { return submissionPort_; }  // 0 without one

    // A log-in that Dovecot knows at once, with an empty mailbox.
    void addUser(const std::string& name, const std::string& password);
    // Stores one RFC 822 message (CR LF or LF line ends) as new mail.
    void deliver(const std::string& user, std::string_view messageText);
    // The same into an IMAP folder ("A.B" for B below A, "" for INBOX; made
    // when missing) with Maildir flags ("S" read, "T" deleted, "" none);
    // with receivedAt (seconds since 1970) as its time of arrival.
    void deliver(const std::string& user, std::string_view messageText, const std::string& folder,
                 const std::string& flags, std::optional<long long> receivedAt = std::nullopt);
    void createFolder(const std::string& user, const std::string& folder);
    // With every folder below it, behind the server's back as another
    // client would; Dovecot keeps the folders' identity.
    void renameFolder(const std::string& user, const std::string& folder, const std::string& newName);
    void removeFolder(const std::string& user, const std::string& folder);
    // The Maildir flags of each message of the folder ("S" once read).
    std::vector<std::string> flags(const std::string& user, const std::string& folder) const;
    // The texts of the messages now in the mailbox, in the order POP3
    // numbers them, with LF line ends as Maildir keeps them.
    std::vector<std::string> messages(const std::string& user) const;
    std::size_t messageCount(const std::string& user) const;
    // Removes message `index` (0-based, in POP3 order) as another client's
    // deletion would.
    void removeMessage(const std::string& user, std::size_t index);

    std::string logText() const;
    const std::filesystem::path& directory() const { return dir_.path(); }

private:
    std::vector<std::filesystem::path> messageFiles(const std::string& user) const;

    TempDir dir_{"prv-dovecot"};
    std::unique_ptr<ScriptServer> server_;
    int pop3Port_ = 0;
    int imapPort_ = 0;
    int pop3sPort_ = 0;
    int submissionPort_ = 0;
};

}  // namespace prv::test
