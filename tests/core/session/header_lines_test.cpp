#include "core/session/header_lines.h"

#include <gtest/gtest.h>

#include "tests/core/session/recording_sink.h"

namespace prv {
namespace {

TEST(HeaderLines, AppendAndReplaceTellTheWindowWhichLine) {
    test::RecordingSink sink;
    HeaderLines lines;
    lines.setSink(&sink);
    lines.post("Home  ( Logging in... )", mailboxLineCode(0));
    lines.post(" ", mailboxLineCode(0));
    lines.post("From:\tA", mailboxLineCode(0) + 1);
    lines.post("Home  ( 1 message )", 99999, 0);  // the code of a replaced line stays

    EXPECT_EQ(sink.refreshed, (std::vector<int>{-1, -1, -1, 0}));
    EXPECT_EQ(lines.texts(), (std::vector<std::string>{"Home  ( 1 message )", " ", "From:\tA"}));
    EXPECT_EQ(lines.codes(), (std::vector<int>{10000, 10000, 10001}));
}

TEST(HeaderLines, ReplacingALineThatDoesNotExistChangesNothing) {
    test::RecordingSink sink;
    HeaderLines lines;
    lines.setSink(&sink);
    lines.post("a", 10000);
    lines.post("b", 10000, 1);
    EXPECT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.text(0), "a");
    EXPECT_EQ(sink.refreshed, (std::vector<int>{-1}));
}

TEST(HeaderLines, ClearEmptiesBothListsAndTheWindow) {
    test::RecordingSink sink;
    HeaderLines lines;
    lines.post("before the window exists", 10000);  // no sink: nothing to tell
    lines.setSink(&sink);
    lines.clear();
    EXPECT_EQ(lines.size(), 0);
    EXPECT_TRUE(lines.codes().empty());
    EXPECT_EQ(sink.cleared, 1);
    EXPECT_EQ(mailboxLineCode(2), 30000);
}

}  // namespace
}  // namespace prv
