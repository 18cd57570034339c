#include "core/settings/settings_store.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/settings/file_io.h"
#include "core/settings/legacy_settings.h"
#include "core/settings/list_file.h"
#include "core/settings/migration.h"
#include "core/settings/reply_text.h"
#include "core/settings/secret_placement.h"
#include "core/settings/settings_file.h"

namespace prv {
namespace {

std::string readFailure(Translator& tr, const std::string& path, const std::string& error) {
    return tr.translate("Could not read the file") + " " + path + ": " + error;
}

std::string writeFailure(Translator& tr, const std::string& path, const std::string& error) {
    return tr.translate("Could not write the file") + " " + path + ": " + error;
}

void startFirstRun(SettingsModel& model, ScreenSize screen) {
    model.settings = firstRunSettings(screen);
    model.mailboxes.clear();
    model.firstRun = true;
}

void clearLists(SettingsModel& model) {
    model.rejectFromList.clear();
    model.rejectToList.clear();
    model.rejectSubjectList.clear();
    model.importantFromList.clear();
    model.importantToList.clear();
    model.importantSubjectList.clear();
}

// The legacy form is read once: its key goes, also for an empty value,
// since a key left behind would hide "prvln32.cfg" on every later start.
// True when settings were read from it.
bool loadLegacyForm(Registry& registry, SettingsModel& model, const SettingsEnvironment& env,
                    SettingsLoadResult& result) {
    const std::string key(kLegacySettingsKey);
    const std::string value = registry.readValue(key, std::string(kLegacySettingsValue)).value_or("");
    if (value.empty()) {
        startFirstRun(model, env.screen);
    } else {
        readLegacySettings(value, model, env.clock);
    }
    if (!registry.deleteKey(key)) {
        result.messages.push_back(env.translator.translate(
            "Parvolant failed to delete the registry key: HKEY_LOCAL_USER\\Software\\Parvolant 32. "
            "You should do this manually."));
    }
    result.source = SettingsSource::LegacyRegistry;
    return !value.empty();
}

// A missing, unreadable or damaged file gives a first run; the file stays as
// it is until the user saves.
void loadSettingsFile(const std::string& path, SettingsModel& model, const SettingsEnvironment& env,
                      SettingsLoadResult& result) {
    Translator& tr = env.translator;
    FileReadResult file = readWholeFile(path);
    std::optional<SettingsFileContents> contents;
    if (file.status == FileReadResult::Status::Read) {
        reveal(file.bytes);
        contents = parseSettingsFileImage(file.bytes);
        if (!contents) {
            result.messages.push_back(
                tr.translate("The settings file is damaged and has not been read:") + " " + path +
                "\n" + tr.translate("The default settings are used; saving the settings replaces the file."));
        }
    } else if (file.status == FileReadResult::Status::Failed) {
        result.messages.push_back(readFailure(tr, path, file.error));
    }
    if (contents) {
        model.settings = contents->settings;
        model.mailboxes = std::move(contents->mailboxes);
        result.source = SettingsSource::SettingsFile;
    } else {
        startFirstRun(model, env.screen);
        result.source = SettingsSource::FirstRun;
    }
}

}  // namespace

std::string settingsDirectoryPath(std::string_view directory) {
    std::string path(directory);
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

SettingsStore::SettingsStore(std::string_view directory, Translator& translator)
    : directory_(settingsDirectoryPath(directory)), translator_(translator) {}

SettingsLoadResult SettingsStore::load(SettingsModel& model, const SettingsEnvironment& env) {
    SettingsLoadResult result;
    Translator& tr = env.translator;
    removeStaleTemporaryFiles(directory_, {kSettingsFileName, kRejectListFileName, kImportantListFileName,
                                           kReplyTextFileName, kSecurityFileName});
    model.settings.iVersion = 0;
    model.firstRun = false;
    clearLists(model);

    bool fromLegacyForm = false;
    if (env.registry && env.registry->keyExists(std::string(kLegacySettingsKey))) {
        fromLegacyForm = loadLegacyForm(*env.registry, model, env, result);
    } else {
        loadSettingsFile(filePath(kSettingsFileName), model, env, result);
    }

    if (model.settings.iTimeOut == 0) model.settings.iTimeOut = 30;

    struct ListFile {
        std::string_view name;
        TextList* lists[3];
    };
    const ListFile listFiles[] = {
        {kRejectListFileName, {&model.rejectFromList, &model.rejectToList, &model.rejectSubjectList}},
        {kImportantListFileName,
         {&model.importantFromList, &model.importantToList, &model.importantSubjectList}},
    };
    for (const ListFile& listFile : listFiles) {
        const std::string path = filePath(listFile.name);
        const FileReadResult file = readWholeFile(path);
        if (file.status == FileReadResult::Status::Failed) {
            result.messages.push_back(readFailure(tr, path, file.error));
            return result;
        }
        if (file.status == FileReadResult::Status::Read) {
            ThreeLists lists = readListFile(file.bytes);
            for (int i = 0; i < 3; ++i) *listFile.lists[i] = std::move(lists[i]);
        }
    }

    const std::string replyPath = filePath(kReplyTextFileName);
    const FileReadResult reply = readWholeFile(replyPath);
    if (reply.status == FileReadResult::Status::Failed) {
        result.messages.push_back(readFailure(tr, replyPath, reply.error));
        return result;
    }
    model.rejectReplyText = reply.status == FileReadResult::Status::Read
                                ? readRejectReplyText(reply.bytes)
                                : defaultRejectReplyText(tr);

    const std::string securityPath = filePath(kSecurityFileName);
    const FileReadResult security = readWholeFile(securityPath);
    if (security.status == FileReadResult::Status::Failed) {
        result.messages.push_back(readFailure(tr, securityPath, security.error));
        return result;
    }
    model.security = security.status == FileReadResult::Status::Read
                         ? readSecuritySettings(security.bytes)
                         : SecuritySettings{};
    model.signIn = security.status == FileReadResult::Status::Read ? readSignInSettings(security.bytes)
                                                                    : SignInSettings{};
    keyringOnRecord_ = keyringHeld(model);
    keyringValues_.clear();
    bindUnboundCertificates(model.security, model.mailboxes, model.settings.sSMTPServer.view());

    MigrationContext migration{env.windowsLanguage, env.clock, [&] {
                                   SettingsResult saved = save(model);
                                   ++result.saves;
                                   for (std::string& m : saved.messages) {
                                       result.messages.push_back(std::move(m));
                                   }
                                   model.settings.iVersion = kCurrentSettingsVersion;
                               }};
    migration.fromLegacyForm = fromLegacyForm;
    migrateSettings(model, model.settings.iVersion, migration);
    return result;
}

// Entries of mailboxes that are gone are not kept.
SecuritySettings securityOfSavedMailboxes(const SettingsModel& model) {
    SecuritySettings kept;
    kept.submission = model.security.submission;
    const std::size_t saved =
        std::min(model.mailboxes.size(), static_cast<std::size_t>(kMaxStoredMailboxes));
    for (std::size_t i = 0; i < saved; ++i) {
        const std::string id = model.mailboxes[i].sMailboxId.str();
        if (const auto it = model.security.mailboxes.find(id); it != model.security.mailboxes.end()) {
            kept.mailboxes[id] = it->second;
        }
    }
    return kept;
}

SignInSettings signInOfSavedMailboxes(const SettingsModel& model) {
    SignInSettings kept = model.signIn;
    kept.mailboxes.clear();
    const std::size_t saved =
        std::min(model.mailboxes.size(), static_cast<std::size_t>(kMaxStoredMailboxes));
    for (std::size_t i = 0; i < saved; ++i) {
        const std::string id = model.mailboxes[i].sMailboxId.str();
        if (const auto it = model.signIn.mailboxes.find(id); it != model.signIn.mailboxes.end()) {
            kept.mailboxes[id] = it->second;
        }
    }
    return kept;
}

SettingsResult SettingsStore::save(SettingsModel& model) {
    SecretPlacement placement = placeSecrets(model, keyring_, translator_, keyringOnRecord_, keyringValues_);
    SettingsResult result = save(std::as_const(model));
    if (result.ok()) {
        // Only now do the files hold what the keyring gives up.
        if (keyring_) {
            for (const SecretKey& key : placement.eraseAfterSave) keyring_->erase(key);
        }
        keyringOnRecord_ = keyringHeld(model);
    } else {
        for (const SecretKey& key : keyringHeld(model)) keyringOnRecord_.insert(key);
    }
    for (std::string& m : placement.messages) result.messages.push_back(std::move(m));
    return result;
}

std::vector<std::string> SettingsStore::readKeyringSecrets(SettingsModel& model) {
    if (!keyring_ || keyringHeld(model).empty()) return {};
    return prv::readKeyringSecrets(model, *keyring_, translator_, keyringValues_);
}

SettingsResult SettingsStore::save(const SettingsModel& model) {
    if (!keyringHeld(model).empty()) {
        return writeFiles(withKeyringSecretsBlank(model));
    }
    return writeFiles(model);
}

SettingsResult SettingsStore::writeFiles(const SettingsModel& model) {
    SettingsResult result;
    Translator& tr = translator_;
    if (model.mailboxes.size() > static_cast<std::size_t>(kMaxStoredMailboxes)) {
        result.messages.push_back(tr.translate("Only the first 255 mailboxes are saved."));
    }

    SettingsRecord record = model.settings;
    record.iVersion = kCurrentSettingsVersion;
    std::string image = settingsFileImage(record, model.mailboxes);
    obscure(image);

    const std::pair<std::string_view, std::string> files[] = {
        {kSettingsFileName, std::move(image)},
        {kRejectListFileName, writeListFile(model.rejectFromList, model.rejectToList,
                                            model.rejectSubjectList, ListFileStyle::Reject)},
        {kImportantListFileName,
         writeListFile(model.importantFromList, model.importantToList, model.importantSubjectList,
                       ListFileStyle::Important)},
        {kReplyTextFileName, model.rejectReplyText},
        {kSecurityFileName, securitySettingsText(securityOfSavedMailboxes(model)) +
                                signInSettingsText(signInOfSavedMailboxes(model))},
    };
    for (const auto& [name, bytes] : files) {
        const std::string path = filePath(name);
        const FileWriteResult written = writeFileAtomically(path, bytes);
        if (!written.ok) {
            result.messages.push_back(writeFailure(tr, path, written.error));
            break;
        }
    }
    return result;
}

}  // namespace prv
