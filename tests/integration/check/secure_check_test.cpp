// Checks over TLS against real Dovecot servers on loopback: POP3S and STLS
// with certificates made for the test by a test authority, certificates that
// do not verify or do not name their server, accepted certificates, a
// server that offers no STLS, and the submission of the automatic replies.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QSslCertificate>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "tests/integration/check/real_check.h"
#include "tests/support/servers/dovecot_server.h"
#include "tests/support/servers/smtp_sink.h"
#include "tests/support/servers/test_certificates.h"
#include "tests/support/temp_dir.h"

namespace prv::test {
namespace {

// Drives checks through real sockets and judges them by the lines shown, the certificate reports
// collected, the protocol log and what the servers themselves recorded. One global environment
// owns the application object, the certificates and the lazily started Dovecot servers; tests
// share these, so they take fresh user names to keep their log-in counts apart. The fixture gives
// a test its own settings, window and protocol log. Typically a test adds a user on the server,
// then the mailbox, runs checkOnce() and reads the results; a second checkOnce() on the same
// object shows what an accepted certificate or a stored choice changes. The wildcard test drives a
// socket without the check cycle.
int argc = 1;
char arg0[] = "secure_check_test";
// QCoreApplication keeps referring to argc and argv for as long as it lives, so they are globals
// and not locals of SetUp(). The array ends in a null pointer as the one given to main() does.
char* argv[] = {arg0, nullptr};

// One Dovecot per server certificate, started when a test first needs it.
struct Servers : ::testing::Environment {
    // Runs once, before the first test. The variable is set here so that it is in place before a
    // test opens a TLS connection; the last argument replaces a value inherited from the shell.
    void SetUp() override {
        app = std::make_unique<QCoreApplication>(argc, argv);
        certificates = std::make_unique<TestCertificates>();
        // The test authority is trusted the way a user adds their own.
        ::setenv("SSL_CERT_FILE", certificates->authority().c_str(), 1);
    }
    // The order matters: the servers were started with certificate files that belong to
    // `certificates`, so they stop first, and the application object goes last.
    void TearDown() override {
        dovecots.clear();
        plain.reset();
        certificates.reset();
        app.reset();
    }
    // Starts the server on the first call for a key and hands out the same one afterwards. The key
    // is the certificate path, with "+required" added when `required` is set, so the valid
    // certificate can have two servers side by side. `weak` is not in the key: it counts in the
    // call that starts the server. The reference holds until TearDown().
    DovecotServer& dovecot(const CertificateFiles& files, bool required = false, bool weak = false) {
        auto& slot = dovecots[files.certificate + (required ? "+required" : "")];
        if (!slot) slot = std::make_unique<DovecotServer>(DovecotTls{files.certificate, files.key, required, weak});
        return *slot;
    }
    DovecotServer& plainDovecot() {
        if (!plain) plain = std::make_unique<DovecotServer>();
        return *plain;
    }
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<TestCertificates> certificates;
    std::map<std::string, std::unique_ptr<DovecotServer>> dovecots;
    std::unique_ptr<DovecotServer> plain;
};
// Registered while globals are initialised, so before the tests run. GoogleTest takes ownership
// and returns the same pointer, which is why nothing here deletes it. The members are null until
// SetUp() has run, so they are used from test bodies and not from other global initialisers.
Servers* servers = static_cast<Servers*>(::testing::AddGlobalTestEnvironment(new Servers));

// Gives the SHA-256 digest as upper-case hex pairs with colons: 32 bytes become 64 digits and 31
// colons, 95 characters. The tests compare it as plain text with the fingerprint in a
// CertificateReport, so case and separators must agree. For a file without certificates value(0)
// yields a null certificate instead of reading past the list.
std::string fingerprintOf(const std::string& certificateFile) {
    const auto certs = QSslCertificate::fromPath(QString::fromStdString(certificateFile));
    return certs.value(0).digest(QCryptographicHash::Sha256).toHex(':').toUpper().toStdString();
}

// Reads the whole file as it stands at the moment of the call. A file that can't be opened gives
// an empty string, not an error.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A user of its own for each check: Dovecot takes short lower-case names.
std::string uniqueUser() {
    // Shared by all tests in the process, giving tls1, tls2 and so on. The servers outlive a
    // single test, so a reused name would bring along earlier mail and log-ins and spoil the exact
    // counts.
    static int count = 0;
    return "tls" + std::to_string(++count);
}

// Whether the protocol log shows the command sent.
bool sent(const std::string& log, const std::string& command) {
    // Both searches run over the whole log, not over one line. The two spaces before the command
    // match the column layout, as in "SND      1  STLS", and the space after it means that the
    // command is found with an argument following, as USER and PASS have.
    return log.find("SND") != std::string::npos &&
           log.find("  " + command + " ") != std::string::npos;
}

// Dovecot's log names every log-in it took, and whether it came over TLS.
std::size_t loginsOf(const DovecotServer& server, const std::string& user) {
    // The log is copied once, so the count is a snapshot. The closing bracket belongs to the
    // search text: without it tls1 would also match the log-ins of tls12.
    const std::string log = server.logText();
    std::size_t count = 0;
    for (std::size_t at = log.find("Login: user=<" + user + ">"); at != std::string::npos;
         at = log.find("Login: user=<" + user + ">", at + 1)) {
        ++count;
    }
    return count;
}

// Looks at the user's first log-in only. The search for "TLS" is case-sensitive, so the lower-case
// user names such as tls5 can't satisfy it by themselves.
bool loggedInOverTls(const DovecotServer& server, const std::string& user) {
    const std::string log = server.logText();
    const std::size_t at = log.find("Login: user=<" + user + ">");
    if (at == std::string::npos) return false;
    // On a last line without a line break find() returns npos; the length is then huge and
    // substr() cuts it to the end of the text.
    const std::string line = log.substr(at, log.find('\n', at) - at);
    return line.find("TLS") != std::string::npos;
}

struct SecureCheck : ::testing::Test {
    SecureCheck() {
        // Has to happen before the first call of run.cycle(), which builds the CheckCycle with the
        // log. The clock is a member of the same RealCheck, so the pointer stays good as long as
        // the log does.
        run.log = ProtocolLog((logDir.path() / "protocol.log").string(), &run.clock);
    }
    // Adds a mailbox shown as "Home" with the password "pw", which the tests also give the user on
    // the server. The id comes from the number of mailboxes, so the first is id1, and after
    // mailboxes.clear() it is id1 again. The returned reference points into the vector and ends
    // with the next mailbox added or a clear.
    MailboxRecord& mailbox(const std::string& user, int port, ConnectionSecurity security,
                           char kindCode = 'P') {
        MailboxRecord& box = run.addMailbox("Home", user, "pw", port, kindCode);
        box.sMailboxId = "id" + std::to_string(run.model.mailboxes.size());
        if (security != ConnectionSecurity::Automatic) {
            run.model.security.setForMailbox(box.sMailboxId.str(), {security, ""});
        }
        return box;
    }
    std::string protocolLog() { return fileText(logDir.path() / "protocol.log"); }

