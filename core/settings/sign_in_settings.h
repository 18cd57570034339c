#pragma once
// How each mailbox signs in, beyond the user name and password of its
// record: OAuth 2.0 at a provider, a password command, and which secrets the
// desktop keyring holds (the settings then keep an empty field). Kept in
// "prvlnsec.cfg" after the connection security, in sections of their own:
//
//   [sign-in MAILBOXID]   method=oauth2  provider=NAME  password-command=...
//                         keyring=password refresh-token   refresh-token=<obscured>
//   [sign-in submission]  password-command=...  keyring=smtp-password
//   [sign-in dial-up]     keyring=dial-up-password
//   [keyring]             use=no         (the user turned the keyring off)
//
// Nothing is written for settings that use none of this, so their files
// stay as they were.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "core/ports/secret_store.h"

namespace prv {

enum class SignInMethod { Password, OAuth2 };

struct MailboxSignIn {
    SignInMethod method = SignInMethod::Password;
    std::string provider;         // the provider entry's name, with OAuth2
    std::string passwordCommand;  // its argument list as text; empty: none
    bool passwordInKeyring = false;
    bool refreshTokenInKeyring = false;
    std::string refreshToken;  // held here; written only when not in the keyring

    bool isDefault() const { return *this == MailboxSignIn{}; }
    bool operator==(const MailboxSignIn&) const = default;
};

struct SignInSettings {
    std::map<std::string, MailboxSignIn> mailboxes;  // by sMailboxId
    std::string submissionPasswordCommand;
    bool submissionPasswordInKeyring = false;
    bool dialUpPasswordInKeyring = false;
    bool keyringOff = false;  // the Misc page's switch

    MailboxSignIn forMailbox(std::string_view mailboxId) const;
    void setForMailbox(const std::string& mailboxId, MailboxSignIn entry);
    // Whether the keyring holds this secret (as the settings last said).
    bool inKeyring(const SecretKey& key) const;
    void setInKeyring(const SecretKey& key, bool held);
    bool operator==(const SignInSettings&) const = default;
};

std::string signInSettingsText(const SignInSettings& settings);
SignInSettings readSignInSettings(std::string_view text);

}  // namespace prv
