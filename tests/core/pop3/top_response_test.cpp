/*
 * Feeds complete TOP responses, from the +OK line to the final dot, to readTopResponse() and
 * checks the header fields and body lines it returns. A missing field is an empty optional, and a
 * found one keeps the blank after its colon. The second argument limits the body lines.
 */
#include "core/pop3/top_response.h"

#include <gtest/gtest.h>

namespace prv {
namespace {

// "X-Subject" and "Reply-To" contain wanted names but must not match, and the "From:" after the
// empty line must not replace the one in the header.
TEST(TopResponse, FieldsAreFoundWithoutRegardToCaseAtALineStart) {
    const TopResponse top = readTopResponse(
        "+OK\r\n"
        "Reply-To: not@to\r\n"
        "X-Subject: not the subject\r\n"
        "from: a@b\r\n"
        "SUBJECT: Hi\r\n"
        "tO: c@d\r\n"
        "dAtE: Mon\r\n"
        "\r\n"
        "From: a body line\r\n"
        ".\r\n",
        0);
    EXPECT_EQ(top.from, " a@b");
    EXPECT_EQ(top.subject, " Hi");
    EXPECT_EQ(top.to, " c@d");
    EXPECT_EQ(top.date, " Mon");
}

TEST(TopResponse, BodyLinesNeverStandInForMissingFields) {
    const TopResponse top =
        readTopResponse("+OK\r\nSubject: x\r\n\r\nFrom: forwarded@x\r\nTo: y\r\n.\r\n", 5);
    EXPECT_FALSE(top.from.has_value());
    EXPECT_FALSE(top.to.has_value());
    EXPECT_FALSE(top.date.has_value());
    EXPECT_EQ(top.bodyLines, (std::vector<std::string>{"From: forwarded@x", "To: y"}));
}

// Unfolding removes only the line break, so the blank or tab that starts a continuation stays.
// Continuations of other fields and of the second Subject are dropped with them.
TEST(TopResponse, FoldedFieldsAreUnfoldedAndTheFirstOccurrenceCounts) {
    const TopResponse top = readTopResponse(
        "+OK\r\n"
        "Subject: one\r\n"
        " two\r\n"
        "\tthree\r\n"
        "X-Other: x\r\n"
        " not subject\r\n"
        "Subject: second\r\n"
        " also not\r\n"
        "Date: Mon,\r\n"
        "  1 Jan 2024\r\n"
        ".\r\n",
        0);
    EXPECT_EQ(top.subject, " one two\tthree");
    EXPECT_EQ(top.date, " Mon,  1 Jan 2024");
}

TEST(TopResponse, LongValuesAreKeptAndOnlyCutFarBeyondTheLineLimit) {
    const std::string longSubject(2000, 's');
    TopResponse top = readTopResponse("+OK\r\nSubject: " + longSubject + "\r\n.\r\n", 0);
    EXPECT_EQ(top.subject, " " + longSubject);

    const std::string huge(kMaxFieldValue * 2, 'h');
    // The first line alone is twice the maximum and the continuation adds as much again, yet the
    // result is cut to exactly kMaxFieldValue.
    top = readTopResponse("+OK\r\nSubject: " + huge + "\r\n " + huge + "\r\n.\r\n", 0);
    ASSERT_TRUE(top.subject.has_value());
    EXPECT_EQ(top.subject->size(), kMaxFieldValue);
}

TEST(TopResponse, BodyLinesStopAtTheLimitOrTheFinalDot) {
    const std::string response =
        "+OK\r\nFrom: a\r\n\r\nline 1\r\n..dotted\r\n\r\nline 4\r\n.\r\n";
    EXPECT_TRUE(readTopResponse(response, 0).bodyLines.empty());
    EXPECT_EQ(readTopResponse(response, 2).bodyLines,
              (std::vector<std::string>{"line 1", ".dotted"}));
    // The limit of 9 exceeds the four lines there are, so the final dot ends the body. "..dotted"
    // loses its stuffed dot, and the empty line counts as a line.
    EXPECT_EQ(readTopResponse(response, 9).bodyLines,
              (std::vector<std::string>{"line 1", ".dotted", "", "line 4"}));
    // A header without its empty line has no body.
    EXPECT_TRUE(readTopResponse("+OK\r\nFrom: a\r\n.\r\n", 3).bodyLines.empty());
}

TEST(TopResponse, OneLineTurnsLineBreaksTabsAndNulIntoBlanks) {
    using namespace std::string_literals;
    // CR and LF each become a blank, hence two after "a". The s suffix keeps the text beyond the
    // NUL.
    EXPECT_EQ(asOneLine("a\r\nb\tc\0d"s), "a  b c d");
}

}  // namespace
}  // namespace prv
