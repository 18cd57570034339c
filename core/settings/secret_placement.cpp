#include "core/settings/secret_placement.h"

#include <algorithm>

namespace prv {
namespace {

std::string keyringProblem(Translator& tr, const SecretField& field, const SecretResult& result) {
    std::string reason;
    switch (result.status) {
        case SecretStatus::Locked: reason = tr.translate("the keyring is locked"); break;
        case SecretStatus::Unavailable: reason = tr.translate("no keyring answers"); break;
        default: reason = result.error.empty() ? tr.translate("the keyring refused it") : result.error; break;
    }
    return field.label + ": " + reason;
}

std::size_t savedCount(const SettingsModel& model) {
    return std::min(model.mailboxes.size(), static_cast<std::size_t>(kMaxStoredMailboxes));
}

}  // namespace

std::vector<SecretField> secretFields(const SettingsModel& model) {
    std::vector<SecretField> fields;
    for (std::size_t i = 0; i < savedCount(model); ++i) {
        const MailboxRecord& box = model.mailboxes[i];
        const std::string id = box.sMailboxId.str();
        if (id.empty()) continue;
        const std::string name = box.sName.str();
        fields.push_back({{id, SecretKind::MailboxPassword}, "Parvolant 32: " + name + " (password)", box.sPass.str()});
        const MailboxSignIn signIn = model.signIn.forMailbox(id);
        if (signIn.method == SignInMethod::OAuth2 || !signIn.refreshToken.empty() || signIn.refreshTokenInKeyring) {
            fields.push_back({{id, SecretKind::RefreshToken}, "Parvolant 32: " + name + " (OAuth 2.0)",
                              signIn.refreshToken});
        }
    }
    fields.push_back({{"", SecretKind::SubmissionPassword}, "Parvolant 32: mail submission (password)",
                      model.security.submission.password});
    fields.push_back({{"", SecretKind::DialUpPassword}, "Parvolant 32: dial-up (password)",
                      model.settings.sDialUpPassword.str()});
    return fields;
}

void setSecretValue(SettingsModel& model, const SecretKey& key, std::string_view value) {
    switch (key.kind) {
        case SecretKind::MailboxPassword:
            for (MailboxRecord& box : model.mailboxes) {
                if (box.sMailboxId.view() == key.mailboxId) box.sPass = value;
            }
            break;
        case SecretKind::RefreshToken: {
            MailboxSignIn entry = model.signIn.forMailbox(key.mailboxId);
            entry.refreshToken = std::string(value);
            model.signIn.setForMailbox(key.mailboxId, std::move(entry));
            break;
        }
        case SecretKind::SubmissionPassword: model.security.submission.password = std::string(value); break;
        case SecretKind::DialUpPassword: model.settings.sDialUpPassword = value; break;
    }
}

std::set<SecretKey> keyringHeld(const SettingsModel& model) {
    std::set<SecretKey> held;
    for (const SecretField& f : secretFields(model)) {
        if (model.signIn.inKeyring(f.key)) held.insert(f.key);
    }
    return held;
}

SecretPlacement placeSecrets(SettingsModel& model, SecretStore* store, Translator& tr,
                             const std::set<SecretKey>& onRecord, KnownSecrets& known) {
    SecretPlacement placement;
    const bool available = store != nullptr && store->available();
    const bool wanted = available && !model.signIn.keyringOff;
    for (const SecretField& field : secretFields(model)) {
        const bool held = model.signIn.inKeyring(field.key);
        const auto knownValue = known.find(field.key);
        const bool changed = held && !field.value.empty() && (knownValue == known.end() || knownValue->second != field.value);
        if (wanted && (!held || changed) && !field.value.empty()) {
            const SecretResult stored = store->write(field.key, field.value, field.label);
            if (stored.ok()) {
                model.signIn.setInKeyring(field.key, true);
                known[field.key] = field.value;
            } else {
                // The files keep the new secret; the keyring's old one goes after the save.
                model.signIn.setInKeyring(field.key, false);
                placement.messages.push_back(tr.translate("A password stays in the settings file, since the keyring did not take it.") +
                                             "\n" + keyringProblem(tr, field, stored));
            }
        } else if (held && model.signIn.keyringOff && available) {
            // Turned off: the secret comes back into the files.
            SecretResult found = field.value.empty() ? store->read(field.key) : SecretResult{SecretStatus::Done, field.value};
            if (found.ok() || found.status == SecretStatus::NotFound) {
                setSecretValue(model, field.key, found.secret);
                model.signIn.setInKeyring(field.key, false);
                known.erase(field.key);
            } else {
                placement.messages.push_back(tr.translate("A password stays in the keyring, since it could not be read from there.") +
                                             "\n" + keyringProblem(tr, field, found));
            }
        } else if (held && changed && !model.signIn.keyringOff) {
            // No keyring to take the change: the files keep it.
            model.signIn.setInKeyring(field.key, false);
        } else if (held && model.signIn.keyringOff) {
            placement.messages.push_back(tr.translate("A password stays in the keyring, since it could not be read from there.") +
                                         "\n" + keyringProblem(tr, field, SecretResult{SecretStatus::Unavailable}));
        }
    }
    // Items the settings no longer use: their secrets are in the files, or gone with their mailbox.
    const std::set<SecretKey> now = keyringHeld(model);
    for (const SecretKey& key : onRecord) {
        if (!now.contains(key)) placement.eraseAfterSave.insert(key);
    }
    return placement;
}

std::vector<std::string> readKeyringSecrets(SettingsModel& model, SecretStore& store, Translator& tr,
                                            KnownSecrets& known) {
    std::vector<std::string> messages;
    for (const SecretField& field : secretFields(model)) {
        if (!model.signIn.inKeyring(field.key) || !field.value.empty()) continue;
        const SecretResult found = store.read(field.key);
        if (found.ok()) {
            setSecretValue(model, field.key, found.secret);
            known[field.key] = found.secret;
        } else if (found.status == SecretStatus::NotFound) {
            messages.push_back(tr.translate("A password is missing from the keyring; enter it again.") + "\n" +
                               field.label);
        } else {
            messages.push_back(tr.translate("A password could not be read from the keyring.") + "\n" +
                               keyringProblem(tr, field, found));
        }
    }
    return messages;
}

SettingsModel withKeyringSecretsBlank(const SettingsModel& model) {
    SettingsModel copy = model;
    for (const SecretKey& key : keyringHeld(model)) setSecretValue(copy, key, "");
    return copy;
}

}  // namespace prv
