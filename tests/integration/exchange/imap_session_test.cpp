// The Exchange session over IMAP against a real Dovecot: the listing, the
// message walk with what it reads, deleting one message, the log-on
// failures and the protocol log.
#include <gtest/gtest.h>

#include "core/exchange/folder_listing.h"
#include "tests/integration/exchange/imap_fixture.h"
#include "tests/support/servers/script_process.h"

namespace prv::test {
namespace {

using ImapSession = ImapFixture;

struct Walked {
    bool unread;
    std::string sender, subject, text;
    std::vector<ExchangeRecipient> recipients;
    long size;
};

std::vector<Walked> walk(ExchangeSession& session, const std::string& folder, const std::string& store) {
    std::vector<Walked> out;
    auto lookup = session.folder(folder, store);
    EXPECT_FALSE(lookup.failed);
    if (!lookup.folder) return out;
    auto messages = lookup.folder->messages();
    EXPECT_TRUE(messages);
    if (!messages) return out;
    for (auto m = messages->first(); m; m = messages->next()) {
        out.push_back({m->unread().value(), m->sender().value(), m->subject().value(), m->text().value(),
                       m->recipients().value(), m->size().value()});
    }
    EXPECT_FALSE(messages->failed());
    return out;
}

TEST_F(ImapSession, ListsTheAccountAsOneStoreWithItsFolderTree) {
    const std::string user = addAccount("lister");
    dovecot->createFolder(user, "Work");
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

TEST_F(ImapSession, WalkReadsTheMessagesWithoutMarkingThemRead) {
    const std::string user = addAccount("walker");
    dovecot->deliver(user,
                     mailText("=?UTF-8?Q?J=C3=BCrgen?= <j@example.com>", "=?UTF-8?Q?Gr=C3=BC=C3=9Fe?=",
                              "--b\r\nContent-Type: text/html\r\n\r\n<p>no</p>\r\n--b\r\n"
                              "Content-Type: text/plain; charset=iso-8859-1\r\n"
                              "Content-Transfer-Encoding: quoted-printable\r\n\r\nSch=F6n\r\n--b--\r\n",
                              "Cc: bob@example.com, Carl <c@example.com>\r\nMIME-Version: 1.0\r\n"
                              "Content-Type: multipart/alternative; boundary=b\r\n"),
                     "", "");
    dovecot->deliver(user, mailText("read@example.com", "Old"), "", "S");
    dovecot->deliver(user, mailText("plain@example.com", "Plain"), "", "");
    ImapExchangeSessions sessions({profilesPath});
    auto session = sessions.create();
    ASSERT_TRUE(session->logOn(user, "pw"));
    const auto messages = walk(*session, "INBOX", "walker@127.0.0.1");
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_TRUE(messages[0].unread);
    EXPECT_EQ(messages[0].sender, "Jürgen <j@example.com>");
    EXPECT_EQ(messages[0].subject, "=?UTF-8?Q?Gr=C3=BC=C3=9Fe?=") << "decoded by the check";
    EXPECT_EQ(messages[0].text, "Schön") << "the line end before the boundary belongs to it";
    const std::vector<std::pair<int, std::string>> recipients = {{1, "Ann"}, {2, "bob@example.com"}, {2, "Carl"}};
    ASSERT_EQ(messages[0].recipients.size(), recipients.size());
    for (std::size_t i = 0; i < recipients.size(); ++i) {
        EXPECT_EQ(messages[0].recipients[i].type, recipients[i].first);
        EXPECT_EQ(messages[0].recipients[i].name, recipients[i].second);
    }
    EXPECT_FALSE(messages[1].unread);
    EXPECT_TRUE(messages[2].unread);
    EXPECT_EQ(messages[2].sender, "plain@example.com");
    EXPECT_EQ(messages[2].text, "Hello\r\n");
    EXPECT_EQ(messages[2].size, static_cast<long>(mailText("plain@example.com", "Plain").size()));
    session->logOff();
    EXPECT_EQ(dovecot->flags(user, ""), (std::vector<std::string>{"", "S", ""})) << "nothing marked read";
}

TEST_F(ImapSession, RemoveTakesOnlyThatMessageAndLeavesAnotherClientsDeletedOne) {
    const std::string user = addAccount("remover");
    dovecot->deliver(user, mailText("a@example.com", "Reject me"), "Work", "");
    dovecot->deliver(user, mailText("b@example.com", "Marked elsewhere"), "Work", "ST");
    dovecot->deliver(user, mailText("c@example.com", "Keep"), "Work", "");
    ImapExchangeSessions sessions({profilesPath});
    auto session = sessions.create();
    ASSERT_TRUE(session->logOn(user, "pw"));
    auto lookup = session->folder("Work", "remover@127.0.0.1");
    ASSERT_TRUE(lookup.folder);
    auto messages = lookup.folder->messages();
    ASSERT_TRUE(messages);
    auto first = messages->first();
    auto second = messages->next();
    EXPECT_TRUE(first->remove());
    ASSERT_TRUE(second) << "a message marked deleted elsewhere is not walked";
    EXPECT_EQ(second->subject(), "Keep") << "the walk goes on after a delete";
    session->logOff();
    EXPECT_EQ(dovecot->flags(user, "Work"), (std::vector<std::string>{"ST", ""}));
}

TEST_F(ImapSession, LogOnFailuresAndAFolderThatHasGone) {
    const std::string user = addAccount("refused");
    dovecot->createFolder(user, "Gone");
    ImapExchangeSessions sessions({profilesPath});
    auto session = sessions.create();
    EXPECT_FALSE(session->logOn(user, "wrong"));
    EXPECT_EQ(session->connectionError(), "") << "a refused log-in is the profile's fault";
    EXPECT_FALSE(session->logOn("no such profile", "pw"));
    EXPECT_EQ(session->connectionError(), "");

    auto profiles = readImapProfiles(profilesPath);
    profiles.push_back({"dead", "127.0.0.1", 1, ImapSecurity::None, "x"});
    ASSERT_TRUE(saveImapProfiles(profilesPath, profiles).ok);
    EXPECT_FALSE(session->logOn("dead", "pw"));
    EXPECT_NE(session->connectionError(), "") << "the server was never reached";

    ASSERT_TRUE(session->logOn(user, "pw"));
    dovecot->removeFolder(user, "Gone");
    EXPECT_TRUE(session->folder("Gone", "refused@127.0.0.1").failed);
    EXPECT_TRUE(session->folder("INBOX", "someone@elsewhere").failed);
    EXPECT_FALSE(session->folder("INBOX", "refused@127.0.0.1").failed);
}

TEST_F(ImapSession, ProtocolLogHasTheConversationWithoutThePassword) {
    const std::string user = addAccount("logged", "s3cret-pw");
    std::string log;
    ImapExchangeOptions options{profilesPath};
    options.log = [&](std::string_view tag, std::string_view text) {
        log += std::string(tag) + " " + std::string(text) + "\n";
    };
    ImapExchangeSessions sessions(options);
    auto session = sessions.create();
    ASSERT_TRUE(session->logOn(user, "s3cret-pw"));
    ASSERT_TRUE(listAllFolders(*session, {}));
    session->logOff();
    EXPECT_NE(log.find("LOGIN"), std::string::npos) << log;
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
    const int port = int(relay.readyLine()["port"].integer());
    auto profiles = readImapProfiles(profilesPath);
    profiles.push_back({"by-address", "127.0.0.1", port, ImapSecurity::Tls, user});
    profiles.push_back({"by-name", "localhost", port, ImapSecurity::Tls, user});
    profiles.push_back({"starttls", "127.0.0.1", int(starting.readyLine()["port"].integer()), ImapSecurity::StartTls,
                        user});
    ASSERT_TRUE(saveImapProfiles(profilesPath, profiles).ok);

    ImapExchangeSessions trusting({profilesPath, tls + "loopback-cert.pem"});
    auto session = trusting.create();
    ASSERT_TRUE(session->logOn("by-address", "pw")) << session->connectionError();
    EXPECT_TRUE(listAllFolders(*session, {}));
    session->logOff();
    ASSERT_TRUE(session->logOn("starttls", "pw")) << session->connectionError();
    EXPECT_TRUE(listAllFolders(*session, {}));
    session->logOff();
    EXPECT_FALSE(session->logOn("by-name", "pw"));
    EXPECT_NE(session->connectionError(), "") << "the certificate does not name localhost";

    ImapExchangeSessions systemTrust({profilesPath});
    auto untrusted = systemTrust.create();
    for (const char* profile : {"by-address", "starttls"}) {
        EXPECT_FALSE(untrusted->logOn(profile, "pw")) << profile;
        EXPECT_NE(untrusted->connectionError(), "") << "a certificate nobody vouches for";
    }
}

}  // namespace
}  // namespace prv::test
