// What a server may send is bounded: a reply line is cut at its limit and a
// multi-line reply as a whole, however the bytes are split.
#include <gtest/gtest.h>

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

TEST(Pop3Bounds, AListBeyondItsLimitFailsTheMailbox) {
    Pop3Harness h;
    h.start();
    ASSERT_TRUE(h.replay(std::string(kLogIn) + "S: +OK 3 30\nC: LIST\n", test::Feeding::Whole));
    h.session.receive("+OK\r\n");
    std::string lines;
    for (int i = 0; i < 100000; ++i) lines += "1 " + std::to_string(i) + "0000000000000000000000\r\n";
    for (int round = 0; round * lines.size() <= kMaxMultiLineReply; ++round) {
        inPackets(lines, [&](std::string_view p) { h.session.receive(p); });
    }
    EXPECT_TRUE(h.channel.takeSent().empty()) << "still waiting for the end";
    h.session.receive(".\r\n");
    EXPECT_EQ(h.channel.takeSent(), (std::vector<std::string>{"QUIT"}));
    EXPECT_EQ(h.lines().at(2), (Line{"Couldn't size list.", 10000}));
    EXPECT_EQ(h.lines().at(3), (Line{"Error: The server's reply is too long.", 10000}));
    EXPECT_EQ(h.f.currentStore.size(), 0);
}

}  // namespace
}  // namespace prv
