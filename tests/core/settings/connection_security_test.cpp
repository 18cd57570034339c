// "prvlnsec.cfg": the connection security of the mailboxes and the mail
// submission, kept beside the settings file by mailbox identifier.
#include "core/settings/connection_security.h"

#include <gtest/gtest.h>

#include "tests/core/settings/store_fixture.h"

namespace prv::test {
namespace {

// The identifier is the key under which a mailbox's security is kept; the name plays no part in
// it. The braces value-initialise the record, so the fields not set here do not hold random
// content.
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
    model.security.setForMailbox("A1", {ConnectionSecurity::StartTls, "AB:CD", "pop.example:110"});
    model.security.setForMailbox("B2", {ConnectionSecurity::None, ""});
    // No mailbox in the model has this identifier, so saving must leave the entry out of the file.
    model.security.setForMailbox("GONE", {ConnectionSecurity::Tls, ""});
    SubmissionSecurity& s = model.security.submission;
    // The password has a byte outside ASCII and an "=", the sign that also parts key and value in
    // the file; both must come back unchanged.
    s = {ConnectionSecurity::Tls, SubmissionLogin::Own, "", "me@example.com", "h\xE4nter=2", "EF", "smtp.example:465"};
    ASSERT_TRUE(store_.save(model).ok());

    const std::string text = readFile(std::string(kSecurityFileName));
    // Looks only for the plain ASCII end of the password, so it would be found even if the byte
    // before it were written in another encoding.
    EXPECT_EQ(text.find("nter=2"), std::string::npos) << "the password is not kept as text";
    EXPECT_EQ(text.find("GONE"), std::string::npos);

