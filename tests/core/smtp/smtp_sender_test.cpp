/*
 * Drives the SMTP sender through scripted conversations and checks what it sends, which step it
 * stops at and what becomes of the queued mail. SmtpWorld ties a sender to a fake channel, a queue
 * and a fixed clock; transcripts with "S:" and "C:" lines feed it server replies and compare its
 * commands. Most tests queue mail first, then replay, then look at the queue, at notSent() and at
 * failure(). Mail must be queued before the reply that makes the sender choose the next one. Where
 * TLS is used, the test itself reports the handshake's outcome through tlsStarted() or
 * tlsFailed().
 */
#include "core/smtp/smtp_sender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "core/ports/clock.h"
#include "core/ports/program_options.h"
#include "core/ports/system_info.h"
#include "core/session/check_tally.h"
#include "core/session/reply_buffer.h"
#include "core/settings/records.h"
#include "tests/support/transcript.h"

namespace prv {
namespace {

using namespace std::string_literals;
using test::FakeChannel;
using test::Feeding;

// Fixed values make the mail header predictable: 60 minutes become +0100 in the date. The host
// name is a plain member so that a test can put a line break into it.
class FixedSystemInfo : public SystemInfo {
public:
    std::string localHostName() const override { return hostName; }
    std::string versionText() const override { return "Linux 6.1.0 x86_64"; }
    int utcOffsetMinutes() const override { return 60; }
    std::string uniqueToken() const override { return "t1"; }
    std::string hostName = "client.example";
};

// The header lines every mail of SmtpWorld begins with after "To:".
std::vector<std::string> headerAfterTo(const char* charset = "us-ascii", const char* encoding = "7bit") {
    // The lines are compared exactly and in this order. The defaults describe a pure ASCII mail;
    // text beyond ASCII needs the charset and encoding given.
    return {"From: me@home.example",
            "Date: Tue, 5 Mar 2024 10:30:00 +0100",
            "Message-ID: <t1@home.example>",
            "MIME-Version: 1.0",
            std::string("Content-Type: text/plain; charset=") + charset,
            std::string("Content-Transfer-Encoding: ") + encoding};
}

// The same as transcript lines, "To:" included.
std::string headerLines(const std::string& to) {
    // Transcript lines end in a bare \n, unlike the \r\n of the queued texts.
    std::string lines = "C: To: " + to + "\n";
    for (const std::string& line : headerAfterTo()) lines += "C: " + line + "\n";
    return lines;
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The plain conversation: no TLS and no log-in.
const SubmissionPlan kPlainHelo{ConnectionSecurity::None};

// One sender with everything it talks to; begun in the plain conversation,
// so the greeting comes next.
struct SmtpWorld {
    // The queue is still empty here, so begin() has no mail to record a first try for. Tests add
    // theirs afterwards, before the greeting.
    SmtpWorld() {
        settings.sEmailAddress = "me@home.example";
        options.supportAddress = "author@maker.example";
        sender.begin(kPlainHelo);
    }

    ::testing::AssertionResult replay(std::string_view transcript, Feeding feeding) {
        // The helper hands each packet of server text to the sender; the feeding decides how the
        // replies are cut up on the way.
        return test::replayTranscript(
            transcript, channel, [this](std::string_view packet) { sender.receive(packet); },
            feeding);
    }

    FakeChannel channel;
    SettingsRecord settings{};
    ReplyQueue queue;
    FixedSystemInfo system;
    ProgramOptions options;
    ManualClock clock{makeDateTime({2024, 3, 5, 10, 30, 0, 0})};
    // The sender is declared last because it is built from the members above, and members are
    // constructed in the order of their declaration. Changes a test makes to settings or system
    // afterwards still reach it.
    SmtpSender sender{channel, settings, queue, system, options, clock};
};

constexpr std::string_view kRejectText =
    "Subject: Your mail was rejected\r\n"
    "\r\n"
    "Please do not write again.\r\n";

// Greeting, HELO and MAIL FROM, as every conversation starts.
const std::string kUpToMailFrom =
    "S: 220 mail.example ESMTP ready\n"
    "C: HELO client.example\n"
    "S: 250 mail.example\n"
    "C: MAIL FROM: <me@home.example>\n";

// MAIL FROM accepted, one mail to bob@x.example with kRejectText accepted.
const std::string kBobsRejectMail =
    "S: 250 OK\n"
    "C: RCPT TO: <bob@x.example>\n"
    "S: 250 OK\n"
    "C: DATA\n"
    "S: 354 End data with <CR><LF>.<CR><LF>\n"
    + headerLines("bob@x.example") +
    "C: Subject: Your mail was rejected\n"
    "C:\n"
    "C: Please do not write again.\n"
    "C:\n"
    "C: .\n";

// The lines of a notification to carol@y.example after "354".
const std::string kCarolsMail = headerLines("carol@y.example") +
                                "C: Subject: New mail\n"
                                "C:\n"
                                "C: You have 2 messages!\n"
                                "C:\n"
                                "C: .\n";

// The mail to bob@x.example up to its RCPT TO, its DATA, and its end.
const std::string kUpToRcpt = kUpToMailFrom +
                              "S: 250 OK\n"
                              "C: RCPT TO: <bob@x.example>\n";
const std::string kUpToData = kUpToRcpt +
                              "S: 250 OK\n"
                              "C: DATA\n";
// These strings are built from each other when the program starts. Within one file that happens in
// the order of definition, so a string has to stand below the ones it uses.
const std::string kUpToMailEnd = kUpToMailFrom + kBobsRejectMail;

// The TEST_P tests run once for each way of feeding, since the sender must behave the same however
// the replies are split.
class SmtpConversation : public ::testing::TestWithParam<Feeding> {
protected:
    ::testing::AssertionResult replay(std::string_view transcript) {
        return world.replay(transcript, GetParam());
    }
    // Runs the conversation to "354" for the single queued mail and returns
    // the lines of the mail that follow.
    std::vector<std::string> mailLinesAfterData(std::string_view recipient) {
        const std::string transcript = kUpToMailFrom +
                                       "S: 250 OK\n"
                                       "C: RCPT TO: <" + std::string(recipient) + ">\n"
                                       "S: 250 OK\n"
                                       "C: DATA\n";
        EXPECT_TRUE(replay(transcript));
        // The 354 is given directly and not through a transcript, so that the mail's lines can be
        // returned as a list and compared with plain vectors.
        world.sender.receive("354 go ahead\r\n");
        // MessageSent is reached as soon as the text and its closing dot are out; the server
        // hasn't accepted the mail yet.
        EXPECT_EQ(world.sender.step(), SmtpStep::MessageSent);
        return world.channel.takeSent();
    }

    SmtpWorld world;
};

TEST_P(SmtpConversation, SendsOneQueuedMailAndQuits) {
    ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
    EXPECT_TRUE(replay(kUpToMailFrom + kBobsRejectMail +
                       "S: 250 OK queued\n"
                       "C: QUIT\n"
                       "S: 221 Bye\n"));
    EXPECT_TRUE(world.sender.done());
    EXPECT_TRUE(world.queue.empty());
    // The server closes; the cycle's closed event finishes.
    EXPECT_EQ(world.channel.closedOrderly, 0);
    // The sender is done once the 221 arrives and leaves the closing to the other side, so neither
    // way of closing may be used here.
    EXPECT_EQ(world.channel.closedNow, 0);
}

// After the first mail is accepted the next begins with MAIL FROM, without a second HELO. The 251
// answer to RCPT TO counts as accepted, just like 250.
TEST_P(SmtpConversation, SendsTwoMailsInOneConversation) {
    ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
    ASSERT_TRUE(world.queue.add("carol@y.example", "Subject: New mail\r\n\r\nYou have 2 messages!\r\n"));
    EXPECT_TRUE(replay(kUpToMailFrom + kBobsRejectMail +
                       "S: 250 OK queued\n"
                       "C: MAIL FROM: <me@home.example>\n"
                       "S: 250 OK\n"
                       "C: RCPT TO: <carol@y.example>\n"
                       "S: 251 User not local; will forward\n"
                       "C: DATA\n"
                       "S: 354 go ahead\n"
                       + kCarolsMail +
                       "S: 250 OK queued\n"
                       "C: QUIT\n"
                       "S: 221 Bye\n"));
    EXPECT_TRUE(world.sender.done());
    EXPECT_TRUE(world.queue.empty());
}

// A 421 greeting leads straight to QUIT without a HELO, and the mail stays queued for a later
// conversation.
TEST_P(SmtpConversation, GreetingOf421EndsAtOnce) {
    ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
    EXPECT_TRUE(replay("S: 421 mail.example Service not available\n"
                       "C: QUIT\n"
                       "S: 221 Bye\n"));
    EXPECT_TRUE(world.sender.done());
    EXPECT_EQ(world.queue.size(), 1u);
}

TEST_P(SmtpConversation, RefusedMailFromWaitsUntilTheTimeOut) {
    ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
    EXPECT_TRUE(replay(kUpToMailFrom + "S: 550 Sender refused\n"));
    // A 550 here is about the sender, not the mail, and brings no command: the step stays MailSent
    // until the time-out ends the conversation.
    EXPECT_EQ(world.sender.step(), SmtpStep::MailSent);

    // The time-out sends QUIT and closes in an orderly way without waiting for an answer, so
    // done() is true at once.
    world.sender.timeOut();
    EXPECT_EQ(world.channel.takeSent(), std::vector<std::string>{"QUIT"});
    EXPECT_EQ(world.channel.closedOrderly, 1);
    EXPECT_TRUE(world.sender.done());
    EXPECT_EQ(world.queue.size(), 1u);
}

TEST_P(SmtpConversation, TimeOutIgnoresAPartialReplyBeforeIt) {
    ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
    EXPECT_TRUE(replay(kUpToMailFrom + kBobsRejectMail +
                       "S: 250 OK queued\n"
                       "C: QUIT\n"));
    // Without a line end this is no reply yet, so it can't complete the QUIT. The time-out then
    // sends a second QUIT and closes the connection itself.
    world.sender.receive("221");  // and then silence
    world.sender.timeOut();
    EXPECT_EQ(world.channel.takeSent(), std::vector<std::string>{"QUIT"});
    EXPECT_EQ(world.channel.closedOrderly, 1);
    EXPECT_TRUE(world.sender.done());
}

// A reply that never ends, at any step, ends the conversation within its
// bound; the mail stays queued.
TEST(SmtpBounds, AnEndlessReplyEndsTheConversation) {
    // The endless reply strikes in place of the greeting, the answer to HELO and the answer to
    // MAIL FROM.
    for (const char* start : {"", "220 hi\r\n", "220 hi\r\n250 hi\r\n"}) {
        SmtpWorld world;
        ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
        for (std::string_view reply = start; !reply.empty();) {
            // Gives the sender one complete reply at a time. For "220 hi\r\n" the line end is
            // found at 6, so 8 characters are taken.
            const std::size_t end = reply.find("\r\n") + 2;
            world.sender.receive(reply.substr(0, end));
            reply.remove_prefix(end);
        }
        // Throws away the commands sent so far, so that the check below sees the QUIT alone.
        world.channel.takeSent();
        const std::string packet(8192, '2');
        std::size_t largest = 0;
        // The limit of 100 packets, 819200 bytes, keeps the test from running forever if the
        // sender never gave up; done() is checked after the loop for that reason.
        for (int i = 0; i < 100 && !world.sender.done(); ++i) {
            world.sender.receive(packet);
            // The buffer is measured after every packet, because one that grew and was emptied at
            // the end would otherwise go unnoticed.
            largest = std::max(largest, world.sender.bufferedBytes());
        }
        EXPECT_TRUE(world.sender.done()) << start;
        EXPECT_LE(largest, kMaxReplyLine) << start;
        EXPECT_EQ(world.channel.takeSent(), std::vector<std::string>{"QUIT"}) << start;
        EXPECT_EQ(world.channel.closedOrderly, 1) << start;
        EXPECT_EQ(world.queue.size(), 1u) << start;
    }
}

// An automatic reply carries its own header and an empty line before the
// text's body; a second one to the same sender waits for the next day.
TEST(SmtpAutoReply, FullHeaderAndOneASenderADay) {
    SmtpWorld world;
    const std::string headers = "Auto-Submitted: auto-replied\r\nIn-Reply-To: <m1@x>\r\n";
    // There is no empty line between the subject and the body here; the expected mail below has
    // one, which the sender adds.
    const std::string text = "Subject: Bounced\r\nGr\xC3\xBC\xC3\x9F" "e.\r\n";
    ASSERT_TRUE(world.queue.add("Bob@x.example", text, headers));
    // Differs from the first recipient only in the case of one letter, so it counts as the same
    // sender and gets no second reply that day.
    ASSERT_TRUE(world.queue.add("bob@x.example", text, headers));
    // Four replies answer the connection, HELO, MAIL FROM and RCPT TO. The commands are then
    // discarded, and what follows 354 is the mail alone.
    world.sender.receive("220 hi\r\n");
    world.sender.receive("250 hi\r\n");
    world.sender.receive("250 ok\r\n");
    world.sender.receive("250 ok\r\n");
    world.channel.takeSent();
    world.sender.receive("354 go\r\n");
    const std::vector<std::string> mail = world.channel.takeSent();
    // Without EHLO the server may take 7-bit text only.
    EXPECT_EQ(mail, joined(joined({"To: Bob@x.example"}, headerAfterTo("UTF-8", "quoted-printable")),
                           {"Auto-Submitted: auto-replied", "In-Reply-To: <m1@x>", "Subject: Bounced", "",
                            "Gr=C3=BC=C3=9Fe.", "", "."}));
    world.sender.receive("250 queued\r\n");
    EXPECT_EQ(world.channel.takeSent(), std::vector<std::string>{"QUIT"}) << "the second waits a day";
    // The queue is empty although one mail went out, so the next day's reply has to be added anew.
    EXPECT_TRUE(world.queue.empty());

    // Exactly 86400 seconds are enough for the same address to be answered again.
    world.clock.advanceSeconds(86400);
    ASSERT_TRUE(world.queue.add("bob@x.example", text, headers));
    world.sender.begin(kPlainHelo);
    world.sender.receive("220 hi\r\n");
    world.sender.receive("250 hi\r\n");
    world.sender.receive("250 ok\r\n");
    EXPECT_EQ(world.channel.takeSent().back(), "RCPT TO: <bob@x.example>") << "a day later";
}

// Every kind of mail has the full header; text beyond ASCII goes 7-bit
// clean (encoded words, quoted-printable) unless EHLO offered 8BITMIME.
TEST(SmtpMail, EveryKindHasTheFullHeaderAndTravelsSevenBitUnlessTheServerTakesEight) {
    const std::string subject = "Subject: Gr\xC3\xBC\xC3\x9F" "e\r\n\r\n";
    struct Kind {
        const char* name;
        std::string recipient, text, headers;
    };
    const Kind kinds[] = {
        {"notification", "me@home.example", subject + "2 Nachrichten f\xC3\xBCr Sie! (10:30)\r\n", ""},
        {"to the author", "author@maker.example", subject + "\r\nSch\xC3\xB6n.\r\n", ""},
        {"automatic reply", "bob@x.example", subject + "Nicht hier, gr\xC3\xBC\xC3\x9F" "e.\r\n", "Auto-Submitted: auto-replied\r\n"},
    };
    for (const bool offered : {false, true}) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.name) + (offered ? ", 8BITMIME offered" : ", HELO"));
            SmtpWorld world;
            ASSERT_TRUE(world.queue.add(kind.recipient, kind.text, kind.headers));
            // TLS from the first byte, with empty credentials: the sender says EHLO but doesn't
            // log in.
            world.sender.begin({ConnectionSecurity::Tls, "", ""});
            // With this plan the handshake comes before the greeting, so its success is reported
            // before any reply is fed.
            world.sender.tlsStarted({});
            // The last line of the EHLO answer decides the encoding. With 8BITMIME the sender adds
            // BODY=8BITMIME to MAIL FROM and the body goes as it is; otherwise it becomes
            // quoted-printable.
            ASSERT_TRUE(world.replay(std::string("S: 220 mail.example\nC: EHLO client.example\nS: 250-mail.example\n") +
                                         (offered ? "S: 250 8BITMIME\nC: MAIL FROM: <me@home.example> BODY=8BITMIME\n"
                                                  : "S: 250 SIZE 1000000\nC: MAIL FROM: <me@home.example>\n"),
                                     Feeding::Whole));
            world.sender.receive("250 ok\r\n");
            world.sender.receive("250 ok\r\n");
            world.channel.takeSent();
            world.sender.receive("354 go\r\n");
            const std::vector<std::string> mail = world.channel.takeSent();
            const std::vector<std::string> header =
                joined({"To: " + kind.recipient}, headerAfterTo("UTF-8", offered ? "8bit" : "quoted-printable"));
            // Has to hold before the next line, which copies that many elements and would
            // otherwise read past the end.
            ASSERT_GT(mail.size(), header.size());
            EXPECT_EQ(std::vector<std::string>(mail.begin(), mail.begin() + header.size()), header);
            // The subject is an encoded word in both cases: 8BITMIME covers the body here, not the
            // header.
            EXPECT_NE(std::find(mail.begin(), mail.end(), "Subject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?="), mail.end());
            for (const std::string& line : mail) {
                if (offered) continue;
                for (const char c : line) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << line;
            }
        }
    }
}

