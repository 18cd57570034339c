// What prvln32-check prints and writes for fixed mailboxes on real servers
// (Dovecot's POP3 with and without pipelining, APOP and IMAP, the web-mail
// page servers, the SMTP server that takes the automatic replies), compared
// byte for byte with the files in golden/. What differs from run to run
// (times, ports, the host's name, the server's time stamps and validity
// numbers) is replaced by a fixed word first, and the received pieces of
// one conversation are joined, as packets split anywhere.
//
// A deliberate change of the output regenerates the files:
//   PRV_UPDATE_GOLDEN=1 ctest -R checker_golden_test
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/servers/dovecot_server.h"
#include "tests/support/servers/pop3_relay.h"
#include "tests/support/servers/smtp_sink.h"
#include "tests/support/servers/web_page_server.h"
#include "tests/support/temp_dir.h"

namespace prv::test {
namespace {

namespace fs = std::filesystem;

// The golden files are read from the source tree, so regenerating them changes the checkout
// itself; the output of a failed comparison goes to the build tree instead.
const fs::path kGoldenDir = fs::path(PRV_SOURCE_DIR) / "tests" / "tools" / "check" / "golden";
// 2026-12-30 09:00:00 UTC: when the IMAP messages arrived.
constexpr long long kArrival = 1798621200;

// A file that cannot be opened reads as empty text, so a missing golden file shows up as a
// difference from the first line on. Binary mode keeps each CR.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Splits at LF and leaves a CR at the end of its line. "a\nb" and "a\nb\n" both give a and b, so a
// caller that cares about the final newline must look at the text itself.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // Without a further LF, end is npos, and npos - start is still more than what is left, so
        // substr takes the rest.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// The search goes on behind the inserted text, so a replacement that contains the searched word is
// not replaced again. An empty search word would match at every position and never finish, so it
// returns the text as it is.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Every word of a run that another run would spell differently.
class RunWords {
public:
    RunWords() {
        // Zero-filled and passed one byte short, so the name is terminated even when it is cut
        // off.
        std::array<char, 256> name{};
        if (::gethostname(name.data(), name.size() - 1) == 0) {
            // The name is escaped before it becomes a pattern: "my.host" turns into "my\.host", as
            // a bare dot would match any character. The word boundaries keep a short name from
            // being replaced inside a longer word.
            host_ = std::regex("\\b" + std::regex_replace(std::string(name.data()), std::regex(R"([.^$|()\[\]{}*+?\\])"),
                                                           R"(\$&)") + "\\b");
        }
    }
    void port(int number, const std::string& name) { ports_.emplace_back(":" + std::to_string(number), ":<" + name + ">"); }

    std::string normalised(const std::string& text) const {
        // Each rule sees one line at a time, so ^ and $ mean the ends of that line. A UIDL such as
        // 000000016593a1b2 becomes 00000001<validity>: the first eight digits, which tell the
        // messages apart, remain in the comparison.
        static const std::vector<std::pair<std::regex, std::string>> kRules = {
            // The time stamp of the POP3 greeting, salt of the APOP digest.
            {std::regex(R"((\+OK [^<]*)<[^<>@\s]+@[^<>\s]+>)"), "$1<time-stamp>"},
            // Dovecot's UIDLs end in the mailbox's UIDVALIDITY, a time.
            {std::regex(R"(\b([0-9a-fA-F]{8})[0-9a-fA-F]{8}\b)"), "$1<validity>"},
            {std::regex(R"(UIDVALIDITY \d+)"), "UIDVALIDITY <validity>"},
            {std::regex(R"(\((\d+\.\d+ \+ )+\d+\.\d+ secs\))"), "(<seconds>)"},
            // The status text ends with the time of the check; the status log begins with it.
            {std::regex(R"(\(\d\d:\d\d\)$)"), "(<hh:mm>)"},
            {std::regex(R"(^\d{4}-\d\d-\d\d \d\d:\d\d\t)"), "<date time>\t"},
            // The automatic-reply record: "<day number> <address>".
            {std::regex(R"(^\d+ (\S+@\S+)$)"), "<day> $1"},
        };
        // The rules go first, so a greeting's time stamp is replaced whole, host name included,
        // before the host rule could change a part of it.
        std::string out = eachLine(text, kRules);
        for (const auto& [from, to] : ports_) out = replaceAll(std::move(out), from, to);
        if (host_) out = std::regex_replace(out, *host_, "<host>");
        return out;
    }

