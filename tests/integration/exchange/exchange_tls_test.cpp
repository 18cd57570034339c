// The Exchange check over IMAP inside TLS, against a real Dovecot: STARTTLS
// with the system's trust, a certificate that does not verify (refused before
// the log-in, then taken once the user accepts its fingerprint), and TLS
// required of a server that does not offer it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSslCertificate>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/exchange/folder_selection.h"
#include "core/exchange/imap_profiles.h"
#include "platform/imap/exchange_over_imap.h"
#include "tests/integration/check/real_check.h"
#include "tests/integration/exchange/imap_fixture.h"
#include "tests/support/servers/test_certificates.h"

namespace prv::test {
namespace {

// Runs the Exchange mailbox check against Dovecot servers that differ in their TLS setup. A global
// environment owns the Qt application, the certificates and the servers, which are started on
// first use and then shared by the tests. Each test's fixture writes a profile and a folder
// selection into its own temporary directory, runs the check, and reads the outcome from the shown
// lines, the refused certificates and the protocol log file. As servers are shared, tests keep
// apart through user names that are not repeated within the process.
int argc = 1;
char arg0[] = "exchange_tls_test";
char* argv[] = {arg0, nullptr};

struct Servers : ::testing::Environment {
    void SetUp() override {
        app = std::make_unique<QCoreApplication>(argc, argv);
        // Made before SSL_CERT_FILE is set, because the path of the authority that OpenSSL is to
        // trust comes from this object.
        certificates = std::make_unique<TestCertificates>();
        ::setenv("SSL_CERT_FILE", certificates->authority().c_str(), 1);
    }
    void TearDown() override {
        // The servers were given paths to certificate files, so they go before the certificates
        // do. The Qt application outlives both.
        dovecots.clear();
        certificates.reset();
        app.reset();
    }
    // Null asks for a server without TLS. The certificate's path is the key, so a second call with
    // the same files returns the server already running.
    DovecotServer& dovecot(const CertificateFiles* files) {
        // The reference is to the map's own slot, empty on first use, so the assignment below
        // stores the new server for later calls.
        auto& slot = dovecots[files ? files->certificate : ""];
        if (!slot) {
            slot = files ? std::make_unique<DovecotServer>(DovecotTls{files->certificate, files->key, false})
                         : std::make_unique<DovecotServer>();
        }
        return *slot;
    }
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<TestCertificates> certificates;
    std::map<std::string, std::unique_ptr<DovecotServer>> dovecots;
};
// GoogleTest owns and deletes the environment. This pointer only lets the tests reach it.
Servers* servers = static_cast<Servers*>(::testing::AddGlobalTestEnvironment(new Servers));

std::string fingerprintOf(const std::string& certificateFile) {
    const auto certs = QSslCertificate::fromPath(QString::fromStdString(certificateFile));
    // Gives upper-case hex pairs with colons, so bytes 0a ff become 0A:FF, the form in which the
    // check shows a fingerprint. With no readable certificate, value(0) yields a null one instead
    // of failing on an empty list.
    return certs.value(0).digest(QCryptographicHash::Sha256).toHex(':').toUpper().toStdString();
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string uniqueUser() {
    static int count = 0;
    return "xtls" + std::to_string(++count);
}

struct ExchangeTls : ::testing::Test {
    ExchangeTls() {
        // The log is replaced before the exchange is built, since the exchange is handed run.log.
        run.log = ProtocolLog((dir.path() / "protocol.log").string(), &run.clock);
        exchange = std::make_unique<ExchangeOverImap>(run.log, run.loop, dataDir, profilesPath);
        run.exchangeMailbox = &exchange->session();
    }
    // A mailbox on an account of its own at the server, with INBOX ticked.
    MailboxRecord& mailbox(DovecotServer& server, const std::string& user, ImapSecurity security) {
        server.addUser(user, "pw");
        // Read, extended and saved again, so profiles written by an earlier call stay in the file.
        auto profiles = readImapProfiles(profilesPath);
        profiles.push_back({user, "127.0.0.1", server.imapPort(), security, user});
        EXPECT_TRUE(saveImapProfiles(profilesPath, profiles).ok);
        MailboxRecord& box = run.addMailbox("Office", user, "pw", 0, kind::Exchange);
        // The id must be set before the selection is saved under it. With one mailbox in the model
        // it is TLS1000000000000.
        box.sMailboxId = "TLS" + std::to_string(run.model.mailboxes.size()) + "000000000000";
        const std::string store = user + "@127.0.0.1";
        EXPECT_TRUE(saveFolderSelection(dataDir, box.sMailboxId.view(),
                                        {{store, store, store, 0, 0}, {"    INBOX", "INBOX", store, 1, 1}})
                        .ok);
        return box;
    }
    std::string protocolLog() { return fileText(dir.path() / "protocol.log"); }

    TempDir dir{"prv-exchange-tls"};
    std::string profilesPath = (dir.path() / "imap-profiles").string();
    std::string dataDir = dir.path().string() + "/";
    RealCheck run;
    // Declared last and so destroyed first, while the log and loop it was given still exist.
    std::unique_ptr<ExchangeOverImap> exchange;
};

TEST_F(ExchangeTls, StartTlsComesBeforeTheLogIn) {
    DovecotServer& server = servers->dovecot(&servers->certificates->valid);
    const std::string user = uniqueUser();
    mailbox(server, user, ImapSecurity::StartTls);
    server.deliver(user, mailText("a@example.com", "Inside TLS"), "", "");
    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("Office  ( 1 message )"));
    const std::string log = protocolLog();
    const std::size_t tls = log.find("Secure connection: ");
    const std::size_t login = log.find("AUTHENTICATE xxxxxx");
    ASSERT_NE(tls, std::string::npos) << log;
    // npos is the largest size_t, so without this a log that lacks the log-in would still pass the
    // order test below.
    ASSERT_NE(login, std::string::npos) << log;
    EXPECT_LT(tls, login);
    EXPECT_EQ(log.find("pw"), std::string::npos) << "no secret in the log";
}

TEST_F(ExchangeTls, AnUntrustedCertificateIsRefusedUntilTheUserAcceptsIt) {
    const CertificateFiles& files = servers->certificates->selfSigned;
    DovecotServer& server = servers->dovecot(&files);
    const std::string user = uniqueUser();
    mailbox(server, user, ImapSecurity::StartTls);
    // True although the mailbox ends in an error: the result tells that the check ran through, not
    // that the mailbox could be read.
    ASSERT_TRUE(run.checkOnce());

    const std::string fingerprint = fingerprintOf(files.certificate);
    EXPECT_TRUE(run.hasLine("Office  ( Error )"));
    EXPECT_TRUE(run.hasLine("The server's certificate is not trusted."));
    bool named = false;
    for (const std::string& l : run.lines()) named |= l.find("(SHA-256 " + fingerprint + ")") != std::string::npos;
    EXPECT_TRUE(named) << "the reason and the fingerprint are shown";
    ASSERT_EQ(run.window.refused.size(), 1u);
    EXPECT_EQ(run.window.refused[0].first, 0);
    EXPECT_EQ(run.window.refused[0].second.fingerprint, fingerprint);
    // The closing bracket matters on a shared server: without it xtls1 would also match xtls10.
    EXPECT_EQ(server.logText().find("user=<" + user + ">"), std::string::npos) << "no log-in was tried";

    // Accepted as the certificate dialog does, for the server that showed it.
    const CertificateReport& shown = run.window.refused[0].second;
    // The acceptance is stored for this mailbox together with host and port, taken from the report
    // itself.
    acceptCertificate(run.model.security, run.model.mailboxes[0].sMailboxId.str(), fingerprint,
                      HostPort{shown.host, shown.port});
    // The report in use above lives in this list, so it is cleared only now. Being empty
    // afterwards then speaks for the second check alone.
    run.window.refused.clear();
    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("Office  ( Empty )"));
    EXPECT_TRUE(run.window.refused.empty());
}

TEST_F(ExchangeTls, TlsRequiredOfAServerWithoutItSendsNoPassword) {
    DovecotServer& server = servers->dovecot(nullptr);
    const std::string user = uniqueUser();
    mailbox(server, user, ImapSecurity::StartTls);
    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("Couldn't connect to server."));
    EXPECT_TRUE(run.hasLine("Error: The server offers no secure connection (STARTTLS)."));
    EXPECT_EQ(protocolLog().find("AUTHENTICATE"), std::string::npos);
    EXPECT_EQ(run.cycle().tally().failures.size(), 1u);
}

}  // namespace
}  // namespace prv::test