// After the 421 the sender is already quitting, and a 500 isn't the 221 it waits for. It sends
// QUIT once more and closes the connection itself, without waiting for another answer.
TEST_P(SmtpConversation, UnexpectedAnswerToQuitClosesTheConnection) {
    ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
    EXPECT_TRUE(replay("S: 421 busy\n"
                       "C: QUIT\n"
                       "S: 500 what?\n"
                       "C: QUIT\n"));
    EXPECT_EQ(world.channel.closedOrderly, 1);
    EXPECT_TRUE(world.sender.done());
}

TEST_P(SmtpConversation, RecipientGoesBareAndStaysShortenedWhenDeferred) {
    ASSERT_TRUE(world.queue.add("Jane <jane@x.example>", std::string(kRejectText)));
    // The 4xx answer defers the mail, so RSET clears it at the server. A deferred mail isn't tried
    // again in the same conversation, and with nothing else queued the sender quits.
    EXPECT_TRUE(replay(kUpToMailFrom +
                       "S: 250 OK\n"
                       "C: RCPT TO: <jane@x.example>\n"
                       "S: 451 Try again later\n"
                       "C: RSET\n"
                       "S: 250 OK\n"
                       "C: QUIT\n"));
    EXPECT_EQ(world.sender.step(), SmtpStep::QuitSent);
    ASSERT_EQ(world.queue.size(), 1u);
    // The shortened form has replaced the queued one, so the display name is gone for the next try
    // as well. The text is kept unchanged.
    EXPECT_EQ(world.queue.recipients.front(), "jane@x.example");
    EXPECT_EQ(world.queue.texts.front(), kRejectText);
}

