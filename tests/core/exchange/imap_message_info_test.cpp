/*
 * Checks how the raw facts of one IMAP message become the fields shown to the user, and how many
 * bytes of text are worth fetching for a given number of lines. Each test builds its facts from a
 * header and an optional text start.
 */
#include "core/exchange/imap_mailbox_check.h"

#include <gtest/gtest.h>

namespace prv {
namespace {

ImapMessageFacts facts(std::string header, std::string text = {}) {
    ImapMessageFacts f;
    f.uid = 1;
    f.size = 1234;
    f.internalDate = "17-Jul-2026 09:30:00 +0000";
    f.header = std::move(header);
    f.textStart = std::move(text);
    return f;
}

// What the header fields become: the sender with its address, the To names
// joined by ";", Cc and Bcc names above the text's lines.
TEST(ImapMessageInfo, TheFieldsTheRecorderShows) {
    const auto info = exchangeMessageInfo(
        facts("From: =?ISO-8859-1?Q?J=F6rg?= <joerg@example.org>\r\n"
              "To: \"Doe, Ann\" <ann@example.com>, bob@example.com,\r\n (team) Carl <carl@example.com>\r\n"
              "Cc: Dee <dee@example.com>\r\nBcc: eve@example.com\r\nSubject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?=\r\n\r\n",
              "Hello,\r\nsecond line\r\n"),
        true);
    EXPECT_EQ(info.sender, "J\xC3\xB6rg <joerg@example.org>");
    EXPECT_EQ(info.to, "Doe, Ann;bob@example.com;(team) Carl");
    EXPECT_EQ(info.subject, "=?UTF-8?Q?Gr=C3=BC=C3=9Fe?=");  // decoded by the recorder
    EXPECT_EQ(info.size, 1234);
    // The header has no Date field, yet a date must be there.
    EXPECT_FALSE(info.date.empty());
    ASSERT_TRUE(info.body.has_value());
    // The comma inside the quoted "Doe, Ann" did not split the To list above; here the Cc and Bcc
    // lines come before the text.
    EXPECT_EQ(*info.body, (std::vector<std::string>{"BC: Dee", "BCC: eve@example.com", "Hello,", "second line"}));
    EXPECT_NE(info.replyHeader.find("From: "), std::string::npos);
}

TEST(ImapMessageInfo, MissingFieldsAreEmptyAndNoBodyUnlessWanted) {
    const auto info = exchangeMessageInfo(facts("Subject: x\r\n\r\n", "text\r\n"), false);
    EXPECT_EQ(info.sender, "");
    EXPECT_EQ(info.to, "");
    EXPECT_FALSE(info.body.has_value());
    // An address without a name is shown bare, without its angle brackets. A body that is wanted
    // but has no text is present and empty, not nullopt.
    const auto bare = exchangeMessageInfo(facts("From: <only@example.org>\r\n\r\n"), true);
    EXPECT_EQ(bare.sender, "only@example.org");
    EXPECT_EQ(*bare.body, std::vector<std::string>{});
}

TEST(ImapMessageInfo, TextBytesGrowWithTheLinesShown) {
    EXPECT_EQ(imapTextBytes(0), 0u);
    EXPECT_LT(imapTextBytes(1), imapTextBytes(9));
    // However many lines are asked for, the amount stops at 64 KiB.
    EXPECT_EQ(imapTextBytes(100000), 64u * 1024);
}

}  // namespace
}  // namespace prv
