// The extensions a server may offer (PIPELINING, UIDL with the header cache,
// UTF8) change the conversation, never what the check shows or deletes; a
// server that offers none gets the plain one.
#include <gtest/gtest.h>

#include "core/pop3/header_cache.h"
#include "tests/core/pop3/fake_pop3_server.h"

namespace prv {
namespace {

using test::FakePop3Server;
using test::fakeMessage;
using test::Feeding;
using test::Line;
using test::Pop3Harness;

constexpr const char* kNoCapa = "";
constexpr const char* kPlainCapa = "USER\r\nTOP\r\n";
constexpr const char* kPipelining = "USER\r\nTOP\r\nPIPELINING\r\n";
constexpr const char* kUidl = "USER\r\nTOP\r\nUIDL\r\n";
constexpr const char* kBoth = "USER\r\nTOP\r\nUIDL\r\nPIPELINING\r\n";

// Messages 2 and 4 come from spam.example, which rejectSpam() lists, so a rejecting check deletes
// those two and leaves One, Three and Five. The command lists expected below depend on this order.
std::vector<test::FakeMessage> fiveMessages() {
    return {fakeMessage("u1", "ann@example.org", "One"), fakeMessage("u2", "offers@spam.example", "Win"),
            fakeMessage("u3", "bob@example.org", "Three"), fakeMessage("u4", "more@spam.example", "Win"),
            fakeMessage("u5", "cy@example.org", "Five")};
}

// TOP asks for one body line more than iShowLines, so the 1 set here is what makes the commands
// below read "TOP n 2".
void rejectSpam(Pop3Harness& h) {
    h.f.model.settings.bEmailRejection = 1;
    h.f.model.rejectFromList = {"spam.example"};
    h.f.model.settings.iShowLines = 1;
}

struct Checked {
    std::vector<Line> lines;
    std::vector<std::string> commands;
    std::vector<std::string> left;  // subjects on the server afterwards
    std::vector<std::string> afterClose;  // sent once the server had closed
    FakePop3Server server;
};

// Runs one whole check on a fresh harness and server, so between calls only a cache that the
// caller passes again carries over. The returned server has lost its deleted messages, which lets
// its messages be the mailbox of a following check.
Checked check(const char* capabilities, HeaderCache* cache = nullptr, std::size_t packetSize = 0,
              std::vector<test::FakeMessage> messages = fiveMessages(), bool reject = true) {
    Pop3Harness h;
    rejectSpam(h);
    // Overrides the switch rejectSpam() has just turned on, so it has to come after that call.
    // With reject false the list stays filled but nothing is deleted.
    h.f.model.settings.bEmailRejection = reject;
    h.session.useHeaderCache(cache);
    Checked c;
    c.server.capabilities = capabilities;
    c.server.messages = std::move(messages);
    c.server.serve(h, packetSize);
    c.lines = h.lines();
    c.commands = c.server.received;
    c.afterClose = h.channel.takeSent();
    // Takes the text from the last "Subject: " to the end, so Subject has to be the last header
    // field. A header without one would make rfind return npos and substr throw std::out_of_range.
    for (const auto& m : c.server.messages) c.left.push_back(m.header.substr(m.header.rfind("Subject: ")));
    return c;
}

TEST(Pop3Extensions, ServersWithoutPipeliningOrUidlGetThePlainConversation) {
    // Without pipelining the session decides on a message as soon as its TOP reply is in: DELE 2
    // goes out between TOP 2 and TOP 3, not after the last TOP.
    const std::vector<std::string> plain{"CAPA",   "USER bob", "PASS secret", "STAT",  "LIST",
                                         "TOP 1 2", "TOP 2 2",  "DELE 2",     "TOP 3 2", "TOP 4 2",
                                         "DELE 4", "TOP 5 2",  "QUIT"};
    for (const char* capabilities : {kNoCapa, kPlainCapa}) {
        const Checked c = check(capabilities);
        EXPECT_EQ(c.commands, plain) << capabilities;
        EXPECT_EQ(c.server.writes.size(), plain.size()) << "one command per round trip";
    }
}

TEST(Pop3Extensions, LinesAndDeletionsAreTheSameWhateverTheServerOffers) {
    const Checked plain = check(kNoCapa);
    ASSERT_EQ(plain.left, (std::vector<std::string>{"Subject: One\r\n", "Subject: Three\r\n",
                                                     "Subject: Five\r\n"}));
    for (const char* capabilities : {kPipelining, kUidl, kBoth}) {
        const Checked c = check(capabilities);
        EXPECT_EQ(c.lines, plain.lines) << capabilities;
        EXPECT_EQ(c.left, plain.left) << capabilities;
    }
    // Replies to pipelined commands end anywhere in a packet.
    for (std::size_t packetSize : {std::size_t{1}, std::size_t{7}, std::size_t{100}}) {
        const Checked c = check(kBoth, nullptr, packetSize);
        EXPECT_EQ(c.lines, plain.lines) << "in packets of " << packetSize;
        EXPECT_EQ(c.left, plain.left) << "in packets of " << packetSize;
    }
}

// The log-in goes with the transaction's first commands; the deletions go
// in one batch with QUIT, or QUIT with the last TOP when nothing can be
// deleted.
TEST(Pop3Extensions, PipelinedCommandsGoTogetherAndTheDeletesInOneBatchWithQuit) {
    const std::vector<std::string> start{"CAPA", "USER bob", "PASS secret", "STAT", "LIST", "UIDL",
                                         "TOP 1 2", "TOP 2 2", "TOP 3 2", "TOP 4 2", "TOP 5 2"};
    const Checked rejecting = check(kBoth);
    std::vector<std::string> deleting = start;
    deleting.insert(deleting.end(), {"DELE 2", "DELE 4", "QUIT"});
    EXPECT_EQ(rejecting.commands, deleting);
    // Each number is the count of commands in one write: CAPA alone, since its reply tells whether
    // more may be sent together; USER to UIDL; the five TOPs; then DELE 2, DELE 4 and QUIT. The
    // deletes wait until the last TOP reply has been read.
    EXPECT_EQ(rejecting.server.writes, (std::vector<std::size_t>{1, 5, 5, 3}));

    const Checked keeping = check(kBoth, nullptr, 0, fiveMessages(), false);
    std::vector<std::string> quitting = start;
    quitting.push_back("QUIT");
    EXPECT_EQ(keeping.commands, quitting);
    // With rejection off no TOP reply can lead to a DELE, so QUIT joins the five TOPs (5 + 1 = 6)
    // and the fourth write falls away.
    EXPECT_EQ(keeping.server.writes, (std::vector<std::size_t>{1, 5, 6}));
    EXPECT_TRUE(keeping.afterClose.empty()) << "QUIT goes once";
    EXPECT_TRUE(rejecting.afterClose.empty());
    EXPECT_EQ(keeping.lines, check(kNoCapa, nullptr, 0, fiveMessages(), false).lines);
}

// A refused log-in ends the session at its reply, though the password and
// the transaction's first commands went with the user name.
TEST(Pop3Extensions, APipelinedLogInThatIsRefusedEndsTheSession) {
    // USER, PASS, STAT and LIST are all out when the refusal of USER arrives. QUIT follows at
    // once, and the three refusals still owed for PASS, STAT and LIST must be read without
    // counting as failures of their own, hence one entry in the tally and nothing more sent.
    Pop3Harness h;
    h.start();
    ASSERT_TRUE(h.replay(R"(
        S: +OK ready
        C: CAPA
        S: +OK
        S: USER
        S: PIPELINING
        S: .
        C: USER bob
        C: PASS secret
        C: STAT
        C: LIST
        S: -ERR no such user
        C: QUIT
        S: -ERR not logged in
        S: -ERR not logged in
        S: -ERR not logged in
    )",
                         Feeding::Whole));
    const auto lines = h.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const Line& l) {
        return l.text.find("Couldn't verify user.") != std::string::npos;
    }));
    EXPECT_EQ(h.f.tally.failures.size(), 1u);
    EXPECT_TRUE(h.channel.takeSent().empty()) << "nothing after QUIT";
}

