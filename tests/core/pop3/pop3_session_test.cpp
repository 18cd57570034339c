/*
 * Drives a POP3 session from greeting to close and compares the commands it sends, the lines it
 * posts, the store entries and the tally. Most tests adjust the mailbox and settings, call start()
 * and replay a transcript: "S:" lines are fed in as server packets, "C:" lines must match what the
 * session sent. Where a cut, an abort or a close has to fall at an exact moment, the test calls
 * receive(), abort() or sessionClosed() itself. The harness's replay() raises the close event only
 * after an orderly close, so tests that end otherwise check that the session moves on alone.
 */
#include "core/pop3/pop3_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "core/ports/clock.h"
#include "tests/core/pop3/pop3_harness.h"

namespace prv {
namespace {

using test::Feeding;
using test::kAllFeedings;
using test::Line;
using test::Pop3Harness;

// The CAPA refusal is no failure; it leads to the plain conversation. Message 2 sends Subject
// before From, has no Date and ends without the empty line, and message 3 has neither Subject nor
// body, so missing parts are covered too.
constexpr const char* kThreeMessages = R"(
    S: +OK POP3 ready
    C: CAPA
    S: -ERR
    C: USER bob
    S: +OK
    C: PASS secret
    S: +OK logged in
    C: STAT
    S: +OK 3 600
    C: LIST
    S: +OK 3 messages (600 octets)
    S: 1 120
    S: 2 200
    S: 3 280
    S: .
    C: TOP 1 1
    S: +OK
    S: Return-Path: <alice@example.org>
    S: To: bob@example.org
    S: From: Alice <alice@example.org>
    S: Date: Mon, 1 Jan 2024 10:00:00 +0000
    S: Subject: Hello
    S:
    S: first body line
    S: .
    C: TOP 2 1
    S: +OK
    S: Subject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?= again
    S: From: =?ISO-8859-1?Q?J=F6rg?= <joerg@example.org>
    S: .
    C: TOP 3 1
    S: +OK
    S: From: carol@example.org
    S: Date: Tue, 2 Jan 2024 08:00:00 +0000
    S:
    S: .
    C: QUIT
    S: +OK bye
)";

TEST(Pop3Session, UserPassLogInListsTheHeadersOfThreeMessages) {
    for (Feeding feeding : kAllFeedings) {
        Pop3Harness h;
        h.start();
        ASSERT_TRUE(h.replay(kThreeMessages, feeding));

        // A line's code is (mailbox index + 1) * 10000 plus the message number: 10000 for the
        // title and the blank lines, 10002 for message 2. The title is the line start() posted,
        // with its text replaced. Fields come out as To, From, Date, Subject whatever order the
        // server sent them in, and an absent field leaves no line.
        EXPECT_EQ(h.lines(),
                  (std::vector<Line>{
                      {"Home  ( 3 messages )", 10000},
                      {" ", 10000},
                      {"To:\t bob@example.org", 10001},
                      {"From:\t Alice <alice@example.org>", 10001},
                      {"Date:\t Mon, 1 Jan 2024 10:00:00 +0000", 10001},
                      {"Subject:\t Hello", 10001},
                      {" ", 10000},
                      {"From:\t J\xC3\xB6rg <joerg@example.org>", 10002},
                      {"Subject:\t Gr\xC3\xBC\xC3\x9F" "e again", 10002},
                      {" ", 10000},
                      {"From:\t carol@example.org", 10003},
                      {"Date:\t Tue, 2 Jan 2024 08:00:00 +0000", 10003},
                      {" ", 10000},
                      {" ", 10000},
                  }))
            << test::feedingName(feeding);
        // An entry is the mailbox index, the size from LIST and, after "?", the key made of the
        // From and Date lines joined without a separator. Message 2 has no Date, so its key is the
        // From line alone.
        EXPECT_EQ(h.storeTexts(),
                  (std::vector<std::string>{
                      "0- 120?From:\t Alice <alice@example.org>Date:\t Mon, 1 Jan 2024 10:00:00 +0000",
                      "0- 200?From:\t J\xC3\xB6rg <joerg@example.org>",
                      "0- 280?From:\t carol@example.orgDate:\t Tue, 2 Jan 2024 08:00:00 +0000",
                  }));
        EXPECT_TRUE(h.f.tally.serverAnswered);
        EXPECT_TRUE(h.f.tally.newMail);
        EXPECT_EQ(h.f.tally.totalCount, 3);
        EXPECT_EQ(h.f.tally.mailboxesWithHeaders, 1);
        EXPECT_EQ(h.f.tally.lastMailboxWithHeaders, 0);
        EXPECT_EQ(h.mailbox().iMsgCount, 3);
        EXPECT_EQ(h.mailbox().iPrevCount, 3);
        // replay() answers the orderly close with sessionClosed(), and it is that event, not the
        // reply to QUIT, that starts the next mailbox.
        EXPECT_EQ(h.channel.closedOrderly, 1);
        EXPECT_EQ(h.channel.closedNow, 0);
        EXPECT_EQ(h.channel.nextMailboxCalls, 1);
    }
}

// A link may cut the server's bytes anywhere, between the CR and the LF of
// the final "." line too; every cut gives the same check.
TEST(Pop3Session, EveryPacketSizeGivesTheSameCheck) {
    Pop3Harness whole;
    whole.start();
    ASSERT_TRUE(whole.replay(kThreeMessages, Feeding::Whole));
    std::size_t longest = 0;
    for (const test::TranscriptTurn& turn : test::parseTranscript(kThreeMessages)) {
        longest = std::max(longest, turn.serverPacket.size());
    }
    // At the length of the longest server packet nothing is cut any more, so larger sizes would
    // only repeat the whole-packet run.
    for (std::size_t size = 1; size <= longest; ++size) {
        Pop3Harness h;
        h.start();
        ASSERT_TRUE(h.replayInPieces(kThreeMessages, size)) << size << "-byte packets";
        EXPECT_EQ(h.lines(), whole.lines()) << size << "-byte packets";
        EXPECT_EQ(h.storeTexts(), whole.storeTexts()) << size << "-byte packets";
        EXPECT_EQ(h.channel.nextMailboxCalls, 1) << size << "-byte packets";
    }
}

TEST(Pop3Session, ApopLogInSendsTheDigestOfTheGreetingsTimeStamp) {
    for (Feeding feeding : kAllFeedings) {
        // The digest is the MD5 of the greeting's time stamp, angle brackets included, followed by
        // the password, so user and password must be set before start() to give the expected hex
        // string. CAPA goes out first, which means the time stamp has to outlast the CAPA reply.
        Pop3Harness h(kind::Apop);
        h.mailbox().sUser = "mrose";
        h.mailbox().sPass = "tanstaaf";
        h.start();
        ASSERT_TRUE(h.replay(R"(
            S: +OK POP3 server ready <1896.697170952@dbc.mtview.ca.us>
            C: CAPA
            S: -ERR
            C: APOP mrose c4c9334bac560ecc979e58001b3e22fb
            S: +OK maildrop has 0 messages
            C: STAT
            S: +OK 0 0
            C: QUIT
            S: +OK
        )",
                             feeding));
        // An empty mailbox: no LIST, straight to QUIT.
        EXPECT_EQ(h.lines(), (std::vector<Line>{{"Home  ( Empty )", 10000}, {" ", 10000}, {" ", 10000}}));
        EXPECT_FALSE(h.f.tally.newMail);
        EXPECT_EQ(h.f.tally.mailboxesWithHeaders, 0);
    }
}

