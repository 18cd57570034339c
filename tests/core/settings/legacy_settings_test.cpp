// The legacy registry form: read once, then moved into "prvln32.cfg".
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/settings/legacy_settings.h"
#include "tests/core/settings/legacy_writer.h"
#include "tests/core/settings/store_fixture.h"

namespace prv::test {
namespace {


// Just enough registry for the settings key.
class MemoryRegistry : public Registry {
public:
    // When set, deleteKey reports failure and leaves the key in place, which is how the tests
    // reach the message about deleting it by hand.
    bool failDelete = false;
    std::map<std::string, std::map<std::string, std::string>> keys;

    bool keyExists(const std::string& key) const override { return keys.count(key) > 0; }
    std::optional<std::string> readValue(const std::string& key,
                                         const std::string& name) const override {
        auto k = keys.find(key);
        // Both the key and the value name are checked first, so the at() below cannot throw; a
        // lack of either gives nullopt.
        if (k == keys.end() || !k->second.count(name)) return std::nullopt;
        return k->second.at(name);
    }
    bool writeValue(const std::string& key, const std::string& name,
                    const std::string& value) override {
        keys[key][name] = value;
        return true;
    }
    bool deleteKey(const std::string& key) override {
        if (failDelete) return false;
        keys.erase(key);
        return true;
    }
    std::vector<std::string> subKeys(const std::string&) const override { return {}; }
    std::vector<std::string> valueNames(const std::string&) const override { return {}; }
};

// The reader looks under this key, and the message for a failed deletion quotes the same path.
const std::string kKey = "Software\\Parvolant 32";

// Builds one mailbox in stored order, nine fields or ten with the client password. The password
// sits before the last two fields, so a wrong flag here shifts all that follows in the value.
std::vector<std::string> mailboxFields(const std::string& name, bool withClientPass) {
    std::vector<std::string> f = {name,       "user-" + name, "pass-" + name, "pop." + name + ".example",
                                  "mailer",   "",             "clip.avi"};
    if (withClientPass) f.push_back("client-" + name);
    f.push_back("FALSE");  // bDisabled
    f.push_back("42");     // reserved integer
    return f;
}

// The fields after the last mailbox. The form has no names, only positions, so adding or dropping
// an entry here moves each later one into the wrong setting.
std::vector<std::string> globalFields() {
    return {"15", "1", "0", "1", "FALSE", "1", " ", "x", "0",  // iCheckTime .. bLoopAvi
            "me@home.example", "smtp.example", "mailer.exe", "ding.wav", "clip.avi", "Ann Smith",
            "kept", "10", "20", "30", "40",  // reserved text, window positions
            "guard", "1", "res2",            // sPassword, bDisableDelete, reserved text
            "1", "0", "1", "0",              // bEmailRejection, bAutoRespond, bHeadersHidden, bAutoConfirm
            "notify@example", "1", "1",      // sEmailNotify, bEmailNotify, bShowSize
            "0", "1", "2", "Dial Entry",     // iTimeOut, bUseDialup, iDisconnect, sDialUpEntry
            "1", "0", "Pager", "12345", "1"};
}

// The first list is taken by value and extended, so the caller's own list stays as it was.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class LegacyTest : public StoreTest {
protected:
    // Stores the encoded fields as the key's "Settings" value, replacing an earlier one. Call it
    // before load, which deletes the key once it has read it.
    void putLegacyValue(const std::vector<std::string>& fields) {
        registry_.keys[kKey]["Settings"] = encodeLegacyValue(fields);
    }
    MemoryRegistry registry_;
};

// The value starts with the mailbox count "2" and no version letter, which makes it version 0. It
// therefore passes through both migration saves, and the checks below mix values taken over as
// stored with values the migration steps changed.
TEST_F(LegacyTest, VersionlessValueIsReadMovedToTheFileAndTheKeyDeleted) {
    putLegacyValue(join(join({"2"}, join(mailboxFields("a", false), mailboxFields("b", false))),
                        globalFields()));
    SettingsModel model;
    const SettingsLoadResult result = load(model, &registry_);

    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.source, SettingsSource::LegacyRegistry);
    EXPECT_FALSE(model.firstRun);
    EXPECT_FALSE(registry_.keyExists(kKey));
    ASSERT_EQ(model.mailboxes.size(), 2u);
    const MailboxRecord& a = model.mailboxes[0];
    EXPECT_EQ(a.sName.str(), "a");
    EXPECT_EQ(a.sUser.str(), "user-a");
    EXPECT_EQ(a.sPass.str(), "pass-a");
    EXPECT_EQ(a.sServer.str(), "pop.a.example");
    EXPECT_EQ(a.sWave.str(), " ");  // an empty field reads as a blank
    EXPECT_EQ(a.sAVI.str(), "clip.avi");
    EXPECT_EQ(a.sClientPass.str(), " ");  // not stored before version 1
    EXPECT_EQ(a.bDisabled, 0);
    EXPECT_EQ(a.iReserved, 42);
    EXPECT_EQ(a.cKind, kind::Pop3);
    // Eight bytes of date and time written as hex give 16 characters. The legacy value holds no
    // identifier, so load makes one for each mailbox, and the two must differ.
    EXPECT_EQ(a.sMailboxId.view().size(), 16u);
    EXPECT_NE(a.sMailboxId.str(), model.mailboxes[1].sMailboxId.str());