TEST(Pop3Extensions, TopWindowsAreBoundedByTheCommandBytesInFlight) {
    // With its CRLF a TOP takes 9 bytes for messages 1 to 9 and up to 13 from message 10000 on: 81
    // + 900 + 9900 + 108000 + 195013 = 313894 bytes in all. That is more than the 262144 allowed
    // at once, so one window cannot hold them; a much smaller count would fit.
    constexpr int kMessages = 25000;  // more TOP commands than one window holds
    std::vector<test::FakeMessage> many;
    for (int i = 1; i <= kMessages; ++i) many.push_back(fakeMessage("id" + std::to_string(i), "a@b.example", "S"));
    const Checked c = check(kPipelining, nullptr, 0, many);
    EXPECT_EQ(c.server.commandsLike("TOP ").size(), static_cast<std::size_t>(kMessages));
    EXPECT_EQ(c.server.commandsLike("TOP ").back(), "TOP 25000 2");
    std::size_t bytes = 0;
    std::size_t i = 0;
    for (std::size_t w : c.server.writes) {
        std::size_t written = 0;
        for (std::size_t k = 0; k < w; ++k) written += c.commands[i++].size() + 2;
        bytes = std::max(bytes, written);
    }
    EXPECT_LE(bytes, 256u * 1024u);
    // CAPA, the log-in batch and the closing QUIT account for three writes, so more than four
    // means that the TOPs took at least two.
    EXPECT_GT(c.server.writes.size(), 4u) << "topped up, not all at once";
    EXPECT_LT(c.server.writes.size(), 10u) << "a few windows, not a write per message";
}