// A server without APOP greets without a time stamp: nothing is sent (an
// empty digest would only be refused) and the mailbox says why.
TEST(Pop3Session, ApopAgainstAServerWithoutTimeStampSendsNothing) {
    // No stamp at all, empty brackets and a bracket that never closes must all count as no time
    // stamp.
    for (const char* greeting : {"+OK POP3 ready", "+OK POP3 ready <>", "+OK <unclosed"}) {
        Pop3Harness h(kind::Apop);
        h.start();
        h.session.receive(std::string(greeting) + "\r\n");
        EXPECT_TRUE(h.channel.sent.empty()) << greeting;
        // Neither CAPA nor QUIT goes out, so there is no reply to wait for: the session closes at
        // once and starts the next mailbox without a close event.
        EXPECT_EQ(h.channel.closedNow, 1) << greeting;
        EXPECT_EQ(h.channel.nextMailboxCalls, 1) << greeting;
        ASSERT_GE(h.lines().size(), 3u) << greeting;
        EXPECT_EQ(h.lines().at(0).text, "Home  ( Error )");
        EXPECT_EQ(h.lines().at(2).text,
                  "The server does not offer APOP log-in (its greeting has no time stamp). "
                  "Check this mailbox as POP3, or over a secure connection.")
            << greeting;
    }
}