    const SettingsRecord& s = model.settings;
    EXPECT_EQ(s.iCheckTime, 15);
    EXPECT_EQ(s.bBeep, 1);
    EXPECT_EQ(s.bPlayWave, 0);
    EXPECT_EQ(s.bStartEmailProg, 0);  // "FALSE"
    EXPECT_EQ(s.bDisplayMessage, 0);  // " "
    EXPECT_EQ(s.bPlayAvi, 1);         // "x"
    EXPECT_EQ(s.sEmailAddress.str(), "me@home.example");
    EXPECT_EQ(s.sFullName.str(), "Ann Smith");
    EXPECT_EQ(s.sReserved1555.str(), "kept");
    EXPECT_EQ(s.iSettingsTop, 40);
    EXPECT_EQ(s.sPassword.str(), "guard");
    EXPECT_EQ(s.sReserved2086.str(), "res2");
    EXPECT_EQ(s.bHeadersHidden, 1);
    EXPECT_EQ(s.bAutoConfirm, 0);
    EXPECT_EQ(s.sEmailNotify.str(), "notify@example");
    EXPECT_EQ(s.bShowSize, 1);
    // A stored time-out of 0 does not survive the load; it comes back as 30, the same value a
    // first run gets.
    EXPECT_EQ(s.iTimeOut, 30);  // stored 0
    // The stored value was "2", so the 1 can only come from the migration.
    EXPECT_EQ(s.iDisconnect, 1);  // version 0 runs the step below 11
    EXPECT_EQ(s.sDialUpEntry.str(), "Dial Entry");
    EXPECT_EQ(s.sPagerCode.str(), "12345");
    EXPECT_EQ(s.bUsePager, 1);
    EXPECT_EQ(s.iVersion, 16);

    // Both migration saves ran; the next start reads the file.
    EXPECT_EQ(result.saves, 2);
    // The same registry is passed again. Its key is gone by now, so the load has to fall through
    // to the file, and the identifiers must be the saved ones, not newly made.
    SettingsModel again;
    const SettingsLoadResult second = load(again, &registry_);
    EXPECT_EQ(second.source, SettingsSource::SettingsFile);
    EXPECT_EQ(again.mailboxes[1].sMailboxId.str(), model.mailboxes[1].sMailboxId.str());
    EXPECT_EQ(again.settings.sPagerEntry.str(), "Pager");
}

// The letter's place in the alphabet is the version, and the mailbox count follows it. With "K"
// the client password is part of each mailbox, hence the true passed to mailboxFields.
TEST_F(LegacyTest, VersionLetterComesFirstAndAddsTheClientPassword) {
    // "K" is version 11: kinds become "P", identifiers are made.
    putLegacyValue(join(join({"K", "1"}, mailboxFields("a", true)), globalFields()));
    SettingsModel model;
    load(model, &registry_);
    ASSERT_EQ(model.mailboxes.size(), 1u);
    EXPECT_EQ(model.mailboxes[0].sClientPass.str(), "client-a");
    EXPECT_EQ(model.mailboxes[0].bDisabled, 0);
    EXPECT_EQ(model.settings.iCheckTime, 15);
    EXPECT_EQ(model.settings.sLanguageDll.str(), "enu.so");  // step below 12 ran
    EXPECT_EQ(model.mailboxes[0].cKind, kind::Pop3);
}

