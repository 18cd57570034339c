// The field tables, mailbox identifiers and flag texts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/settings/field_table.h"
#include "core/settings/flag_text.h"
#include "core/settings/mailbox_id.h"
#include "core/settings/records.h"

namespace prv {
namespace {

// The set starts afresh for each table, so a name may stand in both tables but not twice in one.
// insert() gives false in its second part on a repeat, and the message then names the field.
TEST(FieldTable, NamesAreUniqueAndFoundWithoutRegardToCase) {
    for (auto table : {settingsFieldTable(), mailboxFieldTable()}) {
        std::set<std::string> names;
        for (const FieldInfo& f : table) EXPECT_TRUE(names.insert(std::string(f.name)).second) << f.name;
    }
    const FieldInfo* f = findField(settingsFieldTable(), "ITIMEOUT");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->offset, 2360u);
    EXPECT_EQ(f->width, 4u);
    EXPECT_EQ(findField(mailboxFieldTable(), "sname")->width, 238u);
    EXPECT_EQ(findField(settingsFieldTable(), "nothing"), nullptr);
}

// The value fields that "defsett.ini" does not supply, as the record's
// description lists them.
TEST(FieldTable, DefaultsKeysAreThoseOfTheRecordDescription) {
    const std::set<std::string> withoutKey = {
        "sEmailAddress", "iHeadLeft", "iHeadTop", "iSettingsLeft", "iSettingsTop", "iVersion",
        "bHeadersHidden", "iLastNews", "bUseTabs", "sLanguageDll", "bScheduled", "abScheduleDays",
        "adScheduleTimes", "dLastCheck"};
    // Comparing whole sets catches both a field that lost its key and one that gained one, and a
    // failure prints the names.
    std::set<std::string> found;
    int withKey = 0;
    for (const FieldInfo& f : settingsFieldTable()) {
        // Fields that hold no value must not claim a key; they stay out of both tallies.
        if (!isValueField(f)) {
            EXPECT_FALSE(f.hasDefaultsKey) << f.name;
            continue;
        }
        if (f.hasDefaultsKey) {
            ++withKey;
        } else {
            found.insert(std::string(f.name));
        }
    }
    EXPECT_EQ(found, withoutKey);
    EXPECT_EQ(withKey, 69);
}

// elementCount gives the flat number of elements: seven days of 24 slots make 168 times, while the
// day flags are just 7.
TEST(FieldTable, ArraysAndRunTimeCounts) {
    const FieldInfo* times = findField(settingsFieldTable(), "adScheduleTimes");
    EXPECT_EQ(times->type, FieldType::TimeArray);
    EXPECT_EQ(elementCount(*times), 168u);
    EXPECT_EQ(elementCount(*findField(settingsFieldTable(), "abScheduleDays")), 7u);
    EXPECT_TRUE(findField(mailboxFieldTable(), "iMsgCount")->runTime);
    EXPECT_TRUE(findField(mailboxFieldTable(), "iPrevCount")->runTime);
    EXPECT_EQ(findField(mailboxFieldTable(), "iReserved")->type, FieldType::Reserved);
}

// The eight bytes of the double are written as hex from the lowest up. For 1.0 that is six 00
// bytes, then F0 and 3F; for -2.5 the last two are 04 and C0.
TEST(MailboxId, DateTimeBytesLowestFirst) {
    ManualClock clock(1.0);  // 0x3FF0000000000000
    EXPECT_EQ(makeMailboxId(clock), "000000000000F03F");
    clock.set(-2.5);  // 0xC004000000000000
    EXPECT_EQ(makeMailboxId(clock), "00000000000004C0");
}

// The fixed clock is not set again between calls, so the identifiers must differ without the test
// moving the time.
TEST(MailboxId, IdentifiersMadeInARowDiffer) {
    SystemClock real;
    ManualClock fixed(36927.5);
    for (Clock* clock : {static_cast<Clock*>(&real), static_cast<Clock*>(&fixed)}) {
        std::set<std::string> ids;
        for (int i = 0; i < 5; ++i) ids.insert(makeMailboxId(*clock));
        EXPECT_EQ(ids.size(), 5u);
    }
}

// The match is exact: lower-case "false", "00" and two blanks all count as true.
TEST(FlagText, OnlyZeroFalseAndBlankAreFalse) {
    for (const char* no : {"0", "FALSE", " "}) EXPECT_FALSE(parseFlagText(no)) << no;
    for (const char* yes : {"1", "TRUE", "false", "", "00", "  ", "x"}) EXPECT_TRUE(parseFlagText(yes)) << yes;
}

}  // namespace
}  // namespace prv
