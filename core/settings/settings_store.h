#pragma once
// Loading and saving everything the user configures: "prvln32.cfg" (the
// settings record and the mailboxes), "prvlnrej.cfg" and "prvlnimp.cfg" (the
// reject and important lists), "prvlnrej.txt" (the reply text) and
// "prvlnsec.cfg" (connection security), all in the settings directory.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/clock.h"
#include "core/ports/registry.h"
#include "core/ports/secret_store.h"
#include "core/ports/translator.h"
#include "core/settings/first_run.h"
#include "core/settings/settings_model.h"

namespace prv {

inline constexpr std::string_view kSettingsFileName = "prvln32.cfg";
inline constexpr std::string_view kRejectListFileName = "prvlnrej.cfg";
inline constexpr std::string_view kImportantListFileName = "prvlnimp.cfg";
inline constexpr std::string_view kReplyTextFileName = "prvlnrej.txt";
inline constexpr std::string_view kSecurityFileName = "prvlnsec.cfg";

// The directory with a "/" appended when it does not end in one.
std::string settingsDirectoryPath(std::string_view directory);

struct SettingsEnvironment {
    Registry* registry = nullptr;  // null where there is no registry
    // The "sLanguage" value of section "intl" of win.ini; empty when absent.
    std::string windowsLanguage;
    Translator& translator;
    Clock& clock;
    ScreenSize screen;  // for the window positions of a first run
};

enum class SettingsSource { LegacyRegistry, SettingsFile, FirstRun };

struct SettingsResult {
    // Already translated; each is shown to the user once.
    std::vector<std::string> messages;
    bool ok() const { return messages.empty(); }
};

struct SettingsLoadResult : SettingsResult {
    SettingsSource source = SettingsSource::FirstRun;
    int saves = 0;  // saves made by the migration steps
};

// The security entries that a save keeps: those of the saved mailboxes.
SecuritySettings securityOfSavedMailboxes(const SettingsModel& model);
// The same for the sign-in entries.
SignInSettings signInOfSavedMailboxes(const SettingsModel& model);

class SettingsStore {
public:
    // The translator words the messages of save.
    SettingsStore(std::string_view directory, Translator& translator);

    const std::string& directory() const { return directory_; }
    std::string filePath(std::string_view fileName) const { return directory_ + std::string(fileName); }

    // Fills the model: from the legacy registry form when its key exists,
    // else from "prvln32.cfg", else with first-run values (firstRun set, as
    // also for a damaged or unreadable file, so that nothing overwrites it
    // before the user saves); then the lists, the reply text and the
    // migration steps with their saves. The caller hands sLanguageDll to the
    // language loader afterwards.
    SettingsLoadResult load(SettingsModel& model, const SettingsEnvironment& environment);

    // Writes the five files, each replaced whole; the record is stored as
    // version 16. The first error ends the save. Secrets the keyring holds
    // are written as empty fields.
    SettingsResult save(const SettingsModel& model);
    // The same, after moving secrets into or out of the keyring as the
    // settings say (see secret_placement.h); the model learns where they are.
    SettingsResult save(SettingsModel& model);

    // After load: the secrets the keyring holds into the model, for use;
    // the messages say which it did not give.
    std::vector<std::string> readKeyringSecrets(SettingsModel& model);

    // The desktop keyring the secrets may go to; none by default.
    void useKeyring(SecretStore* store) { keyring_ = store; }
    SecretStore* keyring() const { return keyring_; }

private:
    SettingsResult writeFiles(const SettingsModel& model);

    std::string directory_;
    Translator& translator_;
    SecretStore* keyring_ = nullptr;
    std::set<SecretKey> keyringOnRecord_;  // as the last load or save left it
    std::map<SecretKey, std::string> keyringValues_;  // what was read from it or written to it
};

}  // namespace prv