// "P" is the sixteenth letter, so no migration step applies. The single save is the move into the
// file itself, which has to happen before the key may go.
TEST_F(LegacyTest, LegacyValueAtCurrentVersionIsStillMovedToTheFile) {
    putLegacyValue(join(join({"P", "1"}, mailboxFields("a", true)), globalFields()));
    SettingsModel model;
    const SettingsLoadResult result = load(model, &registry_);
    EXPECT_EQ(result.saves, 1);
    EXPECT_TRUE(exists("prvln32.cfg"));
    EXPECT_FALSE(registry_.keyExists(kKey));
}

// The key exists but its value holds no fields. The defaults of a first run apply, such as 60 for
// iCheckTime, and the key is removed although no file is written.
TEST_F(LegacyTest, EmptyValueStartsAsAFirstRunWithoutSaving) {
    registry_.keys[kKey]["Settings"] = "";
    SettingsModel model;
    const SettingsLoadResult result = load(model, &registry_);
    EXPECT_TRUE(model.firstRun);
    EXPECT_TRUE(model.mailboxes.empty());
    EXPECT_EQ(model.settings.iCheckTime, 60);
    EXPECT_EQ(result.saves, 0);
    EXPECT_FALSE(exists("prvln32.cfg"));
    EXPECT_FALSE(registry_.keyExists(kKey));
}

// Both sources exist here. The count "0" means no mailboxes, so the global fields follow at once,
// and their first one, 15, must be what the model ends up with.
TEST_F(LegacyTest, KeyWinsOverTheSettingsFile) {
    writeSettingsFile(storedSettings());
    putLegacyValue(join({"0"}, globalFields()));
    SettingsModel model;
    load(model, &registry_);
    EXPECT_EQ(model.settings.iCheckTime, 15);
}

// A key that cannot be deleted costs the user nothing but a message: the settings are still read,
// as iCheckTime 15 shows.
TEST_F(LegacyTest, FailedDeletionIsReported) {
    putLegacyValue(join({"0"}, globalFields()));
    registry_.failDelete = true;
    SettingsModel model;
    const SettingsLoadResult result = load(model, &registry_);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0],
              "Parvolant failed to delete the registry key: HKEY_LOCAL_USER\\Software\\Parvolant 32. "
              "You should do this manually.");
    EXPECT_EQ(model.settings.iCheckTime, 15);
}

// The count says 9 but the value ends inside the first mailbox. That one is kept with its missing
// texts as a blank, the other eight are not made up, and a missing number reads as 0.
TEST_F(LegacyTest, ValueCutShortLeavesTheLaterFieldsBlank) {
    // A count larger than the value holds, numbers that are not numbers.
    putLegacyValue({"9", "only", "u"});
    SettingsModel model;
    // Calls the reader directly, without load, so no migration or save touches what was parsed.
    readLegacySettings(registry_.keys[kKey]["Settings"], model, clock_);
    ASSERT_EQ(model.mailboxes.size(), 1u);
    EXPECT_EQ(model.mailboxes[0].sName.str(), "only");
    EXPECT_EQ(model.mailboxes[0].sPass.str(), " ");
    EXPECT_EQ(model.settings.iCheckTime, 0);
    EXPECT_EQ(model.settings.sSMTPServer.str(), " ");
    EXPECT_EQ(model.settings.bBeep, 0);  // " " is false
}

// Characters above 0x7F wrap round when the writer adds its shifts, so they show that the reader
// undoes the shifts modulo 256.
TEST_F(LegacyTest, FieldsWithAnyCharacterAndTooLongTexts) {
    const std::string odd = "\xE4\xF6\xFC !\"$%&/()=?\x7F\xFF";
    std::vector<std::string> fields = join({"A", "1"}, mailboxFields(odd, true));
    // Index 2 is the mailbox name, after the version letter and the count. Of its 300 characters
    // 237 are kept, and the next field must still be read from its proper start.
    fields[2] = std::string(300, 'n');  // sName holds 237
    putLegacyValue(join(fields, globalFields()));
    SettingsModel model;
    readLegacySettings(registry_.keys[kKey]["Settings"], model, clock_);
    ASSERT_EQ(model.mailboxes.size(), 1u);
    EXPECT_EQ(model.mailboxes[0].sName.str(), std::string(237, 'n'));
    EXPECT_EQ(model.mailboxes[0].sUser.str(), "user-" + odd);
    // "A" is version 1, and it stays so because the reader alone does not migrate.
    EXPECT_EQ(model.settings.iVersion, 1);
}

}  // namespace
}  // namespace prv::test
