/*
 * Turns the settings into a description of where a secret is to be had, without running a command
 * or opening the keyring itself. The three public functions each pick the key, the stored value
 * and the command text, and leave the choice of source to one shared helper, so the order of
 * precedence is the same for all of them.
 */
#include "core/signin/secret_request.h"

#include "core/signin/password_command.h"

namespace prv {
namespace {

SecretRequest request(const SettingsModel& model, SecretKey key, std::string value, const std::string& command) {
    SecretRequest r;
    r.key = std::move(key);
    // A command that is set wins even when it cannot be split: the request then carries a problem
    // and does not fall back to another source.
    if (!command.empty()) {
        r.from = SecretRequest::From::Command;
        if (auto arguments = commandArguments(command)) {
            r.command = std::move(*arguments);
        } else {
            r.problem = "the password command is not complete (a quote is left open?)";
        }
        return r;
    }
    // A value already at hand goes before the keyring. The test uses r.key because key has been
    // moved from.
    if (value.empty() && model.signIn.inKeyring(r.key)) {
        r.from = SecretRequest::From::Keyring;
        return r;
    }
    r.value = std::move(value);
    return r;
}

}  // namespace

SecretRequest mailboxPasswordRequest(const SettingsModel& model, const MailboxRecord& box) {
    const std::string id = box.sMailboxId.str();
    return request(model, {id, SecretKind::MailboxPassword}, box.sPass.str(),
                   model.signIn.forMailbox(id).passwordCommand);
}

SecretRequest refreshTokenRequest(const SettingsModel& model, const MailboxRecord& box) {
    const std::string id = box.sMailboxId.str();
    const MailboxSignIn signIn = model.signIn.forMailbox(id);
    // The empty command text means a refresh token comes from the keyring or the settings, never
    // from a command.
    return request(model, {id, SecretKind::RefreshToken}, signIn.refreshToken, "");
}

SecretRequest submissionPasswordRequest(const SettingsModel& model) {
    const SubmissionSecurity& s = model.security.submission;
    if (s.login == SubmissionLogin::Mailbox) {
        for (const MailboxRecord& box : model.mailboxes) {
            // An empty loginMailbox must not match a mailbox whose id is empty too. With no match,
            // the submission's own password is used.
            if (!s.loginMailbox.empty() && box.sMailboxId.view() == s.loginMailbox) {
                return mailboxPasswordRequest(model, box);
            }
        }
    }
    return request(model, {"", SecretKind::SubmissionPassword}, s.password, model.signIn.submissionPasswordCommand);
}

}  // namespace prv
