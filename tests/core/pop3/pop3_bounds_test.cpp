// What a server may send is bounded: a reply line is cut at its limit and a
// multi-line reply as a whole, however the bytes are split.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/pop3/multiline_response.h"
#include "tests/core/pop3/pop3_harness.h"

namespace prv {
namespace {

using test::Line;
using test::Pop3Harness;

// Feeds the bytes in packets as the socket delivers them.
template <class Sink>
void inPackets(std::string_view bytes, Sink&& sink, std::size_t packet = 8192) {
    for (std::size_t at = 0; at < bytes.size(); at += packet) sink(bytes.substr(at, packet));
}

TEST(ReplyBufferTest, ALineWithoutEndIsCutAndTheRestSkipped) {
    struct Case {
        const char* name;
        std::size_t packet;
    };
    for (const Case c : {Case{"packets", 8192}, Case{"single bytes", 1}, Case{"odd packets", 4099}}) {
        ReplyBuffer buffer(1000);
        std::size_t largest = 0;
        bool ready = false;
        const std::string endless(20000, 'x');
        inPackets(endless, [&](std::string_view p) {
            ready = buffer.append(p) || ready;
            largest = std::max(largest, buffer.size());
        }, c.packet);
        EXPECT_FALSE(ready) << c.name;
        EXPECT_LE(largest, 1000u + c.packet) << c.name;
        EXPECT_LE(buffer.size(), 1000u) << c.name;
        // The line end arrives split across two packets.
        EXPECT_FALSE(buffer.append("yyy\r")) << c.name;
        ASSERT_TRUE(buffer.append("\nnext")) << c.name;
        EXPECT_EQ(buffer.take(), std::string(1000, 'x') + std::string(kCutMark) + "\r\nnext") << c.name;
        EXPECT_TRUE(buffer.append("+OK\r\n")) << c.name;
        EXPECT_EQ(buffer.take(), "+OK\r\n") << c.name;
    }
}

TEST(ReplyBufferTest, LinesWithinTheLimitPassWhole) {
    ReplyBuffer buffer(10);
    EXPECT_FALSE(buffer.append("+OK 1234"));
    EXPECT_TRUE(buffer.append("5\r\n"));
    EXPECT_EQ(buffer.take(), "+OK 12345\r\n");
}

TEST(MultiLineResponseTest, AnEndlessReplyStaysWithinItsLimit) {
    MultiLineResponse response(10000);
    const std::string line = "1 120\r\n";
    for (int i = 0; i < 5000; ++i) {
        EXPECT_FALSE(response.append(line));
        ASSERT_LE(response.text().size(), 10000u);
    }
    EXPECT_TRUE(response.cut());
    // The terminator, split, still ends it; the kept lines end as a reply.
    EXPECT_FALSE(response.append("2 9\r\n."));
    EXPECT_TRUE(response.append("\r\n"));
    EXPECT_TRUE(response.text().ends_with("1 120\r\n.\r\n"));
    EXPECT_LE(response.text().size(), 10000u + 3);
}

TEST(MultiLineResponseTest, ATerminatorJustPastTheLimitEndsTheCutReply) {
    MultiLineResponse response(12);
    EXPECT_TRUE(response.append("+OK\r\n1 2\r\n3 4\r\n.\r\n"));
    EXPECT_TRUE(response.cut());
    EXPECT_EQ(response.text(), "+OK\r\n1 2\r\n.\r\n");
    MultiLineResponse fits(100);
    EXPECT_TRUE(fits.append("+OK\r\n1 2\r\n.\r\n"));
    EXPECT_FALSE(fits.cut());
}

// A packet far beyond the limit that ends inside a line leaves no more than
// the limit held; the line still counts once it ends, and a "." at its end
// is not taken for the terminator.
TEST(MultiLineResponseTest, AnUnfinishedLineBeyondTheLimitIsNotHeld) {
    MultiLineResponse response(100);
    response.bound(2, MultiLineResponse::kUnbounded);
    EXPECT_FALSE(response.append("+OK\r\n1 2\r\n" + std::string(1000, '.')));
    EXPECT_LE(response.size(), 100u + 2);
    EXPECT_FALSE(response.append("\r\n"));
    EXPECT_FALSE(response.tooLong());
    EXPECT_TRUE(response.append(".\r\n"));
    EXPECT_TRUE(response.cut());
    EXPECT_EQ(response.text(), "+OK\r\n1 2\r\n.\r\n");

    MultiLineResponse listing(100);
    listing.bound(2, MultiLineResponse::kUnbounded);
    EXPECT_FALSE(listing.append("+OK\r\n1 2\r\n" + std::string(1000, 'x')));
    EXPECT_FALSE(listing.append("\r\n3 4\r\n"));
    EXPECT_TRUE(listing.tooLong());
}

constexpr const char* kLogIn = "S: +OK\nC: CAPA\nS: -ERR\nC: USER bob\nS: +OK\nC: PASS secret\nS: +OK\nC: STAT\n";

TEST(Pop3Bounds, AnOverlongErrorLineIsShownCut) {
    Pop3Harness h;
    h.start();
    ASSERT_TRUE(h.replay(kLogIn, test::Feeding::Whole));
    inPackets("-ERR " + std::string(3 * kMaxReplyLine, 'z') + "\r\n",
              [&](std::string_view p) { h.session.receive(p); });
    const std::vector<Line> lines = h.lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.at(2).text, "Couldn't retreive mailbox status.");
    EXPECT_TRUE(lines.at(3).text.ends_with(kCutMark)) << lines.at(3).text.substr(0, 40);
    EXPECT_LE(lines.at(3).text.size(), kMaxReplyLine + 20);
}

// Logged in to a server with these capabilities, whose STAT reply follows.
std::string logInWith(std::string_view capabilities) {
    std::string t = "S: +OK\nC: CAPA\nS: +OK\n";
    for (std::size_t at = 0; at < capabilities.size();) {
        const std::size_t end = capabilities.find(' ', at);
        t += "S: " + std::string(capabilities.substr(at, end - at)) + "\n";
        at = end == std::string_view::npos ? capabilities.size() : end + 1;
    }
    const bool pipelined = capabilities.find("PIPELINING") != std::string_view::npos;
    const bool uidl = capabilities.find("UIDL") != std::string_view::npos;
    if (!pipelined) return t + "S: .\nC: USER bob\nS: +OK\nC: PASS secret\nS: +OK\nC: STAT\n";
    // The log-in and the transaction's first commands go in one write.
    return t + "S: .\nC: USER bob\nC: PASS secret\nC: STAT\nC: LIST\n" + (uidl ? "C: UIDL\n" : "") +
           "S: +OK\nS: +OK\n";
}

// An endless listing or header is not read to its end: once LIST or UIDL
// gives more lines than STAT's count, or TOP runs far past the size LIST
// gave, the session sends QUIT and reads no more, whether its commands went
// one at a time or ahead of their replies.
TEST(Pop3Bounds, AnEndlessReplyEndsTheSessionAtItsBound) {
    constexpr const char* kStat = "+OK 2 300\r\n";
    constexpr const char* kList = "+OK\r\n1 100\r\n2 200\r\n.\r\n";
    constexpr std::size_t kPacket = 8192;
    struct Case {
        const char* name;
        const char* capabilities;
        std::string before;  // the transcript after the log-in
        std::string start;   // the replies' bytes before the endless part
        std::string endless;  // sent again and again
        const char* failure;
        std::size_t mostRead;
    };
    const std::string topSent = "S: +OK 2 300\nC: LIST\nS: +OK\nS: 1 100\nS: 2 200\nS: .\nC: TOP 1 1\n";
    // Twice the listed size and a line's room, and the packet that passed them.
    const std::size_t topBound = 2 * 100 + kMaxReplyLine + kPacket;
    const Case cases[] = {
        {"LIST", "USER", "S: +OK 2 300\nC: LIST\n", "+OK\r\n", "1 100\r\n", "Couldn't size list.", kPacket},
        {"LIST pipelined", "USER PIPELINING", "", std::string(kStat) + "+OK\r\n", "1 100\r\n",
         "Couldn't size list.", kPacket},
        {"UIDL", "USER UIDL", "S: +OK 2 300\nC: LIST\nS: +OK\nS: 1 100\nS: 2 200\nS: .\nC: UIDL\n", "+OK\r\n",
         "1 u\r\n", "Couldn't size list.", kPacket},
        {"UIDL pipelined", "USER UIDL PIPELINING", "", std::string(kStat) + kList + "+OK\r\n", "1 u\r\n",
         "Couldn't size list.", kPacket},
        {"TOP", "USER", topSent, "+OK\r\n", "X-Filler: 0123456789\r\n",
         "Couldn't retrieve headers. (TOP problem?)", topBound},
        // The line's first packet went with the status line.
        {"TOP, a line without end", "USER", topSent, "+OK\r\nSubject: ", "xxxxxxxxxx",
         "Couldn't retrieve headers. (TOP problem?)", topBound + kPacket},
        {"TOP pipelined", "USER PIPELINING", "", std::string(kStat) + kList + "+OK\r\n",
         "X-Filler: 0123456789\r\n", "Couldn't retrieve headers. (TOP problem?)", topBound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pop3Harness h;
        h.start();
        ASSERT_TRUE(h.replay(logInWith(c.capabilities) + c.before, test::Feeding::Whole));
        std::string stream = c.start;
        std::size_t read = 0;
        std::vector<std::string> sent;
        // QUIT may have gone with the last TOP already: the session's end is its error line.
        const auto ended = [&h] {
            const std::vector<Line> lines = h.lines();
            return std::any_of(lines.begin(), lines.end(), [](const Line& l) {
                return l.text == "Error: The server's reply is too long.";
            });
        };
        while (!ended() && read < 4 * kMaxMultiLineReply) {
            while (stream.size() < kPacket) stream += c.endless;
            h.session.receive(std::string_view(stream).substr(0, kPacket));
            stream.erase(0, kPacket);
            read += kPacket;
            for (std::string& line : h.channel.takeSent()) sent.push_back(std::move(line));
        }
        EXPECT_LE(read, c.mostRead);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), "QUIT");
        const std::vector<Line> lines = h.lines();
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines.at(2), (Line{c.failure, 10000}));
        EXPECT_EQ(lines.at(3), (Line{"Error: The server's reply is too long.", 10000}));
        // Nothing more is read or said.
        h.session.receive(stream);
        EXPECT_TRUE(h.channel.takeSent().empty());
    }
}