    // The date and the identifier of a mail the checker made.
    static std::string sentMail(const std::string& text) {
        // The dot does not match a CR, so the line end of a Date line survives the replacement and
        // is still compared.
        static const std::vector<std::pair<std::regex, std::string>> kRules = {
            {std::regex(R"(^Date: .*)"), "Date: <date>"},
            {std::regex(R"(^Message-ID: <[^>]*>)"), "Message-ID: <id>"},
        };
        return eachLine(text, kRules);
    }

private:
    // Applies the rules in their order, each to the result of the one before. Each line gets a
    // newline, also a last one that had none: the exit status "0" comes out as "0\n", and the next
    // section heading starts on its own line.
    static std::string eachLine(const std::string& text, const std::vector<std::pair<std::regex, std::string>>& rules) {
        std::string out;
        for (const std::string& line : splitLines(text)) {
            std::string l = line;
            for (const auto& [pattern, replacement] : rules) l = std::regex_replace(l, pattern, replacement);
            out += l + "\n";
        }
        return out;
    }

    // Stays empty when the host's name cannot be read; normalised() then leaves that step out.
    std::optional<std::regex> host_;
    std::vector<std::pair<std::string, std::string>> ports_;
};

// An IMAP server lists its folders in the order its file system gives them.
std::string withListInOrder(const std::string& received) {
    std::vector<std::string> lines = splitLines(received);
    for (auto it = lines.begin(); it != lines.end();) {
        // Finds the end of an unbroken run of LIST lines and sorts only that run, so the other
        // responses keep their places. If the current line is no LIST line, the run is empty and
        // the sort does nothing.
        auto end = std::find_if(it, lines.end(), [](const std::string& l) { return !l.starts_with("* LIST "); });
        std::sort(it, end);
        // The line at end is known not to be a LIST line, so the search goes on after it.
        it = end == lines.end() ? end : end + 1;
    }
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    // splitLines() forgets whether the text ended in a newline and the loop above adds one, so it
    // is taken off again where the input had none.
    if (!received.ends_with('\n') && !out.empty()) out.pop_back();
    return out;
}

// The protocol log without its times, each run of received pieces of a
// connection joined into one entry; CR shown as "\r".
std::string conversation(const std::string& log) {
    // The groups are the three-letter tag, the five-column socket number and the text. The text is
    // matched with [\s\S] because a dot would stop at a CR and the whole line would then not
    // match.
    static const std::regex kEntry(R"(^\d\d:\d\d:\d\d ([A-Z]{3})  ([ 0-9]{5})  ([\s\S]*)$)");
    struct Entry {
        std::string tag, socket, text;
    };
    std::vector<Entry> entries;
    std::string text = log;
    if (text.ends_with('\n')) text.pop_back();
    for (const std::string& line : splitLines(text)) {
        std::smatch m;
        if (std::regex_match(line, m, kEntry)) {
            Entry e{m[1], m[2], m[3]};
            // Only neighbouring entries of the same socket are joined; a sent entry or another
            // connection's entry between them ends the run. The pieces are joined with nothing
            // between, as a packet may end inside a line: "+O" and "K" become "+OK".
            if (!entries.empty() && e.tag == "REC" && entries.back().tag == "REC" && entries.back().socket == e.socket) {
                entries.back().text += e.text;
            } else {
                entries.push_back(std::move(e));
            }
        } else if (!entries.empty()) {
            // A line without time and tag continues the entry above, so the newline that
            // splitLines() removed is put back. Such lines before the first entry are dropped.
            entries.back().text += "\n" + line;
        }
    }
    std::string out;
    for (const Entry& e : entries) {
        // The folder list is sorted here, after the joining, because a run of LIST lines may be
        // spread over several received pieces. Sent text may hold a mail the checker made, whose
        // date and identifier change with each run.
        const std::string text = e.tag == "SND"   ? RunWords::sentMail(e.text + "\n")
                                 : e.tag == "REC" ? withListInOrder(e.text) + "\n"
                                                  : e.text + "\n";
        out += e.tag + "  " + e.socket + "  " + replaceAll(text, "\r", "\\r");
    }
    return out;
}

struct Result {
    // Remains -1 when the command could not be started or did not exit by itself.
    int status = -1;
    std::string out;
    std::string err;
};

// The checker as a user runs it, from a program directory of its own, so
// that its logs lie there; times in UTC.
class Checker {
public:
    Checker() {
        fs::create_directories(program_);
        fs::create_directories(config_ / "parvolant32");
        // Throws when the program has not been built, which fails the test before any scenario
        // starts.
        fs::copy_file(fs::path(PRV_BINARY_DIR) / "bin" / "prvln32-check", program_ / "prvln32-check");
    }
    const fs::path& program() const { return program_; }
    const fs::path& config() const { return config_; }
    const fs::path& settings() const { return settings_; }

