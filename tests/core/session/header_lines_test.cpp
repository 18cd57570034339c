/*
 * Checks the list of lines shown in the main window and the calls it makes to its sink. Each line
 * has a text and a code, and the code ties it to a mailbox or to one of its messages: 10000 *
 * (mailbox + 1), plus message + 1 for a message line. Posting without an index appends, posting
 * with one replaces.
 */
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

    // An append is told as -1 and a replacement as the index of the line, here 0.
    EXPECT_EQ(sink.refreshed, (std::vector<int>{-1, -1, -1, 0}));
    EXPECT_EQ(lines.texts(), (std::vector<std::string>{"Home  ( 1 message )", " ", "From:\tA"}));
    EXPECT_EQ(lines.codes(), (std::vector<int>{10000, 10000, 10001}));
}

// Lines share their storage: replacing one or renumbering the owners after
// deletions leaves every other line's text as it was, and a code that names
// no owner stays the line's own.
TEST(HeaderLines, ReplacingAndRenumberingKeepTheOtherLines) {
    HeaderLines lines;
    lines.post("Home  ( 3 messages )", mailboxLineCode(0));
    for (int k = 0; k < 3; ++k) lines.postMessageLine("Subject:\t" + std::string(100 + k, 'a' + k), 0, k);
    lines.post("Deleting message...", mailboxLineCode(0));
    lines.post("status", 7);
    lines.post("older status", -2);
    lines.postMessageLine("From:\tB", 1, 0);

    lines.post("Message deleted!", 12345, 4);
    // Message 0 of mailbox 0 goes: its line falls back from 10001 to the mailbox's own 10000,
    // messages 1 and 2 move from 10002 and 10003 to 10001 and 10002, and the 20001 of mailbox 1
    // stays.
    lines.messagesRemoved(0, {0});

    const std::vector<std::string> expected = {
        "Home  ( 3 messages )", "Subject:\t" + std::string(100, 'a'), "Subject:\t" + std::string(101, 'b'),
        "Subject:\t" + std::string(102, 'c'), "Message deleted!", "status", "older status", "From:\tB"};
    EXPECT_EQ(lines.texts(), expected);
    EXPECT_EQ(lines.codes(), (std::vector<int>{10000, 10000, 10001, 10002, 10000, 7, -2, 20001}));
    // Code 7 splits into mailbox -1 and message 6, as 10000 * 0 + 6 + 1 = 7; no mailbox has that
    // number, so renumbering passes it by.
    EXPECT_EQ(lines.owner(5), (LineOwner{-1, 6}));
    EXPECT_EQ(lines.owner(2), (LineOwner{0, 0}));
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines.textSize(i), expected[static_cast<std::size_t>(i)].size());
    }
}

TEST(HeaderLines, ReplacingALineThatDoesNotExistChangesNothing) {
    test::RecordingSink sink;
    HeaderLines lines;
    lines.setSink(&sink);
    lines.post("a", 10000);
    // With one line only index 0 exists; the post to index 1 must neither append nor reach the
    // sink.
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
