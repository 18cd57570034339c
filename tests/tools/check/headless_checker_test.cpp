// The prvln32-check program itself, run as a user runs it, against a real Dovecot.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/support/servers/dovecot_server.h"
#include "tests/support/servers/smtp_sink.h"
#include "tests/support/servers/test_certificates.h"
#include "tests/support/servers/web_page_server.h"
#include "tests/support/temp_dir.h"

namespace prv::test {
namespace {

namespace fs = std::filesystem;

// A status of -1 means there was no exit code to read, so it equals none of the codes the tests
// expect. It stays so when the pipe can't be opened.
struct Result {
    int status = -1;
    std::string out;
};

Result runCommand(const std::string& command);

// Standard error is merged into the output, so one search finds messages of either stream. The
// arguments reach the shell unquoted: a path with a space in it would arrive as two arguments.
Result runChecker(const std::string& args) {
    return runCommand(std::string(PRV_BINARY_DIR) + "/bin/prvln32-check " + args + " 2>&1");
}

// Hands the command to the shell and collects its standard output; a caller who wants the errors
// too adds 2>&1 itself. The pipe is read to its end before pclose waits for the process, since a
// child that still had output to write could otherwise not finish.
Result runCommand(const std::string& command) {
    Result r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    // pclose returns a wait status and not the exit code: on Linux an exit with 5 arrives as 1280,
    // and WEXITSTATUS makes it 5 again. A shell ended by a signal has no exit code and gives -1.
    const int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// Replaces what the file held. The stream is a temporary and closes at the end of the statement,
// so a program started by the next line finds the whole text. A symbolic link at the path would be
// followed.
void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A file that can't be opened reads as an empty string, so a missing file and an empty one look
// the same to the caller.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One Dovecot serves the whole suite, so a test that checks mail on it adds a user under a name of
// its own and its message counts stay apart from the others. The directory is different: gtest
// builds a new fixture object for each test, and with it a new TempDir.
struct HeadlessChecker : ::testing::Test {
    static void SetUpTestSuite() { dovecot = new DovecotServer(); }
    static void TearDownTestSuite() {
        delete dovecot;
        dovecot = nullptr;
    }
    static DovecotServer* dovecot;

    TempDir dir{"prv-headless"};
    // Must stay below dir, from which it is initialised. The tests only name this directory and
    // never create it; the first --import does that.
    fs::path settings = dir.path() / "settings";

    // The password has to match the one the tests give to addUser. The text ends with a line break
    // so that a caller can append further sections. Tests that never run a check pass 110 as the
    // port, and nothing connects to it.
    std::string settingsText(const std::string& user, int port) {
        return "[Settings]\nbNews=0\nbGetHeaders=1\n[Mailbox1]\nsName=Demo mailbox\ncKind=P\nsUser=" +
               user + "\nsPass=pw\nsServer=127.0.0.1:" + std::to_string(port) + "\n";
    }
};
DovecotServer* HeadlessChecker::dovecot = nullptr;

TEST_F(HeadlessChecker, ImportThenCheckPrintsHeadersAndStatus) {
    dovecot->addUser("headless", "pw");
    // The subject is an encoded word in UTF-8: =C3=BC is ü and =C3=9F is ß, so Gr=C3=BC=C3=9Fe has
    // to be printed as Grüße.
    dovecot->deliver("headless",
                     "From: Ann <ann@example.com>\r\nSubject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?=\r\n"
                     "Date: Wed, 30 Dec 2026 09:00:00 +0000\r\n\r\nHi\r\n");
    writeFile(dir.path() / "in.ini", settingsText("headless", dovecot->pop3Port()));
    const Result imported = runChecker("--import " + (dir.path() / "in.ini").string() + " " +
                                       settings.string());
    ASSERT_EQ(imported.status, 0) << imported.out;
    struct stat st{};
    ASSERT_EQ(::stat((settings / "prvln32.cfg").c_str(), &st), 0);
    // The mask drops the file type bits. What remains lets only the owner read and write the file,
    // which was made from a text with a mailbox password in it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const Result checked = runChecker(settings.string());
    EXPECT_EQ(checked.status, 0) << "mail waiting\n" << checked.out;
    EXPECT_NE(checked.out.find("Demo mailbox  ( 1 message )\n"), std::string::npos) << checked.out;
    EXPECT_NE(checked.out.find("Subject:\t Grüße\n"), std::string::npos) << checked.out;
    EXPECT_NE(checked.out.find("You have 1 message! ("), std::string::npos) << checked.out;
}

// Two mailboxes lead to the same account, one over TLS from the first byte and one that starts in
// plain text and is upgraded. Each has to report the same single message, so the first check must
// leave it on the server.
TEST_F(HeadlessChecker, ChecksOverPop3sAndStls) {
    const TestCertificates certificates;
    DovecotServer secure(DovecotTls{certificates.valid.certificate, certificates.valid.key, true});
    secure.addUser("sealed", "pw");
    secure.deliver("sealed", "From: Ann <ann@example.com>\r\nSubject: Sealed\r\n\r\nHi\r\n");
    std::string text = "[Settings]\nbNews=0\nbGetHeaders=1\n";
    const std::pair<int, const char*> boxes[] = {{secure.pop3sPort(), "tls"}, {secure.pop3Port(), "starttls"}};
    int n = 0;
    // The security word goes into the mailbox name only, to tell the two apart in the output. What
    // the program acts on is the [ConnectionSecurity] section added after the loop.
    for (const auto& [port, security] : boxes) {
        ++n;
        // n is 1 and then 2, so the ids end in 11 and 12. The [ConnectionSecurity] keys spell out
        // the same ids, and a change here has to be made there as well.
        text += "[Mailbox" + std::to_string(n) + "]\nsName=Box " + security + "\ncKind=P\nsUser=sealed\n"
                "sPass=pw\nsMailboxId=SEALED00000000" + std::to_string(10 + n) + "\nsServer=127.0.0.1:" +
                std::to_string(port) + "\n";
    }
    text += "[ConnectionSecurity]\nMailbox.SEALED0000000011=tls\nMailbox.SEALED0000000012=starttls\n";
    writeFile(dir.path() / "in.ini", text);
    ASSERT_EQ(runChecker("--import " + (dir.path() / "in.ini").string() + " " + settings.string()).status, 0);

    // The assignment in front of the command holds for this one process. It makes the test
    // authority known there, and the later run through runChecker starts without it.
    const Result checked =
        runCommand("SSL_CERT_FILE=" + certificates.authority() + " " + std::string(PRV_BINARY_DIR) +
                   "/bin/prvln32-check " + settings.string() + " 2>&1");
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_NE(checked.out.find("Box tls  ( 1 message )\n"), std::string::npos) << checked.out;
    EXPECT_NE(checked.out.find("Box starttls  ( 1 message )\n"), std::string::npos) << checked.out;

    // Without the authority the certificate is not trusted, and says so.
    const Result untrusted = runChecker(settings.string());
    EXPECT_NE(untrusted.out.find("The server's certificate is not trusted."), std::string::npos) << untrusted.out;
    EXPECT_NE(untrusted.out.find("(SHA-256 "), std::string::npos) << untrusted.out;
}

// Pins the exit codes scripts can rely on: 1 for no mail, 2 when no server answered, 3 for missing
// settings, 4 for bad arguments and 5 for a check that failed. Code 0, for waiting mail, is
// covered by the other tests.
TEST_F(HeadlessChecker, ExitStatusTellsWhatWasFound) {
    dovecot->addUser("statuses", "pw");
    writeFile(dir.path() / "in.ini", settingsText("statuses", dovecot->pop3Port()));
    ASSERT_EQ(runChecker("--import " + (dir.path() / "in.ini").string() + " " + settings.string()).status, 0);
    EXPECT_EQ(runChecker(settings.string()).status, 1) << "no mail";

    // A port nobody listens on: no server answered.
    writeFile(dir.path() / "dead.ini", "[Mailbox1]\nsServer=127.0.0.1:1\n");
    // An import changes the settings already there and does not start afresh. dead.ini names only
    // a server, yet the mailbox keeps its other values: the last check below still calls it "Demo
    // mailbox".
    ASSERT_EQ(runChecker("--import " + (dir.path() / "dead.ini").string() + " " + settings.string()).status, 0);
    const Result dead = runChecker(settings.string());
    EXPECT_EQ(dead.status, 2) << dead.out;
    EXPECT_NE(dead.out.find("Couldn't connect to any POP3 server!"), std::string::npos) << dead.out;

    // The server answers, the password is wrong: a failure, not an empty mailbox.
    writeFile(dir.path() / "wrong.ini", "[Mailbox1]\nsServer=127.0.0.1:" +
                                            std::to_string(dovecot->pop3Port()) + "\nsPass=nope\n");
    ASSERT_EQ(runChecker("--import " + (dir.path() / "wrong.ini").string() + " " + settings.string()).status, 0);
    const Result wrong = runChecker(settings.string());
    EXPECT_EQ(wrong.status, 5) << wrong.out;
    // The line break in front pins the message to the start of a line. The mailbox name has to be
    // there, since with several mailboxes the error alone would not tell which one failed.
    EXPECT_NE(wrong.out.find("\nDemo mailbox: Couldn't verify password. ("), std::string::npos) << wrong.out;
    EXPECT_EQ(wrong.out.find("Your mailbox is empty!"), std::string::npos) << wrong.out;

    EXPECT_EQ(runChecker((dir.path() / "nothing-here").string()).status, 3) << "no settings";
    EXPECT_EQ(runChecker("--bogus").status, 4);
}

// The lines up to the status line, which tells the time of the check.
std::string headerLines(const std::string& out) {
    // Without a status line find gives npos and substr returns the whole text, so a comparison
    // then covers everything printed.
    return out.substr(0, out.find("You have "));
}

// Four states of the cache name follow one another, each left by the step before: a link to a
// device, a file with foreign text, a cache written by the program, and that cache used again. The
// order matters, as the foreign text can be written only after the link is gone.
TEST_F(HeadlessChecker, HeaderCacheFileIsPrivateAndTheNextRunPrintsTheSame) {
    dovecot->addUser("cached", "pw");
    dovecot->deliver("cached", "From: Ann <ann@example.com>\r\nSubject: Kept\r\n\r\nHi\r\n");
    dovecot->deliver("cached", "From: Bob <bob@example.com>\r\nSubject: Also kept\r\n\r\nHo\r\n");
    writeFile(dir.path() / "in.ini", settingsText("cached", dovecot->pop3Port()));
    ASSERT_EQ(runChecker("--import " + (dir.path() / "in.ini").string() + " " + settings.string()).status, 0);

    const fs::path cache = settings / "headers.cache";
    // Neither is read: an endless device is not a regular file, and the
    // other is not a cache. Both are replaced.
    fs::create_symlink("/dev/zero", cache);
    // A run that read the device to its end would never finish. Afterwards the name has to be a
    // file again, or the next writeFile would write through the link.
    ASSERT_EQ(runChecker("--header-cache " + settings.string()).status, 0);
    EXPECT_FALSE(fs::is_symlink(cache));
    writeFile(cache, "not a cache\n");
    // What a run killed while saving left goes with the next run.
    const fs::path leftover = settings / "headers.cache.Ab12Cd";
    writeFile(leftover, "prvln32 header cache 1\n");
    ::chmod(leftover.c_str(), 0600);
    // utimensat takes the access time first and the modification time second. Both go back 3600
    // seconds, so the leftover does not pass for a file that a run is writing just now.
    const timespec anHourAgo[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, leftover.c_str(), anHourAgo, 0), 0);
    const Result first = runChecker("--header-cache " + settings.string());
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_FALSE(fs::exists(leftover));
    struct stat st{};
    // lstat looks at the name itself; stat would follow a link and report the type and mode of its
    // target.
    ASSERT_EQ(::lstat(cache.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(readFile(cache).find("Also kept"), std::string::npos);

    const Result second = runChecker("--header-cache " + settings.string());
    EXPECT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(headerLines(second.out), headerLines(first.out));
    // Two outputs without any headers would be equal as well, so one subject is looked for by
    // name.
    EXPECT_NE(second.out.find("Subject:\t Also kept\n"), std::string::npos) << second.out;
}

// One automatic reply a sender a day, also when every check is a run of its own.
TEST_F(HeadlessChecker, AutomaticReplyRecordOutlivesTheRun) {
    dovecot->addUser("answering", "pw");
    SmtpSink smtp;
    // The reply text is stored one line per number: 1 is the Subject header, 2 the empty line that
    // ends the headers and 3 the body. The reject entry is a bare domain and has to match both
    // senders used below, offers@ and deals@.
    writeFile(dir.path() / "in.ini",
              "[Settings]\nbNews=0\nbGetHeaders=1\nbEmailRejection=1\nbAutoRespond=1\n"
              "sEmailAddress=me@example.com\nsSMTPServer=127.0.0.1:" + std::to_string(smtp.port()) +
                  "\n[Mailbox1]\nsName=Demo mailbox\ncKind=P\nsUser=answering\nsPass=pw\n"
                  "sServer=127.0.0.1:" + std::to_string(dovecot->pop3Port()) +
                  "\n[RejectFromList]\n1=spam.example\n[RejectReplyText]\n1=Subject: Away\n2=\n3=Not here.\n");
    ASSERT_EQ(runChecker("--import " + (dir.path() / "in.ini").string() + " " + settings.string()).status, 0);

    dovecot->deliver("answering", "From: offers@spam.example\r\nSubject: One\r\n\r\nx\r\n");
    // Each call of runChecker is a new process, so whatever the second run knows about the first
    // reply it has from the settings directory.
    const Result first = runChecker(settings.string());
    ASSERT_TRUE(smtp.waitFor(1, std::chrono::seconds(10))) << first.out;
    const fs::path record = settings / "autoreplies";
    struct stat st{};
    ASSERT_EQ(::stat(record.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The same sender again, and a new one, in the next run.
    dovecot->deliver("answering", "From: offers@spam.example\r\nSubject: Two\r\n\r\nx\r\n");
    dovecot->deliver("answering", "From: deals@spam.example\r\nSubject: Three\r\n\r\nx\r\n");
    const Result second = runChecker(settings.string());
    ASSERT_TRUE(smtp.waitFor(2, std::chrono::seconds(10))) << second.out;
    const std::vector<ReceivedMail> mails = smtp.received();
    // Three messages are rejected, but two replies go out: "One" answers offers@, "Two" comes from
    // the same sender and gets none, "Three" answers deals@. The exact count matters, since
    // waitFor only asks whether enough mail has come.
    ASSERT_EQ(mails.size(), 2u) << second.out;
    EXPECT_EQ(mails[0].recipients, std::vector<std::string>{"offers@spam.example"});
    EXPECT_EQ(mails[1].recipients, std::vector<std::string>{"deals@spam.example"});
    EXPECT_EQ(dovecot->messageCount("answering"), 0u) << "all three were rejected";
    const std::string kept = readFile(record);
    // The space and the line break around the address make it a whole entry at the end of a line,
    // so a longer address that merely contains it does not match.
    EXPECT_NE(kept.find(" offers@spam.example\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find(" deals@spam.example\n"), std::string::npos) << kept;
}

// A refused log-in is printed with the server and its reply, and the
// automatic reply to the message just deleted waits for the next run.
TEST_F(HeadlessChecker, MailThatCouldNotGoIsToldAndSentByTheNextRun) {
    dovecot->addUser("unsent", "pw");
    // With a user and password set, the sink asks for a log-in and refuses any other, which is how
    // the first run is made to fail.
    SmtpSinkOptions login;
    login.user = "me";
    login.password = "right";
    SmtpSink smtp(login);
    // Only the password varies, so the second import changes nothing but the reason for the
    // refusal. The port is read from the running sink, which has to exist before the lambda is
    // called.
    const auto settingsWithSmtpPassword = [&](const std::string& password) {
        return "[Settings]\nbNews=0\nbGetHeaders=1\nbEmailRejection=1\nbAutoRespond=1\n"
               "sEmailAddress=me@example.com\nsSMTPServer=127.0.0.1:" + std::to_string(smtp.port()) +
               "\n[Mailbox1]\nsName=Demo mailbox\ncKind=P\nsUser=unsent\nsPass=pw\nsServer=127.0.0.1:" +
               std::to_string(dovecot->pop3Port()) +
               "\n[RejectFromList]\n1=spam.example\n[RejectReplyText]\n1=Subject: Away\n2=\n3=Not here.\n"
               "[ConnectionSecurity]\nSubmission=none\nSubmissionLogin=own\nSubmissionUser=me\n"
               "SubmissionPassword=" + password + "\n";
    };
    writeFile(dir.path() / "in.ini", settingsWithSmtpPassword("wrong"));
    ASSERT_EQ(runChecker("--import " + (dir.path() / "in.ini").string() + " " + settings.string()).status, 0);
    dovecot->deliver("unsent", "From: offers@spam.example\r\nSubject: One\r\n\r\nx\r\n");

    const Result refused = runChecker(settings.string());
    // The mailbox itself was read without trouble, and its status is printed as usual. The mail
    // that could not be sent is enough to turn the exit code into 5.
    EXPECT_EQ(refused.status, 5) << refused.out;
    const std::string line = "Couldn't send mail through 127.0.0.1:" + std::to_string(smtp.port()) +
                             ": 535 5.7.8 Authentication credentials invalid";
    // The same text is expected twice: here on a line of its own, and further down behind the
    // closing bracket of the status line.
    EXPECT_NE(refused.out.find("\n" + line + "\n"), std::string::npos) << refused.out;
    EXPECT_NE(refused.out.find("Your mailbox is empty! ("), std::string::npos) << refused.out;
    EXPECT_NE(refused.out.find(") " + line + "\n"), std::string::npos) << "in the status\n" << refused.out;
    // The message is deleted although its reply failed, so a later run can't derive the reply from
    // the mailbox again. The queue file has to keep it.
    EXPECT_EQ(dovecot->messageCount("unsent"), 0u) << "the rejected message is gone";
    const fs::path queue = settings / "mailqueue";
    struct stat st{};
    ASSERT_EQ(::stat(queue.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(readFile(queue).find("offers@spam.example"), std::string::npos);

    writeFile(dir.path() / "in.ini", settingsWithSmtpPassword("right"));
    // The import goes into the same settings directory and must leave the queue there alone.
    ASSERT_EQ(runChecker("--import " + (dir.path() / "in.ini").string() + " " + settings.string()).status, 0);
    const Result sent = runChecker(settings.string());
    // Code 1 means no mail: a run that finds nothing itself still sends what an earlier one left
    // behind.
    EXPECT_EQ(sent.status, 1) << sent.out;
    ASSERT_TRUE(smtp.waitFor(1, std::chrono::seconds(10))) << sent.out;
    EXPECT_EQ(smtp.received()[0].recipients, std::vector<std::string>{"offers@spam.example"});
    EXPECT_NE(smtp.received()[0].data.find("Subject: Away"), std::string::npos);
    // readFile gives an empty string for a missing file too, so the queue may be emptied or
    // removed.
    EXPECT_EQ(readFile(queue), "") << "nothing waits any more";
}

// The submission server's certificate does not verify: the run says so and
// how to accept it; accepted, the notification that waited goes.
TEST_F(HeadlessChecker, UntrustedSubmissionCertificateIsToldWithHowToAcceptIt) {
    const TestCertificates certificates;
    SmtpSinkOptions tls;
    // The connection is TLS from the start, which the key Submission=tls in the settings text has
    // to match.
    tls.tls = SmtpSinkOptions::Tls::Implicit;
    tls.certificateFile = certificates.valid.certificate;
    tls.keyFile = certificates.valid.key;
    SmtpSink smtps(tls);
    dovecot->addUser("notified", "pw");
    dovecot->deliver("notified", "From: Ann <ann@example.com>\r\nSubject: Hi\r\n\r\nx\r\n");
    // [ConnectionSecurity] has to stay the last section and end with a line break: the second
    // import appends the accepted certificate as one more key of it.
    const std::string text =
        "[Settings]\nbNews=0\nbEmailNotify=1\nsEmailNotify=watch@example.com\nsEmailNotifySubject=New mail\n"
        "sEmailAddress=me@example.com\nsSMTPServer=127.0.0.1:" + std::to_string(smtps.port()) +
        "\n[Mailbox1]\nsName=Demo mailbox\ncKind=P\nsUser=notified\nsPass=pw\nsServer=127.0.0.1:" +
        std::to_string(dovecot->pop3Port()) + "\n[ConnectionSecurity]\nSubmission=tls\n";
    writeFile(dir.path() / "in.ini", text);
    ASSERT_EQ(runChecker("--import " + (dir.path() / "in.ini").string() + " " + settings.string()).status, 0);

    // Nothing tells this run about the test authority, so the certificate can't be verified,
    // although it is the one named valid.
    const Result untrusted = runChecker(settings.string());
    EXPECT_EQ(untrusted.status, 5) << untrusted.out;
    EXPECT_NE(untrusted.out.find("Couldn't send mail through 127.0.0.1:" + std::to_string(smtps.port()) +
                                 ": The server's certificate is not trusted. "),
              std::string::npos)
        << untrusted.out;
    const std::string hint = "SubmissionCertificate=";
    const std::size_t at = untrusted.out.find(hint);
    ASSERT_NE(at, std::string::npos) << untrusted.out;
    EXPECT_NE(untrusted.out.find("prvln32-check: the certificate of the mail server 127.0.0.1 is not trusted"),
              std::string::npos)
        << untrusted.out;
    // A SHA-256 digest has 32 bytes, which makes 64 hex digits and 31 colons between them, 95
    // characters in all.
    const std::string fingerprint = untrusted.out.substr(at + hint.size(), 95);  // 32 pairs and colons
    EXPECT_NE(untrusted.out.find("(SHA-256 " + fingerprint + ")"), std::string::npos) << untrusted.out;
    const std::string server = "127.0.0.1:" + std::to_string(smtps.port());
    // The one added to the length is the space between fingerprint and server. The printed value
    // therefore reads as fingerprint, space, host and port, and accepts the certificate for that
    // server only.
    EXPECT_EQ(untrusted.out.substr(at + hint.size() + 95, server.size() + 1), " " + server) << "bound to it";
    // This wait is meant to run out: the run has ended, and no mail may have gone over a
    // connection that was not verified.
    EXPECT_FALSE(smtps.waitFor(1, std::chrono::milliseconds(100)));

    // Puts the printed hint into the settings exactly as it was shown, which proves that a user
    // can copy it from the output.
    writeFile(dir.path() / "in.ini", text + hint + fingerprint + " " + server + "\n");
    ASSERT_EQ(runChecker("--import " + (dir.path() / "in.ini").string() + " " + settings.string()).status, 0);
    const Result accepted = runChecker(settings.string());
    EXPECT_EQ(accepted.out.find("Couldn't send mail"), std::string::npos) << accepted.out;
    ASSERT_TRUE(smtps.waitFor(1, std::chrono::seconds(10))) << accepted.out;
    EXPECT_EQ(smtps.received()[0].recipients, std::vector<std::string>{"watch@example.com"});
}

// Each run is a check of its own; mail that waits from one run to the next
// is not new again, as from one check to the next in the desktop program.
TEST_F(HeadlessChecker, NotifiesOnlyOfMailNewSinceTheLastRun) {
    dovecot->addUser("waiting", "pw");
    dovecot->deliver("waiting", "From: Ann <ann@example.com>\r\nSubject: First\r\n\r\nx\r\n");
    SmtpSink smtp;
    writeFile(dir.path() / "in.ini",
              "[Settings]\nbNews=0\nbGetHeaders=1\nbEmailNotify=1\nsEmailNotify=watch@example.com\n"
              "sEmailNotifySubject=New mail\nsEmailAddress=me@example.com\nsSMTPServer=127.0.0.1:" +
                  std::to_string(smtp.port()) + "\n[Mailbox1]\nsName=Demo mailbox\ncKind=P\nsUser=waiting\n"
                  "sPass=pw\nsServer=127.0.0.1:" + std::to_string(dovecot->pop3Port()) +
                  "\n[ConnectionSecurity]\nSubmission=none\n");
    ASSERT_EQ(runChecker("--import " + (dir.path() / "in.ini").string() + " " + settings.string()).status, 0);

    const Result first = runChecker(settings.string());
    EXPECT_EQ(first.status, 0) << first.out;
    ASSERT_TRUE(smtp.waitFor(1, std::chrono::seconds(10))) << first.out;
    struct stat st{};
    ASSERT_EQ(::stat((settings / "lastcheck").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const Result again = runChecker(settings.string());
    // The exit code tells whether mail waits and not whether it is new, so it stays 0 while no
    // notification goes out.
    EXPECT_EQ(again.status, 0) << "the mail still waits\n" << again.out;
    EXPECT_NE(again.out.find("You have 1 message! ("), std::string::npos) << again.out;
    // The sink counts from the start of the test, so the 1 is the notification of the first run.
    EXPECT_EQ(smtp.received().size(), 1u) << "nothing new: no notification";

    dovecot->deliver("waiting", "From: Bob <bob@example.com>\r\nSubject: Second\r\n\r\nx\r\n");
    const Result more = runChecker(settings.string());
    ASSERT_TRUE(smtp.waitFor(2, std::chrono::seconds(10))) << more.out;
    // Index 1 is the second notification. It gives the number of all waiting messages, 2, although
    // only one of them is new.
    EXPECT_NE(smtp.received()[1].data.find("You have 2 messages! ("), std::string::npos);
}

TEST_F(HeadlessChecker, ExportImportRoundTripAndRefusal) {
    // No check is run in this test, so neither the user nor a server on port 110 has to exist.
    writeFile(dir.path() / "in.ini", settingsText("roundtrip", 110) +
                                         "[RejectFromList]\n1=spam.example\n2=bulk.example\n");
    ASSERT_EQ(runChecker("--import " + (dir.path() / "in.ini").string() + " " + settings.string()).status, 0);
    const fs::path exported = dir.path() / "out.ini";
    // The export meets a file that others can read. Overwriting the text alone would leave it at
    // 0644, so the mode has to be narrowed as well.
    writeFile(exported, "an older export\n");
    ::chmod(exported.c_str(), 0644);
    ASSERT_EQ(runChecker("--export " + exported.string() + " " + settings.string()).status, 0);
    const std::string text = readFile(exported);
    EXPECT_NE(text.find("sName=Demo mailbox"), std::string::npos);
    EXPECT_NE(text.find("[RejectFromList]\n1=spam.example\n2=bulk.example"), std::string::npos) << text;
    struct stat st{};
    ASSERT_EQ(::stat(exported.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the export holds passwords";

    // Taken before the refused import and compared afterwards byte by byte: a text with a bad
    // value must not be applied in part.
    const std::string before = readFile(settings / "prvln32.cfg");
    writeFile(dir.path() / "bad.ini", "[Settings]\niCheckTime=often\n");
    const Result refused =
        runChecker("--import " + (dir.path() / "bad.ini").string() + " " + settings.string());
    EXPECT_EQ(refused.status, 3);
    // The message has to name the key, or a user with a long settings text could not find the bad
    // value.
    EXPECT_NE(refused.out.find("iCheckTime"), std::string::npos) << refused.out;
    EXPECT_EQ(readFile(settings / "prvln32.cfg"), before) << "nothing written";

    // The exported text imports into a fresh directory and exports the same.
    const fs::path other = dir.path() / "other";
    ASSERT_EQ(runChecker("--import " + exported.string() + " " + other.string()).status, 0);
    ASSERT_EQ(runChecker("--export " + (dir.path() / "again.ini").string() + " " + other.string()).status, 0);
    // Equal bytes after a second pass mean that the import loses nothing the export writes, and
    // that sections and keys keep their order.
    EXPECT_EQ(readFile(dir.path() / "again.ini"), text);
}

TEST_F(HeadlessChecker, ExportToStandardOutput) {
    writeFile(dir.path() / "in.ini", settingsText("stdout", 110));
    ASSERT_EQ(runChecker("--import " + (dir.path() / "in.ini").string() + " " + settings.string()).status, 0);
    // The command runs inside the temporary directory because a program that took "-" for a file
    // name would create it there, where the last check looks. Standard error is dropped, so the
    // output holds the exported text alone.
    const Result exported = runCommand("cd " + dir.path().string() + " && " + std::string(PRV_BINARY_DIR) +
                                       "/bin/prvln32-check --export - " + settings.string() + " 2>/dev/null");
    EXPECT_EQ(exported.status, 0);
    // Nothing may come before the first section, since the output is meant to be redirected into a
    // file or piped on.
    EXPECT_TRUE(exported.out.starts_with("[Settings]\n")) << exported.out;
    EXPECT_NE(exported.out.find("sName=Demo mailbox\n"), std::string::npos) << exported.out;
    EXPECT_FALSE(fs::exists(dir.path() / "-"));
}

// The logs lie at fixed names in the program's directory: a link planted
// there is not followed, nor is anything but a regular file written, and
// the run says so once.
TEST_F(HeadlessChecker, PlantedLogNamesAreRefusedWithAMessage) {
    dovecot->addUser("planted", "pw");
    dovecot->deliver("planted", "From: Ann <ann@example.com>\r\nSubject: Hi\r\n\r\nHi\r\n");
    const fs::path program = dir.path() / "program";
    fs::create_directories(program);
    // The program runs from a copy, so its directory belongs to this test alone. The link and the
    // directory planted there don't touch the build's own bin directory, which the other tests
    // use.
    fs::copy_file(fs::path(PRV_BINARY_DIR) / "bin" / "prvln32-check", program / "prvln32-check");
    // The text now has [Settings] twice. The import has to accept the repeated section and take
    // the added key from it.
    writeFile(dir.path() / "in.ini",
              settingsText("planted", dovecot->pop3Port()) + "[Settings]\nbCheckingLoggFile=1\n");
    const std::string run = (program / "prvln32-check").string() + " ";
    ASSERT_EQ(runCommand(run + "--import " + (dir.path() / "in.ini").string() + " " + settings.string()).status, 0);
    const fs::path target = dir.path() / "someone-elses-file";
    writeFile(target, "theirs\n");
    ::chmod(target.c_str(), 0644);
    fs::create_symlink(target, program / "prvln32a.log");
    // A directory is no link but no regular file either, so it leads to the second of the two
    // messages. With one obstacle for each log, a single run shows both.
    fs::create_directory(program / "prvln32.log");

    const Result checked = runCommand(run + "/logall " + settings.string() + " 2>&1");
    // A log that can't be written is reported but does not spoil the check: the code still says
    // that mail waits.
    EXPECT_EQ(checked.status, 0) << checked.out;
    const std::string linkRefused = "prvln32-check: The protocol log " + (program / "prvln32a.log").string() +
                                    " is not written: it is a symbolic link\n";
    // The second search starts one character after the first hit and so finds only a repetition.
    // With no first hit, npos plus 1 wraps round to 0 and the whole text is searched again, which
    // finds nothing.
    const std::size_t said = checked.out.find(linkRefused);
    EXPECT_NE(said, std::string::npos) << checked.out;
    EXPECT_EQ(checked.out.find(linkRefused, said + 1), std::string::npos) << "said once\n" << checked.out;
    EXPECT_NE(checked.out.find("prvln32-check: The status log " + (program / "prvln32.log").string() +
                               " is not written: it is not a regular file\n"),
              std::string::npos)
        << checked.out;
    EXPECT_EQ(readFile(target), "theirs\n");
    struct stat st{};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mode is checked as well as the text: a program that followed the link just to set 0600
    // would leave the contents alone and still change the file of someone else.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// The hosts of the web services come with the settings text, into the
// settings directory's prvln32.ini, and the check lists web mailboxes like
// POP3 ones.
TEST_F(HeadlessChecker, WebMailboxesWithTheirHostsFromTheSettingsText) {
    WebPageServer hotmail(WebPageServer::Service::Hotmail);
    WebPageServer yahoo(WebPageServer::Service::Yahoo);
    // One mailbox gets a single unread row and the other none, so one run shows both the listing
    // and the empty form.
    hotmail.configure(R"({"accounts": {"jo": "pw"}, "inbox": {"rows": [
        {"id": "1", "unread": true, "from": "Ann", "subject": "Hello", "date": "Dec 30"}]}})");
    yahoo.configure(R"({"accounts": {"jo": "pw"}, "inbox": {"rows": []}})");
    // The hosts are known only once the two servers run, so the text is put together here. Both
    // Yahoo hosts lead to the same server.
    writeFile(dir.path() / "in.ini",
              "[Settings]\nbNews=0\nbGetHeaders=1\nbShowTo=1\nbShowFrom=1\nbShowDate=1\nbShowSubject=1\n"
              "[Mailbox1]\nsName=Hot\ncKind=H\nsUser=jo\nsPass=pw\n"
              "[Mailbox2]\nsName=Yah\ncKind=Y\nsUser=jo\nsPass=pw\n"
              "[Program]\nHotmailHost=" + hotmail.host() + "\nYahooLoginHost=" + yahoo.host() +
                  "\nYahooMailStartHost=" + yahoo.host() + "\n");
    ASSERT_EQ(runChecker("--import " + (dir.path() / "in.ini").string() + " " + settings.string()).status, 0);
    EXPECT_NE(readFile(settings / "prvln32.ini").find("HotmailHost=" + hotmail.host()), std::string::npos);

    const Result checked = runChecker(settings.string());
    // One mailbox with mail is enough for 0, even though the other is empty.
    EXPECT_EQ(checked.status, 0) << checked.out;
    // The user name is just "jo", so the address after To: is completed with a domain. The block
    // is compared as one string because the order of the header lines and the lines holding a
    // single space are part of the output.
    EXPECT_NE(checked.out.find("Hot  ( 1 message )\n \nTo:\tjo@hotmail.invalid\nFrom:\tAnn\nDate:\tDec 30\n"
                                 "Subject:\tHello\n \n \n"), std::string::npos)
        << checked.out;
    EXPECT_NE(checked.out.find("Yah  ( Empty )\n"), std::string::npos) << checked.out;

    const fs::path exported = dir.path() / "out.ini";
    ASSERT_EQ(runChecker("--export " + exported.string() + " " + settings.string()).status, 0);
    const std::string text = readFile(exported);
    EXPECT_NE(text.find("[Program]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("YahooLoginHost=" + yahoo.host() + "\n"), std::string::npos) << text;
    // This key was not in the imported text: the export also writes a value that was not set by
    // it.
    EXPECT_NE(text.find("YahooMailDomain=yahoo.invalid\n"), std::string::npos) << text;

    writeFile(dir.path() / "bad.ini", "[Program]\nNoSuchHost=x\n");
    // An unknown key in [Program] is refused with the same code as a bad value in [Settings], so a
    // misspelt host name does not pass unnoticed.
    EXPECT_EQ(runChecker("--import " + (dir.path() / "bad.ini").string() + " " + settings.string()).status, 3);
}

// Kind "M": the folder selection file lies beside the program, the IMAP
// profile in the user's configuration directory.
TEST_F(HeadlessChecker, ExchangeMailboxOverImapWithTheConversationLogged) {
    dovecot->addUser("headex", "s3cret-pw");
    dovecot->deliver("headex",
                     "From: Ann <ann@example.com>\r\nTo: Bo <bo@example.com>\r\nSubject: Minutes\r\n"
                     "Date: Wed, 30 Dec 2026 09:00:00 +0000\r\n\r\nHi\r\n",
                     "", "");
    // The last argument holds the message flags, and S is the Maildir flag for a message already
    // seen. The account thus holds two messages, and the check has to report one.
    dovecot->deliver("headex", "From: old@example.com\r\nSubject: Read\r\n\r\nOld\r\n", "", "S");
    const fs::path program = dir.path() / "program";
    const fs::path config = dir.path() / "config";
    fs::create_directories(program);
    fs::create_directories(config / "parvolant32");
    fs::copy_file(fs::path(PRV_BINARY_DIR) / "bin" / "prvln32-check", program / "prvln32-check");
    // A profile is one line with tabs between its name, host, port, security and user. The
    // settings below put the profile name "Office" into sUser; the log-in name comes from here and
    // the password from the settings.
    writeFile(config / "parvolant32" / "imap-profiles",
              "Office\t127.0.0.1\t" + std::to_string(dovecot->imapPort()) + "\tnone\theadex\n");
    const std::string store = "headex@127.0.0.1";
    // The file is named after the sMailboxId in the settings, and the two have to change together.
    // Its first line is the store, the indented second one the folder to check, with [=] between
    // the fields.
    writeFile(program / "EXHEADLESS000001.mpi", store + "[=]" + store + "[=]" + store + "[=]0[=]0[=]\r\n    INBOX[=]INBOX[=]" +
                                                   store + "[=]1[=]1[=]\r\n");
    writeFile(dir.path() / "in.ini",
              "[Settings]\nbNews=0\nbGetHeaders=1\nbShowFrom=1\nbShowSubject=1\niShowLines=2\n[Mailbox1]\nsName=Office\n"
              "cKind=M\nsUser=Office\nsPass=s3cret-pw\nsMailboxId=EXHEADLESS000001\n");
    // Import and check both go through this prefix, so each finds the profile in the test's
    // configuration directory and not in that of the user running the tests.
    const std::string run = "XDG_CONFIG_HOME=" + config.string() + " " + (program / "prvln32-check").string() + " ";
    ASSERT_EQ(runCommand(run + "--import " + (dir.path() / "in.ini").string() + " " + settings.string() + " 2>&1").status,
              0);

    // The check speaks IMAP itself: nothing needs to lie beside the program.
    const Result checked = runCommand(run + "/logall " + settings.string() + " 2>&1");
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_NE(checked.out.find("Office  ( 1 message )\n \nTo:\tBo\nFrom:\tAnn <ann@example.com>\nDate:\t"),
              std::string::npos)
        << checked.out;
    // A text without an empty line is previewed from its top.
    EXPECT_NE(checked.out.find("Subject:\tMinutes\nHi\n"), std::string::npos) << checked.out;
    // The subject of the seen message, which must not show up anywhere in the output.
    EXPECT_EQ(checked.out.find("Read"), std::string::npos) << checked.out;
    const std::string log = readFile(program / "prvln32a.log");
    // The log keeps the command but masks what follows it. The search for the password uses only
    // its first part, so a shortened copy in the log would be found too.
    EXPECT_NE(log.find("AUTHENTICATE xxxxxx"), std::string::npos) << log;
    EXPECT_NE(log.find("BODY.PEEK"), std::string::npos) << "the check reads without marking read\n" << log;
    EXPECT_EQ(log.find("s3cret"), std::string::npos) << log;
}

// What only some mailboxes need comes from modules, opened when they do:
// the program itself links neither the IMAP and TLS libraries nor the bus.
TEST_F(HeadlessChecker, ProgramLinksNoImapTlsOrBusLibrary) {
    // readelf -d lists the libraries the program asks for itself, one NEEDED line each. A library
    // that only another library pulls in does not appear there.
    const Result needed = runCommand("readelf -d " + std::string(PRV_BINARY_DIR) + "/bin/prvln32-check");
    ASSERT_EQ(needed.status, 0) << needed.out;
    // Without this the loop below would also pass on an output that lists no libraries at all.
    ASSERT_NE(needed.out.find("(NEEDED)"), std::string::npos) << needed.out;
    // The names carry no version suffix, so a match does not depend on which version is installed.
    for (const char* library : {"libetpan", "libgnutls", "libQt6DBus", "libdbus"}) {
        EXPECT_EQ(needed.out.find(library), std::string::npos) << library << "\n" << needed.out;
    }
}

}  // namespace
}  // namespace prv::test
