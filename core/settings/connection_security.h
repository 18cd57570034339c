#pragma once
// How each mailbox's server is reached (in the clear, STARTTLS or TLS) and
// which certificate the user accepted for it, and how mail is submitted
// (security and log-in). Kept in "prvlnsec.cfg" beside the settings file,
// keyed by the mailbox identifier, so that the settings file keeps its layout.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/host_port.h"

namespace prv {

struct MailboxRecord;

enum class ConnectionSecurity {
    // No choice stored (a mailbox from before this setting): STARTTLS when
    // the server offers it, in the clear only for a server that never has.
    // A mailbox is stored as StartTls once its server offers STLS.
    Automatic,
    None,
    StartTls,
    Tls,  // TLS from the first byte (POP3S, SMTPS)
};

inline constexpr int kPop3Port = 110;
inline constexpr int kPop3sPort = 995;
inline constexpr int kSmtpPort = 25;
inline constexpr int kSmtpsPort = 465;

std::string_view securityKeyword(ConnectionSecurity s);  // "automatic", "none", "starttls", "tls"
std::optional<ConnectionSecurity> securityFromKeyword(std::string_view keyword);

// A certificate the user accepted though it does not verify is taken again
// only from the server it was accepted for: `certificateServer` is that
// server as "host:port" (see certificateServerText). Files from before kept
// no server; such an entry is bound when it is loaded (bindUnboundCertificates).
struct MailboxSecurity {
    ConnectionSecurity security = ConnectionSecurity::Automatic;
    std::string acceptedCertificate;  // SHA-256 fingerprint; empty: none accepted
    std::string certificateServer;
    bool operator==(const MailboxSecurity&) const = default;
};

// Whose log-in the mail submission uses.
enum class SubmissionLogin { None, Mailbox, Own };

std::string_view loginKeyword(SubmissionLogin l);  // "none", "mailbox", "own"
std::optional<SubmissionLogin> loginFromKeyword(std::string_view keyword);

struct SubmissionSecurity {
    ConnectionSecurity security = ConnectionSecurity::Automatic;
    SubmissionLogin login = SubmissionLogin::None;
    std::string loginMailbox;  // sMailboxId, with SubmissionLogin::Mailbox
    std::string user;          // with SubmissionLogin::Own
    std::string password;
    std::string acceptedCertificate;
    std::string certificateServer;
    bool operator==(const SubmissionSecurity&) const = default;
};

struct SecuritySettings {
    std::map<std::string, MailboxSecurity> mailboxes;  // by sMailboxId
    SubmissionSecurity submission;

    // The stored entry, or the default one for a mailbox without.
    MailboxSecurity forMailbox(std::string_view mailboxId) const;
    void setForMailbox(const std::string& mailboxId, MailboxSecurity entry);
    bool operator==(const SecuritySettings&) const = default;
};

// "host:port" with the host in lower case: how a server is kept beside its
// accepted certificate.
std::string certificateServerText(const HostPort& server);

// Keeps the fingerprint the user accepted for this server: for the mailbox
// with this identifier, or for the mail submission when it is empty.
void acceptCertificate(SecuritySettings& settings, const std::string& mailboxId,
                       const std::string& fingerprint, const HostPort& server);

// The fingerprint accepted for this server; empty when none was, or when it
// was accepted for another server.
std::string acceptedFingerprint(const std::string& fingerprint, const std::string& certificateServer,
                                const HostPort& server);

// Binds the accepted certificates that files from before kept without a
// server to the server their mailbox (or the submission) names now: the
// user accepted them for that server, and a server changed from now on asks
// again. A mailbox without a server of its own (NetAddress) is asked again.
void bindUnboundCertificates(SecuritySettings& settings, const std::vector<MailboxRecord>& mailboxes,
                             std::string_view smtpServer);

// The server of an Automatic mailbox offered STLS: the mailbox is StartTls
// from now on, so that a later failure of TLS, or a server that stops
// offering it, never sends its password in the clear. True when the stored
// choice changed.
bool storeStlsOffered(SecuritySettings& settings, const std::string& mailboxId);

// The security a check of this mailbox uses on this port: the stored choice,
// TLS for a server on port 995 without one, else Automatic.
ConnectionSecurity pop3Security(const SecuritySettings& settings, const MailboxRecord& mailbox,
                                int port);
// The same for the mail submission: port 465 without a choice means TLS.
ConnectionSecurity submissionSecurity(const SecuritySettings& settings, int port);

// An accepted certificate as one value, "<fingerprint> <host:port>" (the
// fingerprint alone when no server is known), and back.
std::string certificateEntryText(const std::string& fingerprint, const std::string& server);
void readCertificateEntryText(std::string_view value, std::string& fingerprint, std::string& server);

// The file's text and back. Unknown lines and sections are skipped, so a
// newer file still loads; a value with a line break is never written. An
// accepted certificate is written "certificate=<fingerprint> <host:port>":
// a program from before takes the whole value for a fingerprint that no
// server shows, and so asks again.
std::string securitySettingsText(const SecuritySettings& settings);
SecuritySettings readSecuritySettings(std::string_view text);

}  // namespace prv