TEST_P(SmtpConversation, ToLineCarriesTheShortenedRecipient) {
    ASSERT_TRUE(world.queue.add("Jane <jane@x.example>", "Subject: Hi\r\n"));
    const std::vector<std::string> lines = mailLinesAfterData("jane@x.example");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "To: jane@x.example");
}

// The recipient equals the support address set in SmtpWorld, which is what brings in the four
// extra lines. They follow the text's own last empty line, and the date is the clock's day as
// 24-03-05.
TEST_P(SmtpConversation, MailToTheAuthorCarriesVersionSystemAndDate) {
    ASSERT_TRUE(world.queue.add("author@maker.example",
                                "Subject: Hello\r\n\r\n\r\nNice program.\r\n\r\n"));
    const std::vector<std::string> expected = joined(joined({"To: author@maker.example"}, headerAfterTo()), {
        "Subject: Hello",
        "",
        "",
        "Nice program.",
        "",
        "Version: 2.21",
        "OS: Linux 6.1.0 x86_64",
        "Email: me@home.example",
        "Date: 24-03-05",
        "",
        ".",
    });
    EXPECT_EQ(mailLinesAfterData("author@maker.example"), expected);
}

TEST_P(SmtpConversation, BodyLinesWithALeadingDotAreDoubled) {
    // Unstuffed, the "." line would end the mail and the next line would
    // become a command of its own.
    ASSERT_TRUE(world.queue.add("bob@x.example",
                                "Subject: Dots\r\n\r\n.\r\nMAIL FROM: <spoof@evil.example>\r\n"
                                "..two\r\n.end\r\nlast\r\n"));
    // One dot is added to a line that starts with one: "." becomes "..", "..two" becomes "...two".
    // The line that looks like a command goes unchanged, as plain text inside the mail. The single
    // dot at the end is the sender's own.
    const std::vector<std::string> expected = joined(joined({"To: bob@x.example"}, headerAfterTo()), {
        "Subject: Dots", "", "..", "MAIL FROM: <spoof@evil.example>", "...two", "..end", "last", "", ".",
    });
    EXPECT_EQ(mailLinesAfterData("bob@x.example"), expected);
}