TEST(Pop3Session, TitleTellsTheCountWhenHeadersAreNotFetched) {
    struct Case {
        int count;
        const char* title;
    };
    for (const Case& c : {Case{0, "Home  ( Empty )"}, Case{1, "Home  ( 1 message )"},
                          Case{2, "Home  ( 2 messages )"}, Case{12345, "Home  ( 12345 messages )"}}) {
        Pop3Harness h;
        h.f.model.settings.bGetHeaders = 0;
        // With a previous count of 2, the counts 1 and 12345 are new mail; 2 is unchanged and 0 is
        // empty, so neither is. The previous count is replaced in each case, by 0 as well.
        h.mailbox().iPrevCount = 2;
        h.start();
        const std::string n = std::to_string(c.count);
        ASSERT_TRUE(h.replay("S: +OK\nC: CAPA\nS: -ERR\nC: USER bob\nS: +OK\nC: PASS secret\nS: +OK\nC: STAT\n"
                             "S: +OK " + n + " 4711\nC: QUIT\nS: +OK\n",
                             Feeding::ByteByByte));
        EXPECT_EQ(h.lines(), (std::vector<Line>{{c.title, 10000}, {" ", 10000}, {" ", 10000}}));
        // New mail only when the count changed and is not zero.
        EXPECT_EQ(h.f.tally.newMail, c.count != 2 && c.count > 0) << c.count;
        EXPECT_EQ(h.mailbox().iPrevCount, c.count);
        EXPECT_EQ(h.f.tally.totalCount, c.count);
        EXPECT_TRUE(h.f.currentStore.empty());
    }
}

// Ends right after the STAT reply, so the caller goes on with the next expected command. With the
// harness's settings that is LIST for a count above zero.
std::string logInTo(int count) {
    return "S: +OK\nC: CAPA\nS: -ERR\nC: USER bob\nS: +OK\nC: PASS secret\nS: +OK\nC: STAT\nS: +OK " +
           std::to_string(count) + " 999\n";
}

struct FailureCase {
    const char* name;
    char kind;
    const char* user;
    const char* pass;
    const char* transcript;
    const char* message;
    const char* errorLine;  // nullptr: no server response shown
};