TEST(Pop3Extensions, AFailureInMidWindowEndsTheSessionAndDeletesNothing) {
    struct Case {
        const char* name;
        int cutAfter;
        int refused;
        std::string response;
    };
    // Both cases fail at the fifth TOP reply or right after it, when messages 2 and 4 have already
    // matched the reject list. Their DELEs are still held back for the batch after the last TOP,
    // so none has gone out, the server keeps all 8 messages, and the two are reported as not
    // confirmed.
    for (const Case& k :
         {Case{"connection cut after the fifth reply", 5, -1, "The server closed the connection."},
          Case{"TOP of message 5 refused", -1, 5, "Error: -ERR no such message"}}) {
        Pop3Harness h;
        rejectSpam(h);
        FakePop3Server server;
        server.capabilities = kPipelining;
        server.messages = fiveMessages();
        for (int i = 6; i <= 8; ++i) server.messages.push_back(fakeMessage("u", "x@y.example", "More"));
        server.cutAfterTopReplies = k.cutAfter;
        server.refusedTop = k.refused;
        server.serve(h);

        EXPECT_TRUE(server.commandsLike("DELE").empty()) << k.name;
        EXPECT_EQ(server.messages.size(), 8u) << k.name;
        EXPECT_EQ(h.mailbox().iMsgCount, 8) << k.name;
        EXPECT_EQ(h.session.deletedInSession(), 0) << k.name;
        EXPECT_EQ(h.f.currentStore.countOf(0), 8) << k.name;
        const auto lines = h.lines();
        const auto has = [&](const std::string& text) {
            return std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.text == text; });
        };
        EXPECT_TRUE(has(k.response)) << k.name;
        EXPECT_TRUE(has("Deletion not confirmed by the server!")) << k.name;
        EXPECT_EQ(h.f.tally.failures.size(), 1u) << k.name;
        EXPECT_FALSE(has("Message deleted!")) << k.name;
        EXPECT_EQ(h.channel.nextMailboxCalls, 1) << k.name;
    }
}

