#pragma once
// Where each secret of the settings is kept: in the desktop keyring when a
// Secret Service answers and the user has not turned it off, else in the
// settings files as before. A secret moves once, when the settings are
// saved, and nothing is lost on the way: a secret goes into the keyring
// before the files are written without it (a failed write keeps the file's
// copy), and leaves the keyring only after the files hold it again.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/ports/secret_store.h"
#include "core/ports/translator.h"
#include "core/settings/settings_model.h"

namespace prv {

struct SecretField {
    SecretKey key;
    std::string label;  // the keyring item's label
    std::string value;  // as the model holds it now; empty when only the keyring has it
};

// The secrets of the saved mailboxes, the submission and the dial-up entry.
std::vector<SecretField> secretFields(const SettingsModel& model);
void setSecretValue(SettingsModel& model, const SecretKey& key, std::string_view value);
// The keys of the secrets the settings say the keyring holds.
std::set<SecretKey> keyringHeld(const SettingsModel& model);

struct SecretPlacement {
    std::vector<std::string> messages;  // translated; shown once
    std::set<SecretKey> eraseAfterSave; // items whose secret the files hold again, or that are gone
};

// What this program knows the keyring to hold: the secrets it read from it
// or wrote to it.
using KnownSecrets = std::map<SecretKey, std::string>;

// Moves secrets as the settings say, before the files are written.
// `onRecord`: the items the keyring held after the last load or save. A
// secret the keyring holds that was changed since (typed, imported) is
// written again; when the keyring does not take it, the files keep it.
SecretPlacement placeSecrets(SettingsModel& model, SecretStore* store, Translator& tr,
                             const std::set<SecretKey>& onRecord, KnownSecrets& known);
// After a load: the secrets the keyring holds, read into the model for the
// sign-ins to use (the files hold them blank). A secret the keyring does not
// give stays blank, and a message says why.
std::vector<std::string> readKeyringSecrets(SettingsModel& model, SecretStore& store, Translator& tr,
                                            KnownSecrets& known);
// What the files are written from: the model with the keyring's secrets blank.
SettingsModel withKeyringSecretsBlank(const SettingsModel& model);

}  // namespace prv