// Only lines closed by \r\n are part of the mail: "lost" has no line end and is left out, while
// the closing empty line and dot still follow.
TEST_P(SmtpConversation, TextAfterTheLastLineEndIsNotSent) {
    ASSERT_TRUE(world.queue.add("bob@x.example", "Subject: Cut\r\n\r\nkept\r\nlost"));
    const std::vector<std::string> expected = joined(joined({"To: bob@x.example"}, headerAfterTo()), {
        "Subject: Cut", "", "kept", "", ".",
    });
    EXPECT_EQ(mailLinesAfterData("bob@x.example"), expected);
}

TEST_P(SmtpConversation, SenderAddressWithLineBreakIsNeverSent) {
    // Sent as it stands, this address would close the MAIL FROM command and add a second recipient
    // on a line of its own.
    world.settings.sEmailAddress = "me@home.example>\r\nRCPT TO: <victim@z.example";
    ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
    EXPECT_TRUE(replay("S: 220 ready\n"
                       "C: HELO client.example\n"
                       "S: 250 hello\n"
                       "C: QUIT\n"
                       "S: 221 Bye\n"));
    EXPECT_TRUE(world.sender.done());
    // The fault lies in the settings and not in the mail, so the mail stays queued while the
    // sender quits.
    EXPECT_EQ(world.queue.size(), 1u);
}

TEST_P(SmtpConversation, HostNameWithLineBreakEndsTheConversation) {
    world.system.hostName = "client.example\nMAIL FROM: <x@y>";
    ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
    EXPECT_TRUE(replay("S: 220 ready\n"
                       "C: QUIT\n"));
    // Here the channel itself turns the HELO line down because of the line break. The sender takes
    // that as the end and goes to QUIT instead of waiting for an answer that can't come.
    EXPECT_EQ(world.channel.refused.size(), 1u);
    EXPECT_EQ(world.sender.step(), SmtpStep::QuitSent);
}

TEST_P(SmtpConversation, MailThatNoServerCouldTakeLeavesTheQueue) {
    // Put in directly: the queue itself refuses line breaks in a recipient.
    const std::string unsendable[][2] = {
        {"Jane Doe", std::string(kRejectText)},
        {"", std::string(kRejectText)},
        {"Jane <>", std::string(kRejectText)},
        {"a@b.example\r\nRCPT TO: <victim@z.example>", std::string(kRejectText)},
        {"bob@x.example", "Subject: bare\nline feed\r\n"},
        {"bob@x.example", "Subject: nul \0 inside\r\n"s},
    };
    for (const auto& [recipient, text] : unsendable) {
        // Recipients and texts are parallel lists, so both must grow together.
        world.queue.recipients.push_back(recipient);
        world.queue.texts.push_back(text);
    }
    ASSERT_TRUE(world.queue.add("carol@y.example", "Subject: Kept\r\n"));
    // The first MAIL FROM is already for Carol: the six mails before hers are dropped without a
    // command. The 452 then defers hers, which is why it is the one left.
    EXPECT_TRUE(replay(kUpToMailFrom +
                       "S: 250 OK\n"
                       "C: RCPT TO: <carol@y.example>\n"
                       "S: 452 Mailbox full\n"
                       "C: RSET\n"));
    // The bad lines never got as far as the channel; the sender sorted these mails out beforehand.
    EXPECT_TRUE(world.channel.refused.empty());
    ASSERT_EQ(world.queue.size(), 1u);
    EXPECT_EQ(world.queue.recipients.front(), "carol@y.example");
}

// The greeting and HELO still take place, and the unsendable mail is dropped when the sender looks
// for one to send. With nothing left it quits without a MAIL FROM.
TEST_P(SmtpConversation, QueueOfUnsendableMailOnlyQuits) {
    world.queue.recipients = {"Jane Doe"};
    world.queue.texts = {std::string(kRejectText)};
    EXPECT_TRUE(replay("S: 220 mail.example ESMTP ready\n"
                       "C: HELO client.example\n"
                       "S: 250 mail.example\n"
                       "C: QUIT\n"));
    EXPECT_TRUE(world.queue.empty());
    ASSERT_EQ(world.sender.notSent().size(), 1u);
    EXPECT_EQ(world.sender.notSent()[0].kind, MailNotSent::Kind::Unsendable);
    // The subject is taken from the text without its "Subject: ", so a note to the user can name
    // the mail.
    EXPECT_EQ(world.sender.notSent()[0].subject, "Your mail was rejected");
}

// GoogleTest builds each test's name from this text, so the names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(AllFeedings, SmtpConversation, ::testing::ValuesIn(test::kAllFeedings),
                         [](const auto& row) {
                             switch (row.param) {
                                 case Feeding::Whole: return "Whole";
                                 case Feeding::ByteByByte: return "ByteByByte";
                                 case Feeding::Split: return "Split";
                             }
                             return "Unknown";
                         });