    // Declared before `run`, so it is destroyed after it: the directory is still there while the
    // log that writes into it exists.
    TempDir logDir{"prv-tls-log"};
    RealCheck run;
};

// Each case delivers one mail and expects its count and subject in the window, then asks the
// server's log whether the log-in came inside TLS. The window alone could not tell that, since a
// check in the clear would show the same lines.
TEST_F(SecureCheck, Pop3sAndStlsCheckTheMailboxInsideTls) {
    struct Case {
        const char* name;
        ConnectionSecurity security;
        bool implicitPort;
        char kind;
        bool required;
    };
    const Case cases[] = {
        {"tls", ConnectionSecurity::Tls, true, 'P', false},
        {"stls", ConnectionSecurity::StartTls, false, 'P', false},
        {"stlsapop", ConnectionSecurity::StartTls, false, 'A', true},
        {"automatic", ConnectionSecurity::Automatic, false, 'P', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DovecotServer& server = servers->dovecot(servers->certificates->valid, c.required);
        const std::string user = uniqueUser();
        server.addUser(user, "pw");
        server.deliver(user, "From: a@example.com\r\nSubject: Sealed\r\n\r\nx\r\n");
        RealCheck& r = run;
        // The check object is kept from case to case. Without the clear the mailboxes of earlier
        // cases would be checked again, and their "Home" lines could stand in for the one expected
        // here.
        r.model.mailboxes.clear();
        mailbox(user, c.implicitPort ? server.pop3sPort() : server.pop3Port(), c.security, c.kind);
        ASSERT_TRUE(r.checkOnce());
        EXPECT_TRUE(r.hasLine("Home  ( 1 message )"));
        EXPECT_TRUE(r.hasLine("Subject:\t Sealed"));
        EXPECT_TRUE(loggedInOverTls(server, user)) << server.logText();
        EXPECT_TRUE(r.window.refused.empty());
    }
    const std::string log = protocolLog();
    // The text stops at the dot, so that TLSv1.2 and TLSv1.3 both match, whichever the two sides
    // settle on.
    EXPECT_NE(log.find("Secure connection: TLSv1."), std::string::npos) << log;
    EXPECT_EQ(log.find("PASS pw"), std::string::npos) << "the password stays masked";
}

// Each case runs two checks. The first must fail with a single report and no log-in; the second,
// after that fingerprint is accepted, must reach the empty mailbox, so the log-in count goes from
// 0 to 1.
TEST_F(SecureCheck, ACertificateThatDoesNotVerifyFailsTheMailboxBeforeTheLogIn) {
    struct Case {
        const char* name;
        const CertificateFiles& files;
        ConnectionSecurity security;
        const char* reason;  // a word of Qt's reason
    };
    const TestCertificates& certs = *servers->certificates;
    const Case cases[] = {
        {"expired", certs.expired, ConnectionSecurity::Tls, "expired"},
        {"wronghost", certs.wrongHost, ConnectionSecurity::StartTls, "host name"},
        {"selfsigned", certs.selfSigned, ConnectionSecurity::StartTls, "self-signed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DovecotServer& server = servers->dovecot(c.files);
        const std::string user = uniqueUser();
        server.addUser(user, "pw");
        run.model.mailboxes.clear();
        // The window only appends to this list, so it is emptied for each case; the size of
        // exactly 1 below would otherwise fail from the second case on.
        run.window.refused.clear();
        const bool implicit = c.security == ConnectionSecurity::Tls;
        mailbox(user, implicit ? server.pop3sPort() : server.pop3Port(), c.security);
        ASSERT_TRUE(run.checkOnce());

        const std::string fingerprint = fingerprintOf(c.files.certificate);
        EXPECT_TRUE(run.hasLine("The server's certificate is not trusted."));
        // lines() returns a new vector, which the reference keeps alive. It holds the lines of the
        // first check and does not follow the second one.
        const auto& lines = run.lines();
        // One and the same line has to hold both the fingerprint and the reason; finding them on
        // two different lines does not count.
        const bool named = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find("SHA-256 " + fingerprint) != std::string::npos &&
                   l.find(c.reason) != std::string::npos;
        });
        EXPECT_TRUE(named) << "the reason and the fingerprint are shown";
        EXPECT_TRUE(run.hasLine("Home  ( Error )"));
        ASSERT_EQ(run.window.refused.size(), 1u);
        // The number is the mailbox's position in the model. A refusal by the submission server
        // comes with -1 instead.
        EXPECT_EQ(run.window.refused[0].first, 0);
        EXPECT_EQ(run.window.refused[0].second.fingerprint, fingerprint);
        EXPECT_EQ(loginsOf(server, user), 0u) << "the server never got the password";
        // Wider than the count above: the user's name must not appear in the server's log in any
        // such entry, so a failed log-in attempt would be noticed too.
        EXPECT_EQ(server.logText().find("user=<" + user + ">"), std::string::npos);

        // Accepted for the server that showed it, that one certificate is
        // taken from now on.
        const CertificateReport& shown = run.window.refused[0].second;
        // `shown` refers to an element of `refused`, so it is used up here, before the clear that
        // follows destroys that element.
        acceptCertificate(run.model.security, run.model.mailboxes[0].sMailboxId.str(), fingerprint,
                          {shown.host, shown.port});
        run.window.refused.clear();
        ASSERT_TRUE(run.checkOnce());
        EXPECT_TRUE(run.hasLine("Home  ( Empty )"));
        EXPECT_EQ(loginsOf(server, user), 1u);
        EXPECT_TRUE(run.window.refused.empty());
    }
}

TEST_F(SecureCheck, AnAcceptedCertificateThatChangesAsksAgain) {
    DovecotServer& server = servers->dovecot(servers->certificates->selfSigned);
    const std::string user = uniqueUser();
    server.addUser(user, "pw");
    mailbox(user, server.pop3sPort(), ConnectionSecurity::Tls);
    // The changed certificate is imitated without touching the server: the fingerprint accepted
    // for this host and port is that of the expired certificate, while the server shows the
    // self-signed one. The report must carry the fingerprint of the one shown now.
    acceptCertificate(run.model.security, run.model.mailboxes[0].sMailboxId.str(),
                      fingerprintOf(servers->certificates->expired.certificate), {"127.0.0.1", server.pop3sPort()});
    ASSERT_TRUE(run.checkOnce());
    ASSERT_EQ(run.window.refused.size(), 1u);
    EXPECT_EQ(run.window.refused[0].second.fingerprint,
              fingerprintOf(servers->certificates->selfSigned.certificate));
    EXPECT_EQ(loginsOf(server, user), 0u);
}

TEST_F(SecureCheck, AnAutomaticMailboxIsKeptAtStartTlsOnceItsServerOfferedStls) {
    // No choice stored, and after STLS a certificate that does not verify:
    // the mailbox fails as one set to STARTTLS does, with the certificate to
    // accept, and keeps that choice.
    DovecotServer& untrusted = servers->dovecot(servers->certificates->selfSigned);
    const std::string user = uniqueUser();
    untrusted.addUser(user, "pw");
    mailbox(user, untrusted.pop3Port(), ConnectionSecurity::Automatic);
    const std::string id = run.model.mailboxes[0].sMailboxId.str();
    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("The server's certificate is not trusted.")) << protocolLog();
    EXPECT_TRUE(run.hasLine("Home  ( Error )"));
    ASSERT_EQ(run.window.refused.size(), 1u);
    EXPECT_EQ(loginsOf(untrusted, user), 0u) << "no password in the clear after the failure";
    EXPECT_EQ(run.model.security.forMailbox(id).security, ConnectionSecurity::StartTls);
    EXPECT_GE(run.saves, 1) << "the choice is saved";

