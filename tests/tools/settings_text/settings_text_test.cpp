// The settings as INI text: export, import, refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/date_time.h"
#include "core/settings/first_run.h"
#include "platform/ini/ini_file.h"
#include "tools/settings_text/settings_text.h"

namespace prv {
namespace {

using ::testing::HasSubstr;

// The values are picked to be hard to carry through INI text: blanks at both ends, quotes around
// and inside a text, the characters = ; [ ] that INI itself uses, bytes that are not valid UTF-8,
// a negative number, a date with milliseconds and fractions with no short decimal form.
SettingsModel sampleModel() {
    SettingsModel m;
    m.settings = firstRunSettings({});
    m.settings.iVersion = 16;
    m.settings.iTimeOut = -45;
    m.settings.sEmailAddress = "me@home.example";
    m.settings.sFullName = "  Ann \"Q\" Smith ";
    m.settings.sPassword = "\"quoted\"";
    m.settings.sDialUpPassword = "'x'";
    m.settings.sSMTPServer = "smtp.example:2525";
    m.settings.sWave = "a=b;c [d]";
    m.settings.sAVI = "\xE4\xF6\xFC.avi";
    m.settings.sReserved1555 = "not exported";
    m.settings.dLastCheck = makeDateTime({2001, 5, 17, 9, 30, 12, 345});
    // Six of the seven days are set, so the exported list reads 1,1,1,1,1,1,0 and a shifted or
    // reversed array would show.
    for (int day = 0; day < 6; ++day) m.settings.abScheduleDays[day] = 1;
    m.settings.adScheduleTimes[0][0] = 0.1 + 0.2;  // no short decimal form
    m.settings.adScheduleTimes[6][23] = 1.0 / 3.0;
    m.settings.bScheduled = 1;

    MailboxRecord box{};
    box.sName = "Home";
    box.sMailboxId = "0123456789ABCDEF";
    box.cKind = kind::Apop;
    box.sUser = "ann";
    box.sPass = " pass with blanks ";
    box.sServer = "pop.home.example:1110";
    box.bDisabled = 1;
    m.mailboxes.push_back(box);
    // push_back copied the record, so box is reused: the second mailbox differs from the first
    // only in name, kind and the disabled flag, and shares its identifier.
    box.sName = "Web";
    box.cKind = kind::Hotmail;
    box.bDisabled = 0;
    m.mailboxes.push_back(box);

    m.rejectFromList = {"spam@example", " padded "};
    m.importantSubjectList = {"urgent"};
    // The empty line and the blank before the last line end are there to be lost by a careless
    // export; as numbered keys they become 2 and 3.
    m.rejectReplyText = "Subject: Go away\r\n\r\nNot here. \r\n";
    m.security.setForMailbox("0123456789ABCDEF", {ConnectionSecurity::StartTls, "AB:CD", "pop.home.example:1110"});
    m.security.submission = {ConnectionSecurity::Tls, SubmissionLogin::Own, "", "ann@home.example",
                             " pass with blanks ", "EF:01", "smtp.home.example:465"};
    return m;
}

bool sameRecords(const SettingsRecord& a, const SettingsRecord& b) {
    // Compares every byte of the record, including padding and whatever follows the end of a text
    // in its field, so leftovers there count as a difference.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(SettingsText, ExportedTextImportsBackToTheSameModel) {
    const SettingsModel original = sampleModel();
    const std::string text = exportSettingsText(original);

    SettingsModel imported;
    ManualClock clock(40000.0);
    const SettingsTextResult result = importSettingsText(text, imported, clock);
    ASSERT_TRUE(result.ok) << result.error;

    SettingsRecord expected = original.settings;
    // The reserved text is not exported, and the target is a fresh model, so its bytes there are
    // expected to be zero.
    std::memset(expected.sReserved1555.bytes, 0, 257);  // reserved bytes stay those of the target
    EXPECT_TRUE(sameRecords(imported.settings, expected));
    ASSERT_EQ(imported.mailboxes.size(), 2u);
    // The whole record can be compared, since the counts that are not exported are zero on both
    // sides.
    EXPECT_EQ(std::memcmp(&imported.mailboxes[0], &original.mailboxes[0], sizeof(MailboxRecord)), 0);
    EXPECT_EQ(imported.mailboxes[1].cKind, kind::Hotmail);
    EXPECT_EQ(imported.rejectFromList, original.rejectFromList);
    EXPECT_TRUE(imported.rejectToList.empty());
    EXPECT_EQ(imported.importantSubjectList, original.importantSubjectList);
    EXPECT_EQ(imported.rejectReplyText, original.rejectReplyText);
    EXPECT_EQ(imported.security, original.security);
}

TEST(SettingsText, ExportNamesEveryValueFieldAndLeavesOutReservedAndCounts) {
    const IniFile ini = IniFile::parse(exportSettingsText(sampleModel()));
    // The vector fixes the order of the sections too, and shows that an empty list such as
    // RejectToList still gets its section.
    EXPECT_EQ(ini.sections(),
              (std::vector<std::string>{"Settings", "Mailbox1", "Mailbox2", "RejectFromList",
                                        "RejectToList", "RejectSubjectList", "ImportantFromList",
                                        "ImportantToList", "ImportantSubjectList",
                                        "RejectReplyText", "ConnectionSecurity"}));
    // An exact count: a settings field that is added to the export, or drops out of it, has to
    // change this number.
    EXPECT_EQ(ini.keys("Settings").size(), 83u);
    EXPECT_EQ(ini.value("Settings", "sReserved1555"), std::nullopt);
    EXPECT_EQ(ini.value("Settings", "padding2359"), std::nullopt);
    EXPECT_EQ(ini.value("Settings", "bScheduled"), "1");
    EXPECT_EQ(ini.value("Settings", "abScheduleDays"), "1,1,1,1,1,1,0");
    EXPECT_EQ(ini.value("Settings", "iTimeOut"), "-45");
    EXPECT_EQ(ini.keys("Mailbox1"),
              (std::vector<std::string>{"sName", "sMailboxId", "cKind", "sUser", "sPass", "sServer",
                                        "sEmailProg", "sWave", "sAVI", "sClientPass", "bDisabled"}));
    EXPECT_EQ(ini.value("Mailbox1", "cKind"), "A");
    EXPECT_EQ(ini.value("RejectReplyText", "2"), "");
    EXPECT_EQ(ini.value("RejectReplyText", "3"), "Not here. ");
}

// The text mixes cases on purpose: a section name in lower case, a partial Mailbox2, Mailbox4
// ahead of Mailbox3, and list keys in reverse. Mailboxes and list entries end up ordered by their
// numbers, not by their place in the text.
TEST(SettingsText, MissingKeysKeepTheirValuesAndNewMailboxesGetAnIdentifier) {
    SettingsModel model = sampleModel();
    ManualClock clock(1.0);
    const SettingsTextResult result = importSettingsText(
        "[settings]\niCheckTime=15\n"
        "[Mailbox2]\nsUser=bob\n"
        "[Mailbox4]\nsName=Fourth\nsMailboxId=FEDCBA9876543210\n"
        "[Mailbox3]\nsName=Third\n"
        "[RejectToList]\n2=second\n1=first\n",
        model, clock);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(model.settings.iCheckTime, 15);
    EXPECT_EQ(model.settings.iTimeOut, -45);
    EXPECT_EQ(model.mailboxes[1].sUser.str(), "bob");
    EXPECT_EQ(model.mailboxes[1].sName.str(), "Web");
    ASSERT_EQ(model.mailboxes.size(), 4u);
    EXPECT_EQ(model.mailboxes[2].sName.str(), "Third");
    // The identifier comes from the clock. The double 1.0 is 3FF0000000000000 in hex, and its
    // eight bytes written lowest first give 000000000000F03F. Another clock value above would need
    // another text here.
    EXPECT_EQ(model.mailboxes[2].sMailboxId.str(), "000000000000F03F");
    // No cKind was given for Mailbox3, so a new mailbox is a POP3 one.
    EXPECT_EQ(model.mailboxes[2].cKind, kind::Pop3);
    EXPECT_EQ(model.mailboxes[3].sMailboxId.str(), "FEDCBA9876543210");
    EXPECT_EQ(model.rejectToList, (TextList{"first", "second"}));
    EXPECT_EQ(model.rejectFromList, sampleModel().rejectFromList);
}

// One row of the table below: text is what follows a valid [Settings] line, and message need only
// be a part of the error.
struct Refusal {
    const char* name;
    const char* text;
    const char* message;
};

// The row's name is all a test listing needs to show of it.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class RefusalTest : public ::testing::TestWithParam<Refusal> {};

// The model is compared through its exported text, before and after, so a change that reached it
// ahead of the error would be seen, iCheckTime=99 above all.
TEST_P(RefusalTest, RefusesAndLeavesTheModelAlone) {
    SettingsModel model = sampleModel();
    const std::string before = exportSettingsText(model);
    ManualClock clock(1.0);
    // A valid change first, so that a partial import would show.
    const std::string text = std::string("[Settings]\niCheckTime=99\n") + GetParam().text;
    const SettingsTextResult result = importSettingsText(text, model, clock);
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, HasSubstr(GetParam().message));
    EXPECT_EQ(exportSettingsText(model), before);
}

// Several rows sit right at a limit. 2147483648 is one more than a signed 32-bit number holds, and
// the long identifier has 17 characters where 16 fit. The sample model has two mailboxes, so
// Mailbox5 is refused until a Mailbox3 comes. The keys 1 and 01 are the same number, hence given
// twice. The row names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalTest,
    ::testing::Values(
        Refusal{"UnknownSection", "[Colours]\nx=1\n", "Unknown section [Colours]"},
        Refusal{"UnknownKey", "bNoSuchFlag=1\n", "Unknown key \"bNoSuchFlag\" in section [Settings]"},
        Refusal{"ReservedKey", "sReserved1555=x\n", "Unknown key \"sReserved1555\""},
        Refusal{"PaddingKey", "padding2359=0\n", "Unknown key \"padding2359\""},
        Refusal{"RunTimeCount", "[Mailbox1]\niMsgCount=3\n", "Unknown key \"iMsgCount\" in section [Mailbox1]"},
        Refusal{"NumberNotANumber", "iTimeOut=30s\n", "\"iTimeOut\" in section [Settings]: \"30s\" is not a whole number"},
        Refusal{"NumberTooLarge", "iTimeOut=2147483648\n", "\"iTimeOut\""},
        Refusal{"FlagNotZeroOrOne", "bBeep=yes\n", "\"bBeep\" in section [Settings]: \"yes\" is not 0 or 1"},
        Refusal{"FlagTwo", "bBeep=2\n", "\"bBeep\""},
        Refusal{"TextTooLong", "[Mailbox1]\nsMailboxId=0123456789ABCDEF0\n",
                "\"sMailboxId\" in section [Mailbox1]: the text is longer than 16 characters"},
        Refusal{"DateTimeNotANumber", "dLastCheck=yesterday\n", "\"dLastCheck\""},
        Refusal{"ArrayTooShort", "abScheduleDays=1,1,1\n", "expected 7 comma-separated values, found 3"},
        Refusal{"ArrayBadElement", "abScheduleDays=1,1,1,1,1,1,x\n", "\"x\" is not 0 or 1"},
        Refusal{"KindTooLong", "[Mailbox1]\ncKind=PA\n", "\"cKind\""},
        Refusal{"MailboxGap", "[Mailbox5]\nsName=x\n", "Unknown section [Mailbox5]: mailbox 3 comes first"},
        Refusal{"MailboxZero", "[Mailbox0]\nsName=x\n", "Unknown section [Mailbox0]"},
        Refusal{"ListKeyNotANumber", "[RejectFromList]\nfirst=x\n",
                "Unknown key \"first\" in section [RejectFromList]"},
        Refusal{"ListKeyTwice", "[ImportantToList]\n1=a\n01=b\n", "is given twice"},
        Refusal{"SecurityUnknown", "[ConnectionSecurity]\nMailbox.X=sideways\n",
                "Malformed value of \"Mailbox.X\" in section [ConnectionSecurity]"},
        Refusal{"SecurityKey", "[ConnectionSecurity]\nColour=red\n", "Unknown key \"Colour\""}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace prv