// A refused greeting is closed with nothing sent. Every later failure sends QUIT but does not wait
// for its reply, which is why those transcripts end at "C: QUIT". In the line-break cases QUIT
// takes the place of the command that would have carried the value, and as the server refused
// nothing there is no error line.
const FailureCase kFailures[] = {
    {"greeting", kind::Pop3, "bob", "secret",
     "S: -ERR too busy\n",
     "Couldn't connect to server.", "Error: -ERR too busy"},
    {"user", kind::Pop3, "bob", "secret",
     "S: +OK\nC: CAPA\nS: -ERR\nC: USER bob\nS: -ERR no such user\nC: QUIT\n",
     "Couldn't verify user.", "Error: -ERR no such user"},
    {"pass", kind::Pop3, "bob", "secret",
     "S: +OK\nC: CAPA\nS: -ERR\nC: USER bob\nS: +OK\nC: PASS secret\nS: -ERR [AUTH] wrong\nC: QUIT\n",
     "Couldn't verify password.", "Error: -ERR [AUTH] wrong"},
    {"apop", kind::Apop, "bob", "secret",
     "S: +OK <1.2@h>\nC: CAPA\nS: -ERR\nC: APOP bob c348ebb16b71cc519fd7c6e61d63a669\nS: -ERR no\nC: QUIT\n",
     "Couldn't verify password.", "Error: -ERR no"},
    {"stat", kind::Pop3, "bob", "secret",
     "S: +OK\nC: CAPA\nS: -ERR\nC: USER bob\nS: +OK\nC: PASS secret\nS: +OK\nC: STAT\nS: -ERR locked\nC: QUIT\n",
     "Couldn't retreive mailbox status.", "Error: -ERR locked"},
    {"list", kind::Pop3, "bob", "secret",
     "S: +OK\nC: CAPA\nS: -ERR\nC: USER bob\nS: +OK\nC: PASS secret\nS: +OK\nC: STAT\nS: +OK 1 9\nC: LIST\n"
     "S: -ERR list\nC: QUIT\n",
     "Couldn't size list.", "Error: -ERR list"},
    {"top", kind::Pop3, "bob", "secret",
     "S: +OK\nC: CAPA\nS: -ERR\nC: USER bob\nS: +OK\nC: PASS secret\nS: +OK\nC: STAT\nS: +OK 1 9\nC: LIST\n"
     "S: +OK\nS: 1 9\nS: .\nC: TOP 1 1\nS: -ERR unsupported\nC: QUIT\n",
     "Couldn't retrieve headers. (TOP problem?)", "Error: -ERR unsupported"},
    // Settings that would smuggle a second command are never sent.
    {"user with line break", kind::Pop3, "bob\r\nDELE 1", "secret",
     "S: +OK\nC: CAPA\nS: -ERR\nC: QUIT\n",
     "Couldn't verify user.", nullptr},
    {"password with line break", kind::Pop3, "bob", "x\nDELE 1",
     "S: +OK\nC: CAPA\nS: -ERR\nC: USER bob\nS: +OK\nC: QUIT\n",
     "Couldn't verify password.", nullptr},
    {"apop user with line break", kind::Apop, "bob\rDELE 1", "secret",
     "S: +OK <1.2@h>\nC: CAPA\nS: -ERR\nC: QUIT\n",
     "Couldn't verify password.", nullptr},
};

TEST(Pop3Session, EveryFailureEndsTheMailboxWithItsText) {
    for (const FailureCase& c : kFailures) {
        for (Feeding feeding : kAllFeedings) {
            Pop3Harness h(c.kind);
            h.mailbox().sUser = c.user;
            h.mailbox().sPass = c.pass;
            h.start();
            ASSERT_TRUE(h.replay(c.transcript, feeding)) << c.name;
            // The title turns to "Error" even where STAT had already given a count, as in the list
            // and top cases.
            std::vector<Line> expected{{"Home  ( Error )", 10000}, {" ", 10000}, {c.message, 10000}};
            if (c.errorLine != nullptr) expected.push_back({c.errorLine, 10000});
            expected.push_back({" ", 10000});
            EXPECT_EQ(h.lines(), expected) << c.name << ", " << test::feedingName(feeding);
            // Closed at once, not orderly, so replay() raises no close event and the one step to
            // the next mailbox is the session's own. The late reply and close event below must not
            // add a second one.
            EXPECT_EQ(h.channel.closedNow, 1) << c.name;
            EXPECT_EQ(h.channel.closedOrderly, 0) << c.name;
            EXPECT_EQ(h.channel.nextMailboxCalls, 1) << c.name;
            // Nothing more is said once the session has ended.
            h.session.receive("+OK\r\n");
            h.session.sessionClosed();
            EXPECT_TRUE(h.channel.takeSent().empty()) << c.name;
            EXPECT_EQ(h.channel.nextMailboxCalls, 1) << c.name;
        }
    }
}