// Where each step gives up: QUIT at once, and the mail stays queued.
TEST(SmtpSenderReplies, FailureCodesEndTheConversationAndKeepTheMail) {
    const std::string toHelo = "S: 220 ready\nC: HELO client.example\n";
    struct Case {
        const char* name;
        std::string transcript;
    };
    // Besides the refusals there are codes that mean success elsewhere: 354 after RCPT TO and 250
    // after DATA end the conversation too, because the step can't go on with them. The same holds
    // for a line without a code after the mail's text.
    const Case cases[] = {
        {"HELO 421", toHelo + "S: 421 closing\n"},
        {"HELO 500", toHelo + "S: 500 unknown\n"},
        {"HELO 501", toHelo + "S: 501 bad argument\n"},
        {"HELO 504", toHelo + "S: 504 not implemented\n"},
        {"MAIL 421", kUpToMailFrom + "S: 421 closing\n"},
        {"MAIL 451", kUpToMailFrom + "S: 451 local error\n"},
        {"MAIL 452", kUpToMailFrom + "S: 452 no room\n"},
        {"MAIL 552", kUpToMailFrom + "S: 552 too much\n"},
        {"RCPT 421", kUpToRcpt + "S: 421 closing\n"},
        {"RCPT 354", kUpToRcpt + "S: 354 what?\n"},
        {"DATA 421", kUpToData + "S: 421 closing\n"},
        {"DATA 250", kUpToData + "S: 250 what data?\n"},
        {"mail 421", kUpToMailEnd + "S: 421 closing\n"},
        {"mail without a code", kUpToMailEnd + "S: done\n"},
    };
    for (const Case& c : cases) {
        for (Feeding feeding : test::kAllFeedings) {
            SCOPED_TRACE(std::string(c.name) + ", " + test::feedingName(feeding));
            SmtpWorld world;
            ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
            EXPECT_TRUE(world.replay(c.transcript + "C: QUIT\n", feeding));
            EXPECT_EQ(world.sender.step(), SmtpStep::QuitSent);
            EXPECT_EQ(world.queue.size(), 1u);
            // The failure is the reply that ended it.
            const std::size_t last = c.transcript.rfind("S: ") + 3;
            // The expected detail is the last server line of the transcript without its "S: " and
            // its line end, for example "421 closing". The reason is empty because the server's
            // own words say enough.
            ASSERT_TRUE(world.sender.failure());
            EXPECT_EQ(world.sender.failure()->reason, "");
            EXPECT_EQ(world.sender.failure()->detail,
                      c.transcript.substr(last, c.transcript.size() - last - 1));
        }
    }
}

// A refusal of one mail, for good (5xx) or for now (4xx), at its RCPT, its
// DATA or after its text, lets the mail behind it go in the same
// conversation; the refused mail leaves the queue or stays in it.
TEST(SmtpSenderReplies, ARefusedMailLetsTheNextOneGo) {
    // A refusal at RCPT TO or DATA leaves a mail begun at the server, so RSET has to clear it
    // before the next MAIL FROM. After the text the mail is over either way, and the last two
    // cases go on without RSET.
    const std::string reset = "C: RSET\nS: 250 flushed\n";
    const std::string carol =
        "C: MAIL FROM: <me@home.example>\n"
        "S: 250 OK\n"
        "C: RCPT TO: <carol@y.example>\n"
        "S: 250 OK\n"
        "C: DATA\n"
        "S: 354 go\n"
        + kCarolsMail +
        "S: 250 queued\n"
        "C: QUIT\n"
        "S: 221 Bye\n";
    struct Case {
        const char* name;
        std::string transcript;
        MailNotSent::Kind kind;
        const char* reply;
    };
    // Replies of several lines are noted as one text with the code once: "550-5.1.1 no such" and
    // "550 user" become "550 5.1.1 no such user". The first digit decides the kind: 5 is Refused,
    // 4 is Deferred.
    const Case cases[] = {
        {"RCPT 550", kUpToRcpt + "S: 550-5.1.1 no such\nS: 550 user\n" + reset + carol,
         MailNotSent::Kind::Refused, "550 5.1.1 no such user"},
        {"RCPT 553", kUpToRcpt + "S: 553 bad address\n" + reset + carol, MailNotSent::Kind::Refused,
         "553 bad address"},
        {"RCPT 450", kUpToRcpt + "S: 450 greylisted\n" + reset + carol, MailNotSent::Kind::Deferred,
         "450 greylisted"},
        {"DATA 554", kUpToData + "S: 554 no valid recipients\n" + reset + carol,
         MailNotSent::Kind::Refused, "554 no valid recipients"},
        {"DATA 451", kUpToData + "S: 451 later\n" + reset + carol, MailNotSent::Kind::Deferred,
         "451 later"},
        {"mail 554", kUpToMailEnd + "S: 554 spam\n" + carol, MailNotSent::Kind::Refused, "554 spam"},
        {"mail 452", kUpToMailEnd + "S: 452 no room\n" + carol, MailNotSent::Kind::Deferred,
         "452 no room"},
    };
    for (const Case& c : cases) {
        for (Feeding feeding : test::kAllFeedings) {
            SCOPED_TRACE(std::string(c.name) + ", " + test::feedingName(feeding));
            SmtpWorld world;
            ASSERT_TRUE(world.queue.add("Bob <bob@x.example>", std::string(kRejectText)));
            ASSERT_TRUE(world.queue.add("carol@y.example", "Subject: New mail\r\n\r\nYou have 2 messages!\r\n"));
            EXPECT_TRUE(world.replay(c.transcript, feeding));
            EXPECT_TRUE(world.sender.done());
            // Only the first mail is noted; Carol's went out and leaves no note.
            ASSERT_EQ(world.sender.notSent().size(), 1u);
            const MailNotSent& note = world.sender.notSent()[0];
            EXPECT_EQ(note.kind, c.kind);
            EXPECT_EQ(note.recipient, "bob@x.example");
            EXPECT_EQ(note.subject, "Your mail was rejected");
            EXPECT_EQ(note.reply, c.reply);
            // Deferred mail stays for a later conversation, with its recipient shortened to the
            // bare address and its text untouched. Refused mail is gone, since trying it again
            // would bring the same answer.
            if (c.kind == MailNotSent::Kind::Deferred) {
                EXPECT_EQ(world.queue.recipients, std::vector<std::string>{"bob@x.example"});
                EXPECT_EQ(world.queue.texts, std::vector<std::string>{std::string(kRejectText)});
            } else {
                EXPECT_TRUE(world.queue.empty());
            }
        }
    }
}

