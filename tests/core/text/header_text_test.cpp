/*
 * Checks how raw header text becomes valid UTF-8: encoded words are decoded, numeric character
 * references outside them are replaced, NULs are dropped and malformed pieces stay as written. Two
 * tables of named rows drive the parameterized tests, one for decodeHeaderText and one for
 * replaceNumericReferences alone. The closing tests feed very long input, where a slow scan or a
 * fixed-size buffer would show.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text/header_text.h"
#include "core/text/utf8.h"

namespace prv {
namespace {

struct DecodeCase {
    const char* name;
    // A std::string rather than a C string, because one row holds a NUL in its middle that must
    // not end the text.
    std::string raw;
    std::string plain;
};

// googletest prints a parameter through this operator, so a failure shows the row's name rather
// than the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const DecodeCase& c) { return os << c.name; }

class DecodeHeaderText : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeHeaderText, GivesPlainUtf8) {
    const std::string plain = decodeHeaderText(GetParam().raw);
    EXPECT_EQ(plain, GetParam().plain);
    // Since the result must also equal the row's expected text, this catches a row whose
    // expectation is itself not valid UTF-8.
    EXPECT_TRUE(isValidUtf8(plain));
}

// "café" in UTF-8, and the same word as other charsets encode it.
const std::string kCafe = "caf\xC3\xA9";

// Blanks vanish only between two words that both decode, so the space beside "=?bad" stays. In
// MultibyteCharacterSplitAcrossWords the bytes C3 and A9 arrive in separate words and form one
// character only if they are joined before conversion; converted one by one, neither is valid.
// NulFromUtf16Dropped decodes to 00 00 00 41, which is U+0000 and then "A", so NULs have to be
// removed after conversion, not from the raw bytes. The row names become test name suffixes, so
// they must be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeHeaderText,
    ::testing::Values(
        DecodeCase{"PlainTextUnchanged", "Meeting at noon", "Meeting at noon"},
        DecodeCase{"PlainUtf8Unchanged", "Gr\xC3\xBC\xC3\x9F" "e <a@b.example>", "Gr\xC3\xBC\xC3\x9F" "e <a@b.example>"},
        DecodeCase{"QWithUpperHexAndUnderscore", "=?ISO-8859-1?Q?Gr=FC=DFe_aus_Bonn?=",
                   "Gr\xC3\xBC\xC3\x9F" "e aus Bonn"},
        DecodeCase{"TextAfterWordKept", "=?US-ASCII?Q?Hello?= world", "Hello world"},
        DecodeCase{"ReplyPrefixKept", "Re: =?ISO-8859-1?Q?caf=E9?=", "Re: " + kCafe},
        DecodeCase{"LowerCaseHex", "=?iso-8859-1?q?caf=e9?=", kCafe},
        DecodeCase{"LowerCaseEncodingLetter", "=?utf-8?b?Y2Fmw6k=?=", kCafe},
        DecodeCase{"TwoWordsJoinedBlankDropped", "=?UTF-8?Q?Hello?= =?UTF-8?Q?_World?=", "Hello World"},
        DecodeCase{"FoldedBlanksBetweenWordsDropped", "=?UTF-8?Q?a?=\r\n\t =?UTF-8?Q?b?=", "ab"},
        DecodeCase{"TextBetweenWordsKept", "=?UTF-8?Q?a?= and =?UTF-8?Q?b?=", "a and b"},
        DecodeCase{"WordsOfDifferentCharsets", "=?ISO-8859-1?Q?=E9?= =?KOI8-R?Q?=C4?=",
                   "\xC3\xA9\xD0\xB4"},
        DecodeCase{"MultibyteCharacterSplitAcrossWords", "=?UTF-8?Q?caf=C3?= =?UTF-8?Q?=A9?=", kCafe},
        DecodeCase{"BWordKeepsAddress", "=?UTF-8?B?Sm9zw6kgR2FyY8OtYQ==?= <jose@example.org>",
                   "Jos\xC3\xA9 Garc\xC3\xAD" "a <jose@example.org>"},
        DecodeCase{"Base64SkipsCharactersOutsideAlphabet", "=?UTF-8?B?Y2F.mw6k=?=", kCafe},
        DecodeCase{"Base64WithoutPadding", "=?UTF-8?B?Y2Fmw6k?=", kCafe},
        DecodeCase{"Windows1252", "=?windows-1252?Q?=93quoted=94_=80?=",
                   "\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC"},
        DecodeCase{"Koi8R", "=?KOI8-R?B?8NLJ18XU?=", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        DecodeCase{"LanguageSuffixOnCharset", "=?ISO-8859-1*fr?Q?caf=E9?=", kCafe},
        DecodeCase{"UnknownCharsetValidUtf8Kept", "=?x-unknown?Q?caf=C3=A9?=", kCafe},
        DecodeCase{"UnknownCharsetReadAsLatin1", "=?x-unknown?Q?caf=E9?=", kCafe},
        DecodeCase{"CharsetNameWithSlashNotUsed", "=?ISO-8859-1//IGNORE?Q?caf=E9?=", kCafe},
        DecodeCase{"InvalidUtf8BecomesReplacement", "=?UTF-8?Q?a=FFb?=", "a\xEF\xBF\xBD" "b"},
        DecodeCase{"ConverterPassingMalformedInputRepaired", "=?UTF-8+?Q?He=F4=F4ld?=",
                   "He\xEF\xBF\xBD\xEF\xBF\xBDld"},
        DecodeCase{"RawLatin1TextReadAsLatin1", "Re: caf\xE9", "Re: " + kCafe},
        DecodeCase{"QEqualsWithoutHexKept", "=?UTF-8?Q?1=2=?=", "1=2="},
        DecodeCase{"UnknownEncodingLeftAsIs", "=?UTF-8?X?abc?= x", "=?UTF-8?X?abc?= x"},
        DecodeCase{"UnclosedWordLeftAsIs", "Re: =?UTF-8?Q?abc", "Re: =?UTF-8?Q?abc"},
        DecodeCase{"BlankInsideWordLeftAsIs", "=?UTF-8?Q?a b?=", "=?UTF-8?Q?a b?="},
        DecodeCase{"EmptyCharsetLeftAsIs", "=??Q?abc?=", "=??Q?abc?="},
        DecodeCase{"MalformedThenWellFormed", "=?x?= =?UTF-8?Q?ok?=", "=?x?= ok"},
        DecodeCase{"BlankBetweenMalformedAndWordKept", "=?UTF-8?Q?a?= =?bad =?UTF-8?Q?b?=",
                   "a =?bad b"},
        DecodeCase{"NulInQWordDropped", "=?UTF-8?Q?a=00b?=", "ab"},
        DecodeCase{"NulInBase64WordDropped", "=?UTF-8?B?YQBi?=", "ab"},
        DecodeCase{"NulFromUtf16Dropped", "=?UTF-16BE?B?AAAAQQ==?=", "A"},
        DecodeCase{"NulInRawTextDropped", std::string("a\0b", 3), "ab"},
        DecodeCase{"ReferenceCode65", "Hello &#65;", "Hello A"},
        DecodeCase{"ReferenceAbove127AsUtf8", "caf&#233;", kCafe},
        DecodeCase{"ReferenceInTextBesideWord", "=?UTF-8?Q?x?= &#65;", "x A"},
        DecodeCase{"ReferenceInsideWordNotReplaced", "=?UTF-8?Q?&#65;?=", "&#65;"}),
    [](const auto& row) { return std::string(row.param.name); });

struct ReferenceCase {
    const char* name;
    std::string text;
    std::string replaced;
};

std::ostream& operator<<(std::ostream& os, const ReferenceCase& c) { return os << c.name; }

class ReplaceNumericReferences : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ReplaceNumericReferences, ReplacesOnlyCompleteReferences) {
    EXPECT_EQ(replaceNumericReferences(GetParam().text), GetParam().replaced);
}

// The semicolon must come within ten characters after "&#": in "&#000000065;" nine digits precede
// it, so it is the tenth and still counts. 150 is 0x96, read as the Windows-1252 dash U+2013
// rather than as a control character. 55296 is 0xD800, the first surrogate, and 1114112 is
// 0x110000, one past the last code point, so both stay as text. "&#38;#65;" yields "&" and
// scanning goes on behind it, so the result does not become "A".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceNumericReferences,
    ::testing::Values(
        ReferenceCase{"Decimal", "&#65;&#66;C", "ABC"},
        ReferenceCase{"Hex", "&#x41;&#X263A;", "A\xE2\x98\xBA"},
        ReferenceCase{"AboveBmp", "&#128512;", "\xF0\x9F\x98\x80"},
        ReferenceCase{"Windows1252Range", "&#150;", "\xE2\x80\x93"},
        ReferenceCase{"HexWithoutDigitsKept", "a &#x; b", "a &#x; b"},
        ReferenceCase{"BareAmpersandHashKept", "a &#", "a &#"},
        ReferenceCase{"NoSemicolonKept", "&#65 and more", "&#65 and more"},
        ReferenceCase{"SemicolonBeyondTenCharactersKept", "&#00000000065;", "&#00000000065;"},
        ReferenceCase{"SemicolonAtTenthCharacter", "&#000000065;", "A"},
        ReferenceCase{"LettersKept", "&#abc;", "&#abc;"},
        ReferenceCase{"ZeroKept", "&#0;", "&#0;"},
        ReferenceCase{"SurrogateKept", "&#55296;", "&#55296;"},
        ReferenceCase{"BeyondUnicodeKept", "&#1114112;", "&#1114112;"},
        ReferenceCase{"ReplacedTextNotReadAgain", "&#38;#65;", "&#65;"},
        ReferenceCase{"BrokenThenComplete", "&#&#65;", "&#A"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DecodeHeaderTextLarge, ManyUnclosedWordsAreReadInOnePass) {
    // Each "=?" opens a word that never closes; a rescan per candidate would
    // take minutes here.
    std::string raw;
    for (int i = 0; i < 200000; ++i) raw += "=?UTF-8?Q?a ";
    // The only "?=" in the whole text stands at the very end, so a search for the close from any
    // opening runs through everything after it. The blank after each "a" keeps even the last
    // opening from forming a word, and the text must come back unchanged.
    raw += "?=";
    EXPECT_EQ(decodeHeaderText(raw), raw);
}

TEST(DecodeHeaderTextLarge, LongBase64WordIsNotCut) {
    const std::string word(4000, 'Q');  // each "QQQQ" is the bytes 0x41 0x04 0x10
    const std::string plain = decodeHeaderText("=?ISO-8859-1?B?" + word + "?=");
    // 4000 characters are 1000 groups of three bytes each. All of them are below 0x80, so Latin-1
    // to UTF-8 keeps the length at 3000. The size is asserted first because substr throws when its
    // start lies beyond the end.
    ASSERT_EQ(plain.size(), 3000u);
    // The last group starts at 2997, so a result that was cut or damaged near its end fails here.
    EXPECT_EQ(plain.substr(2997), "A\x04\x10");
}

}  // namespace
}  // namespace prv
