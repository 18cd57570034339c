// Which secrets the keyring holds, how each mailbox signs in, and the moves
// of secrets between the settings files and the keyring on save.
#include <gtest/gtest.h>

#include "core/settings/secret_placement.h"
#include "core/settings/sign_in_settings.h"
#include "tests/core/settings/store_fixture.h"
#include "tests/support/memory_secret_store.h"

namespace prv::test {
namespace {

MailboxRecord box(const std::string& id, const std::string& password) {
    MailboxRecord b{};
    b.sName = "Box " + id;
    b.sMailboxId = id;
    b.cKind = 'P';
    b.sUser = "jo";
    b.sPass = password;
    b.sServer = "pop.example";
    return b;
}

const SecretKey kPasswordA{"A1", SecretKind::MailboxPassword};
const SecretKey kPasswordB{"B2", SecretKind::MailboxPassword};
const SecretKey kSubmission{"", SecretKind::SubmissionPassword};
const SecretKey kDialUp{"", SecretKind::DialUpPassword};

class KeyringStoreTest : public StoreTest {
protected:
    KeyringStoreTest() { store_.useKeyring(&keyring_); }

    // The model as a new start of the program finds it.
    SettingsModel reloaded() {
        SettingsModel model;
        EXPECT_TRUE(load(model).ok());
        return model;
    }
    std::string settingsBytes() { return readFile(std::string(kSettingsFileName)); }
    std::string securityText() { return readFile(std::string(kSecurityFileName)); }

