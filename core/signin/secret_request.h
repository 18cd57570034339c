#pragma once
// Which source a sign-in's secret comes from: a password command when one is
// set, else the keyring when the settings say it holds the secret and the
// running program has not read it yet, else the settings' own copy.
#include "core/ports/secret_source.h"
#include "core/settings/settings_model.h"

namespace prv {

SecretRequest mailboxPasswordRequest(const SettingsModel& model, const MailboxRecord& box);
SecretRequest refreshTokenRequest(const SettingsModel& model, const MailboxRecord& box);
// The submission's own log-in; with the log-in of a mailbox, that mailbox's.
SecretRequest submissionPasswordRequest(const SettingsModel& model);

}  // namespace prv
