// "prvlnsec.cfg": the connection security of the mailboxes and the mail
// submission, kept beside the settings file by mailbox identifier.
#include "core/settings/connection_security.h"

#include <gtest/gtest.h>

#include "tests/core/settings/store_fixture.h"

namespace prv::test {
namespace {

MailboxRecord mailboxWithId(const std::string& id, const std::string& server) {
    MailboxRecord box{};
    box.sName = "Box " + id;
    box.sMailboxId = id;
    box.cKind = 'P';
    box.sServer = server;
    return box;
}

TEST_F(StoreTest, SecurityComesBackAndDropsEntriesOfRemovedMailboxes) {
    SettingsModel model;
    model.mailboxes = {mailboxWithId("A1", "pop.example"), mailboxWithId("B2", "pop.example:995")};
    model.security.setForMailbox("A1", {ConnectionSecurity::StartTls, "AB:CD"});
    model.security.setForMailbox("B2", {ConnectionSecurity::None, ""});
    model.security.setForMailbox("GONE", {ConnectionSecurity::Tls, ""});
    SubmissionSecurity& s = model.security.submission;
    s = {ConnectionSecurity::Tls, SubmissionLogin::Own, "", "me@example.com", "h\xE4nter=2", "EF"};
    ASSERT_TRUE(store_.save(model).ok());

    const std::string text = readFile(std::string(kSecurityFileName));
    EXPECT_EQ(text.find("nter=2"), std::string::npos) << "the password is not kept as text";
    EXPECT_EQ(text.find("GONE"), std::string::npos);

    SettingsModel loaded;
    ASSERT_TRUE(load(loaded).messages.empty());
    SecuritySettings expected = model.security;
    expected.mailboxes.erase("GONE");
    EXPECT_EQ(loaded.security, expected);
}

TEST_F(StoreTest, SettingsWithoutASecurityFileLoadWithNoChoices) {
    writeSettingsFile(storedSettings(), std::vector<MailboxRecord>{storedMailbox("Home")});
    SettingsModel model;
    load(model);
    EXPECT_TRUE(model.security.mailboxes.empty());
    EXPECT_EQ(model.security.submission, SubmissionSecurity{});
}

TEST(ConnectionSecurity, TheStoredChoiceElseThePortDecides) {
    SecuritySettings settings;
    const MailboxRecord plain = mailboxWithId("A1", "pop.example");
    EXPECT_EQ(pop3Security(settings, plain, 110), ConnectionSecurity::Automatic);
    EXPECT_EQ(pop3Security(settings, plain, 995), ConnectionSecurity::Tls);
    settings.setForMailbox("A1", {ConnectionSecurity::None, ""});
    EXPECT_EQ(pop3Security(settings, plain, 995), ConnectionSecurity::None);
    EXPECT_EQ(submissionSecurity(settings, 465), ConnectionSecurity::Tls);
    EXPECT_EQ(submissionSecurity(settings, 587), ConnectionSecurity::Automatic);
}

TEST(ConnectionSecurity, UnknownAndBrokenLinesAreSkipped) {
    const SecuritySettings read = readSecuritySettings(
        "[mailbox A1]\r\nsecurity=starttls\r\nfuture=1\r\n[later]\nsecurity=tls\n"
        "[mailbox B2]\nsecurity=sideways\nno equals sign\n[submission]\nlogin=mailbox\n"
        "login-mailbox=A1\n");
    EXPECT_EQ(read.forMailbox("A1").security, ConnectionSecurity::StartTls);
    EXPECT_EQ(read.forMailbox("B2").security, ConnectionSecurity::Automatic);
    EXPECT_EQ(read.submission.security, ConnectionSecurity::Automatic);
    EXPECT_EQ(read.submission.login, SubmissionLogin::Mailbox);
    EXPECT_EQ(read.submission.loginMailbox, "A1");
}

}  // namespace
}  // namespace prv::test