    MemorySecretStore keyring_;
};

TEST(SignInSettings, EveryChoiceComesBackFromItsText) {
    SignInSettings s;
    MailboxSignIn oauth;
    oauth.method = SignInMethod::OAuth2;
    oauth.provider = "Work provider";
    oauth.refreshToken = "1//refresh=token";
    s.setForMailbox("A1", oauth);
    MailboxSignIn command;
    command.passwordCommand = "pass show 'mail/my work'";
    command.passwordInKeyring = true;
    command.refreshTokenInKeyring = true;
    command.refreshToken = "held in memory only";
    s.setForMailbox("B2", command);
    s.submissionPasswordCommand = "secret-tool lookup smtp me";
    s.submissionPasswordInKeyring = true;
    s.dialUpPasswordInKeyring = true;
    s.keyringOff = true;

    const std::string text = signInSettingsText(s);
    EXPECT_EQ(text.find("refresh=token"), std::string::npos) << "a refresh token is kept obscured";
    EXPECT_EQ(text.find("held in memory"), std::string::npos) << "the keyring's copy is not written";
    SignInSettings expected = s;
    expected.mailboxes["B2"].refreshToken.clear();
    EXPECT_EQ(readSignInSettings(text), expected);
    EXPECT_EQ(signInSettingsText(SignInSettings{}), "") << "settings that use none of it write nothing";
}

// The sections share "prvlnsec.cfg" with the connection security; neither
// reader takes the other's lines.
TEST_F(StoreTest, SignInAndSecurityShareTheirFile) {
    SettingsModel model;
    model.mailboxes = {box("A1", "pw")};
    model.security.setForMailbox("A1", {ConnectionSecurity::StartTls, ""});
    model.security.submission.password = "smtp secret";
    MailboxSignIn oauth;
    oauth.method = SignInMethod::OAuth2;
    oauth.provider = "P";
    model.signIn.setForMailbox("A1", oauth);
    model.signIn.setForMailbox("GONE", oauth);
    ASSERT_TRUE(store_.save(model).ok());

    SettingsModel loaded;
    ASSERT_TRUE(load(loaded).ok());
    EXPECT_EQ(loaded.security, model.security);
    EXPECT_EQ(loaded.signIn.mailboxes.size(), 1u) << "entries of removed mailboxes are not kept";
    EXPECT_EQ(loaded.signIn.forMailbox("A1"), oauth);
}

// Without a Secret Service, or with the keyring turned off, the files are
// written as they always were.
TEST_F(StoreTest, SettingsThatUseNoneOfItKeepTheirBytes) {
    writeSettingsFile(storedSettings(), std::vector<MailboxRecord>{storedMailbox("Home")});
    SettingsModel model;
    ASSERT_TRUE(load(model).ok());
    model.security.submission.password = "smtp secret";
    ASSERT_TRUE(store_.save(model).ok());
    const std::string settings = readFile(std::string(kSettingsFileName));
    const std::string security = readFile(std::string(kSecurityFileName));
    ASSERT_NE(model.mailboxes[0].sPass.str(), "");

    MemorySecretStore keyring;
    store_.useKeyring(&keyring);
    keyring.present = false;
    ASSERT_TRUE(store_.save(model).ok());
    EXPECT_EQ(readFile(std::string(kSettingsFileName)), settings);
    EXPECT_EQ(readFile(std::string(kSecurityFileName)), security);

    keyring.present = true;
    model.signIn.keyringOff = true;
    ASSERT_TRUE(store_.save(model).ok());
    EXPECT_EQ(readFile(std::string(kSettingsFileName)), settings);
    EXPECT_EQ(keyring.writes, 0);
}

TEST_F(KeyringStoreTest, SecretsMoveInOnSaveAndTheFilesKeepEmptyFields) {
    SettingsModel model;
    model.mailboxes = {box("A1", "first secret"), box("B2", "")};
    model.security.submission.password = "smtp secret";
    model.settings.sDialUpPassword = "dial secret";
    ASSERT_TRUE(store_.save(model).ok());

    EXPECT_EQ(keyring_.items.at(kPasswordA), "first secret");
    EXPECT_EQ(keyring_.items.at(kSubmission), "smtp secret");
    EXPECT_EQ(keyring_.items.at(kDialUp), "dial secret");
    EXPECT_FALSE(keyring_.items.contains(kPasswordB)) << "an empty password is no item";
    EXPECT_EQ(model.mailboxes[0].sPass.str(), "first secret") << "the running program keeps it";

    SettingsModel loaded = reloaded();
    EXPECT_EQ(loaded.mailboxes[0].sPass.str(), "");
    EXPECT_EQ(loaded.security.submission.password, "");
    EXPECT_EQ(loaded.settings.sDialUpPassword.str(), "");
    EXPECT_TRUE(loaded.signIn.inKeyring(kPasswordA));
    EXPECT_FALSE(loaded.signIn.inKeyring(kPasswordB));

    // Saved again, nothing is written twice.
    const int writes = keyring_.writes;
    ASSERT_TRUE(store_.save(loaded).ok());
    EXPECT_EQ(keyring_.writes, writes);
    EXPECT_EQ(keyring_.items.at(kPasswordA), "first secret");
}

// A keyring that does not take a secret leaves it where it was.
TEST_F(KeyringStoreTest, AFailedWriteKeepsTheFilesCopy) {
    for (auto fault : {&MemorySecretStore::locked, &MemorySecretStore::refuseWrites}) {
        keyring_ = MemorySecretStore{};
        keyring_.*fault = true;
        SettingsModel model;
        model.mailboxes = {box("A1", "first secret")};
        const SettingsResult saved = store_.save(model);
        ASSERT_EQ(saved.messages.size(), 1u);
        SettingsModel loaded = reloaded();
        EXPECT_EQ(loaded.mailboxes[0].sPass.str(), "first secret");
        EXPECT_FALSE(loaded.signIn.inKeyring(kPasswordA));
    }
}

TEST_F(KeyringStoreTest, TurnedOffTheSecretsComeBackAndLeaveTheKeyring) {
    SettingsModel model;
    model.mailboxes = {box("A1", "first secret")};
    model.security.submission.password = "smtp secret";
    ASSERT_TRUE(store_.save(model).ok());

    SettingsModel loaded = reloaded();  // as after a restart: the files hold nothing
    loaded.signIn.keyringOff = true;
    ASSERT_TRUE(store_.save(loaded).ok());
    EXPECT_TRUE(keyring_.items.empty());

    SettingsModel after = reloaded();
    EXPECT_EQ(after.mailboxes[0].sPass.str(), "first secret");
    EXPECT_EQ(after.security.submission.password, "smtp secret");
    EXPECT_TRUE(keyringHeld(after).empty());
}

// Turned off while the keyring is locked: the secret stays where it is, and
// the user hears why.
TEST_F(KeyringStoreTest, TurnedOffWithTheKeyringLockedLosesNothing) {
    SettingsModel model;
    model.mailboxes = {box("A1", "first secret")};
    ASSERT_TRUE(store_.save(model).ok());
    SettingsModel loaded = reloaded();
    loaded.signIn.keyringOff = true;
    keyring_.locked = true;
    EXPECT_EQ(store_.save(loaded).messages.size(), 1u);
    EXPECT_TRUE(reloaded().signIn.inKeyring(kPasswordA));

    keyring_.locked = false;
    SettingsModel later = reloaded();
    later.signIn.keyringOff = true;
    ASSERT_TRUE(store_.save(later).ok());
    EXPECT_EQ(reloaded().mailboxes[0].sPass.str(), "first secret");
}

TEST_F(KeyringStoreTest, AFailedSaveLeavesTheKeyringsItemsInPlace) {
    SettingsModel model;
    model.mailboxes = {box("A1", "first secret")};
    ASSERT_TRUE(store_.save(model).ok());
    SettingsModel loaded = reloaded();
    loaded.signIn.keyringOff = true;
    // The settings file cannot be replaced: a directory stands in its way.
    std::filesystem::remove(dir_.file(std::string(kSettingsFileName)));
    std::filesystem::create_directory(dir_.file(std::string(kSettingsFileName)));
    EXPECT_FALSE(store_.save(loaded).ok());
    EXPECT_EQ(keyring_.items.at(kPasswordA), "first secret");
}

TEST_F(KeyringStoreTest, ARemovedMailboxsSecretsLeaveTheKeyring) {
    SettingsModel model;
    model.mailboxes = {box("A1", "first"), box("B2", "second")};
    ASSERT_TRUE(store_.save(model).ok());
    SettingsModel loaded = reloaded();
    loaded.mailboxes.erase(loaded.mailboxes.begin());
    ASSERT_TRUE(store_.save(loaded).ok());
    EXPECT_FALSE(keyring_.items.contains(kPasswordA));
    EXPECT_EQ(keyring_.items.at(kPasswordB), "second");
}

// Without a Secret Service the markers stay: the keyring may be back later,
// and the files never had the secret.
TEST_F(KeyringStoreTest, WithoutTheServiceTheFileStaysWithoutTheSecret) {
    SettingsModel model;
    model.mailboxes = {box("A1", "first")};
    ASSERT_TRUE(store_.save(model).ok());
    keyring_.present = false;
    SettingsModel loaded = reloaded();
    ASSERT_TRUE(store_.save(loaded).ok());
    keyring_.present = true;
    EXPECT_TRUE(reloaded().signIn.inKeyring(kPasswordA));
    EXPECT_EQ(keyring_.items.at(kPasswordA), "first");
}

// A new start reads the secrets back for the sign-ins; one the keyring does
// not give is said once and stays blank, and the next save loses nothing.
TEST_F(KeyringStoreTest, SecretsAreReadBackForUseAfterALoad) {
    SettingsModel model;
    model.mailboxes = {box("A1", "first"), box("B2", "second")};
    model.security.submission.password = "smtp secret";
    ASSERT_TRUE(store_.save(model).ok());

    SettingsModel loaded = reloaded();
    EXPECT_TRUE(store_.readKeyringSecrets(loaded).empty());
    EXPECT_EQ(loaded.mailboxes[0].sPass.str(), "first");
    EXPECT_EQ(loaded.security.submission.password, "smtp secret");

    keyring_.items.erase(kPasswordB);
    SettingsModel missing = reloaded();
    const auto said = store_.readKeyringSecrets(missing);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("Box B2"), std::string::npos) << said[0];
    EXPECT_EQ(missing.mailboxes[0].sPass.str(), "first");

