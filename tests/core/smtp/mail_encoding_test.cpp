/*
 * Checks how mail text beyond ASCII is made fit for 7-bit transport, in header values and in body
 * lines. Fixed examples pin down the exact spelling, and longer inputs are encoded, measured
 * against the 76-character limit and decoded again with decodeQEncoding. Because the decoder comes
 * from the program itself, the round trips rely on the fixed examples to show that the encoding is
 * the expected one.
 */
#include "core/smtp/mail_encoding.h"

#include <gtest/gtest.h>

#include "core/text/transfer_decoding.h"
#include "core/text/utf8.h"

namespace prv {
namespace {

// The text of the encoded words of a folded value, decoded.
std::string decodedWords(const std::vector<std::string>& pieces, std::string_view charset) {
    const std::string open = "=?" + std::string(charset) + "?Q?";
    std::string out;
    for (std::string_view piece : pieces) {
        // Continuation pieces begin with the blank that marks a folded header line; it belongs to
        // the folding, not to the text.
        if (piece.starts_with(' ')) piece.remove_prefix(1);
        EXPECT_TRUE(piece.starts_with(open) && piece.ends_with("?=")) << piece;
        // The length left out is the opening plus 2 for the closing "?=". With UTF-8 the opening
        // has 10 characters, so a 30-character piece holds 18 encoded ones.
        const std::string word = decodeQEncoding(piece.substr(open.size(), piece.size() - open.size() - 2));
        if (charset == "UTF-8") EXPECT_TRUE(isValidUtf8(word)) << "a character was split: " << piece;
        out += word;
    }
    return out;
}

TEST(MailEncoding, HeaderTextBeyondAsciiBecomesEncodedWordsOfWholeCharacters) {
    // The 9 is the room already used on the first line, as by "Subject: ". Pure ASCII stays as it
    // is, even with = and ? in it.
    EXPECT_EQ(encodedHeaderValue("Plain = ASCII?", 9), std::vector<std::string>{"Plain = ASCII?"});
    EXPECT_EQ(encodedHeaderValue("Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln", 9),
              std::vector<std::string>{"=?UTF-8?Q?Gr=C3=BC=C3=9Fe_aus_K=C3=B6ln?="});
    // A lone E9 byte isn't valid UTF-8, so the value is labelled ISO-8859-1. In this encoding =, _
    // and ? have a meaning of their own and are escaped, and a blank becomes an underscore.
    EXPECT_EQ(encodedHeaderValue("Caf\xE9 = 1_2?", 9),
              std::vector<std::string>{"=?ISO-8859-1?Q?Caf=E9_=3D_1=5F2=3F?="});

    struct Case {
        const char* name;
        std::string value;
        const char* charset;
    };
    std::string umlauts;
    for (int i = 0; i < 40; ++i) umlauts += "\xC3\xBC";  // 6 characters encoded each
    const Case cases[] = {
        {"many two-byte characters", umlauts, "UTF-8"},
        {"four-byte characters among ASCII", "Mail \xF0\x9F\x93\xAC for you, " + umlauts, "UTF-8"},
        {"Latin-1", std::string(100, '\xE9'), "ISO-8859-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> pieces = encodedHeaderValue(c.value, 9);
        EXPECT_GT(pieces.size(), 1u);
        EXPECT_LE(9 + pieces.front().size(), 76u);
        for (const std::string& piece : pieces) EXPECT_LE(piece.size(), 76u) << piece;
        EXPECT_EQ(decodedWords(pieces, c.charset), c.value);
    }
}

TEST(MailEncoding, QuotedPrintableLinesAreSevenBitShortAndDecodeBack) {
    EXPECT_EQ(quotedPrintableLines("Gr\xC3\xBC\xC3\x9F" "e"), std::vector<std::string>{"Gr=C3=BC=C3=9Fe"});
    EXPECT_EQ(quotedPrintableLines("a=b"), std::vector<std::string>{"a=3Db"});
    // A blank or tab at the end of a line is encoded because mail transport may strip it there.
    EXPECT_EQ(quotedPrintableLines("end blank "), std::vector<std::string>{"end blank=20"});
    EXPECT_EQ(quotedPrintableLines("tab\t"), std::vector<std::string>{"tab=09"});
    EXPECT_EQ(quotedPrintableLines(""), std::vector<std::string>{""});

    std::string long_line;
    // This makes 18 two-byte characters and 102 times "x y": 18 * 6 + 102 * 3 = 414 encoded
    // characters, enough for several lines with soft breaks between them.
    for (int i = 0; i < 120; ++i) long_line += i % 7 == 0 ? "\xC3\xA9" : "x y";
    const std::vector<std::string> lines = quotedPrintableLines(long_line);
    ASSERT_GT(lines.size(), 1u);
    std::string joinedBack;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 76u) << lines[i];
        for (const char c : lines[i]) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << lines[i];
        std::string_view line = lines[i];
        if (i + 1 < lines.size()) {
            ASSERT_TRUE(line.ends_with('=')) << "a soft line break";
            line.remove_suffix(1);
        }
        joinedBack += line;
    }
    EXPECT_EQ(decodeQEncoding(joinedBack), long_line);
}

}  // namespace
}  // namespace prv
