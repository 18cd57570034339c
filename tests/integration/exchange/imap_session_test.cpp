// The Exchange session over IMAP as the mailbox editor uses it, against a
// real Dovecot: the listing, the log-on failures, the protocol log and TLS.
// What the check reads and removes is tried in exchange_check_test.cpp.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/exchange/folder_listing.h"
#include "tests/integration/exchange/imap_fixture.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/servers/script_process.h"

namespace prv::test {
namespace {

// Exercises log-on, folder listing and log-off through ImapExchangeSessions. Each test adds an
// account to the suite's Dovecot together with a profile in the test's own file, and a session
// then logs on by the profile's name, from which server, port and security follow. A failure is
// read from two things together: logOn returns false, and connectionError tells whether the
// connection or the log-in was at fault. The TLS test puts two relays in front of the same plain
// server.
int argc = 1;
char arg0[] = "imap_session_test";
char* argv[] = {arg0, nullptr};

// Logging on runs an event loop of its own, as the editor's thread does.
struct QtApp : ::testing::Environment {
    // QCoreApplication keeps using argc and argv as long as it lives, so they are globals and not
    // locals here.
    void SetUp() override { app = std::make_unique<QCoreApplication>(argc, argv); }
    void TearDown() override { app.reset(); }
    std::unique_ptr<QCoreApplication> app;
};
[[maybe_unused]] auto* qtApp = ::testing::AddGlobalTestEnvironment(new QtApp);

using ImapSession = ImapFixture;

TEST_F(ImapSession, ListsTheAccountAsOneStoreWithItsFolderTree) {
    const std::string user = addAccount("lister");
    dovecot->createFolder(user, "Work");
    // The dot separates levels at this server, so this is Plans beneath Work. It is created before
    // Notes but expected after it, so the listing does not follow the order of creation.
    dovecot->createFolder(user, "Work.Plans");
    dovecot->createFolder(user, "Work.Notes");
    ImapExchangeSessions sessions({profilesPath});
    auto session = sessions.create();
    ASSERT_TRUE(session->logOn(user, "pw"));
    EXPECT_EQ(session->currentUserName(), user);
    std::vector<std::string> errors;
    const auto listing = listAllFolders(*session, [&](const std::string& e) { errors.push_back(e); });
    ASSERT_TRUE(listing);
    const std::string store = "lister@127.0.0.1";
    // Indentation shows depth, three spaces a level: one for Mailboxes, four for INBOX, seven for
    // Notes. Mailboxes has an empty folder name because it is a heading and not a folder at the
    // server.
    const std::vector<FolderInfo> expected = {
        {store, store, store, 0, 0},
        {" Mailboxes", "", store, 0, 1},
        {"    INBOX", "INBOX", store, 0, 1},
        {"    Work", "Work", store, 0, 1},
        {"       Notes", "Work.Notes", store, 0, 1},
        {"       Plans", "Work.Plans", store, 0, 1},
    };
    EXPECT_EQ(*listing, expected);
    EXPECT_TRUE(errors.empty());
    session->logOff();
}

TEST_F(ImapSession, LogOnFailuresTellWhetherTheServerWasReached) {
    const std::string user = addAccount("refused");
    ImapExchangeSessions sessions({profilesPath});
    auto session = sessions.create();
    EXPECT_FALSE(session->logOn(user, "wrong"));
    EXPECT_EQ(session->connectionError(), "") << "a refused log-in is the profile's fault";
    // Without a profile there is no server to try, so this too leaves the connection error empty.
    EXPECT_FALSE(session->logOn("no such profile", "pw"));
    EXPECT_EQ(session->connectionError(), "");

    auto profiles = readImapProfiles(profilesPath);
    // Nothing is expected to listen on port 1, so the connection itself fails. The profile is
    // added after the session was made and is still found, so profiles are read at log-on. It is
    // also the last entry, which profiles.back() relies on below.
    profiles.push_back({"dead", "127.0.0.1", 1, ImapSecurity::None, "x"});
    ASSERT_TRUE(saveImapProfiles(profilesPath, profiles).ok);
    EXPECT_FALSE(session->logOn("dead", "pw"));
    EXPECT_NE(session->connectionError(), "") << "the server was never reached";

    // The same session logs on after three failures, so a failure must not spoil it for later use.
    ASSERT_TRUE(session->logOn(user, "pw"));
    EXPECT_FALSE(session->folder("INBOX", "refused@127.0.0.1").failed);
    // A folder is found by name and store together. Here only the store is wrong, in the next line
    // only the name.
    EXPECT_TRUE(session->folder("INBOX", "someone@elsewhere").failed);
    EXPECT_TRUE(session->folder("Gone", "refused@127.0.0.1").failed);
    // This takes the profile itself and needs no session. Its three outcomes separate a good
    // log-in, a refused password and a server out of reach.
    EXPECT_EQ(testImapLogIn(profiles.front(), "pw").outcome, ImapLogInTest::Done);
    EXPECT_EQ(testImapLogIn(profiles.front(), "wrong").outcome, ImapLogInTest::Refused);
    const ImapLogInTest dead = testImapLogIn(profiles.back(), "pw");
    EXPECT_EQ(dead.outcome, ImapLogInTest::Failed);
    EXPECT_NE(dead.error, "");
}

TEST_F(ImapSession, ProtocolLogHasTheConversationWithoutThePassword) {
    // A password unlike anything else in the conversation, so finding part of it in the log can
    // only mean a leak.
    const std::string user = addAccount("logged", "s3cret-pw");
    std::string log;
    ImapExchangeOptions options{profilesPath};
    options.log = [&](std::string_view tag, std::string_view text) {
        log += std::string(tag) + " " + std::string(text) + "\n";
    };
    // The log callback is set before the sessions are made, so even the server's greeting is
    // caught, as the REC line below requires.
    ImapExchangeSessions sessions(options);
    auto session = sessions.create();
    ASSERT_TRUE(session->logOn(user, "s3cret-pw"));
    ASSERT_TRUE(listAllFolders(*session, {}));
    session->logOff();
    // Shows that the log-in was logged at all, which gives the search for the password below its
    // meaning.
    EXPECT_NE(log.find("AUTHENTICATE xxxxxx"), std::string::npos) << log;
    EXPECT_NE(log.find("REC * OK"), std::string::npos) << log;
    EXPECT_EQ(log.find("s3cret"), std::string::npos) << log;
}

// Dovecot behind a TLS front (TLS at once, and STARTTLS) whose certificate
// names 127.0.0.1 only.
TEST_F(ImapSession, TlsChecksTheCertificateAndTheHostName) {
    const std::string user = addAccount("secure");
    const std::string tls = std::string(PRV_SOURCE_DIR) + "/tests/integration/exchange/tls/";
    ScriptServer relay(serverScript("tls_relay.py"),
                       {tls + "loopback-cert.pem", tls + "loopback-key.pem", std::to_string(dovecot->imapPort()),
                        "--watch-stdin"},
                       dir.path() / "relay.err");
    ScriptServer starting(serverScript("tls_relay.py"),
                          {tls + "loopback-cert.pem", tls + "loopback-key.pem", std::to_string(dovecot->imapPort()),
                           "--starttls", "--watch-stdin"},
                          dir.path() / "starttls.err");
    // The relay reports its port in its ready line, so it must be up before the profiles can be
    // written.
    const int port = int(relay.readyLine()["port"].integer());
    auto profiles = readImapProfiles(profilesPath);
    profiles.push_back({"by-address", "127.0.0.1", port, ImapSecurity::Tls, user});
    // Same port and same certificate as by-address. Only the host name differs, so a failure here
    // is due to the name.
    profiles.push_back({"by-name", "localhost", port, ImapSecurity::Tls, user});
    profiles.push_back({"starttls", "127.0.0.1", int(starting.readyLine()["port"].integer()), ImapSecurity::StartTls,
                        user});
    ASSERT_TRUE(saveImapProfiles(profilesPath, profiles).ok);

    // The relay's certificate trusted as a user adds an authority of their own.
    auto trustedCertificate = std::make_unique<ScopedEnvironment>("SSL_CERT_FILE", tls + "loopback-cert.pem");
    ImapExchangeSessions sessions({profilesPath});
    auto session = sessions.create();
    ASSERT_TRUE(session->logOn("by-address", "pw")) << session->connectionError();
    EXPECT_TRUE(listAllFolders(*session, {}));
    session->logOff();
    ASSERT_TRUE(session->logOn("starttls", "pw")) << session->connectionError();
    EXPECT_TRUE(listAllFolders(*session, {}));
    session->logOff();
    EXPECT_FALSE(session->logOn("by-name", "pw"));
    EXPECT_NE(session->connectionError(), "") << "the certificate does not name localhost";

    // The session that succeeded above must now fail, so trust is looked up at each log-on and not
    // kept from an earlier one.
    trustedCertificate.reset();
    for (const char* profile : {"by-address", "starttls"}) {
        EXPECT_FALSE(session->logOn(profile, "pw")) << profile;
        EXPECT_NE(session->connectionError(), "") << "a certificate nobody vouches for";
    }
}

}  // namespace
}  // namespace prv::test
