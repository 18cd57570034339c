/*
 * Checks the text form of the record of addresses and the day each was last answered, one "day
 * address" line apiece, as written and as read back against a current day.
 */
#include "core/session/auto_reply_record.h"

#include <gtest/gtest.h>

namespace prv {
namespace {

TEST(AutoReplyRecord, KeepsTodayAndYesterdayOnly) {
    const AutoRepliedOn sent{{"today@example.org", 500}, {"yesterday@example.org", 499},
                             {"old@example.org", 400}, {"future@example.org", 501}};
    const std::string text = writeAutoReplyRecord(sent, 500);
    EXPECT_EQ(text, "500 today@example.org\n499 yesterday@example.org\n");
    EXPECT_EQ(readAutoReplyRecord(text, 500),
              (AutoRepliedOn{{"today@example.org", 500}, {"yesterday@example.org", 499}}));
    EXPECT_EQ(readAutoReplyRecord(text, 501), (AutoRepliedOn{{"today@example.org", 500}})) << "a day later";
}

TEST(AutoReplyRecord, SkipsLinesThatAreNotOurs) {
    const std::string text =
        "500 a@example.org\n"
        "500\n"
        "x500 b@example.org\n"
        "500 C@Example.org\n"
        "500 d@example.org extra\n"
        "500 e@exa\rmple.org\n"
        "499 a@example.org\n"
        "500 f@example.org";
    EXPECT_EQ(readAutoReplyRecord(text, 500),
              (AutoRepliedOn{{"a@example.org", 500}, {"f@example.org", 500}}));
}

}  // namespace
}  // namespace prv