TEST(Pop3Session, ServerAnsweredOnlyAfterAnOkGreeting) {
    Pop3Harness refused;
    refused.start();
    refused.session.receive("-ERR go away\r\n");
    EXPECT_FALSE(refused.f.tally.serverAnswered);

    Pop3Harness greeted;
    greeted.start();
    // The flag is set by the greeting itself, before any log-in.
    greeted.session.receive("+OK\r\n");
    EXPECT_TRUE(greeted.f.tally.serverAnswered);
}

TEST(Pop3Session, ListAndTopAreCollectedUntilTheirFinalDot) {
    Pop3Harness h;
    h.start();
    ASSERT_TRUE(h.replay(logInTo(2) + "C: LIST\n", Feeding::Whole));
    // Packets cut right inside the terminator, the status line alone, ...
    for (const char* part : {"+OK 2 messages\r\n", "1 10\r\n2 20\r", "\n.", "\r"}) {
        h.session.receive(part);
        EXPECT_TRUE(h.channel.takeSent().empty()) << part;
    }
    // This LF completes the CR LF, dot, CR LF that ends the list; the parts before it held the
    // same five bytes in pieces. Acting on any earlier part would have sent TOP too soon.
    h.session.receive("\n");
    EXPECT_EQ(h.channel.takeSent(), (std::vector<std::string>{"TOP 1 1"}));
    for (const char* part : {"+OK\r\nFrom: a\r\n", "\r\n", "body\r\n.", "\r\n"}) h.session.receive(part);
    EXPECT_EQ(h.channel.takeSent(), (std::vector<std::string>{"TOP 2 1"}));
    // LIST creates both entries with their sizes, and the TOP reply then adds the key. Message 2
    // has had no reply yet, so its entry is still the bare size.
    EXPECT_EQ(h.storeTexts(), (std::vector<std::string>{"0- 10?From:\t a", "0- 20"}));
}

TEST(Pop3Session, ListLinesWithoutABlankAreSkipped) {
    Pop3Harness h;
    h.start();
    ASSERT_TRUE(h.replay(logInTo(3) + "C: LIST\nS: +OK\nS: 1 10\nS: junk\nS: 2 20 extra\nS: .\n"
                                      "C: TOP 1 1\n",
                         Feeding::Whole));
    // "junk" has no blank to split at and is dropped. In "2 20 extra" everything after the first
    // blank is kept as the size text. The store follows the LIST lines, two here, not the 3 that
    // STAT announced.
    EXPECT_EQ(h.storeTexts(), (std::vector<std::string>{"0- 10", "0- 20 extra"}));
}

TEST(Pop3Session, BodyLinesFollowTheHeaderAsConfigured) {
    struct Case {
        int showLines;
        const char* top;
        std::vector<std::string> body;
    };
    // TOP asks for showLines + 1 body lines: 0 gives 1, 2 gives 3, and -5 counts as 0. At most
    // showLines of them are shown, so with 2 the "third" the server sends is left out. "..dotted"
    // arrives with the dot POP3 puts before a line that starts with one, and shows as ".dotted".
    const Case cases[] = {
        {0, "TOP 1 1", {}},
        {2, "TOP 1 3", {"first", ".dotted"}},
        {-5, "TOP 1 1", {}},  // a damaged setting asks for nothing
    };
    for (const Case& c : cases) {
        for (Feeding feeding : kAllFeedings) {
            Pop3Harness h;
            h.f.model.settings.iShowLines = c.showLines;
            h.f.model.settings.bShowDate = 0;
            h.f.model.settings.bShowSize = 1;
            h.start();
            ASSERT_TRUE(h.replay(logInTo(1) + "C: LIST\nS: +OK\nS: 1 1234\nS: .\nC: " + c.top + "\n" +
                                     test::topResponse({"From: a@b", "Date: Mon"},
                                                       {"first", "..dotted", "third"}) +
                                     "C: QUIT\nS: +OK\n",
                                 feeding));
            std::vector<Line> expected{{"Home  ( 1 message )", 10000},
                                       {" ", 10000},
                                       {"From:\t a@b", 10001},
                                       {"Size:\t 1234 bytes", 10001}};
            // Body lines carry the code of their message, 10001, like its header lines, and come
            // after them.
            for (const auto& b : c.body) expected.push_back({b, 10001});
            expected.push_back({" ", 10000});
            expected.push_back({" ", 10000});
            EXPECT_EQ(h.lines(), expected) << c.showLines;
        }
    }
}