    // A copy, unlike a reference into the list, so it outlives the clear two lines further on.
    const CertificateReport shown = run.window.refused[0].second;
    acceptCertificate(run.model.security, id, shown.fingerprint, {shown.host, shown.port});
    run.window.refused.clear();
    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("Home  ( Empty )"));
    EXPECT_TRUE(loggedInOverTls(untrusted, user));

    // A server there that no longer offers STLS gets no password either.
    DovecotServer& plain = servers->plainDovecot();
    // The same user and password exist on this server as well. A password sent in the clear would
    // therefore log in and be counted, and the expected 0 below means something.
    plain.addUser(user, "pw");
    // Only the address changes. The mailbox keeps its id, and with it the STARTTLS choice stored
    // under that id by the first check.
    run.model.mailboxes[0].sServer = "127.0.0.1:" + std::to_string(plain.pop3Port());
    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("The server offers no secure connection (STLS)."));
    EXPECT_EQ(loginsOf(plain, user), 0u);
}

TEST_F(SecureCheck, AnAcceptedCertificateIsTakenOnlyFromTheServerItWasAcceptedFor) {
    DovecotServer& server = servers->dovecot(servers->certificates->selfSigned);
    const std::string user = uniqueUser();
    server.addUser(user, "pw");
    mailbox(user, server.pop3sPort(), ConnectionSecurity::Tls);
    ASSERT_TRUE(run.checkOnce());
    ASSERT_EQ(run.window.refused.size(), 1u);
    // Copied, because its fingerprint is compared again after `refused` has been emptied and
    // filled anew.
    const CertificateReport shown = run.window.refused[0].second;
    EXPECT_EQ(shown.host, "127.0.0.1");
    EXPECT_EQ(shown.port, server.pop3sPort());
    acceptCertificate(run.model.security, run.model.mailboxes[0].sMailboxId.str(), shown.fingerprint,
                      {shown.host, shown.port});
    run.window.refused.clear();
    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("Home  ( Empty )"));
    EXPECT_EQ(loginsOf(server, user), 1u);

    // The same certificate (it names localhost too) from the server under
    // another name is asked about again.
    run.model.mailboxes[0].sServer = "localhost:" + std::to_string(server.pop3sPort());
    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("The server's certificate is not trusted.")) << protocolLog();
    ASSERT_EQ(run.window.refused.size(), 1u);
    EXPECT_EQ(run.window.refused[0].second.fingerprint, shown.fingerprint);
    EXPECT_EQ(run.window.refused[0].second.host, "localhost");
    EXPECT_EQ(loginsOf(server, user), 1u);
}

