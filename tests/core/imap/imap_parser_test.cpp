/*
 * Feeds literal bytes to the IMAP parsing layers, a layer at a time, and compares the results with
 * values written out by hand. The reader cuts a byte stream into raw responses, the cursor splits
 * one raw response into tokens, and the response parser sorts its start into kind, tag, status,
 * codes and text. Cursor and parser get raw responses built by hand, so they are tested without
 * the reader. Modified UTF-7 names, quoting and UID sets are tested apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/imap/imap_command.h"
#include "core/imap/imap_cursor.h"
#include "core/imap/imap_response.h"
#include "core/imap/imap_response_reader.h"
#include "core/imap/modified_utf7.h"

namespace prv {
namespace {

struct Framed {
    std::string bytes;
    std::size_t literals;
    bool operator==(const Framed&) const = default;
};

std::vector<Framed> frame(std::string_view input, bool byteByByte, ImapResponseReader::Status* last = nullptr,
                          ImapLimits limits = {}) {
    ImapResponseReader reader(limits);
    std::vector<Framed> out;
    ImapRawResponse raw;
    ImapResponseReader::Status status = ImapResponseReader::Status::NeedMore;
    // One append can complete several responses or none, so the reader is emptied after each. The
    // loop leaves in status what stopped it, NeedMore or a refusal, and that is what last
    // receives.
    const auto drain = [&] {
        while ((status = reader.next(raw)) == ImapResponseReader::Status::Ready) {
            out.push_back({raw.bytes, raw.literals.size()});
        }
    };
    if (byteByByte) {
        for (char c : input) {
            reader.append(std::string_view(&c, 1));
            drain();
        }
    } else {
        reader.append(input);
        drain();
    }
    if (last) *last = status;
    return out;
}

TEST(ImapResponseReader, CutsResponsesAtLineEndsOutsideLiterals) {
    struct Case {
        const char* name;
        std::string input;
        std::vector<Framed> expected;
    };
    // The bytes keep the CR LF before and inside a literal and lose the one that ends the
    // response. In the second case {5} covers a, CR, LF, b, CR, so the lone CR before FLAGS
    // belongs to the literal.
    const Case cases[] = {
        {"two lines", "* OK a\r\na1 OK b\r\n", {{"* OK a", 0}, {"a1 OK b", 0}}},
        {"a literal holding line ends", "* 1 FETCH (BODY[] {5}\r\na\r\nb\r FLAGS ())\r\n",
         {{"* 1 FETCH (BODY[] {5}\r\na\r\nb\r FLAGS ())", 1}}},
        {"two literals and a literal8", "* LIST () {1}\r\n/ {2}\r\nab ~{1}\r\n\n\r\n",
         {{"* LIST () {1}\r\n/ {2}\r\nab ~{1}\r\n\n", 3}}},
        {"an empty literal", "* X {0}\r\n\r\n", {{"* X {0}\r\n", 1}}},
        {"a bare LF ends a line too", "* OK a\n* OK b\r\n", {{"* OK a", 0}, {"* OK b", 0}}},
        {"an unfinished line waits", "* OK a\r\n* OK b", {{"* OK a", 0}}},
        {"braces inside a line are text", "* OK {5} is not a literal here\r\n",
         {{"* OK {5} is not a literal here", 0}}},
    };
    for (const Case& c : cases) {
        for (bool byByte : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byByte ? ", byte by byte" : ", whole"));
            EXPECT_EQ(frame(c.input, byByte), c.expected);
        }
    }
}

TEST(ImapResponseReader, StopsAtTheFirstBoundPassed) {
    // Bounds for one line, one literal and one whole response. In the last case each line and
    // literal is small enough, but 10 + 30 + 37 + 37 + 7 = 121 bytes are in when a fourth literal
    // of 30 is announced, which would make 151, over 128.
    const ImapLimits small{64, 32, 128};
    struct Case {
        const char* name;
        std::string input;
    };
    const Case cases[] = {
        {"a line without end", std::string(65, 'x')},
        {"a literal announced too big", "* 1 FETCH (BODY[] {33}\r\n"},
        {"a literal too big for a 64-bit count", "* 1 FETCH (BODY[] {99999999999999999999999}\r\n"},
        {"a response of many literals", "* X {30}\r\n" + std::string(30, 'a') + " {30}\r\n" + std::string(30, 'a') +
                                            " {30}\r\n" + std::string(30, 'a') + " {30}\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImapResponseReader::Status status;
        // Fed byte by byte, the status read is the one after the last byte: a reader that refused
        // earlier must go on refusing.
        EXPECT_TRUE(frame(c.input, true, &status, small).empty());
        EXPECT_EQ(status, ImapResponseReader::Status::TooLong);
    }
    // Within the bounds the same shapes pass.
    ImapResponseReader::Status status;
    EXPECT_EQ(frame("* 1 FETCH (BODY[] {32}\r\n" + std::string(32, 'a') + ")\r\n", false, &status, small).size(), 1u);
}

// Spells the cursor's tokens as one string: A: and S: mark atoms and strings, and a space follows
// each token. An error ends the string at once, without that space. The literals are passed in
// because no reader ran to find them.
std::string tokens(std::string_view bytes, std::vector<ImapLiteral> literals = {}) {
    ImapRawResponse raw{std::string(bytes), std::move(literals)};
    ImapCursor cursor(raw);
    std::string out;
    for (ImapToken t = cursor.next(); !t.is(ImapTokenKind::End); t = cursor.next()) {
        switch (t.kind) {
            case ImapTokenKind::Atom: out += "A:" + std::string(t.text); break;
            case ImapTokenKind::String: out += "S:" + std::string(t.text); break;
            case ImapTokenKind::Open: out += "("; break;
            case ImapTokenKind::Close: out += ")"; break;
            case ImapTokenKind::BracketOpen: out += "["; break;
            case ImapTokenKind::BracketClose: out += "]"; break;
            case ImapTokenKind::Error: return out + "ERROR";
            case ImapTokenKind::End: break;
        }
        out += ' ';
    }
    return out;
}

TEST(ImapCursor, ReadsTheTokensOfResponseData) {
    EXPECT_EQ(tokens(R"((\Seen \* "a \"q\" \\ b" NIL "") 12)"),
              R"(( A:\Seen A:\* S:a "q" \ b A:NIL S: ) A:12 )");
    EXPECT_EQ(tokens("BODY[HEADER.FIELDS (FROM TO)]<0> X"), "A:BODY [ A:HEADER.FIELDS ( A:FROM A:TO ) ] A:<0> A:X ");
    // The literal's bytes are one string, whatever they hold.
    const std::string withLiteral = "(A {6}\r\n) \"(\r\n B)";
    // A literal is given as where its marker starts, where its data starts, and its size: the
    // brace is at 3, and 6 bytes follow from 8. The ) and the quote among them must not close the
    // list or open a string. For the literal8 below, the marker starts at the ~.
    EXPECT_EQ(tokens(withLiteral, {{3, 8, 6}}), "( A:A S:) \"(\r\n A:B ) ");
    EXPECT_EQ(tokens("~{1}\r\nx", {{0, 6, 1}}), "S:x ");
}

TEST(ImapCursor, RefusesWhatIsTooDeepOrBroken) {
    EXPECT_EQ(tokens("\"never ends"), "ERROR");
    EXPECT_EQ(tokens("a)"), "A:a ERROR");
    EXPECT_EQ(tokens("a\r\nb"), "A:a ERROR");
    const std::string deepest(kMaxImapDepth, '(');
    EXPECT_EQ(tokens(deepest).find("ERROR"), std::string::npos);
    EXPECT_NE(tokens(deepest + "(").find("ERROR"), std::string::npos);
    // Skipping a value never goes deeper than reading it.
    ImapRawResponse raw{"((a (b)) c) d", {}};
    ImapCursor cursor(raw);
    ASSERT_TRUE(cursor.skipValue(cursor.next()));
    EXPECT_EQ(cursor.next().text, "d");
}

TEST(ImapResponse, ReadsTheShapeAndEveryCode) {
    ImapResponse r;
    ImapRawResponse raw;  // what r's texts point into
    // Each call replaces raw, so texts read from r are good until the next parse. raw lives
    // outside the lambda because r is still read after it returns.
    const auto parse = [&](std::string bytes) {
        raw = {std::move(bytes), {}};
        return parseImapResponse(raw, r);
    };
    ASSERT_TRUE(parse("a7 OK [READ-WRITE] [UIDNEXT 9] Select done"));
    EXPECT_EQ(r.kind, ImapResponseKind::Tagged);
    EXPECT_EQ(r.tag, "a7");
    EXPECT_EQ(r.status, ImapStatus::Ok);
    ASSERT_EQ(r.codes.size(), 2u);
    EXPECT_EQ(r.codes[0].name, "READ-WRITE");
    EXPECT_EQ(r.codes[1].arguments, "9");
    EXPECT_EQ(r.text, "Select done");

    ASSERT_TRUE(parse("* OK [PERMANENTFLAGS (\\Deleted \\*)] Limited"));
    EXPECT_EQ(r.kind, ImapResponseKind::Untagged);
    EXPECT_EQ(r.code("permanentflags")->arguments, "(\\Deleted \\*)");

    ASSERT_TRUE(parse("* 23 EXISTS"));
    EXPECT_TRUE(r.numbered);
    EXPECT_EQ(r.number, 23u);
    EXPECT_EQ(r.keyword, "EXISTS");

    ASSERT_TRUE(parse("+ "));
    EXPECT_EQ(r.kind, ImapResponseKind::Continuation);

    // A status in lower case counts too. Without its ] the code is not read as one, and the
    // bracket stays in the text.
    ASSERT_TRUE(parse("* no [ALERT unclosed text"));
    EXPECT_EQ(r.status, ImapStatus::No);
    EXPECT_TRUE(r.codes.empty());
    EXPECT_EQ(r.text, "[ALERT unclosed text");

    for (const char* broken : {"", "a1 FETCH (UID 1)", "(x)", "* \"s\""}) {
        EXPECT_FALSE(parse(broken)) << broken;
    }
}

TEST(ModifiedUtf7, DecodesWellFormedNamesAndRefusesTheRest) {
    struct Case {
        const char* name;
        const char* expected;  // nullptr: not well formed
    };
    // A unit is 16 bits and a base64 character carries 6, so three characters leave 2 bits over:
    // AOQ gives 00E4 and 00, while AOR gives 00E4 and 01 and is refused.
    const Case cases[] = {
        {"INBOX", "INBOX"},
        {"~peter/mail/&U,BTFw-/&ZeVnLIqe-", "~peter/mail/\xE5\x8F\xB0\xE5\x8C\x97/\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
        {"Tom &- Jerry", "Tom & Jerry"},
        {"&AOQ-rger", "\xC3\xA4rger"},
        {"&2D3eAQ-", "\xF0\x9F\x98\x81"},  // a pair of surrogates
        {"&AAoADQ-", "\n\r"},              // well formed, though a name shown must not carry it
        {"&AOQ", nullptr},                 // never shifted back
        {"&AOQ!-", nullptr},
        {"&2D0-", nullptr},                // a lone high surrogate
        {"&3gE-", nullptr},                // a lone low surrogate
        {"&AOR-", nullptr},                // bits left over that are not zero
        {"caf\xC3\xA9", nullptr},          // 8-bit bytes are not modified UTF-7
        {"a\tb", nullptr},
    };
    for (const Case& c : cases) {
        const auto decoded = decodeModifiedUtf7(c.name);
        if (c.expected) {
            ASSERT_TRUE(decoded.has_value()) << c.name;
            EXPECT_EQ(*decoded, c.expected) << c.name;
            EXPECT_EQ(encodeModifiedUtf7(*decoded), c.name) << c.name;
        } else {
            EXPECT_FALSE(decoded.has_value()) << c.name;
        }
    }
}

TEST(ImapCommand, QuotesAndUidSets) {
    EXPECT_EQ(imapQuoted("Sent Items"), "\"Sent Items\"");
    EXPECT_EQ(imapQuoted("a\"b\\c"), "\"a\\\"b\\\\c\"");
    // The length 3 is given because a std::string built from the literal alone would stop at the
    // NUL.
    for (const std::string bad : {std::string("a\rb"), std::string("a\nb"), std::string("a\0b", 3), std::string("\xC3\xA4")}) {
        EXPECT_FALSE(imapQuoted(bad).has_value());
    }
    const auto sets = imapUidSets({1, 2, 3, 5, 7, 8, 10});
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].text, "1:3,5,7:8,10");
    EXPECT_EQ(sets[0].count, 7u);
    // Cut where a set would grow too long; each knows which UIDs it holds.
    const auto cut = imapUidSets({1, 2, 3, 5, 7, 8, 10}, 5);
    // "1:3,5" already has the 5 characters allowed, so 7:8 starts a new set, and "7:8,10" would be
    // 6. first is an index into the list given, not a UID: 7 stands at index 4, after 1, 2, 3 and
    // 5.
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut[0].text, "1:3,5");
    EXPECT_EQ(cut[1].text, "7:8");
    EXPECT_EQ(cut[1].first, 4u);
    EXPECT_EQ(cut[1].count, 2u);
    EXPECT_EQ(cut[2].text, "10");
    EXPECT_TRUE(imapUidSets({}).empty());
}

}  // namespace
}  // namespace prv