    Result run(const std::string& args) {
        const fs::path err = dir_.path() / "stderr";
        // The shell splits args at spaces, so one string can carry several options, and a path
        // within it must not contain a space. popen reads standard output only, so the errors go
        // to a file, written anew by each run.
        const std::string command = "TZ=UTC XDG_CONFIG_HOME=" + config_.string() + " " +
                                    (program_ / "prvln32-check").string() + " " + args + " 2>" + err.string();
        Result r;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) return r;
        std::array<char, 4096> buf{};
        std::size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
        // Comes after the pipe is read to its end, as a checker with a full pipe would wait for
        // its reader. pclose waits for the command to end, so the error file is complete when it
        // is read below.
        const int raw = ::pclose(pipe);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.err = readFile(err);
        return r;
    }
    // Lets the checker itself turn the INI text into the settings that later runs are given, so a
    // scenario calls this before its first check. False means that the import exited with anything
    // but 0.
    bool import(const std::string& settingsText) {
        writeFile(dir_.path() / "in.ini", settingsText);
        return run("--import " + (dir_.path() / "in.ini").string() + " " + settings_.string()).status == 0;
    }

private:
    // Must stay the first member: the paths below are initialised from it, in the order of
    // declaration.
    TempDir dir_{"prv-golden"};
    fs::path program_ = dir_.path() / "program";
    fs::path config_ = dir_.path() / "config";
    fs::path settings_ = dir_.path() / "settings";
};

// What one scenario shows, section by section.
class Record {
public:
    explicit Record(const RunWords& words) : words_(words) {}
    void section(const std::string& name, const std::string& text) {
        // The text is normalised as it is added, with the ports known at that moment; the heading
        // is taken as it is, so a name must not contain anything that varies.
        text_ += "== " + name + "\n" + words_.normalised(text);
    }
    void run(const std::string& name, const Result& r) {
        section(name + ": exit status", std::to_string(r.status));
        section(name + ": output", r.out);
        section(name + ": errors", r.err);
    }
    void file(const std::string& name, const fs::path& path) {
        // Recorded as words, so the golden file tells a file that was not written from an empty
        // one.
        section(name, fs::exists(path) ? readFile(path) : std::string("(no file)"));
    }
    // conversation() needs the raw log, as it recognises an entry by its time. Normalising
    // afterwards works on joined text, so a time stamp split over two packets is still found.
    void log(const std::string& name, const fs::path& path) { section(name, conversation(readFile(path))); }
    void mail(const SmtpSink& smtp) {
        for (const ReceivedMail& m : smtp.received()) {
            std::string to;
            for (const std::string& r : m.recipients) to += " " + r;
            // The CRs are made visible after sentMail(), whose patterns work on the mail's real
            // line ends.
            section("mail from " + m.sender + " to" + to, replaceAll(RunWords::sentMail(m.data), "\r", "\\r"));
        }
    }
    const std::string& text() const { return text_; }

private:
    // A reference, so the RunWords must outlive the record; ports added to it later count for the
    // sections that follow.
    const RunWords& words_;
    std::string text_;
};

void expectGolden(const std::string& name, const std::string& actual) {
    const fs::path golden = kGoldenDir / (name + ".txt");
    // Only the value "1" regenerates. The test then writes what it got and passes without a
    // comparison, so the changed files need to be read before they are kept.
    if (const char* update = std::getenv("PRV_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        fs::create_directories(kGoldenDir);
        writeFile(golden, actual);
        return;
    }
    const std::string expected = readFile(golden);
    if (expected == actual) return;
    const fs::path written = fs::path(PRV_BINARY_DIR) / (name + ".actual.txt");
    writeFile(written, actual);
    const auto want = splitLines(expected);
    const auto got = splitLines(actual);
    std::size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
    ADD_FAILURE() << golden << " differs from this run (written to " << written << ") at line " << i + 1
                  << ":\n  golden: " << (i < want.size() ? want[i] : "(end)")
                  << "\n  now:    " << (i < got.size() ? got[i] : "(end)");
}

// The settings every scenario shares: every header line shown, two body
// lines, the important and reject lists, automatic replies and the status log.
std::string commonSettings(int smtpPort) {
    return "[Settings]\nbNews=0\nbGetHeaders=1\nbShowTo=1\nbShowFrom=1\nbShowDate=1\nbShowSubject=1\n"
           "bShowSize=1\niShowLines=2\nbShowDeleted=1\nbImportant=1\nbEmailRejection=1\nbAutoRespond=1\n"
           "bRejectMailWithoutSender=1\nbCheckingLoggFile=1\nsEmailAddress=me@example.com\n"
           "sSMTPServer=127.0.0.1:" + std::to_string(smtpPort) + "\n"
           "[ImportantFromList]\n1=boss@example.com\n[ImportantSubjectList]\n1=urgent\n"
           "[RejectFromList]\n1=spam.example\n[RejectSubjectList]\n1=lottery\n"
           "[RejectReplyText]\n1=Subject: Away\n2=\n3=Not here.\n";
}

// The number n gives both the section and the identifier: 1 makes [Mailbox1] and GOLDEN1000000001,
// the name the folder file of the IMAP scenario must have. The extra text goes in as it is and has
// to bring its own newlines.
std::string mailbox(int n, const std::string& name, char kind, const std::string& user, const std::string& password,
                    const std::string& server, const std::string& extra = "") {
    return "[Mailbox" + std::to_string(n) + "]\nsName=" + name + "\ncKind=" + std::string(1, kind) + "\nsUser=" + user +
           "\nsPass=" + password + "\nsServer=" + server + "\nsMailboxId=GOLDEN" + std::to_string(1000000000 + n) +
           "\n" + extra;
}

// Mail for the POP3 mailboxes: encoded words, important by sender and by
// subject, rejected by sender (answered) and for having none (not answered).
const std::vector<std::string> kPop3Mail = {
    "From: =?ISO-8859-1?Q?Andr=E9?= <andre@example.com>\r\nTo: me@example.com\r\n"
    "Subject: =?UTF-8?B?Q2Fmw6kgbWVldGluZw==?= tomorrow\r\nDate: Wed, 30 Dec 2026 09:00:00 +0000\r\n"
    "Message-ID: <cafe@example.com>\r\n\r\nFirst line\r\nSecond line\r\nThird line\r\n",
    "From: Boss <boss@example.com>\r\nTo: me@example.com\r\nSubject: Quarterly figures\r\n"
    "Date: Wed, 30 Dec 2026 10:00:00 +0000\r\n\r\nSee attached.\r\n",
    "From: Offers <offers@spam.example>\r\nTo: me@example.com\r\nSubject: You won\r\n"
    "Date: Wed, 30 Dec 2026 11:00:00 +0000\r\nMessage-ID: <won@spam.example>\r\n\r\nClaim now.\r\n",
    "To: me@example.com\r\nSubject: Anonymous\r\nDate: Wed, 30 Dec 2026 12:00:00 +0000\r\n\r\nWho?\r\n",
    "From: carol@example.com\r\nTo: me@example.com\r\nSubject: URGENT: call me\r\n"
    "Date: Wed, 30 Dec 2026 13:00:00 +0000\r\n\r\n.\r\n",
};

// One Dovecot serves the whole suite, while the SMTP server and the run words are new for each
// test. Mailboxes therefore outlast the test that filled them, and each scenario needs user names
// of its own.
struct CheckerGolden : ::testing::Test {
    static void SetUpTestSuite() { dovecot = new DovecotServer(); }
    static void TearDownTestSuite() {
        delete dovecot;
        dovecot = nullptr;
    }
    static DovecotServer* dovecot;

    void SetUp() override {
        // Registered before a test body runs, so each record knows these three; a test that starts
        // further servers adds their ports itself.
        words.port(dovecot->pop3Port(), "pop3");
        words.port(dovecot->imapPort(), "imap");
        words.port(smtp.port(), "smtp");
    }
    void addPop3User(const std::string& user, const std::string& password) {
        dovecot->addUser(user, password);
        for (const std::string& m : kPop3Mail) dovecot->deliver(user, m);
    }

    SmtpSink smtp;
    RunWords words;
};
DovecotServer* CheckerGolden::dovecot = nullptr;

// A server that does not pipeline gets one command at a time; a wrong
// password and a disabled mailbox end their mailboxes as they always did.
TEST_F(CheckerGolden, Pop3OneCommandAtATime) {
    const Pop3Relay relay(dovecot->pop3Port());
    words.port(relay.port(), "relay");
    addPop3User("goldplain", "pw");
    dovecot->addUser("goldapop", "apop-pw");
    // The mail from the boss, which no reject rule meets, so this mailbox adds no automatic reply
    // to the one that is awaited below.
    dovecot->deliver("goldapop", kPop3Mail[1]);
    const std::string server = "127.0.0.1:" + std::to_string(relay.port());
    Checker checker;
    // The third and fourth mailbox use the account of the first, so the disabled flag and the
    // wrong password are what makes their results differ.
    ASSERT_TRUE(checker.import(commonSettings(smtp.port()) + mailbox(1, "Plain", 'P', "goldplain", "pw", server) +
                               mailbox(2, "Digest", 'A', "goldapop", "apop-pw", server) +
                               mailbox(3, "Resting", 'P', "goldplain", "pw", server, "bDisabled=1\n") +
                               mailbox(4, "Wrong", 'P', "goldplain", "nope", server)));
    const Result r = checker.run("/logall " + checker.settings().string());
    // One reply is due, to the offers mail. Waiting for it keeps record.mail() from looking before
    // the server has stored it; a surplus mail that is there by then shows up as a difference.
    ASSERT_TRUE(smtp.waitFor(1, std::chrono::seconds(10))) << r.out << r.err;

    Record record(words);
    record.run("check", r);
    record.log("prvln32a.log", checker.program() / "prvln32a.log");
    record.file("prvln32.log", checker.program() / "prvln32.log");
    record.file("autoreplies", checker.settings() / "autoreplies");
    record.mail(smtp);
    expectGolden("pop3_one_at_a_time", record.text());
}

// A pipelining server: the same mail, the commands sent ahead; the second
// run takes every header from the cache file the first one wrote.
TEST_F(CheckerGolden, Pop3PipelinedWithTheHeaderCache) {
    addPop3User("goldpipe", "pw");
    const std::string server = "127.0.0.1:" + std::to_string(dovecot->pop3Port());
    Checker checker;
    ASSERT_TRUE(checker.import(commonSettings(smtp.port()) + mailbox(1, "Piped", 'P', "goldpipe", "pw", server)));
    const Result first = checker.run("/logall --header-cache " + checker.settings().string());
    ASSERT_TRUE(smtp.waitFor(1, std::chrono::seconds(10))) << first.out << first.err;

    Record record(words);
    record.run("first check", first);
    // Recorded between the two checks, so the golden file shows the cache as the first one left
    // it.
    record.file("headers.cache", checker.settings() / "headers.cache");
    const Result second = checker.run("/logall --header-cache " + checker.settings().string());
    record.run("second check", second);
    record.log("prvln32a.log", checker.program() / "prvln32a.log");
    record.file("prvln32.log", checker.program() / "prvln32.log");
    record.file("autoreplies", checker.settings() / "autoreplies");
    // The same SMTP server takes the mail of both checks, so a second answer to the same message
    // would appear here if it had arrived.
    record.mail(smtp);
    expectGolden("pop3_pipelined", record.text());
}

// Both web-mail services, played by local page servers, and a third mailbox whose password is
// refused. No message here meets a reject rule, so there is no reply to wait for and no mail
// section.
TEST_F(CheckerGolden, WebMailboxes) {
    WebPageServer hotmail(WebPageServer::Service::Hotmail);
    WebPageServer yahoo(WebPageServer::Service::Yahoo);
    words.port(hotmail.port(), "hotmail");
    words.port(yahoo.port(), "yahoo");
    hotmail.configure(R"({"accounts": {"jo": "pw"}, "inbox": {"total": 5, "rows": [
        {"id": "m1", "unread": true, "from": "Ann &#38; Co", "subject": "Hello", "date": "Dec 30"},
        {"id": "m2", "unread": true, "from": "boss@example.com", "subject": "=?ISO-8859-1?Q?R=E9union?=", "date": "Dec 31"},
        {"id": "m3", "unread": false, "from": "Old", "subject": "Seen", "date": "Dec 29"}]}})");
    yahoo.configure(R"({"accounts": {"jo": "pw"}, "inbox": {"rows": [
        {"id": "y1", "unread": true, "from": "Bea", "subject": "Urgent reply", "date": "Dec 30", "name": "mid"},
        {"id": "y2", "unread": true, "from": "Cy", "subject": "Lunch", "date": "Dec 31", "name": "mid"}]}})");
    Checker checker;
    // The web mailboxes have no server field; the [Program] entries send the checker to the local
    // servers instead. Both Yahoo hosts are the same server, and host() includes the port, which
    // the record then shows by name.
    ASSERT_TRUE(checker.import(commonSettings(smtp.port()) + mailbox(1, "Hot", 'H', "jo", "pw", "") +
                               mailbox(2, "Yah", 'Y', "jo", "pw", "") + mailbox(3, "Refused", 'H', "jo", "wrong", "") +
                               "[Program]\nHotmailHost=" + hotmail.host() + "\nYahooLoginHost=" + yahoo.host() +
                               "\nYahooMailStartHost=" + yahoo.host() + "\n"));
    const Result r = checker.run("/logall " + checker.settings().string());

    Record record(words);
    record.run("check", r);
    record.log("prvln32a.log", checker.program() / "prvln32a.log");
    record.file("prvln32.log", checker.program() / "prvln32.log");
    expectGolden("web", record.text());
}

