#include "core/settings/sign_in_settings.h"

#include "core/settings/section_text.h"

namespace prv {
namespace {

constexpr std::string_view kMailboxSection = "sign-in ";
constexpr std::string_view kSubmission = "sign-in submission";
constexpr std::string_view kDialUp = "sign-in dial-up";
constexpr std::string_view kKeyring = "keyring";

std::string keyringWords(std::initializer_list<std::pair<bool, SecretKind>> held) {
    std::string words;
    for (const auto& [in, kind] : held) {
        if (!in) continue;
        if (!words.empty()) words += ' ';
        words += secretKindKeyword(kind);
    }
    return words;
}

bool names(std::string_view words, SecretKind kind) {
    while (!words.empty()) {
        const std::size_t blank = words.find(' ');
        if (words.substr(0, blank) == secretKindKeyword(kind)) return true;
        words.remove_prefix(blank == std::string_view::npos ? words.size() : blank + 1);
    }
    return false;
}

}  // namespace

MailboxSignIn SignInSettings::forMailbox(std::string_view mailboxId) const {
    const auto it = mailboxes.find(std::string(mailboxId));
    return it == mailboxes.end() ? MailboxSignIn{} : it->second;
}

void SignInSettings::setForMailbox(const std::string& mailboxId, MailboxSignIn entry) {
    if (mailboxId.empty()) return;
    if (entry.isDefault()) {
        mailboxes.erase(mailboxId);
    } else {
        mailboxes[mailboxId] = std::move(entry);
    }
}

bool SignInSettings::inKeyring(const SecretKey& key) const {
    switch (key.kind) {
        case SecretKind::MailboxPassword: return forMailbox(key.mailboxId).passwordInKeyring;
        case SecretKind::RefreshToken: return forMailbox(key.mailboxId).refreshTokenInKeyring;
        case SecretKind::SubmissionPassword: return submissionPasswordInKeyring;
        case SecretKind::DialUpPassword: return dialUpPasswordInKeyring;
    }
    return false;
}

void SignInSettings::setInKeyring(const SecretKey& key, bool held) {
    switch (key.kind) {
        case SecretKind::MailboxPassword:
        case SecretKind::RefreshToken: {
            MailboxSignIn entry = forMailbox(key.mailboxId);
            (key.kind == SecretKind::MailboxPassword ? entry.passwordInKeyring : entry.refreshTokenInKeyring) = held;
            setForMailbox(key.mailboxId, std::move(entry));
            break;
        }
        case SecretKind::SubmissionPassword: submissionPasswordInKeyring = held; break;
        case SecretKind::DialUpPassword: dialUpPasswordInKeyring = held; break;
    }
}

std::string signInSettingsText(const SignInSettings& settings) {
    std::string out;
    for (const auto& [id, entry] : settings.mailboxes) {
        if (id.empty() || !isSafeValue(id) || entry.isDefault()) continue;
        out += "[sign-in " + id + "]\n";
        if (entry.method == SignInMethod::OAuth2) putValue(out, "method", "oauth2");
        putValue(out, "provider", entry.provider);
        putValue(out, "password-command", entry.passwordCommand);
        putValue(out, "keyring", keyringWords({{entry.passwordInKeyring, SecretKind::MailboxPassword},
                                               {entry.refreshTokenInKeyring, SecretKind::RefreshToken}}));
        if (!entry.refreshTokenInKeyring && !entry.refreshToken.empty()) {
            putValue(out, "refresh-token", obscuredHex(entry.refreshToken));
        }
    }
    if (!settings.submissionPasswordCommand.empty() || settings.submissionPasswordInKeyring) {
        out += "[" + std::string(kSubmission) + "]\n";
        putValue(out, "password-command", settings.submissionPasswordCommand);
        putValue(out, "keyring", keyringWords({{settings.submissionPasswordInKeyring, SecretKind::SubmissionPassword}}));
    }
    if (settings.dialUpPasswordInKeyring) {
        out += "[" + std::string(kDialUp) + "]\n";
        putValue(out, "keyring", secretKindKeyword(SecretKind::DialUpPassword));
    }
    if (settings.keyringOff) out += "[" + std::string(kKeyring) + "]\nuse=no\n";
    return out;
}

SignInSettings readSignInSettings(std::string_view text) {
    SignInSettings settings;
    enum class In { Nothing, Mailbox, Submission, DialUp, Keyring } in = In::Nothing;
    std::string mailboxId;
    readSectionText(
        text,
        [&](std::string_view name) {
            in = In::Nothing;
            if (name == kSubmission) {
                in = In::Submission;
            } else if (name == kDialUp) {
                in = In::DialUp;
            } else if (name == kKeyring) {
                in = In::Keyring;
            } else if (name.starts_with(kMailboxSection) && name.size() > kMailboxSection.size()) {
                in = In::Mailbox;
                mailboxId = std::string(name.substr(kMailboxSection.size()));
            }
        },
        [&](std::string_view key, std::string_view value) {
            if (in == In::Mailbox) {
                MailboxSignIn& e = settings.mailboxes[mailboxId];
                if (key == "method") e.method = value == "oauth2" ? SignInMethod::OAuth2 : SignInMethod::Password;
                if (key == "provider") e.provider = std::string(value);
                if (key == "password-command") e.passwordCommand = std::string(value);
                if (key == "keyring") {
                    e.passwordInKeyring = names(value, SecretKind::MailboxPassword);
                    e.refreshTokenInKeyring = names(value, SecretKind::RefreshToken);
                }
                if (key == "refresh-token") e.refreshToken = revealedHex(value);
            } else if (in == In::Submission) {
                if (key == "password-command") settings.submissionPasswordCommand = std::string(value);
                if (key == "keyring") settings.submissionPasswordInKeyring = names(value, SecretKind::SubmissionPassword);
            } else if (in == In::DialUp) {
                if (key == "keyring") settings.dialUpPasswordInKeyring = names(value, SecretKind::DialUpPassword);
            } else if (in == In::Keyring) {
                if (key == "use") settings.keyringOff = value == "no";
            }
        });
    return settings;
}

}  // namespace prv