// Mail that has waited kGiveUpDays since its first try leaves the queue
// when sending begins, whatever kept it back.
TEST(SmtpSenderReplies, MailStillQueuedAfterDaysIsGivenUp) {
    SmtpWorld world;
    ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
    // The first try counts from begin(), before any reply has come, so a server that never gets as
    // far as the mail can't keep it queued forever.
    world.sender.begin();  // first try; the server refuses the log-in, say
    EXPECT_EQ(world.queue.firstTriedAt(0), world.clock.now());
    // Added after begin(), so this mail has no first try yet; the next begin() starts its time.
    ASSERT_TRUE(world.queue.add("carol@y.example", "Subject: New mail\r\n\r\nx\r\n"));

    // One minute short of the limit, so both mails must survive this begin().
    world.clock.advanceSeconds(SmtpSender::kGiveUpDays * 86400 - 60);
    world.sender.begin();
    EXPECT_EQ(world.queue.size(), 2u) << "not yet";
    EXPECT_TRUE(world.sender.notSent().empty());

    // Now Bob's mail has waited exactly kGiveUpDays, which is enough to give it up. Carol's first
    // try was 60 seconds ago, so hers stays.
    world.clock.advanceSeconds(60);
    world.sender.begin();
    EXPECT_EQ(world.queue.recipients, std::vector<std::string>{"carol@y.example"});
    ASSERT_EQ(world.sender.notSent().size(), 1u);
    EXPECT_EQ(world.sender.notSent()[0].kind, MailNotSent::Kind::GivenUp);
    EXPECT_EQ(world.sender.notSent()[0].recipient, "bob@x.example");
}

// Replies a step does not expect leave it waiting for the next one.
TEST(SmtpSenderReplies, UnlistedCodesWait) {
    struct Case {
        const char* name;
        std::string transcript;
        SmtpStep stays;
    };
    // The steps tell codes apart one by one and not by their first digit: 550 after HELO waits,
    // though 500, 501 and 504 end the conversation. The transcripts therefore contain no QUIT, and
    // the step must not have moved.
    const Case cases[] = {
        {"greeting 554", "S: 554 no service here\n", SmtpStep::Greeting},
        {"greeting without a code", "S: hello there\n", SmtpStep::Greeting},
        {"greeting -ERR", "S: -ERR\n", SmtpStep::Greeting},
        {"HELO 220", "S: 220 ready\nC: HELO client.example\nS: 220 again\n", SmtpStep::HeloSent},
        {"HELO 550", "S: 220 ready\nC: HELO client.example\nS: 550 no\n", SmtpStep::HeloSent},
        {"MAIL 550", kUpToMailFrom + "S: 550 sender refused\n", SmtpStep::MailSent},
        {"MAIL 553", kUpToMailFrom + "S: 553 bad sender\n", SmtpStep::MailSent},
    };
    for (const Case& c : cases) {
        for (Feeding feeding : test::kAllFeedings) {
            SCOPED_TRACE(std::string(c.name) + ", " + test::feedingName(feeding));
            SmtpWorld world;
            ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
            EXPECT_TRUE(world.replay(c.transcript, feeding));
            EXPECT_EQ(world.sender.step(), c.stays);
        }
    }
}

// A reply of several lines is handled once, at its last line, however the
// server cuts it into packets; nothing of it is taken for the next reply.
TEST(SmtpSenderReplies, MultiLineRepliesAreHandledWhole) {
    // Keeps the mail itself, from its "To:" line on, and leaves out the RCPT TO and DATA exchange
    // before it.
    const std::string mailLines = kBobsRejectMail.substr(kBobsRejectMail.find("C: To:"));
    struct Case {
        const char* name;
        std::string before;  // transcript up to the command answered
        std::string reply;
        std::string after;  // transcript from the commands the reply brings
    };
    // The reply text is raw here, with its own \r\n, because the loop below cuts it at places a
    // transcript can't express. A carriage return alone doesn't end a line, so
    // "220-mail\rexample\r\r\n" is one line of the greeting. A bare "250" also counts as a last
    // line.
    const Case cases[] = {
        {"greeting", "", "220-mail.example ESMTP\r\n220-no bulk mail\r\n220 ready\r\n",
         "C: HELO client.example\nS: 250 mail.example\nC: MAIL FROM: <me@home.example>\n"},
        {"greeting with bare CRs", "", "220-mail\rexample\r\r\n220 ready\r\n",
         "C: HELO client.example\nS: 250 mail.example\nC: MAIL FROM: <me@home.example>\n"},
        {"MAIL, bare last line", kUpToMailFrom, "250-sender\r\n250\r\n",
         "C: RCPT TO: <bob@x.example>\nS: 250 OK\nC: DATA\n"},
        {"MAIL refused", kUpToMailFrom, "552-too\r\n552 much\r\n", "C: QUIT\nS: 221 Bye\n"},
        {"RCPT", kUpToRcpt, "250-2.1.5 recipient\r\n250 OK\r\n",
         "C: DATA\nS: 354 go\n" + mailLines},
        {"RCPT refused", kUpToRcpt, "550-no such\r\n550 user\r\n",
         "C: RSET\nS: 250 OK\nC: QUIT\nS: 221 Bye\n"},
        {"DATA", kUpToData, "354-go\r\n354 end with .\r\n",
         mailLines + "S: 250 queued\nC: QUIT\nS: 221 Bye\n"},
    };
    for (const Case& c : cases) {
        // Cut in two at every position, and byte by byte (cut == 0).
        for (std::size_t cut = 0; cut < c.reply.size(); ++cut) {
            SCOPED_TRACE(std::string(c.name) + ", cut at " + std::to_string(cut));
            SmtpWorld world;
            ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
            ASSERT_TRUE(world.replay(c.before, Feeding::Whole));
            const std::string_view reply = c.reply;
            // For a cut at 3, "250 OK\r\n" would arrive as "250" and " OK\r\n". A cut at 0 would
            // leave an empty first part, so that round feeds single bytes instead.
            std::vector<std::string_view> parts{reply.substr(0, cut), reply.substr(cut)};
            if (cut == 0) {
                parts.clear();
                for (std::size_t i = 0; i < reply.size(); ++i) parts.push_back(reply.substr(i, 1));
            }
            for (std::string_view part : parts) {
                // Checked before every part, so a command sent too early, say after the first line
                // of a longer reply, is caught before the rest arrives.
                EXPECT_TRUE(world.channel.takeSent().empty());
                world.sender.receive(part);
            }
            EXPECT_TRUE(world.replay(c.after, Feeding::Whole));
            // Nothing of the reply may remain, or it would be put in front of the server's next
            // one.
            EXPECT_EQ(world.sender.bufferedBytes(), 0u);
        }
    }
}

TEST(SmtpSenderReplies, NothingHappensBeforeALineEnds) {
    SmtpWorld world;
    ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
    world.sender.receive("220 ready");
    // The carriage return alone isn't a line end; HELO goes out only when the line feed completes
    // the pair.
    world.sender.receive("\r");
    EXPECT_TRUE(world.channel.sent.empty());
    world.sender.receive("\n");
    EXPECT_EQ(world.channel.takeSent(), std::vector<std::string>{"HELO client.example"});
}