TEST(Pop3Session, FoldedEncodedAndLongHeadersShowAsOneLineEach) {
    const std::string longSubject(1500, 'x');
    for (Feeding feeding : kAllFeedings) {
        Pop3Harness h;
        h.start();
        // Field names match in any case. The fold between two encoded words vanishes, so the blank
        // before "und" comes from the underscore; the fold in To becomes a single blank, and an
        // encoded tab shows as a blank. A word in an unknown character set stays as it was sent.
        ASSERT_TRUE(h.replay(
            logInTo(1) + "C: LIST\nS: +OK\nS: 1 10\nS: .\nC: TOP 1 1\n" +
                test::topResponse({
                    "subject: Re: =?UTF-8?B?R3LDvMOfZQ==?=",
                    "  =?utf-8?q?_und_mehr?= " + longSubject,
                    "FROM: =?UTF-8?Q?Tab=09Name?= <a@example.org>",
                    "To: one@example.org,",
                    "\ttwo@example.org",
                    "Date: Mon, 1 Jan 2024",
                    " 10:00:00 =?x?q?not_decoded?=",
                }) +
                "C: QUIT\nS: +OK\n",
            feeding));
        const std::vector<Line> got = h.lines();
        // Stops the test here if lines are missing, since got[5] below would otherwise read past
        // the end.
        ASSERT_GE(got.size(), 6u);
        EXPECT_EQ(got[2], (Line{"To:\t one@example.org, two@example.org", 10001}));
        EXPECT_EQ(got[3], (Line{"From:\t Tab Name <a@example.org>", 10001}));
        EXPECT_EQ(got[4], (Line{"Date:\t Mon, 1 Jan 2024 10:00:00 =?x?q?not_decoded?=", 10001}));
        EXPECT_EQ(got[5], (Line{"Subject:\t Re: Gr\xC3\xBC\xC3\x9F" "e und mehr " + longSubject, 10001}));
    }
}

TEST(Pop3Session, HeaderLinesFollowTheShowSwitches) {
    Pop3Harness h;
    h.f.model.settings.bShowTo = 0;
    h.f.model.settings.bShowDate = 0;
    h.f.model.settings.bShowSubject = 0;
    h.start();
    ASSERT_TRUE(h.replay(logInTo(1) + "C: LIST\nS: +OK\nS: 1 10\nS: .\nC: TOP 1 1\n" +
                             test::topResponse({"To: t", "From: f", "Date: d", "Subject: s"}) +
                             "C: QUIT\nS: +OK\n",
                         Feeding::Whole));
    EXPECT_EQ(h.lines().at(2), (Line{"From:\t f", 10001}));
    // Title, blank line, From and two closing blank lines.
    EXPECT_EQ(h.lines().size(), 5u);
    // The key is made of the From and Date lines whatever is shown.
    EXPECT_EQ(h.f.currentStore.getKey(0, 0), "From:\t fDate:\t d");
}

class ProtocolLogged : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests that run at the same time out of each other's file.
        // Removing it first makes sure that logText() sees only what this run wrote.
        path_ = std::filesystem::temp_directory_path() /
                ("prv-pop3-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log");
        std::filesystem::remove(path_);
        h.f.log = ProtocolLog(path_.string(), &clock_);
    }
    void TearDown() override { std::filesystem::remove(path_); }
    std::string logText() const {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path path_;
    // Stands still at 10:00:00, so the log text can be compared whole. It is declared before h and
    // so destroyed after it, because the log inside h was given its address.
    ManualClock clock_{makeDateTime({2024, 1, 1, 10, 0, 0, 0})};
    Pop3Harness h;
};