TEST(Pop3Extensions, AWarmCacheAsksTopOnlyForNewMessagesAndShowsTheSameLines) {
    HeaderCache cache;
    const Checked first = check(kBoth, &cache);
    std::vector<test::FakeMessage> now = first.server.messages;  // rejected ones are gone
    now.push_back(fakeMessage("u6", "dee@example.org", "Six"));

    // The reference run gets no cache: with the shared one it would store u6 first, and the warm
    // run would then have no TOP left to send.
    const Checked cold = check(kBoth, nullptr, 0, now);
    const Checked warm = check(kBoth, &cache, 0, now);
    EXPECT_EQ(warm.lines, cold.lines);
    EXPECT_EQ(warm.server.commandsLike("TOP "), (std::vector<std::string>{"TOP 4 2"}));
    EXPECT_EQ(cache.entries(), 4u) << "the two deleted messages are forgotten";

    // Without pipelining the cache saves the same TOPs.
    const Checked plainWarm = check(kUidl, &cache, 0, now);
    EXPECT_EQ(plainWarm.lines, cold.lines);
    EXPECT_TRUE(plainWarm.server.commandsLike("TOP ").empty());
}

TEST(Pop3Extensions, TheCacheFollowsTheUidlNotTheMessageNumber) {
    HeaderCache cache;
    std::vector<test::FakeMessage> three{fakeMessage("a", "ann@example.org", "A"),
                                         fakeMessage("b", "bob@example.org", "B"),
                                         fakeMessage("c", "offers@spam.example", "C")};
    check(kBoth, &cache, 0, {three[0], three[1]});
    // Another client removed "b"; "c" is now message 2 and must be rejected
    // by its own headers, not kept as "b".
    const Checked c = check(kBoth, &cache, 0, {three[0], three[2]});
    // Message 1 is answered from the cache; message 2 is fetched although the cache was filled
    // when another message had that number.
    EXPECT_EQ(c.server.commandsLike("TOP "), (std::vector<std::string>{"TOP 2 2"}));
    EXPECT_EQ(c.server.commandsLike("DELE "), (std::vector<std::string>{"DELE 2"}));
    EXPECT_EQ(c.left, (std::vector<std::string>{"Subject: A\r\n"}));
}

// One command at a time: a message the cache holds and the lists reject is
// deleted before the next message's TOP goes out, each command waiting for
// the reply before it, as without the cache.
TEST(Pop3Extensions, WithoutPipeliningEachDeleGoesBeforeTheNextTop) {
    HeaderCache cache;
    const std::vector<test::FakeMessage> three{fakeMessage("a", "ann@example.org", "A"),
                                               fakeMessage("b", "bob@example.org", "B"),
                                               fakeMessage("c", "cy@example.org", "C")};
    check(kUidl, &cache, 0, {three[0], three[2]});  // "a" and "c" go into the cache

    Pop3Harness h;
    rejectSpam(h);
    // Replaces the list the first check ran with, under which "a" and "c" were kept and so stayed
    // in the cache. Now both are rejected by their cached headers, while "b" still has to be
    // fetched.
    h.f.model.rejectFromList = {"ann@example.org", "cy@example.org"};
    h.session.useHeaderCache(&cache);
    FakePop3Server server;
    server.capabilities = kUidl;
    server.messages = three;
    server.serve(h);
    EXPECT_EQ(server.received, (std::vector<std::string>{"CAPA", "USER bob", "PASS secret", "STAT", "LIST", "UIDL",
                                                         "DELE 1", "TOP 2 2", "DELE 3", "QUIT"}));
    // Ten commands in ten writes: an answer from the cache must not let DELE 1 and TOP 2 2 go out
    // together.
    EXPECT_EQ(server.writes, std::vector<std::size_t>(server.received.size(), 1));
    ASSERT_EQ(server.messages.size(), 1u);
    EXPECT_EQ(server.messages[0].uidl, "b");
}

TEST(Pop3Extensions, Utf8IsAskedForBeforeTheLogInWhenOffered) {
    // The session can do without UTF8: accepted or refused, USER follows. The transcript stops
    // with PASS unanswered, since only the order up to the log-in is checked here.
    for (const char* reply : {"+OK", "-ERR not now"}) {
        Pop3Harness h;
        h.start();
        ASSERT_TRUE(h.replay(std::string(R"(
            S: +OK ready
            C: CAPA
            S: +OK
            S: USER
            S: UTF8
            S: .
            C: UTF8
            S: )") + reply + R"(
            C: USER bob
            S: +OK
            C: PASS secret
        )",
                             Feeding::Whole))
            << reply;
    }
}

}  // namespace
}  // namespace prv
