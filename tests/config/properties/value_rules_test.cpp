// Number reading, the reply text's parts and the default-settings file.
#include <gtest/gtest.h>

#include <cstring>

#include "config/properties/default_settings_file.h"
#include "config/properties/number_text.h"
#include "config/properties/reply_text_parts.h"
#include "core/settings/field_table.h"

namespace prv {
namespace {

// Leading blanks and one sign are accepted, then digits up to the first other character, so "12x"
// gives 12. No digit directly after the sign gives 0, as in "- 7". Values beyond the int range
// stop at its ends. The smallest int is written as -2147483647 - 1 because 2147483648 does not fit
// an int.
TEST(LeadingNumber, ReadsTheLeadingDecimalNumber) {
    struct Row {
        const char* text;
        int value;
    } rows[] = {
        {"5000", 5000}, {"-3", -3},   {"abc", 0},   {"12x", 12},         {"", 0},
        {"  42", 42},   {"+7", 7},    {"- 7", 0},   {"007", 7},          {"3 4", 3},
        {"-", 0},       {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
    };
    for (const Row& row : rows) EXPECT_EQ(leadingNumber(row.text), row.value) << '"' << row.text << '"';
}

// The first line break ends the subject, whether it is \r\n or a lone \r, and belongs to neither
// part. Later breaks stay in the body. Without a break the body is empty.
TEST(ReplyTextParts, SplitsSubjectAndBody) {
    struct Row {
        const char* text;
        const char* subject;
        const char* body;
    } rows[] = {
        {"Subject: Mail has bounced\r\nThis is an automatic response\r\n\r\n", "Mail has bounced",
         "This is an automatic response\r\n\r\n"},
        {"Subject: \r\nbody", "", "body"},
        {"Subject: only a subject", "only a subject", ""},
        {"Subject:", "", ""},
        {"", "", ""},
        {"Subject: lone\rrest", "lone", "rest"},
    };
    for (const Row& row : rows) {
        const ReplyTextParts parts = splitReplyText(row.text);
        EXPECT_EQ(parts.subject, row.subject) << row.text;
        EXPECT_EQ(parts.body, row.body) << row.text;
    }
}

// Joining puts one \r\n between the parts and leaves the body's own trailing breaks alone, which
// is why splitting can return both unchanged.
TEST(ReplyTextParts, JoinedTextSplitsBackToItsParts) {
    const std::string text = joinReplyText("Away", "Back on Monday\r\n\r\n");
    EXPECT_EQ(text, "Subject: Away\r\nBack on Monday\r\n\r\n");
    const ReplyTextParts parts = splitReplyText(text);
    EXPECT_EQ(parts.subject, "Away");
    EXPECT_EQ(parts.body, "Back on Monday\r\n\r\n");
}

TEST(DefaultSettingsFile, PresentKeysFollowTheIniRules) {
    // The starting values differ from what the file sets, so that an overwritten field can be told
    // from an untouched one.
    SettingsRecord s{};
    s.iCheckTime = 5;
    s.iTimeOut = 30;
    s.sSMTPServer = "kept.example";
    s.bShowTo = 1;
    const std::string longText(300, 'n');
    const IniFile file = IniFile::parse(
        "[Settings]\n"
        "bBeep=5\n"
        "iCheckTime=abc\n"
        "bShowTo=0\n"
        "iDialTime=-20\n"
        "sEmailNotify=" + longText + "\n"
        "sWave=" + longText + "\n"
        "sFullName=\"Ann Example\"\n"
        "sEmailAddress=not@presettable.example\n"
        "bScheduled=1\n");
    applyDefaultSettings(file, s);
    // A flag becomes 1 for the value 5, while a number key holding "abc" becomes 0 instead of
    // keeping its earlier 5.
    EXPECT_EQ(s.bBeep, 1);
    EXPECT_EQ(s.iCheckTime, 0);
    EXPECT_EQ(s.bShowTo, 0);
    EXPECT_EQ(s.iDialTime, -20);
    // The same 300 characters are cut to 127 here and to 255 in sWave: the limit belongs to the
    // field, and a value that is too long is shortened, not refused.
    EXPECT_EQ(s.sEmailNotify.view(), longText.substr(0, 127));
    EXPECT_EQ(s.sWave.view(), longText.substr(0, 255));
    EXPECT_EQ(s.sFullName.view(), "Ann Example");
    // Absent keys and settings the file cannot preset keep their values.
    EXPECT_EQ(s.iTimeOut, 30);
    EXPECT_EQ(s.sSMTPServer.view(), "kept.example");
    EXPECT_TRUE(s.sEmailAddress.empty());
    EXPECT_EQ(s.bScheduled, 0);
}

TEST(DefaultSettingsFile, EveryKeyNamesAPresettableField) {
    // Adding or removing a key means changing this count as well.
    EXPECT_EQ(defaultSettingsKeys().size(), 69u);
    for (std::string_view key : defaultSettingsKeys()) {
        const FieldInfo* field = findField(settingsFieldTable(), key);
        // Every key must lead to a field of the settings table; the ASSERT stops the test before a
        // null pointer is used.
        ASSERT_NE(field, nullptr) << key;
        EXPECT_TRUE(field->hasDefaultsKey) << key;
        EXPECT_EQ(field->name, key);
    }
}

// A value of 0, or a word that is no number, still counts as a preset. A missing key, a key in
// another section and the value -101 do not.
TEST(DefaultSettingsFile, NewsIsPresetByAnyIntegerButTheMarker) {
    EXPECT_TRUE(presetsNews(IniFile::parse("[Settings]\nbNews=0\n")));
    EXPECT_TRUE(presetsNews(IniFile::parse("[Settings]\nbNews=word\n")));
    EXPECT_FALSE(presetsNews(IniFile::parse("[Settings]\nbBeep=1\n")));
    EXPECT_FALSE(presetsNews(IniFile::parse("[Other]\nbNews=1\n")));
    EXPECT_FALSE(presetsNews(IniFile::parse("[Settings]\nbNews=-101\n")));
}

}  // namespace
}  // namespace prv