    SettingsModel loaded;
    ASSERT_TRUE(load(loaded).messages.empty());
    SecuritySettings expected = model.security;
    // Saving filters what goes to the file but leaves the model alone, so the entry has to be
    // taken out of the copy before the two can be equal.
    expected.mailboxes.erase("GONE");
    EXPECT_EQ(loaded.security, expected);
}

// Only the settings file is written here. Without the security file the load must leave the
// defaults: no mailbox entries and an untouched submission.
TEST_F(StoreTest, SettingsWithoutASecurityFileLoadWithNoChoices) {
    writeSettingsFile(storedSettings(), std::vector<MailboxRecord>{storedMailbox("Home")});
    SettingsModel model;
    load(model);
    EXPECT_TRUE(model.security.mailboxes.empty());
    EXPECT_EQ(model.security.submission, SubmissionSecurity{});
}

// A certificate the user accepted is taken again only from the server it
// was accepted for.
TEST(ConnectionSecurity, AnAcceptedCertificateIsBoundToItsServer) {
    SecuritySettings settings;
    acceptCertificate(settings, "A1", "AB:CD", {"Pop.Example", 995});
    // An empty identifier stands for the mail submission instead of a mailbox.
    acceptCertificate(settings, "", "EF:01", {"smtp.example", 587});
    const MailboxSecurity entry = settings.forMailbox("A1");
    // The server is stored in lower case with its port, which makes one fixed form out of any
    // spelling of the host.
    EXPECT_EQ(entry.certificateServer, "pop.example:995");
    struct Case {
        HostPort server;
        const char* taken;
    };
    const Case cases[] = {
        {{"pop.example", 995}, "AB:CD"},
        {{"POP.EXAMPLE", 995}, "AB:CD"},
        {{"pop.example", 110}, ""},
        {{"pop.other.example", 995}, ""},
    };
    for (const Case& c : cases) {
        // Host and port must both match for the fingerprint to be handed out; letter case in the
        // host does not count. Any other server gets "", as if nothing had been accepted.
        EXPECT_EQ(acceptedFingerprint(entry.acceptedCertificate, entry.certificateServer, c.server), c.taken)
            << c.server.host << ":" << c.server.port;
    }
    const SubmissionSecurity& s = settings.submission;
    EXPECT_EQ(acceptedFingerprint(s.acceptedCertificate, s.certificateServer, {"smtp.example", 587}), "EF:01");
    EXPECT_EQ(acceptedFingerprint(s.acceptedCertificate, s.certificateServer, {"smtp.example", 465}), "");

    // The file keeps the server beside the fingerprint, in one value.
    const std::string text = securitySettingsText(settings);
    EXPECT_NE(text.find("certificate=AB:CD pop.example:995\n"), std::string::npos) << text;
    // Reading the written text back must give equal settings, so the server in the certificate
    // value is split off again.
    EXPECT_EQ(readSecuritySettings(text), settings);
}

// Files from before kept a fingerprint alone: it stays accepted for the
// server its mailbox names when the file is read, and no other.
TEST_F(StoreTest, AnAcceptedCertificateFromBeforeIsBoundToTheServerOfItsMailbox) {
    SettingsRecord settings = storedSettings();
    // Names no port; the check further down shows that the certificate is then bound to port 25.
    settings.sSMTPServer = "smtp.example";
    MailboxRecord home = storedMailbox("Home");
    home.sMailboxId = "A1";
    home.sServer = "pop.example:995";
    MailboxRecord net = storedMailbox("Net");
    net.sMailboxId = "N1";
    net.cKind = 'N';
    net.sServer = "";
    writeSettingsFile(settings, std::vector<MailboxRecord>{home, net});
    // Each certificate line has a fingerprint and no server behind it, which is the form that has
    // to be completed during the load.
    writeFile(std::string(kSecurityFileName),
              "[mailbox A1]\nsecurity=tls\ncertificate=AB:CD\n[mailbox N1]\ncertificate=12:34\n"
              "[submission]\ncertificate=EF:01\n");
    SettingsModel model;
    ASSERT_TRUE(load(model).messages.empty());
    const MailboxSecurity a1 = model.security.forMailbox("A1");
    EXPECT_EQ(acceptedFingerprint(a1.acceptedCertificate, a1.certificateServer, {"pop.example", 995}), "AB:CD");
    // The binding is made once, at the load. A mailbox that is later pointed at another host does
    // not take the acceptance along.
    EXPECT_EQ(acceptedFingerprint(a1.acceptedCertificate, a1.certificateServer, {"pop.moved.example", 995}), "");
    const SubmissionSecurity& s = model.security.submission;
    EXPECT_EQ(acceptedFingerprint(s.acceptedCertificate, s.certificateServer, {"smtp.example", 25}), "EF:01");
    // A NetAddress mailbox without a server of its own is asked again.
    const MailboxSecurity n1 = model.security.forMailbox("N1");
    EXPECT_EQ(acceptedFingerprint(n1.acceptedCertificate, n1.certificateServer, {"pop.netaddress.invalid", 110}), "");
}

TEST(ConnectionSecurity, AnOfferOfStlsKeepsAnAutomaticMailboxAtStartTls) {
    SecuritySettings settings;
    // Leaves A1 with an accepted certificate but no choice of security, so it still counts as
    // automatic.
    acceptCertificate(settings, "A1", "AB:CD", {"pop.example", 110});
    settings.setForMailbox("B2", {ConnectionSecurity::None, ""});
    settings.setForMailbox("C3", {ConnectionSecurity::Tls, ""});
    // The result tells whether the settings were changed. A1 goes from automatic to StartTls, D4
    // gets its first entry, and the second call for A1 finds nothing left to do.
    EXPECT_TRUE(storeStlsOffered(settings, "A1"));
    EXPECT_TRUE(storeStlsOffered(settings, "D4"));
    EXPECT_FALSE(storeStlsOffered(settings, "A1"));
    EXPECT_FALSE(storeStlsOffered(settings, "B2")) << "a choice the user made stays";
    EXPECT_FALSE(storeStlsOffered(settings, "C3"));
    // Only the security moves; the certificate accepted before and its server must survive the
    // change.
    EXPECT_EQ(settings.forMailbox("A1"), (MailboxSecurity{ConnectionSecurity::StartTls, "AB:CD", "pop.example:110"}));
    EXPECT_EQ(settings.forMailbox("D4").security, ConnectionSecurity::StartTls);
    EXPECT_EQ(settings.forMailbox("B2").security, ConnectionSecurity::None);
    EXPECT_EQ(settings.forMailbox("C3").security, ConnectionSecurity::Tls);
}

TEST(ConnectionSecurity, TheStoredChoiceElseThePortDecides) {
    SecuritySettings settings;
    const MailboxRecord plain = mailboxWithId("A1", "pop.example");
    // Nothing is stored for A1 yet, so the port decides: 995 means TLS from the start, while 110
    // leaves the matter open as Automatic.
    EXPECT_EQ(pop3Security(settings, plain, 110), ConnectionSecurity::Automatic);
    EXPECT_EQ(pop3Security(settings, plain, 995), ConnectionSecurity::Tls);
    // A stored None is a choice, unlike a missing entry, and has to win even on port 995.
    settings.setForMailbox("A1", {ConnectionSecurity::None, ""});
    EXPECT_EQ(pop3Security(settings, plain, 995), ConnectionSecurity::None);
    // The submission follows the same rule with its own port: 465 gives Tls, 587 stays Automatic.
    EXPECT_EQ(submissionSecurity(settings, 465), ConnectionSecurity::Tls);
    EXPECT_EQ(submissionSecurity(settings, 587), ConnectionSecurity::Automatic);
}

// Unknown keys, sections and values and a line without "=" are each passed over alone, and both
// kinds of line end are accepted, so one bad line does not cost the settings behind it.
TEST(ConnectionSecurity, UnknownAndBrokenLinesAreSkipped) {
    const SecuritySettings read = readSecuritySettings(
        "[mailbox A1]\r\nsecurity=starttls\r\nfuture=1\r\n[later]\nsecurity=tls\n"
        "[mailbox B2]\nsecurity=sideways\nno equals sign\n[submission]\nlogin=mailbox\n"
        "login-mailbox=A1\n");
    // The unknown section [later] must still end the one before it; otherwise its security=tls
    // would overwrite the starttls of A1.
    EXPECT_EQ(read.forMailbox("A1").security, ConnectionSecurity::StartTls);
    // The value "sideways" is not known, so B2 stays at the default as if the line were not there.
    EXPECT_EQ(read.forMailbox("B2").security, ConnectionSecurity::Automatic);
    EXPECT_EQ(read.submission.security, ConnectionSecurity::Automatic);
    EXPECT_EQ(read.submission.login, SubmissionLogin::Mailbox);
    EXPECT_EQ(read.submission.loginMailbox, "A1");
}

}  // namespace
}  // namespace prv::test