    keyring_.locked = true;
    SettingsModel locked = reloaded();
    EXPECT_EQ(store_.readKeyringSecrets(locked).size(), 3u);
    EXPECT_EQ(locked.mailboxes[0].sPass.str(), "");
    keyring_.locked = false;
    ASSERT_TRUE(store_.save(locked).ok());
    EXPECT_EQ(keyring_.items.at(kPasswordA), "first") << "a blank read is not written over the keyring's copy";
}

// A password the keyring holds, changed (typed anew, imported): the keyring
// gets the new one, or, when it does not take it, the files keep it.
TEST_F(KeyringStoreTest, AChangedSecretReachesTheKeyringOrStaysInTheFiles) {
    SettingsModel model;
    model.mailboxes = {box("A1", "old")};
    ASSERT_TRUE(store_.save(model).ok());

    SettingsModel loaded = reloaded();
    store_.readKeyringSecrets(loaded);
    const int writes = keyring_.writes;
    ASSERT_TRUE(store_.save(loaded).ok());
    EXPECT_EQ(keyring_.writes, writes) << "what was read back is not written again";

    loaded.mailboxes[0].sPass = "typed anew";
    ASSERT_TRUE(store_.save(loaded).ok());
    EXPECT_EQ(keyring_.items.at(kPasswordA), "typed anew");

    SettingsModel imported = reloaded();  // not read back: the import brings the password
    imported.mailboxes[0].sPass = "imported";
    keyring_.refuseWrites = true;
    EXPECT_EQ(store_.save(imported).messages.size(), 1u);
    EXPECT_EQ(reloaded().mailboxes[0].sPass.str(), "imported");
    EXPECT_FALSE(keyring_.items.contains(kPasswordA)) << "the keyring's older copy is gone";
}

}  // namespace
}  // namespace prv::test