// Certificates from a trusted authority that name their server in ways RFC
// 6125 does not take, and one signed with SHA-1.
TEST_F(SecureCheck, OnlyTheSubjectAltNameNamesTheServer) {
    struct Case {
        const char* name;
        const CertificateFiles& files;
        const char* host;
        const char* reason;
        bool weak;
    };
    const TestCertificates& certs = *servers->certificates;
    const Case cases[] = {
        {"common name only", certs.commonNameOnly, "localhost", "host name", false},
        {"address as a DNS name", certs.addressAsName, "127.0.0.1", "host name", false},
        {"signed with SHA-1", certs.sha1Signed, "localhost", "signed with SHA-1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DovecotServer& server = servers->dovecot(c.files, false, c.weak);
        const std::string user = uniqueUser();
        server.addUser(user, "pw");
        run.model.mailboxes.clear();
        run.window.refused.clear();
        mailbox(user, server.pop3sPort(), ConnectionSecurity::Tls).sServer =
            std::string(c.host) + ":" + std::to_string(server.pop3sPort());
        ASSERT_TRUE(run.checkOnce());
        EXPECT_TRUE(run.hasLine("The server's certificate is not trusted."));
        const auto lines = run.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.starts_with("Error: ") && l.find(c.reason) != std::string::npos;
        })) << "the reason is named";
        EXPECT_EQ(run.window.refused.size(), 1u);
        EXPECT_EQ(loginsOf(server, user), 0u);
    }
}