TEST_F(ProtocolLogged, AbortDuringTopEndsThroughTheQuitStep) {
    h.start();
    ASSERT_TRUE(h.replay(logInTo(2) + "C: LIST\nS: +OK\nS: 1 10\nS: 2 20\nS: .\nC: TOP 1 1\n",
                         Feeding::Whole));
    // Cut in the middle of a header line: the From seen so far must not be posted or taken for a
    // finished reply.
    h.session.receive("+OK\r\nFrom: half a hea");
    h.session.abort({SessionEndReason::TimedOut, "TimeOut in server response."});
    // The step says QuitSent although no QUIT went out. That is what makes the session ignore the
    // late bytes and wait only for the close event.
    EXPECT_EQ(h.session.step(), Pop3Step::QuitSent);
    EXPECT_TRUE(h.channel.takeSent().empty());  // nothing is said to a silent server
    EXPECT_EQ(h.channel.closedOrderly, 1);
    EXPECT_EQ(logText(), "10:00:00 PQU      0  Event-closing socket\n");

    // The late rest of the response is not a new step.
    h.session.receive("der\r\n.\r\n");
    EXPECT_TRUE(h.channel.takeSent().empty());
    h.session.sessionClosed();
    // The reason of the abort follows the title directly, with no blank line between, and the
    // title keeps the count STAT gave.
    EXPECT_EQ(h.lines(), (std::vector<Line>{{"Home  ( 2 messages )", 10000},
                                           {"TimeOut in server response.", 10000},
                                           {" ", 10000},
                                           {" ", 10000}}));
    EXPECT_EQ(h.channel.nextMailboxCalls, 1);
    h.session.sessionClosed();  // a repeated close event
    h.session.abort({SessionEndReason::TimedOut, "again"});
    EXPECT_EQ(h.channel.nextMailboxCalls, 1);
    EXPECT_EQ(h.lines().size(), 4u);
}

TEST_F(ProtocolLogged, AbortOnAClosedConnectionStartsTheNextMailboxItself) {
    h.start();
    // Set before the abort, so there is no connection left to close and no close event to wait
    // for; the session has to call the next mailbox itself. The title stays at "Logging in..." as
    // no STAT reply has replaced it.
    h.channel.open = false;  // the connection failed before the greeting
    h.session.abort({SessionEndReason::Refused, "Connection refused"});
    EXPECT_EQ(h.channel.closedOrderly, 0);
    EXPECT_EQ(h.channel.nextMailboxCalls, 1);
    EXPECT_EQ(h.lines(), (std::vector<Line>{{"Home  ( Logging in... )", 10000},
                                           {"Connection refused", 10000},
                                           {" ", 10000},
                                           {" ", 10000}}));
    EXPECT_EQ(logText(), "10:00:00 PQU      0  Event-closing socket\n");
}

TEST_F(ProtocolLogged, AbortWhileTheOrderlyCloseHangsClosesAtOnce) {
    // Counts the orderly close but leaves the channel open, like a peer that never finishes
    // closing, so the session is left waiting for an event that does not come.
    struct StuckChannel : test::FakeChannel {
        void closeOrderly() override { ++closedOrderly; }  // stays open
    } stuck;
    h.f.model.settings.bGetHeaders = 0;
    // A second session on the same environment but with its own channel; h.session is never begun
    // here. The replies are fed by hand, in the order greeting, CAPA, USER, PASS, STAT, QUIT.
    Pop3Session session(h.f.env, stuck);
    session.begin(0);
    for (const char* r : {"+OK\r\n", "-ERR\r\n", "+OK\r\n", "+OK\r\n", "+OK 0 0\r\n", "+OK bye\r\n"}) {
        session.receive(r);
    }
    EXPECT_EQ(stuck.sent,
              (std::vector<std::string>{"CAPA", "USER bob", "PASS secret", "STAT", "QUIT"}));
    EXPECT_EQ(stuck.closedOrderly, 1);
    EXPECT_EQ(stuck.nextMailboxCalls, 0);

    // The orderly close has already been tried, so the abort closes at once and moves on without
    // waiting. The close event that follows must not start another mailbox.
    session.abort({SessionEndReason::TimedOut, "TimeOut in server response."});
    EXPECT_EQ(stuck.closedNow, 1);
    EXPECT_EQ(stuck.nextMailboxCalls, 1);
    session.sessionClosed();
    EXPECT_EQ(stuck.nextMailboxCalls, 1);
    EXPECT_EQ(h.lines().back(), (Line{" ", 10000}));
    // Counted from the end: the abort's text stands before the two closing blank lines.
    EXPECT_EQ(h.lines().at(h.lines().size() - 3), (Line{"TimeOut in server response.", 10000}));
}