TEST(SmtpSenderReplies, BeginStartsAfreshAfterAnEndedConversation) {
    SmtpWorld world;
    ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
    world.sender.receive("421 busy\r\n");
    world.sender.receive("221 Bye\r\n");
    ASSERT_TRUE(world.sender.done());
    world.sender.receive("220 ready\r\n");  // after the end: ignored
    world.channel.takeSent();
    // If begin() kept these two characters, the "0 ready" fed after it would complete a "220
    // ready" and bring a HELO too early.
    world.sender.receive("22");  // a stale part of a reply
    world.sender.begin(kPlainHelo);
    EXPECT_EQ(world.sender.step(), SmtpStep::Greeting);
    // On its own this line has no valid code, so the sender goes on waiting for the greeting.
    world.sender.receive("0 ready\r\n");
    EXPECT_TRUE(world.channel.takeSent().empty());
    world.sender.receive("220 ready\r\n");
    EXPECT_EQ(world.channel.takeSent(), std::vector<std::string>{"HELO client.example"});
}

// Mail submission: EHLO, STARTTLS and EHLO again inside TLS (RFC 3207), then
// AUTH (RFC 4954).
TEST(SmtpSubmission, StartTlsThenEhloAgainThenAuthPlain) {
    for (Feeding feeding : test::kAllFeedings) {
        SmtpWorld world;
        ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
        // With StartTls the log-in has to wait for the encrypted connection, although the server
        // already offers AUTH before it.
        world.sender.begin({ConnectionSecurity::StartTls, "me", "pw"});
        ASSERT_TRUE(world.replay("S: 220 mail.example\n"
                                 "C: EHLO client.example\n"
                                 "S: 250-mail.example\nS: 250-STARTTLS\nS: 250 AUTH PLAIN LOGIN\n"
                                 "C: STARTTLS\n",
                                 feeding));
        // What follows the reply in the clear is dropped with it.
        world.sender.receive("220 go ahead\r\n250 injected\r\n");
        EXPECT_EQ(world.channel.tlsStarts, 1);
        // After the 220 the sender must stay silent until tlsStarted(): a command sent now would
        // go out in the clear, in the middle of the handshake.
        EXPECT_TRUE(world.channel.takeSent().empty());
        world.sender.tlsStarted({});
        // The second EHLO goes out at once, since no new greeting comes after STARTTLS. What the
        // server offered before TLS no longer counts; the log-in relies on the new answer.
        ASSERT_TRUE(world.replay("C: EHLO client.example\n"
                                 "S: 250-mail.example\nS: 250 AUTH PLAIN LOGIN\n"
                                 "C: AUTH PLAIN AG1lAHB3\n"
                                 "S: 235 ok\n"
                                 "C: MAIL FROM: <me@home.example>\n" +
                                     kBobsRejectMail,
                                 feeding))
            << test::feedingName(feeding);
    }
}

TEST(SmtpSubmission, AuthLoginWhenItIsTheOnlyMechanism) {
    SmtpWorld world;
    ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
    world.sender.begin({ConnectionSecurity::Tls, "me", "pw"});
    // TLS comes first with this plan, so the greeting is already read inside it.
    world.sender.tlsStarted({});
    // The offer with an equals sign, "AUTH=LOGIN", is understood as well as the usual form. LOGIN
    // asks twice: the sender answers the first 334 with the user and the second with the password,
    // then goes on to MAIL FROM after 235.
    EXPECT_TRUE(world.replay("S: 220 mail.example\n"
                             "C: EHLO client.example\n"
                             "S: 250-mail.example\nS: 250 AUTH=LOGIN\n"
                             "C: AUTH LOGIN\n"
                             "S: 334 VXNlcm5hbWU6\n"
                             "C: bWU=\n"
                             "S: 334 UGFzc3dvcmQ6\n"
                             "C: cHc=\n"
                             "S: 235 ok\n"
                             "C: MAIL FROM: <me@home.example>\n",
                             Feeding::Whole));
}

TEST(SmtpSubmission, NoLogInWithoutTlsWhenTlsIsWantedOrRefused) {
    struct Case {
        const char* name;
        const char* transcript;
    };
    // A plan that demands STARTTLS has no way around it. Whether it isn't offered, is refused or
    // EHLO itself is unknown, the sender quits without an AUTH, and it doesn't fall back to HELO
    // either.
    const Case cases[] = {
        {"no STARTTLS offered",
         "S: 220 x\nC: EHLO client.example\nS: 250-x\nS: 250 AUTH PLAIN\nC: QUIT\n"},
        {"STARTTLS refused",
         "S: 220 x\nC: EHLO client.example\nS: 250-x\nS: 250 STARTTLS\nC: STARTTLS\nS: 454 not now\nC: QUIT\n"},
        {"EHLO refused", "S: 220 x\nC: EHLO client.example\nS: 502 no\nC: QUIT\n"},
    };
    for (const Case& c : cases) {
        SmtpWorld world;
        ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
        world.sender.begin({ConnectionSecurity::StartTls, "me", "pw"});
        EXPECT_TRUE(world.replay(c.transcript, Feeding::Whole)) << c.name;
        EXPECT_EQ(world.channel.tlsStarts, 0) << c.name;
        EXPECT_FALSE(world.queue.empty()) << c.name;
    }
}