// The name a certificate must carry is the one the user gave the server;
// the socket is told it apart from the address it connects to.
TEST_F(SecureCheck, AWildcardStandsForOneWholeLeftMostLabel) {
    // `outcome` stays empty until the socket reports an error, an encrypted connection or a
    // refusal, and that is what the waiting loop looks for. Connecting, data and closing leave it
    // alone, as they do not decide the case.
    struct Events : SocketEvents {
        void onConnected() override {}
        void onDataAvailable(std::string) override {}
        void onClosed() override {}
        void onError(int, const std::string& text) override { outcome = "error " + text; }
        void onEncrypted(const TlsSessionInfo&) override { outcome = "taken"; }
        void onTlsFailed(const CertificateReport& report) override { outcome = "refused: " + report.reason; }
        std::string outcome;
    };
    struct Case {
        const CertificateFiles& files;
        const char* name;
        bool taken;
    };
    const TestCertificates& certs = *servers->certificates;
    // The star takes the place of "pop" in the first case. In the second there is no label left
    // for it, and in the third it would have to cover both "a" and "pop". In the last the star is
    // only part of a label, p*, which is refused although "pop" would fit the letters.
    const Case cases[] = {
        {certs.wildcard, "pop.provider.example", true},
        {certs.wildcard, "provider.example", false},
        {certs.wildcard, "a.pop.provider.example", false},
        {certs.partialWildcard, "pop.provider.example", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (&c.files == &certs.wildcard ? " against *." : " against p*."));
        DovecotServer& server = servers->dovecot(c.files);
        // Declared before the socket, which is given a pointer to it, so it is destroyed after the
        // socket.
        Events events;
        QtSocket socket;
        socket.setEvents(&events);
        socket.connectEncrypted("127.0.0.1", server.pop3sPort(), TlsPeer{c.name, ""});
        QElapsedTimer timer;
        timer.start();
        // If nothing is reported within 10 seconds the outcome stays empty, and either branch
        // below then fails.
        while (events.outcome.empty() && timer.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        if (c.taken) {
            EXPECT_EQ(events.outcome, "taken");
        } else {
            EXPECT_TRUE(events.outcome.starts_with("refused: ") && events.outcome.find("host name") != std::string::npos)
                << events.outcome;
        }
        socket.abort();
    }
}

// A server that grants STLS and then says nothing: one time-out, the reason
// once, and the title tells that the mailbox failed.
TEST_F(SecureCheck, AServerSilentAfterGrantingStlsCostsOneTimeOut) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, [&server] {
        QTcpSocket* peer = server.nextPendingConnection();
        peer->write("+OK ready\r\n");
        // Commands are compared with all that was read at once, which works because the client
        // waits for each answer before it sends on. After the STLS answer the client's TLS bytes
        // match neither text, so nothing is written back: that is the silence under test.
        QObject::connect(peer, &QTcpSocket::readyRead, [peer] {
            const QByteArray said = peer->readAll();
            if (said == "CAPA\r\n") peer->write("+OK\r\nSTLS\r\nUSER\r\n.\r\n");
            if (said == "STLS\r\n") peer->write("+OK Begin TLS\r\n");
        });
    });
    // Lowered from the 30 set by RealCheck, so the time-out comes well within the 60000 ms that
    // checkOnce() allows.
    run.model.settings.iTimeOut = 1;
    mailbox("silent", server.serverPort(), ConnectionSecurity::StartTls);
    ASSERT_TRUE(run.checkOnce());
    const auto lines = run.lines();
    EXPECT_TRUE(run.hasLine("Home  ( Error )"));
    // Counted instead of asked with hasLine(), which would also be content with the message shown
    // twice.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "TimeOut in server response."), 1) << protocolLog();
    // Shows that the check got as far as sending STLS, so the time-out was not one for the
    // greeting or for CAPA.
    EXPECT_NE(protocolLog().find("SND      1  STLS"), std::string::npos) << protocolLog();
}

