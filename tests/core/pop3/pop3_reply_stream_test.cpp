/*
 * Checks how a stream of server bytes is cut into replies. Expected replies are queued with
 * expect() in the order of their commands, bytes come in through append(), and next() hands out
 * each finished reply with its tag until none is complete. The queue order matters, because the
 * shape queued for a reply tells whether a positive one ends at its first line or at a final dot.
 * Dropped and oversized replies are covered too.
 */
#include "core/pop3/pop3_reply_stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace prv {
namespace {

constexpr int kStat = 1, kList = 2, kUidl = 3, kQuit = 4;

std::vector<std::pair<int, std::string>> takeAll(Pop3ReplyStream& s) {
    std::vector<std::pair<int, std::string>> out;
    while (auto r = s.next()) out.emplace_back(r->tag, r->text);
    return out;
}

void expectFour(Pop3ReplyStream& s) {
    s.expect(kStat, ReplyShape::Line, 6);
    s.expect(kList, ReplyShape::MultiLine, 6);
    s.expect(kUidl, ReplyShape::MultiLine, 6);
    s.expect(kQuit, ReplyShape::Line, 6);
}

// An empty list ends right after its status line; "-ERR" to a command of a
// multi-line reply is one line; a bare CR is part of its line.
const std::string kReplies = "+OK 0 0\r\n+OK\r\n.\r\n-ERR no\rids\r\r\n+OK bye\r\n";
const std::vector<std::pair<int, std::string>> kExpected{
    {kStat, "+OK 0 0\r\n"}, {kList, "+OK\r\n.\r\n"}, {kUidl, "-ERR no\rids\r\r\n"}, {kQuit, "+OK bye\r\n"}};

TEST(Pop3ReplyStream, CutsRepliesInOrderWhereverThePacketsSplit) {
    // Both ends are included, so one of the two appends is empty at 0 and at the full length.
    for (std::size_t at = 0; at <= kReplies.size(); ++at) {
        Pop3ReplyStream s(64, 1024);
        expectFour(s);
        std::vector<std::pair<int, std::string>> got;
        s.append(kReplies.substr(0, at));
        for (auto& r : takeAll(s)) got.push_back(r);
        s.append(kReplies.substr(at));
        for (auto& r : takeAll(s)) got.push_back(r);
        EXPECT_EQ(got, kExpected) << "split at " << at;
        EXPECT_FALSE(s.owes());
        EXPECT_EQ(s.bytesInFlight(), 0u);
    }
    Pop3ReplyStream s(64, 1024);
    expectFour(s);
    std::vector<std::pair<int, std::string>> got;
    for (char c : kReplies) {
        s.append(std::string(1, c));
        for (auto& r : takeAll(s)) got.push_back(r);
    }
    EXPECT_EQ(got, kExpected) << "byte by byte";
}

TEST(Pop3ReplyStream, DroppedRepliesAreReadAndSkipped) {
    Pop3ReplyStream s(64, 1024);
    s.expect(kList, ReplyShape::MultiLine, 6);
    // Drops only what is owed at this moment; the reply to QUIT, queued afterwards, is still
    // handed out.
    s.dropOwed();
    s.expect(kQuit, ReplyShape::Line, 6);
    s.append("+OK\r\n1 20\r\n.\r\n+OK bye\r\n");
    EXPECT_EQ(takeAll(s), (std::vector<std::pair<int, std::string>>{{kQuit, "+OK bye\r\n"}}));
}

TEST(Pop3ReplyStream, ARepliesBeyondTheLimitStopTheStream) {
    Pop3ReplyStream lines(16, 1024);
    lines.expect(kStat, ReplyShape::Line, 6);
    // 17 bytes against a limit of 16 are enough; the stream does not wait for a line end.
    lines.append(std::string(17, 'x'));
    EXPECT_FALSE(lines.next());
    EXPECT_TRUE(lines.overflowed());

    Pop3ReplyStream multi(16, 64);
    multi.expect(kList, ReplyShape::MultiLine, 6);
    // 5 + 60 + 2 = 67 bytes without a final dot, past the second limit of 64.
    multi.append("+OK\r\n" + std::string(60, 'y') + "\r\n");
    EXPECT_FALSE(multi.next());
    EXPECT_TRUE(multi.overflowed());
}

}  // namespace
}  // namespace prv