// Automatic without a log-in takes STARTTLS whenever it is offered; only a
// server that offers none (or knows no EHLO) gets the mail in the clear.
TEST(SmtpSubmission, AutomaticWithoutALogInUsesStartTlsWhenOffered) {
    struct Case {
        const char* name;
        const char* transcript;
        int tlsStarts;
    };
    // The third server knows no EHLO, so the sender repeats its greeting as HELO. Automatic
    // without credentials may do that, whereas a plan that demands TLS quits at the same answer.
    const Case cases[] = {
        {"offered",
         "S: 220 x\nC: EHLO client.example\nS: 250-x\nS: 250 STARTTLS\nC: STARTTLS\nS: 220 go ahead\n", 1},
        {"not offered",
         "S: 220 x\nC: EHLO client.example\nS: 250-x\nS: 250 8BITMIME\nC: MAIL FROM: <me@home.example>\n", 0},
        {"no EHLO", "S: 220 x\nC: EHLO client.example\nS: 500 what?\nC: HELO client.example\nS: 250 x\n"
                    "C: MAIL FROM: <me@home.example>\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpWorld world;
        ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
        world.sender.begin({ConnectionSecurity::Automatic});
        ASSERT_TRUE(world.replay(c.transcript, Feeding::Whole));
        EXPECT_EQ(world.channel.tlsStarts, c.tlsStarts);
        // Without TLS the transcript has already gone as far as MAIL FROM, so there is nothing
        // more to feed.
        if (c.tlsStarts == 0) continue;
        world.sender.tlsStarted({});
        // STARTTLS is offered again inside TLS, but the sender must not take it up a second time
        // and goes on to MAIL FROM.
        EXPECT_TRUE(world.replay("C: EHLO client.example\nS: 250-x\nS: 250 STARTTLS\n"
                                 "C: MAIL FROM: <me@home.example>\n" + kBobsRejectMail,
                                 Feeding::Whole));
    }
    // A certificate that does not verify sends nothing, and the mail waits.
    SmtpWorld world;
    ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
    world.sender.begin({ConnectionSecurity::Automatic});
    ASSERT_TRUE(world.replay("S: 220 x\nC: EHLO client.example\nS: 250-x\nS: 250 STARTTLS\nC: STARTTLS\nS: 220 go\n",
                             Feeding::Whole));
    // The result is true because the report carries the fingerprint of a certificate that was
    // refused. A handshake that fails without one gives false, as the "TLS broken" case further
    // down shows.
    EXPECT_TRUE(world.sender.tlsFailed({"smtp.example", "The certificate is self-signed, and untrusted", "AB:CD"}));
    // Nothing follows the STARTTLS, not even a QUIT, since the connection is neither encrypted nor
    // usable in the clear any more.
    EXPECT_EQ(world.channel.sent, (std::vector<std::string>{"EHLO client.example", "STARTTLS"}));
    EXPECT_FALSE(world.queue.empty());
}

// Why a conversation failed, for the line that tells the user; a server
// that closes after QUIT or after the last mail has not failed.
TEST(SmtpSubmission, AFailedConversationSaysWhy) {
    struct Case {
        const char* name;
        SubmissionPlan plan;
        std::string transcript;
        // What happens after the transcript, such as a time-out or a lost connection; these reach
        // the sender as calls and not as server text.
        std::function<void(SmtpSender&)> then;
        std::optional<SubmissionFailure> failure;
    };
    const auto nothing = [](SmtpSender&) {};
    // The reason is the program's own sentence and the detail what the server or the TLS layer
    // said, so either may be empty. A time-out keeps the last refusal as its detail, "550 sender
    // refused", but a 220 that was accepted isn't repeated there. After QUIT a closed connection
    // is the normal end and leaves no failure.
    const Case cases[] = {
        {"no STARTTLS", {ConnectionSecurity::StartTls, "me", "pw"},
         "S: 220 x\nC: EHLO client.example\nS: 250-x\nS: 250 AUTH PLAIN\nC: QUIT\n", nothing,
         SubmissionFailure{"The server offers no STARTTLS.", ""}},
        {"log-in refused", {ConnectionSecurity::None, "me", "wrong"},
         "S: 220 x\nC: EHLO client.example\nS: 250-x\nS: 250 AUTH PLAIN\nC: AUTH PLAIN AG1lAHdyb25n\n"
         "S: 535-5.7.8 Authentication\nS: 535 credentials invalid\nC: QUIT\n",
         nothing, SubmissionFailure{"", "535 5.7.8 Authentication credentials invalid"}},
        {"time-out after a refused sender", kPlainHelo, kUpToMailFrom + "S: 550 sender refused\n",
         [](SmtpSender& s) { s.timeOut(); },
         SubmissionFailure{"TimeOut in server response.", "550 sender refused"}},
        {"silent after the greeting", kPlainHelo, "S: 220 x\nC: HELO client.example\n",
         [](SmtpSender& s) { s.timeOut(); }, SubmissionFailure{"TimeOut in server response.", ""}},
        {"closed after the greeting", kPlainHelo, "S: 220 x\nC: HELO client.example\n",
         [](SmtpSender& s) { s.connectionEnded("The server closed the connection."); },
         SubmissionFailure{"The server closed the connection.", ""}},
        {"certificate refused", {ConnectionSecurity::Tls, "", ""}, "",
         [](SmtpSender& s) {
             CertificateReport report;
             report.reason = "The certificate is self-signed.";
             report.fingerprint = "AB:CD";
             EXPECT_TRUE(s.tlsFailed(report));
         },
         SubmissionFailure{"The server's certificate is not trusted.",
                           "The certificate is self-signed. (SHA-256 AB:CD)"}},
        {"TLS broken", {ConnectionSecurity::Tls, "", ""}, "",
         [](SmtpSender& s) { EXPECT_FALSE(s.tlsFailed({"", "The handshake failed."})); },
         SubmissionFailure{"Couldn't start a secure connection.", "The handshake failed."}},
        {"closed after QUIT", kPlainHelo, kUpToMailFrom + kBobsRejectMail + "S: 250 queued\nC: QUIT\n",
         [](SmtpSender& s) { s.connectionEnded("The server closed the connection."); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpWorld world;
        ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
        world.sender.begin(c.plan);
        EXPECT_TRUE(world.replay(c.transcript, Feeding::Whole));
        // Runs after the replay, because a time-out or a closed connection is judged by the step
        // the conversation has reached.
        c.then(world.sender);
        // An ASSERT, since the lines below read the failure and must not do so when there is none.
        ASSERT_EQ(world.sender.failure().has_value(), c.failure.has_value());
        if (c.failure) {
            EXPECT_EQ(world.sender.failure()->reason, c.failure->reason);
            EXPECT_EQ(world.sender.failure()->detail, c.failure->detail);
            EXPECT_EQ(world.queue.size(), 1u) << "the mail stays queued";
        }
        // The old failure has to go when sending begins again, or a later success would still be
        // shown with it.
        world.sender.begin();
        EXPECT_FALSE(world.sender.failure()) << "a new conversation starts clean";
    }
}

// A refused log-in concerns the account and not one mail, so the sender doesn't try the next mail
// or send MAIL FROM without logging in. It quits, and the mail waits until the password is put
// right.
TEST(SmtpSubmission, ARefusedLogInQuitsAndKeepsTheMail) {
    SmtpWorld world;
    ASSERT_TRUE(world.queue.add("bob@x.example", std::string(kRejectText)));
    world.sender.begin({ConnectionSecurity::None, "me", "wrong"});
    EXPECT_TRUE(world.replay("S: 220 x\nC: EHLO client.example\nS: 250-x\nS: 250 AUTH PLAIN\n"
                             "C: AUTH PLAIN AG1lAHdyb25n\nS: 535 5.7.8 no\nC: QUIT\n",
                             Feeding::Whole));
    EXPECT_FALSE(world.queue.empty());
}

}  // namespace
}  // namespace prv
