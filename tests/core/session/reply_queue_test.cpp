/*
 * Checks the in-memory queue of outgoing mail: add turns down unusable input, and popFront removes
 * the first mail. Recipients and texts are separate lists joined only by their index, so both must
 * always change together.
 */
#include <gtest/gtest.h>

#include "core/session/check_tally.h"

namespace prv {
namespace {

using namespace std::string_literals;

TEST(ReplyQueue, RefusesRecipientsThatCouldBreakTheirCommandLine) {
    ReplyQueue q;
    EXPECT_FALSE(q.add("a@example.org\r\nRCPT TO:<x@evil>", "Subject: no\r\n"));
    EXPECT_FALSE(q.add("a@example.org\nx", "Subject: no\r\n"));
    EXPECT_FALSE(q.add("a@example.org\rx", "Subject: no\r\n"));
    // The s suffix keeps the bytes behind the NUL. As a plain C string the recipient would end
    // there and look like a valid address.
    EXPECT_FALSE(q.add("a@example.org\0x"s, "Subject: no\r\n"));
    EXPECT_FALSE(q.add("a@example.org", "Subject: no\0\r\n"s));
    EXPECT_TRUE(q.empty());

    // A reply text is many lines; only the recipient must be one.
    EXPECT_TRUE(q.add("Alice <a@example.org>", "Subject: no\r\n\r\nGo away.\r\n"));
    EXPECT_EQ(q.size(), 1u);
}

TEST(ReplyQueue, PopFrontKeepsRecipientsAndTextsPaired) {
    ReplyQueue q;
    q.add("a@x", "one");
    q.add("b@x", "two");
    q.popFront();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q.recipients[0], "b@x");
    EXPECT_EQ(q.texts[0], "two");
    q.popFront();
    q.popFront();  // nothing left: no effect
    EXPECT_TRUE(q.empty());
    EXPECT_TRUE(q.texts.empty());
}

}  // namespace
}  // namespace prv
