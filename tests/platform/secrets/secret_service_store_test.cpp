// The keyring port against a real Secret Service: gnome-keyring-daemon on a
// private session bus, unlocked with a test password; then locked, and gone.
#include "platform/secrets/secret_service_store.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "tests/support/keyring/session_keyring.h"

namespace prv {
namespace {

// The four keys differ in one part at a time, so a lookup that ignored the mailbox or the kind
// would return the wrong secret. The fixture starts a keyring for each test, and the store is then
// used through write, read and erase while the tests lock or stop the daemon underneath it.
// Results are judged by status, and the stored items are also looked at from the keyring's side.
const SecretKey kPassword{"3CA495FE14ABE711", SecretKind::MailboxPassword};
const SecretKey kToken{"3CA495FE14ABE711", SecretKind::RefreshToken};
const SecretKey kOtherBox{"0000000000000001", SecretKind::MailboxPassword};
const SecretKey kSubmission{"", SecretKind::SubmissionPassword};

class SecretServiceStoreTest : public ::testing::Test {
protected:
    // Declared before the store, so the keyring is up when the store is built and goes away after
    // it.
    test::SessionKeyring keyring_;
    SecretServiceStore store_;
};

TEST_F(SecretServiceStoreTest, OneItemPerSecretFoundByMailboxAndKind) {
    ASSERT_TRUE(store_.available());
    // The length is given outright: 12 bytes, with a two-byte UTF-8 letter, a tab and a control
    // character among them.
    const std::string secret("p\xC3\xA4ss word\t\x01", 12);
    ASSERT_TRUE(store_.write(kPassword, secret, "Parvolant 32: Home (password)").ok());
    ASSERT_TRUE(store_.write(kToken, "1//refresh", "Parvolant 32: Home (OAuth 2.0)").ok());
    ASSERT_TRUE(store_.write(kSubmission, "smtp", "Parvolant 32: mail submission (password)").ok());
    ASSERT_TRUE(store_.write(kPassword, "changed", "Parvolant 32: Home (password)").ok());

    EXPECT_EQ(store_.read(kPassword).secret, "changed") << "a second write replaces the item";
    EXPECT_EQ(store_.read(kToken).secret, "1//refresh");
    EXPECT_EQ(store_.read(kSubmission).secret, "smtp");
    EXPECT_EQ(store_.read(kOtherBox).status, SecretStatus::NotFound);
    // Four writes went in but two had the same key, so three items are expected.
    const QStringList items = keyring_.itemAttributes();
    ASSERT_EQ(items.size(), 3) << items.join("\n").toStdString();
    EXPECT_TRUE(items.contains("kind=password mailbox=3CA495FE14ABE711 program=prvln32 xdg:schema=prvln32.MailSecret"))
        << items.join("\n").toStdString();
    // A key with an empty mailbox gets no mailbox attribute at all, rather than an empty one.
    EXPECT_TRUE(items.contains("kind=smtp-password program=prvln32 xdg:schema=prvln32.MailSecret"));

    // The label is different this time, yet the same item is replaced: labels take no part in
    // finding a secret.
    ASSERT_TRUE(store_.write(kPassword, secret, "x").ok());
    EXPECT_EQ(store_.read(kPassword).secret, secret) << "any bytes come back as they went";

    EXPECT_TRUE(store_.erase(kPassword).ok());
    EXPECT_EQ(store_.read(kPassword).status, SecretStatus::NotFound);
    EXPECT_TRUE(store_.erase(kPassword).ok()) << "nothing to remove is no failure";
    // The token shares its mailbox with the erased password and must outlive it.
    EXPECT_EQ(store_.read(kToken).secret, "1//refresh");
}

// No prompt can unlock it here: reads and writes say "locked", not "none".
TEST_F(SecretServiceStoreTest, ALockedKeyringSaysSo) {
    ASSERT_TRUE(store_.write(kPassword, "secret", "x").ok());
    keyring_.lock();
    // Available means that the service answers, not that its secrets can be read.
    EXPECT_TRUE(store_.available());
    EXPECT_EQ(store_.read(kPassword).status, SecretStatus::Locked);
    EXPECT_EQ(store_.write(kToken, "t", "x").status, SecretStatus::Locked);

    // Restarting the daemon is how the test unlocks the keyring again.
    keyring_.stopDaemon();
    keyring_.startDaemon();  // unlocked again with its password
    EXPECT_EQ(store_.read(kPassword).secret, "secret") << "the keyring's file kept it";
}

// A missing service must be told apart from a missing secret: NotFound here would suggest that
// nothing had been saved.
TEST_F(SecretServiceStoreTest, WithoutTheServiceNothingAnswers) {
    keyring_.stopDaemon();
    EXPECT_FALSE(store_.available());
    EXPECT_EQ(store_.read(kPassword).status, SecretStatus::Unavailable);
    EXPECT_EQ(store_.write(kPassword, "s", "x").status, SecretStatus::Unavailable);
    EXPECT_EQ(store_.erase(kPassword).status, SecretStatus::Unavailable);
}

}  // namespace
}  // namespace prv

int main(int argc, char** argv) {
    // Built before any test runs and alive until the last has finished, as the fixture's Qt
    // objects need an application.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
