// The check cycle against a real Dovecot, a real SMTP server and a real HTTP
// server, all on loopback.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <memory>

#include "tests/integration/check/real_check.h"
#include "tests/support/servers/dovecot_server.h"
#include "tests/support/servers/news_server.h"
#include "tests/support/servers/silent_server.h"
#include "tests/support/servers/smtp_sink.h"

namespace prv::test {
namespace {

// Runs complete mail-check cycles through RealCheck against servers on loopback and judges them
// from outside: the lines shown, the window's status and icon, the messages left in the mailbox
// and the mail the SMTP side received. One global environment owns the Qt application object and
// the shared servers, and the tests stay apart by deriving Dovecot users from their own names. A
// test usually adds a user, delivers messages, fills in the model's settings, adds the mailbox and
// then calls checkOnce, so a setting must be in place before the check it is to affect. Where the
// conversation itself matters, a wrapping socket records what the session sends.
int argc = 1;
char arg0[] = "check_against_servers_test";
// QCoreApplication holds a reference to argc and expects argv to stay valid for its whole life, so
// these live at namespace scope and not inside SetUp.
char* argv[] = {arg0, nullptr};

// The servers are started once for all tests; each test has its own user.
struct Servers : ::testing::Environment {
    // The application object is made first because Qt's timers and sockets need one to deliver
    // their events.
    void SetUp() override {
        app = std::make_unique<QCoreApplication>(argc, argv);
        dovecot = std::make_unique<DovecotServer>();
        smtp = std::make_unique<SmtpSink>();
        news = std::make_unique<NewsServer>();
    }
    // Takes things down in the reverse order of SetUp. The explicit resets end the servers before
    // the process starts destroying its statics; googletest frees the environment object itself
    // only later.
    void TearDown() override {
        news.reset();
        smtp.reset();
        dovecot.reset();
        app.reset();
    }
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<DovecotServer> dovecot;
    std::unique_ptr<SmtpSink> smtp;
    std::unique_ptr<NewsServer> news;
};
// Registration hands ownership to googletest, so this pointer must not be deleted. It is set
// during static initialisation, but the members behind it stay null until SetUp has run, so they
// can be used only from running tests.
Servers* servers = static_cast<Servers*>(::testing::AddGlobalTestEnvironment(new Servers));

// The Message-ID is a hash of sender and subject joined without a separator; date and body do not
// enter it. Two calls with the same pair therefore give the same ID, and a test can compute the ID
// again to recognise a reply to it. The result begins with a header field, so further fields can
// be put in front of it. The body has to bring its own CRLF line ends.
std::string message(const std::string& from, const std::string& subject, const std::string& body,
                    const std::string& date = "Wed, 30 Dec 2026 09:00:00 +0000") {
    return "From: " + from + "\r\nTo: me@example.com\r\nSubject: " + subject + "\r\nDate: " + date +
           "\r\nMessage-ID: <" + std::to_string(std::hash<std::string>{}(from + subject)) +
           "@example.com>\r\n\r\n" + body;
}

// Dovecot folds user names to lower case.
std::string uniqueUser() {
    // current_test_info() is null outside a test, so this may be called only while one is being
    // built or run. The test EmptyMailbox, for example, gets the user "uemptymailbox".
    std::string name = std::string("u") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The cast to unsigned char keeps tolower within its defined range, since a plain char may be
    // negative.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// googletest builds a new fixture for each test, so the model, window and reply queue in run start
// fresh, while the servers are shared. The user name is only chosen here; the test itself must
// call addUser before a log-in can succeed.
struct CheckTest : ::testing::Test {
    DovecotServer& dovecot() { return *servers->dovecot; }
    std::string user = uniqueUser();
    RealCheck run;

    // Kind 'P' logs in with USER and PASS, 'A' with APOP. Each call adds one more mailbox named
    // "Home" for the same user, so calling it twice checks one account twice.
    MailboxRecord& mailbox(char kindCode = 'P', const std::string& password = "pw") {
        return run.addMailbox("Home", user, password, dovecot().pop3Port(), kindCode);
    }
};

TEST_F(CheckTest, UserPassLogInListsDecodedHeadersAndBodyLines) {
    dovecot().addUser(user, "pw");
    // The two encoded words use different charsets and encodings, ISO-8859-1 with Q and UTF-8 with
    // B, and both must come out as UTF-8. The plain text around them, "Re: " and " tomorrow", has
    // to survive with its spaces.
    dovecot().deliver(user, message("=?ISO-8859-1?Q?Andr=E9?= <andre@example.com>",
                                    "Re: =?UTF-8?B?Q2Fmw6kgbWVldGluZw==?= tomorrow",
                                    "First line\r\nSecond line\r\nThird\r\n"));
    dovecot().deliver(user, message("bob@example.com", "Plain", "Hello\r\n"));
    // The first message has three body lines, so a limit of 2 must show two of them and drop
    // "Third".
    run.model.settings.iShowLines = 2;
    mailbox();
    ASSERT_TRUE(run.checkOnce());

    // The 20 characters compared are exactly "You have 2 messages!"; the status goes on after them
    // with text that is not checked here.
    EXPECT_EQ(run.window.status.substr(0, 20), "You have 2 messages!");
    EXPECT_EQ(run.window.icon, "gotmail.ico");
    EXPECT_TRUE(run.hasLine("Home  ( 2 messages )"));
    EXPECT_TRUE(run.hasLine("From:\t André <andre@example.com>"));
    EXPECT_TRUE(run.hasLine("Subject:\t Re: Café meeting tomorrow"));
    EXPECT_TRUE(run.hasLine("First line"));
    EXPECT_TRUE(run.hasLine("Second line"));
    EXPECT_FALSE(run.hasLine("Third")) << "only iShowLines body lines";
    EXPECT_EQ(dovecot().messageCount(user), 2u) << "checking never deletes";
}

TEST_F(CheckTest, ApopLogIn) {
    dovecot().addUser(user, "apop-secret");
    dovecot().deliver(user, message("carol@example.com", "Via APOP", "x\r\n"));
    // The secret differs from the helper's default password, so it has to be passed along with the
    // kind.
    mailbox('A', "apop-secret");
    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("Home  ( 1 message )"));
    EXPECT_TRUE(run.hasLine("Subject:\t Via APOP"));
}

TEST_F(CheckTest, WrongPasswordEndsTheMailboxWithItsError) {
    dovecot().addUser(user, "right");
    // Two mailboxes on one account, one for each kind of log-in, so both ways of being refused are
    // covered and the error line must appear twice.
    mailbox('P', "wrong");
    mailbox('A', "wrong");
    ASSERT_TRUE(run.checkOnce());
    const auto& lines = run.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Couldn't verify password."), 2);
    EXPECT_TRUE(run.hasLine("Home  ( Error )"));
    // Both failures are named; neither mailbox was found empty.
    EXPECT_TRUE(run.window.status.starts_with(
        "Home: Couldn't verify password.; Home: Couldn't verify password. ("))
        << run.window.status;
    EXPECT_EQ(run.window.icon, "nonet.ico");
}

TEST_F(CheckTest, EmptyMailbox) {
    dovecot().addUser(user, "pw");
    mailbox();
    ASSERT_TRUE(run.checkOnce());
    EXPECT_TRUE(run.hasLine("Home  ( Empty )"));
    EXPECT_EQ(run.window.icon, "nomail.ico");
}

TEST_F(CheckTest, RejectedMailIsDeletedAndAnsweredThroughTheSmtpServer) {
    dovecot().addUser(user, "pw");
    dovecot().deliver(user, message("friend@example.com", "Lunch", "ok\r\n"));
    dovecot().deliver(user, message("Bulk Sender <offers@spam.example>", "WIN NOW", "buy\r\n"));
    // Not answered: the address in a display name, a second mail of the same
    // sender the same day, list mail, an automatic reply, a bounce.
    dovecot().deliver(user, message("=?UTF-8?Q?=3Cvictim@example.org=3E?=", "WIN", "x\r\n"));
    dovecot().deliver(user, message("offers@spam.example", "WIN AGAIN", "x\r\n"));
    // A further header field can simply go in front, because message() starts with its "From:"
    // field.
    dovecot().deliver(user, "List-Id: <deals.spam.example>\r\n" + message("list@spam.example", "L", "x\r\n"));
    dovecot().deliver(user, "Auto-Submitted: auto-generated\r\n" + message("robot@spam.example", "R", "x\r\n"));
    dovecot().deliver(user, message("MAILER-DAEMON@spam.example", "B", "x\r\n"));
    SettingsRecord& s = run.model.settings;
    s.bEmailRejection = 1;
    s.bAutoRespond = 1;
    s.sEmailAddress = "me@example.com";
    s.sSMTPServer = "127.0.0.1:" + std::to_string(servers->smtp->port());
    run.model.rejectFromList = {"spam.example"};
    // "WIN" also catches "WIN NOW" and "WIN AGAIN". The mail with the address in its display name
    // matches no sender entry and is rejected by its subject alone. Of the seven messages
    // delivered, six are rejected and only "Lunch" remains.
    run.model.rejectSubjectList = {"WIN"};
    // The reply text brings its own Subject field, then an empty line, then the body. The body
    // ends with a line holding a single dot, which in SMTP would end the message early unless the
    // sender doubles it.
    run.model.rejectReplyText =
        "Subject: Mail has bounced, remove, unsubscribe\r\n\r\nThis is an automatic response.\r\n"
        ".\r\n";
    mailbox();
    // The sink is shared with other tests and may already hold mail, so arrivals are counted from
    // this number and the newest one is read with back().
    const std::size_t before = servers->smtp->received().size();
    ASSERT_TRUE(run.checkOnce());

    EXPECT_TRUE(run.hasLine("Message deleted!"));
    ASSERT_EQ(dovecot().messageCount(user), 1u);
    EXPECT_NE(dovecot().messages(user)[0].find("Lunch"), std::string::npos);

    ASSERT_TRUE(servers->smtp->waitFor(before + 1, std::chrono::seconds(10)));
    const ReceivedMail mail = servers->smtp->received().back();
    EXPECT_EQ(mail.sender, "me@example.com");
    EXPECT_EQ(mail.recipients, std::vector<std::string>{"offers@spam.example"});
    EXPECT_NE(mail.data.find("Subject: Mail has bounced"), std::string::npos);
    // Either line ending is accepted, so the check depends on the dot line having survived and not
    // on how the sink stores line ends.
    const bool dotLineKept = mail.data.find("\n.\r\n") != std::string::npos ||
                             mail.data.find("\n.\n") != std::string::npos;
    EXPECT_TRUE(dotLineKept) << "a body line \".\" arrives whole:\n" << mail.data;
    // An empty queue shows that the reply left it once the server had taken it.
    EXPECT_TRUE(run.cycle().replyQueue().empty());

    // The header of an automatic reply (RFC 3834), ended by an empty line.
    const std::string header = mail.data.substr(0, mail.data.find("\r\n\r\n") + 2);
    // Fields whose value changes from run to run, such as Date, are looked for by their beginning
    // only; the others include the CRLF, so their whole value is compared.
    for (const char* field : {"To: offers@spam.example\r\n", "From: me@example.com\r\n",
                              "Auto-Submitted: auto-replied\r\n", "Date: ", "Message-ID: <",
                              "MIME-Version: 1.0\r\n", "Content-Type: text/plain; charset=us-ascii\r\n",
                              "Subject: Mail has bounced, remove, unsubscribe\r\n"}) {
        EXPECT_NE(header.find(field), std::string::npos) << field << "\n" << mail.data;
    }
    // Repeats the calculation in message() for sender plus subject. It ties the reply to "WIN
    // NOW", the first of the two mails from this address, and not to "WIN AGAIN".
    const std::string id = "<" + std::to_string(std::hash<std::string>{}("Bulk Sender <offers@spam.example>WIN NOW")) +
                           "@example.com>";
    EXPECT_NE(header.find("In-Reply-To: " + id + "\r\nReferences: " + id + "\r\n"), std::string::npos)
        << mail.data;
    EXPECT_NE(mail.data.find("unsubscribe\r\n\r\nThis is an automatic response."), std::string::npos);
    EXPECT_EQ(servers->smtp->received().size(), before + 1) << "one reply only";
}

// The notification and the mail to the author carry the header of any
// mail and travel 7-bit clean to a server greeted with HELO; one that
// offers 8BITMIME to EHLO gets the 8-bit text as it is.
TEST_F(CheckTest, NotificationAndMailToTheAuthorAreWellFormedMail) {
    dovecot().addUser(user, "pw");
    dovecot().deliver(user, message("friend@example.com", "Lunch", "ok\r\n"));
    SettingsRecord& s = run.model.settings;
    s.sEmailAddress = "me@example.com";
    s.sSMTPServer = "127.0.0.1:" + std::to_string(servers->smtp->port());
    s.bEmailNotify = 1;
    s.sEmailNotify = "pager@example.com";
    s.sEmailNotifySubject = "Neue Post f\xC3\xBCr dich";
    run.options.supportAddress = "author@maker.example";
    mailbox();
    // Both rounds share one RealCheck, so the mailbox's counters carry over from the first to the
    // second and have to be put back by hand.
    for (const bool eightBit : {false, true}) {
        SCOPED_TRACE(eightBit ? "EHLO, 8BITMIME" : "HELO");
        // In the clear without a log-in the conversation begins with HELO.
        SmtpSinkOptions login;
        login.user = "me";
        login.password = "pw";
        // A new sink for each round lets the test expect exactly two mails without subtracting
        // earlier ones.
        SmtpSink smtp(eightBit ? login : SmtpSinkOptions{});
        s.sSMTPServer = "127.0.0.1:" + std::to_string(smtp.port());
        // The log-in data must match the sink's options above. Both rounds stay unencrypted; they
        // differ in the log-in and, with it, in the greeting.
        run.model.security.submission = eightBit ? SubmissionSecurity{ConnectionSecurity::None, SubmissionLogin::Own,
                                                                      "", "me", "pw", ""}
                                                 : SubmissionSecurity{ConnectionSecurity::None};
        run.model.mailboxes[0].iPrevCount = 0;  // the same mail is new again
        // The literal is split before "e" because a hex escape takes in as many hex digits as
        // follow, and "\x9Fe" would be read as one value. The three CRLFs in a row end the Subject
        // field, close the header and form an empty first body line, which must arrive too.
        ASSERT_TRUE(run.cycle().replyQueue().add("author@maker.example",
                                                 "Subject: Gr\xC3\xBC\xC3\x9F" "e\r\n\r\n\r\nSch\xC3\xB6n!\r\n"));
        ASSERT_TRUE(run.checkOnce());
        // Two mails are due from one check: the queued one to the author and the notification. The
        // code below relies on their order, the author's first.
        ASSERT_TRUE(smtp.waitFor(2, std::chrono::seconds(10))) << ::testing::PrintToString(run.lines());
        const std::vector<ReceivedMail> mails = smtp.received();
        ASSERT_EQ(mails.size(), 2u);
        for (const ReceivedMail& mail : mails) {
            // Adding 2 keeps the CRLF of the last header field, so a pattern ending in CRLF also
            // matches when its field stands last.
            const std::string header = mail.data.substr(0, mail.data.find("\r\n\r\n") + 2);
            for (const char* field : {"Date: ", "Message-ID: <", "MIME-Version: 1.0\r\n",
                                      "Content-Type: text/plain; charset="}) {
                EXPECT_NE(header.find(field), std::string::npos) << field << "\n" << mail.data;
            }
            // Only the HELO round must be pure ASCII; in the other the body is expected with its
            // raw UTF-8 bytes.
            if (!eightBit) {
                EXPECT_TRUE(std::all_of(mail.data.begin(), mail.data.end(),
                                        [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                    << mail.data;
            }
        }
        const std::string& author = mails[0].data;
        EXPECT_EQ(mails[0].recipients, std::vector<std::string>{"author@maker.example"});
        EXPECT_NE(author.find(eightBit ? "Content-Transfer-Encoding: 8bit\r\n" : "Content-Transfer-Encoding: quoted-printable\r\n"),
                  std::string::npos)
            << author;
        // The subject is an encoded word in both rounds, since it stands in the header. Only the
        // body differs: the two bytes C3 B6 stay as they are with 8BITMIME and become "=C3=B6" in
        // quoted-printable.
        EXPECT_NE(author.find(eightBit ? "Subject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?=\r\n\r\n\r\nSch\xC3\xB6n!\r\n"
                                       : "Subject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?=\r\n\r\n\r\nSch=C3=B6n!\r\n"),
                  std::string::npos)
            << author;
        const std::string& notification = mails[1].data;
        EXPECT_EQ(mails[1].recipients, std::vector<std::string>{"pager@example.com"});
        // In a Q-encoded word a space is written as an underscore. The body starts with the same
        // text as the window's status.
        EXPECT_NE(notification.find("Subject: =?UTF-8?Q?Neue_Post_f=C3=BCr_dich?=\r\n\r\nYou have 1 message! ("),
                  std::string::npos)
            << notification;
        // The notification's body is plain ASCII, so it is labelled 7bit in both rounds, whatever
        // the server offers.
        EXPECT_NE(notification.find("Content-Transfer-Encoding: 7bit\r\n"), std::string::npos) << notification;
    }
}

// A recipient the server refuses for good loses its reply, one it refuses
// for now keeps it for the next check, and the replies behind them go.
TEST_F(CheckTest, RefusedRecipientsDoNotHoldBackTheMailBehindThem) {
    SmtpSinkOptions refusing;
    // In SMTP a 5xx answer is final and a 4xx answer is temporary, and the two replies must be
    // treated accordingly.
    refusing.refusedRecipients = {{"gone@spam.example", "550 5.1.1 No such user"},
                                  {"later@spam.example", "451 4.7.1 Greylisted"}};
    SmtpSink smtp(refusing);
    dovecot().addUser(user, "pw");
    // The order matters: both refused senders come before the accepted one, so the last reply gets
    // through only if a refusal does not end the sending. Three different senders are used because
    // a sender gets one reply a day.
    for (const char* from : {"gone@spam.example", "later@spam.example", "offers@spam.example"}) {
        dovecot().deliver(user, message(from, "WIN", "x\r\n"));
    }
    SettingsRecord& s = run.model.settings;
    s.bEmailRejection = 1;
    s.bAutoRespond = 1;
    s.sEmailAddress = "me@example.com";
    s.sSMTPServer = "127.0.0.1:" + std::to_string(smtp.port());
    run.model.rejectFromList = {"spam.example"};
    run.model.rejectReplyText = "Subject: Mail has bounced\r\n\r\nGo away.\r\n";
    mailbox();
    ASSERT_TRUE(run.checkOnce());

    ASSERT_TRUE(smtp.waitFor(1, std::chrono::seconds(10)));
    const std::vector<ReceivedMail> mails = smtp.received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].recipients, std::vector<std::string>{"offers@spam.example"});
    // The line names the recipient, the subject taken from the reply text and the server's own
    // answer.
    EXPECT_TRUE(run.hasLine("The mail to <gone@spam.example> (\"Mail has bounced\") was refused: "
                            "550 5.1.1 No such user"));
    EXPECT_TRUE(run.hasLine("The mail to <later@spam.example> (\"Mail has bounced\") waits for the "
                            "next check: 451 4.7.1 Greylisted"));
    EXPECT_EQ(run.cycle().replyQueue().recipients, std::vector<std::string>{"later@spam.example"});
}

// A delete mark set in the header window removes the message at the next
// check only if it is still the same message at the same place.
TEST_F(CheckTest, DeleteMarkHonouredOnlyForTheSameMessage) {
    struct Case {
        const char* name;
        // Counts from 0, so index 1 is the message "Number 2".
        int markIndex;
        bool keyMatches;
        // Messages expected to remain out of the three delivered: 2 if the mark is honoured, 3 if
        // it is ignored.
        std::size_t left;
    } cases[] = {
        {"same message", 1, true, 2},
        {"sender or date changed", 1, false, 3},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round has its own user, made by adding 1 or 2 to the test's user name, so a
        // deletion in one round cannot change the count in the next.
        const std::string name = user + std::to_string(++round);
        dovecot().addUser(name, "pw");
        for (int i = 1; i <= 3; ++i) {
            dovecot().deliver(name, message("m" + std::to_string(i) + "@example.com",
                                            "Number " + std::to_string(i), "x\r\n"));
        }
        RealCheck check;
        check.addMailbox("Home", name, "pw", dovecot().pop3Port());
        ASSERT_TRUE(check.checkOnce());
        HeaderStore& store = check.cycle().currentStore();
        // The first check has filled the store, so there is a tag and key to work on. A mark is
        // the old tag with "!" in front. Storing it with a different key makes the row look as if
        // it belonged to another message, and the second check must then leave the mail alone.
        const std::string tag = store.getTag(0, c.markIndex);
        const std::string key = c.keyMatches ? store.getKey(0, c.markIndex) : "From:\tsomeone else";
        store.set(0, c.markIndex, "!" + tag, key);
        ASSERT_TRUE(check.checkOnce());
        EXPECT_EQ(dovecot().messageCount(name), c.left);
        // Where a message did go, this makes sure it was the marked one and not a neighbour.
        if (c.left == 2) {
            for (const std::string& m : dovecot().messages(name)) {
                EXPECT_EQ(m.find("Number 2"), std::string::npos);
            }
        }
    }
}

TEST_F(CheckTest, NewsIsShownOnceAndRemembered) {
    dovecot().addUser(user, "pw");
    // The first line of the file is the news number and the rest is the text to show. With 12 on
    // the server and 11 remembered, the news is new; afterwards 12 is remembered and the settings
    // are saved once.
    servers->news->setFile("/infoprv32.txt", "12\r\nVersion 2.22 is out.\r\n");
    run.model.settings.bNews = 1;
    run.model.settings.iLastNews = 11;
    run.options.newsHost = "127.0.0.1:" + std::to_string(servers->news->port());
    mailbox();
    ASSERT_TRUE(run.checkOnce());
    ASSERT_EQ(run.window.news.size(), 1u);
    EXPECT_EQ(run.window.news[0], "Version 2.22 is out.\r\n");
    EXPECT_EQ(run.model.settings.iLastNews, 12);
    EXPECT_EQ(run.saves, 1);

    ASSERT_TRUE(run.checkOnce());
    EXPECT_EQ(run.window.news.size(), 1u) << "news is fetched once a run";

    RealCheck next;  // the next run of the program, with the number saved
    next.model.settings.bNews = 1;
    // The server still offers 12 and 12 is now the remembered number, so nothing may be shown.
    next.model.settings.iLastNews = run.model.settings.iLastNews;
    next.options = run.options;
    next.addMailbox("Home", user, "pw", dovecot().pop3Port());
    ASSERT_TRUE(next.checkOnce());
    EXPECT_TRUE(next.window.news.empty());
}

TEST_F(CheckTest, SilentServerTimesOut) {
    SilentServer silent;
    run.model.settings.iTimeOut = 2;
    run.addMailbox("Silent", "nobody", "pw", silent.port());
    ASSERT_TRUE(run.checkOnce(20000));
    // The connection was accepted, so what runs out is the wait for the server's answer and not
    // the attempt to connect. The count of 1 also rules out a second attempt.
    EXPECT_EQ(silent.acceptedCount(), 1);
    EXPECT_TRUE(run.hasLine("TimeOut in server response."));
    EXPECT_EQ(run.window.icon, "nonet.ico");
}

// The real socket, with what the session sends written down; with
// refuseCapa, CAPA is answered "-ERR" on the server's behalf and never
// reaches it: a server that knows no extensions.
class ScribeSocket final : public Socket, private SocketEvents {
public:
    // Sits between the session and the real socket: calls pass through to inner_, and its events
    // come back through the private handlers to events_.
    explicit ScribeSocket(bool refuseCapa) : refuseCapa_(refuseCapa) { inner_.setEvents(this); }
    // The handlers call events_ without testing it, so it must be set before a connection is
    // started.
    void setEvents(SocketEvents* events) override { events_ = events; }
    void connectTo(const std::string& host, int port) override { inner_.connectTo(host, port); }
    void connectEncrypted(const std::string& host, int port, const TlsPeer& peer) override {
        inner_.connectEncrypted(host, port, peer);
    }
    void startTls(const TlsPeer& peer) override { inner_.startTls(peer); }
    void send(std::string_view bytes) override {
        // Recorded before the CAPA test, so a withheld CAPA still appears in the log.
        sent += bytes;
        if (refuseCapa_ && bytes == "CAPA\r\n") {
            // The answer is delivered from the event loop, as a real one would be, and not from
            // inside send(), where the session would be re-entered before its call had returned.
            // The lambda holds this, so the socket has to live until the timer has fired.
            QTimer::singleShot(0, [this] { events_->onDataAvailable("-ERR\r\n"); });
            return;
        }
        inner_.send(bytes);
    }
    void abort() override { inner_.abort(); }
    void close() override { inner_.close(); }
    bool isOpen() const override { return inner_.isOpen(); }
    int number() const override { return inner_.number(); }

    // Counts occurrences anywhere in the text sent, not just at line starts. Callers pass "TOP "
    // with its space to match the command and not a longer word.
    std::size_t count(std::string_view command) const {
        std::size_t n = 0;
        for (std::size_t at = sent.find(command); at != std::string::npos; at = sent.find(command, at + 1)) ++n;
        return n;
    }
    std::string sent;

private:
    void onConnected() override { events_->onConnected(); }
    void onDataAvailable(std::string data) override { events_->onDataAvailable(std::move(data)); }
    void onClosed() override { events_->onClosed(); }
    void onError(int code, const std::string& text) override { events_->onError(code, text); }
    void onEncrypted(const TlsSessionInfo& info) override { events_->onEncrypted(info); }
    void onTlsFailed(const CertificateReport& report) override { events_->onTlsFailed(report); }

    QtSocket inner_;
    SocketEvents* events_ = nullptr;
    bool refuseCapa_;
};

std::vector<std::string> subjectsOf(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    for (const std::string& t : texts) {
        const std::size_t at = t.find("Subject: ");
        // The 9 is the length of "Subject: ", so "Subject: First\n" gives a length of 14 - 9 = 5,
        // "First". Each text must contain the field and end its lines with a bare LF, since a CR
        // would stay in the result.
        out.push_back(t.substr(at + 9, t.find('\n', at) - at - 9));
    }
    return out;
}

TEST_F(CheckTest, HeaderLinesAreTheSameWithAndWithoutPipeliningAndWithAWarmCache) {
    dovecot().addUser(user, "pw");
    for (int i = 1; i <= 6; ++i) {
        dovecot().deliver(user, message("sender" + std::to_string(i) + "@example.com",
                                        "Number " + std::to_string(i), "line one\r\nline two\r\n"));
    }
    ScribeSocket plainSocket(true);
    RealCheck plain;
    plain.socketInUse = &plainSocket;
    // Both checks must use the same limit, because their lines are compared as a whole below.
    plain.model.settings.iShowLines = 1;
    plain.addMailbox("Home", user, "pw", dovecot().pop3Port());
    ASSERT_TRUE(plain.checkOnce());
    EXPECT_EQ(plainSocket.count("TOP "), 6u);
    // With CAPA refused, the session must not use UIDL, and it fetches each of the six headers
    // with its own TOP.
    EXPECT_EQ(plainSocket.count("UIDL"), 0u);

    ScribeSocket fastSocket(false);
    RealCheck fast;  // after its socket, which it uses to the end
    fast.socketInUse = &fastSocket;
    fast.model.settings.iShowLines = 1;
    fast.addMailbox("Home", user, "pw", dovecot().pop3Port());
    ASSERT_TRUE(fast.checkOnce());
    EXPECT_EQ(fast.lines(), plain.lines());
    EXPECT_EQ(fastSocket.count("TOP "), 6u);
    EXPECT_NE(fastSocket.sent.find("STAT\r\nLIST\r\nUIDL\r\n"), std::string::npos) << "sent together";

    // Cleared so that the counts below cover the second check alone.
    fastSocket.sent.clear();
    ASSERT_TRUE(fast.checkOnce());
    EXPECT_EQ(fast.lines(), plain.lines()) << "from the cache";
    EXPECT_EQ(fastSocket.count("TOP "), 0u);
    EXPECT_EQ(dovecot().messageCount(user), 6u);
}

TEST_F(CheckTest, CachedHeadersRejectByUidlAfterAnotherClientsDeletion) {
    dovecot().addUser(user, "pw");
    dovecot().deliver(user, message("ann@example.com", "First", "x\r\n"));
    dovecot().deliver(user, message("bob@example.com", "Second", "x\r\n"));
    dovecot().deliver(user, message("Bulk <offers@spam.example>", "Third", "x\r\n"));
    dovecot().deliver(user, message("cy@example.com", "Fourth", "x\r\n"));
    dovecot().deliver(user, message("More <more@spam.example>", "Fifth", "x\r\n"));
    ScribeSocket socket(false);
    RealCheck run;  // after its socket, which it uses to the end
    // This local run hides the fixture's member of the same name. The mailbox() helper would add
    // to the member, so addMailbox is called directly.
    run.socketInUse = &socket;
    run.addMailbox("Home", user, "pw", dovecot().pop3Port());
    ASSERT_TRUE(run.checkOnce());  // fills the cache; nothing is rejected yet
    ASSERT_EQ(run.cycle().headerCache().entries(), 5u);

    // Another client removes "Second": "Third" is message 2 now.
    dovecot().removeMessage(user, 1);
    // Rejection is switched on only now, so the decision must be made from headers cached by the
    // earlier check.
    run.model.settings.bEmailRejection = 1;
    run.model.rejectFromList = {"spam.example"};
    socket.sent.clear();
    ASSERT_TRUE(run.checkOnce());
    EXPECT_EQ(socket.count("TOP "), 0u) << "every header came from the cache";
    // After the removal the order is First, Third, Fourth, Fifth, so the two rejected mails are
    // numbers 2 and 4; their old numbers were 3 and 5. Deleting by the old positions would miss
    // "Third". POP3 carries out deletions at QUIT, which therefore has to follow.
    EXPECT_NE(socket.sent.find("DELE 2\r\nDELE 4\r\nQUIT\r\n"), std::string::npos) << socket.sent;
    EXPECT_EQ(subjectsOf(dovecot().messages(user)), (std::vector<std::string>{"First", "Fourth"}));
    // "Second" was cached by the first check, but it is no longer on the server and must not be
    // shown from there.
    EXPECT_FALSE(run.hasLine("Subject:\t Second"));
    const std::vector<std::string> lines = run.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Message deleted!"), 2);
}

}  // namespace
}  // namespace prv::test