// A list of more bytes than its limit, within STAT's count, ends the session
// as soon as it passes the limit.
TEST(Pop3Bounds, AListBeyondItsLimitFailsTheMailbox) {
    Pop3Harness h;
    h.start();
    ASSERT_TRUE(h.replay(std::string(kLogIn) + "S: +OK 10000000 30\nC: LIST\n", test::Feeding::Whole));
    h.session.receive("+OK\r\n");
    std::string lines;
    for (int i = 0; i < 100000; ++i) lines += "1 " + std::to_string(i) + "0000000000000000000000\r\n";
    std::size_t read = 0;
    std::vector<std::string> sent;
    while (sent.empty() && read <= 2 * kMaxMultiLineReply) {
        inPackets(lines, [&](std::string_view p) { h.session.receive(p); });
        read += lines.size();
        sent = h.channel.takeSent();
    }
    EXPECT_LE(read, kMaxMultiLineReply + lines.size());
    EXPECT_EQ(sent, (std::vector<std::string>{"QUIT"}));
    EXPECT_EQ(h.lines().at(2), (Line{"Couldn't size list.", 10000}));
    EXPECT_EQ(h.lines().at(3), (Line{"Error: The server's reply is too long.", 10000}));
    EXPECT_EQ(h.f.currentStore.size(), 0);
}

}  // namespace
}  // namespace prv
