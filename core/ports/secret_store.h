#pragma once
// The desktop keyring (a Secret Service on the session bus): one item per
// secret, found by the program, the mailbox identifier and the kind of
// secret. The calls wait for the answer; the check makes them off the
// event loop's thread.
#include <string>
#include <string_view>

namespace prv {

enum class SecretKind {
    MailboxPassword,     // a mailbox's sPass
    RefreshToken,        // a mailbox's OAuth 2.0 refresh token
    SubmissionPassword,  // the mail submission's own log-in
    DialUpPassword,      // sDialUpPassword
};

// "password", "refresh-token", "smtp-password", "dial-up-password": the
// keyring item's "kind" attribute and the settings' word for it.
std::string_view secretKindKeyword(SecretKind kind);

struct SecretKey {
    std::string mailboxId;  // empty for the submission and dial-up secrets
    SecretKind kind = SecretKind::MailboxPassword;
    bool operator<(const SecretKey& o) const {
        return mailboxId != o.mailboxId ? mailboxId < o.mailboxId : kind < o.kind;
    }
    bool operator==(const SecretKey&) const = default;
};

enum class SecretStatus {
    Done,         // stored, found or removed
    NotFound,     // no such item
    Locked,       // the keyring is locked and was not unlocked
    Unavailable,  // no Secret Service answers
    Failed,       // it answered with an error
};

struct SecretResult {
    SecretStatus status = SecretStatus::Unavailable;
    std::string secret;  // with Done from read
    std::string error;   // the service's words, for a message
    bool ok() const { return status == SecretStatus::Done; }
};

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // Whether a Secret Service answers now.
    virtual bool available() = 0;
    virtual SecretResult read(const SecretKey& key) = 0;
    // label: what the keyring's own window shows for the item.
    virtual SecretResult write(const SecretKey& key, std::string_view secret, std::string_view label) = 0;
    // Done also when there was no such item.
    virtual SecretResult erase(const SecretKey& key) = 0;
};

}  // namespace prv