// Kind "M" over IMAP: two selected folders, a read message left out, a
// rejected one removed and answered.
TEST_F(CheckerGolden, ExchangeOverImap) {
    const std::string user = "goldex";
    dovecot->addUser(user, "ex-pw");
    // Pairs of folder and mail text, an empty folder meaning the inbox. Only the offers mail comes
    // from a rejected sender, so one reply is awaited below.
    const std::vector<std::pair<std::string, std::string>> mail = {
        {"", "From: Ann <ann@example.com>\r\nTo: Bo <bo@example.com>, Cy <cy@example.com>\r\n"
             "Cc: Di <di@example.com>\r\nSubject: Minutes\r\nDate: Wed, 30 Dec 2026 09:00:00 +0000\r\n\r\n"
             "Agenda\r\nItem one\r\nItem two\r\n"},
        {"", "From: Offers <offers@spam.example>\r\nTo: me@example.com\r\nSubject: You won\r\n"
             "Message-ID: <exwon@spam.example>\r\n\r\nClaim now.\r\n"},
        {"", "From: boss@example.com\r\nTo: me@example.com\r\nSubject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?=\r\n\r\nHi\r\n"},
        {"Projects", "From: Eve <eve@example.com>\r\nTo: me@example.com\r\nSubject: Plan\r\n\r\nStep 1\r\n\r\nStep 2\r\n"},
    };
    // A fixed arrival time keeps the dates that the server reports the same in each run.
    for (const auto& [folder, text] : mail) dovecot->deliver(user, text, folder, "", kArrival);
    // The "S" marks this message as read, where the others are delivered with no flag.
    dovecot->deliver(user, "From: old@example.com\r\nSubject: Read\r\n\r\nOld\r\n", "", "S", kArrival);
    dovecot->createFolder(user, "Archive");

    Checker checker;
    // One profile with its fields parted by tabs. Its first field, Office, is what the mailbox
    // below gives as its user; the account on the server stands in the last field.
    writeFile(checker.config() / "parvolant32" / "imap-profiles",
              "Office\t127.0.0.1\t" + std::to_string(dovecot->imapPort()) + "\tnone\t" + user + "\n");
    const std::string store = user + "@127.0.0.1";
    // The folder file carries the mailbox's identifier as its name and must exist before the
    // check. The fourth field of a row is 1 for INBOX and Projects, the two selected folders, and
    // 0 for Archive, which is left unselected.
    writeFile(checker.program() / "GOLDEN1000000001.mpi",
              store + "[=]" + store + "[=]" + store + "[=]0[=]0[=]\r\n INBOX[=]INBOX[=]" + store +
                  "[=]1[=]1[=]\r\n    Archive[=]Archive[=]" + store + "[=]0[=]1[=]\r\n    Projects[=]Projects[=]" +
                  store + "[=]1[=]1[=]\r\n");
    ASSERT_TRUE(checker.import(commonSettings(smtp.port()) + mailbox(1, "Office", 'M', "Office", "ex-pw", "")));
    const Result r = checker.run("/logall " + checker.settings().string());
    ASSERT_TRUE(smtp.waitFor(1, std::chrono::seconds(10))) << r.out << r.err;

    Record record(words);
    record.run("check", r);
    record.log("prvln32a.log", checker.program() / "prvln32a.log");
    record.file("prvln32.log", checker.program() / "prvln32.log");
    record.file("autoreplies", checker.settings() / "autoreplies");
    record.mail(smtp);
    expectGolden("exchange", record.text());
}

}  // namespace
}  // namespace prv::test