TEST_F(SecureCheck, AServerWithoutStlsGetsNoPasswordFromAMailboxSetToStartTls) {
    DovecotServer& server = servers->plainDovecot();
    const std::string user = uniqueUser();
    server.addUser(user, "pw");
    mailbox(user, server.pop3Port(), ConnectionSecurity::StartTls);
    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("The server offers no secure connection (STLS)."));
    EXPECT_TRUE(run.hasLine("Home  ( Error )"));
    EXPECT_EQ(loginsOf(server, user), 0u);
    // The server's log lists the log-ins it took; the protocol log shows the client's side.
    // Together they tell that neither the name nor the password was sent, not merely that no
    // log-in succeeded.
    const std::string log = protocolLog();
    EXPECT_FALSE(sent(log, "USER")) << log;
    EXPECT_FALSE(sent(log, "PASS")) << log;
}

// A mailbox with one mail from a rejected sender, answered automatically
// through the submission server on `smtpPort`.
struct SubmissionCheck : SecureCheck {
    void rejectOneMail(const std::string& user, int smtpPort) {
        DovecotServer& server = servers->dovecot(servers->certificates->valid);
        server.addUser(user, "pw");
        server.deliver(user, "From: Bulk <offers@spam.example>\r\nSubject: WIN\r\n\r\nbuy\r\n");
        SettingsRecord& s = run.model.settings;
        s.bEmailRejection = 1;
        s.bAutoRespond = 1;
        s.sEmailAddress = "me@example.com";
        s.sSMTPServer = "127.0.0.1:" + std::to_string(smtpPort);
        run.model.rejectFromList = {"spam.example"};
        run.model.rejectReplyText = "Subject: Bounced\r\n\r\nAutomatic response.\r\n";
        mailbox(user, server.pop3sPort(), ConnectionSecurity::Tls);
    }
    SubmissionSecurity& submission() { return run.model.security.submission; }
};