TEST(Pop3Session, AbortAfterTheCheckFinishedDoesNothing) {
    Pop3Harness h;
    h.start();
    // From here on the session ignores aborts and packets: the title posted by start() stays the
    // only line, and the channel is neither closed nor moved on.
    h.session.checkFinished();
    h.session.abort({SessionEndReason::TimedOut, "TimeOut in server response."});
    h.session.receive("+OK\r\n");
    EXPECT_EQ(h.lines().size(), 1u);
    EXPECT_EQ(h.channel.nextMailboxCalls, 0);
    EXPECT_EQ(h.channel.closedOrderly + h.channel.closedNow, 0);
}

TEST(Pop3Session, ServerClosingMidSessionEndsTheMailbox) {
    Pop3Harness h;
    h.start();
    ASSERT_TRUE(h.replay(logInTo(1) + "C: LIST\n", Feeding::Whole));
    // The channel is already shut when the event arrives, as with a server that hangs up while the
    // reply to LIST is still owed. Nobody aborted, so the session supplies the reason itself, and
    // the tally gets it with the mailbox name in front.
    h.channel.open = false;
    h.session.sessionClosed();
    EXPECT_EQ(h.lines().back(), (Line{" ", 10000}));
    ASSERT_EQ(h.lines().size(), 4u);
    EXPECT_EQ(h.lines()[1], (Line{"The server closed the connection.", 10000}));
    EXPECT_EQ(h.f.tally.failures, std::vector<std::string>{"Home: The server closed the connection."});
    EXPECT_EQ(h.channel.nextMailboxCalls, 1);
}

TEST(Pop3Session, ASecondMailboxUsesItsOwnCodeAndStoreEntries) {
    Pop3Harness h;
    h.f.addMailbox("Work", kind::Pop3, "ann", "pw");
    // Stands in for start(), which would post the title of mailbox 0 and begin that one. The title
    // has to be posted before begin(1), since the session replaces its text once the count is
    // known.
    h.f.lines.post("Work  ( Logging in... )", 20000);
    h.session.begin(1);
    ASSERT_TRUE(h.replay("S: +OK\nC: CAPA\nS: -ERR\nC: USER ann\nS: +OK\nC: PASS pw\nS: +OK\nC: STAT\nS: +OK 1 5\n"
                         "C: LIST\nS: +OK\nS: 1 5\nS: .\nC: TOP 1 1\n" +
                             test::topResponse({"From: x"}) + "C: QUIT\nS: +OK\n",
                         Feeding::Split));
    EXPECT_EQ(h.lines(), (std::vector<Line>{{"Work  ( 1 message )", 20000},
                                           {" ", 20000},
                                           {"From:\t x", 20001},
                                           {" ", 20000},
                                           {" ", 20000}}));
    // The entry starts with mailbox index 1, while the line codes above use index + 1: 20000 for
    // the mailbox and 20001 for its first message.
    EXPECT_EQ(h.storeTexts(), (std::vector<std::string>{"1- 5?From:\t x"}));
    EXPECT_EQ(h.f.tally.lastMailboxWithHeaders, 1);
}

}  // namespace
}  // namespace prv
