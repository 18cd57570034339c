#pragma once
// How each mailbox's server is reached (in the clear, STARTTLS or TLS) and
// which certificate the user accepted for it, and how mail is submitted
// (security and log-in). Kept in "prvlnsec.cfg" beside the settings file,
// keyed by the mailbox identifier, so that the settings file keeps its layout.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace prv {

struct MailboxRecord;

enum class ConnectionSecurity {
    // No choice stored (a mailbox from before this setting): STARTTLS when
    // the server offers it and its certificate verifies, else in the clear.
    Automatic,
    None,
    StartTls,
    Tls,  // TLS from the first byte (POP3S, SMTPS)
};

inline constexpr int kPop3sPort = 995;
inline constexpr int kSmtpsPort = 465;

std::string_view securityKeyword(ConnectionSecurity s);  // "automatic", "none", "starttls", "tls"
std::optional<ConnectionSecurity> securityFromKeyword(std::string_view keyword);

struct MailboxSecurity {
    ConnectionSecurity security = ConnectionSecurity::Automatic;
    std::string acceptedCertificate;  // SHA-256 fingerprint; empty: none accepted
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

// Keeps the fingerprint the user accepted: for the mailbox with this
// identifier, or for the mail submission when it is empty.
void acceptCertificate(SecuritySettings& settings, const std::string& mailboxId,
                       const std::string& fingerprint);

// The security a check of this mailbox uses on this port: the stored choice,
// TLS for a server on port 995 without one, else Automatic.
ConnectionSecurity pop3Security(const SecuritySettings& settings, const MailboxRecord& mailbox,
                                int port);
// The same for the mail submission: port 465 without a choice means TLS.
ConnectionSecurity submissionSecurity(const SecuritySettings& settings, int port);

// The file's text and back. Unknown lines and sections are skipped, so a
// newer file still loads; a value with a line break is never written.
std::string securitySettingsText(const SecuritySettings& settings);
SecuritySettings readSecuritySettings(std::string_view text);

}  // namespace prv