TEST_F(SubmissionCheck, TheAutomaticReplyGoesThroughAuthenticatedSubmission) {
    struct Case {
        const char* name;
        SmtpSinkOptions::Tls tls;
        ConnectionSecurity security;
        SubmissionLogin login;
    };
    const Case cases[] = {
        {"starttls, own log-in", SmtpSinkOptions::Tls::StartTls, ConnectionSecurity::StartTls,
         SubmissionLogin::Own},
        {"tls, the mailbox's log-in", SmtpSinkOptions::Tls::Implicit, ConnectionSecurity::Tls,
         SubmissionLogin::Mailbox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool own = c.login == SubmissionLogin::Own;
        const CertificateFiles& valid = servers->certificates->valid;
        const std::string user = uniqueUser();
        const std::string smtpUser = own ? "sender@example.com" : user;
        SmtpSink sink({c.tls, valid.certificate, valid.key, smtpUser, own ? "s3cret" : "pw"});
        run.model.mailboxes.clear();
        // The same sender in each case: one automatic reply a day would hold it back.
        run.cycle().replyQueue().autoRepliedOn.clear();
        rejectOneMail(user, sink.port());
        // Assigned after rejectOneMail(), because the id is read from the mailbox added there. The
        // separate name and password are filled in for both cases, so using them where the
        // mailbox's log-in is chosen would show up as a wrong entry in logIns().
        submission() = {c.security, c.login, run.model.mailboxes[0].sMailboxId.str(),
                        "sender@example.com", "s3cret", ""};
        ASSERT_TRUE(run.checkOnce());

        ASSERT_TRUE(sink.waitFor(1, std::chrono::seconds(10))) << protocolLog();
        EXPECT_EQ(sink.received()[0].recipients, std::vector<std::string>{"offers@spam.example"});
        EXPECT_EQ(sink.logIns(), std::vector<std::string>{"OK " + smtpUser});
        EXPECT_TRUE(run.cycle().replyQueue().empty());
    }
    const std::string log = protocolLog();
    EXPECT_NE(log.find("AUTH PLAIN xxxxxx"), std::string::npos) << log;
    EXPECT_EQ(log.find("s3cret"), std::string::npos);
    EXPECT_EQ(log.find("c2VuZGVy"), std::string::npos) << "nor the AUTH data";
}

TEST_F(SubmissionCheck, AutomaticWithoutALogInSendsOverStartTlsWhenOffered) {
    // The server takes mail only after STARTTLS.
    const CertificateFiles& valid = servers->certificates->valid;
    SmtpSink sink({SmtpSinkOptions::Tls::StartTls, valid.certificate, valid.key, "", ""});
    rejectOneMail(uniqueUser(), sink.port());
    // Reset to the defaults, with no security, log-in or credentials chosen, as the defaults are
    // what is tested here. The mail can arrive only if STARTTLS was used.
    submission() = {};
    ASSERT_TRUE(run.checkOnce());
    ASSERT_TRUE(sink.waitFor(1, std::chrono::seconds(10))) << protocolLog();
    EXPECT_EQ(sink.received()[0].recipients, std::vector<std::string>{"offers@spam.example"});
    EXPECT_TRUE(run.cycle().replyQueue().empty());
}

TEST_F(SubmissionCheck, NoLogInWithoutATrustedTlsConnection) {
    struct Case {
        const char* name;
        SmtpSinkOptions::Tls tls;
        // A pointer, since the case without STARTTLS has no certificate; the sink then gets empty
        // paths.
        const CertificateFiles* files;
        bool refused;  // a certificate the user could accept
    };
    const Case cases[] = {
        {"untrusted certificate", SmtpSinkOptions::Tls::StartTls, &servers->certificates->selfSigned, true},
        {"no STARTTLS offered", SmtpSinkOptions::Tls::None, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpSink sink({c.tls, c.files ? c.files->certificate : "", c.files ? c.files->key : "",
                       "sender@example.com", "s3cret"});
        run.model.mailboxes.clear();
        run.window.refused.clear();
        rejectOneMail(uniqueUser(), sink.port());
        submission() = {ConnectionSecurity::StartTls, SubmissionLogin::Own, "", "sender@example.com",
                        "s3cret", ""};
        ASSERT_TRUE(run.checkOnce());
        // No log-in and no mail are asked separately: the reply must not go out without a log-in
        // either.
        EXPECT_TRUE(sink.logIns().empty());
        EXPECT_TRUE(sink.received().empty());
        EXPECT_FALSE(run.cycle().replyQueue().empty()) << "the reply waits for the next check";
        if (c.refused) {
            ASSERT_EQ(run.window.refused.size(), 1u);
            // -1 stands where a mailbox's position would be, since this certificate belongs to the
            // submission server and to no mailbox.
            EXPECT_EQ(run.window.refused[0].first, -1);
            EXPECT_EQ(run.window.refused[0].second.fingerprint, fingerprintOf(c.files->certificate));
        } else {
            EXPECT_TRUE(run.window.refused.empty());
        }
    }
}

}  // namespace
}  // namespace prv::test
