/*
 * Checks matching of list entries against text with letter case ignored. The position search and
 * the blank trimming are tested directly, and list matching through a table of named cases, where
 * one entry found anywhere in the value is enough.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/text_match.h"

namespace prv {
namespace {

TEST(FindNoCase, GivesOneBasedPositionOrZero) {
    EXPECT_EQ(findNoCase("abc", "xxABCxx"), 3u);
    EXPECT_EQ(findNoCase("ABC", "abc"), 1u);
    EXPECT_EQ(findNoCase("abd", "xxABCxx"), 0u);
    // An empty needle counts as not found, unlike std::string::find, which would report offset 0.
    EXPECT_EQ(findNoCase("", "abc"), 0u);
    EXPECT_EQ(findNoCase("abcd", "abc"), 0u);
    // "Re: " fills offsets 0 to 3, so the match at offset 4 is reported as 5.
    EXPECT_EQ(findNoCase("=?", "Re: =?UTF-8?Q?x?="), 5u);
}

struct MatchCase {
    const char* name;
    std::vector<std::string> list;
    std::string value;
    bool matches;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in MatchCase's namespace;
// failures then show the row's name.
std::ostream& operator<<(std::ostream& os, const MatchCase& c) { return os << c.name; }

class ListMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(ListMatch, FindsTrimmedEntryAnywhereInValue) {
    EXPECT_EQ(listMatch(GetParam().list, GetParam().value), GetParam().matches);
}

// Row names become test names, so they must be unique and hold no spaces. Literals are split
// before "D" and "d" because a hex escape would swallow those letters as further digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListMatch,
    ::testing::Values(
        MatchCase{"EmptyListMatchesNothing", {}, "anything", false},
        MatchCase{"BlankEntryMatchesNothing", {"   "}, "anything at all", false},
        MatchCase{"EmptyEntryMatchesNothing", {""}, "x", false},
        MatchCase{"PartOfLongerWordMatches", {"spam"}, "Antispammer news", true},
        MatchCase{"CaseIgnoredBothSides", {"SpAm"}, "SPAMMER", true},
        MatchCase{"EntryTrimmed", {"  win big\t"}, "You WIN BIG today", true},
        MatchCase{"InnerBlanksKept", {"win big"}, "winbig", false},
        MatchCase{"LaterEntryMatches", {"foo", " ", "bar@example.org"}, "Bar <BAR@Example.org>", true},
        MatchCase{"NoEntryMatches", {"foo", "bar"}, "baz", false},
        MatchCase{"Latin1LettersInUtf8", {"\xC3\x89T\xC3\x89"}, "un \xC3\xA9t\xC3\xA9 chaud", true},
        MatchCase{"LatinExtendedLetters", {"\xC5\x81\xC3\x93" "D\xC5\xB9"}, "\xC5\x82\xC3\xB3" "d\xC5\xBA", true},
        MatchCase{"CyrillicLetters", {"\xD0\x9F\xD0\xA0\xD0\x98"}, "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", true},
        MatchCase{"Latin1BytesFolded", {"CAF\xC9"}, "caf\xE9", true},
        MatchCase{"DifferentLettersStayDifferent", {"\xC3\xA9"}, "e", false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TrimBlanks, RemovesBlanksAndControlsAtBothEnds) {
    EXPECT_EQ(trimBlanks(" \t a b \r\n"), "a b");
    EXPECT_EQ(trimBlanks("   "), "");
    EXPECT_EQ(trimBlanks(""), "");
}

}  // namespace
}  // namespace prv
