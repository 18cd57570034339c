// Older record versions in, migrated fields and saves out; first-run values.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/settings/list_file.h"
#include "tests/core/settings/store_fixture.h"

namespace prv::test {
namespace {

// One migration step: it is due for stored versions smaller than below. The predicate must also be
// false when the step did not run, so the stored test record needs at least one field per row that
// differs from the migrated value.
struct MigrationRow {
    int below;
    // True when the fields whose last setting step is this row hold its values.
    std::function<bool(const SettingsModel&)> applied;
};

// True only if all seven days hold the given flag; one differing day is enough to fail.
bool allDays(const SettingsRecord& s, Flag value) {
    for (int day = 0; day < 7; ++day) {
        if (s.abScheduleDays[day] != value) return false;
    }
    return true;
}

// Checks all 7 times 24 slots; 0.0 stands for a slot without a time.
bool noScheduleTimes(const SettingsRecord& s) {
    for (int day = 0; day < 7; ++day) {
        for (int slot = 0; slot < 24; ++slot) {
            if (s.adScheduleTimes[day][slot] != 0.0) return false;
        }
    }
    return true;
}

// The rows are built once and shared by all versions of the test. A new migration step needs a row
// here, and a field that a later step sets again belongs in the later row only, or the earlier row
// would fail.
const std::vector<MigrationRow>& migrationRows() {
    static const std::vector<MigrationRow> rows = {
        {3, [](const SettingsModel& m) {
             const SettingsRecord& s = m.settings;
             return s.iDialTime == 120 && s.iReDialTime == 120 && s.iWaitTime == 0 && s.bNews == 1 &&
                    s.iShowLines == 0;
         }},
        {4, [](const SettingsModel& m) { return m.settings.iLastNews == 7; }},
        {5, [](const SettingsModel& m) {
             return m.settings.bCloseWindow == 0 && m.settings.bUserDrawn == 1;
         }},
        {6, [](const SettingsModel& m) {
             return m.settings.bShowDeleted == 1 && m.settings.bEmailImpOnly == 0;
         }},
        {7, [](const SettingsModel& m) { return m.settings.bShowInfo == 0; }},
        {8, [](const SettingsModel& m) {
             return m.settings.iStartTime == 0 && m.settings.iEndTime == 24;
         }},
        {9, [](const SettingsModel& m) {
             const SettingsRecord& s = m.settings;
             return s.iWaitMinutes == 0 && s.bWeekends == 1 && s.bGetHeaders == 1 &&
                    s.bLoopWav == 0 && s.iLoopWav == 30;
         }},
        {11, [](const SettingsModel& m) {
             const SettingsRecord& s = m.settings;
             return s.bWinSizable == 0 && s.iHeadWidth == 385 && s.iHeadHeight == 437 &&
                    s.bShowTo == 1 && s.bShowFrom == 1 && s.bShowSubject == 1 && s.bShowDate == 1 &&
                    s.iDisconnect == 1 && s.bStartMin == 1 && s.bUseTabs == 0;
         }},
        {12, [](const SettingsModel& m) { return m.settings.sLanguageDll.str() == "enu.so"; }},
        {13, [](const SettingsModel& m) {
             // With no mailboxes this would hold without proving anything, which is why the test
             // stores three.
             for (const MailboxRecord& mb : m.mailboxes) {
                 if (mb.cKind != kind::Pop3) return false;
             }
             return true;
         }},
        {14, [](const SettingsModel& m) {
             const SettingsRecord& s = m.settings;
             std::set<std::string> ids;
             for (const MailboxRecord& mb : m.mailboxes) {
                 // A mailbox that still has this identifier counts as not migrated, and a new one
                 // must have the full 16 characters.
                 if (mb.sMailboxId.str() == "0123456789ABCDEF" || mb.sMailboxId.view().size() != 16) {
                     return false;
                 }
                 ids.insert(mb.sMailboxId.str());
             }
             // The set drops repeats, so its size matches the number of mailboxes only if each got
             // an identifier of its own.
             return ids.size() == m.mailboxes.size() && s.bCheckingLoggFile == 0 &&
                    s.bScheduled == 0 && allDays(s, 1) && noScheduleTimes(s) &&
                    s.dLastCheck == 0.0 && s.bAnimatedIcons == 0 && s.iDoubleClickAction == 0 &&
                    s.sDialUpPassword.empty() && s.bPlayAll == 0 && s.bResetIcon == 0;
         }},
        {16, [](const SettingsModel& m) { return m.settings.bRejectMailWithoutSender == 0; }},
    };
    return rows;
}

// The parameter is the record version written to the file before the load.
class MigrationTest : public StoreTest, public ::testing::WithParamInterface<int> {};

// Stores a record of the given version, loads it, and checks each row both ways: steps above the
// version must have run, and the others must have left the stored values alone. Version 12, for
// example, must show rows 13, 14 and 16 applied and rows 3 to 12 not.
TEST_P(MigrationTest, StepsAboveTheStoredVersionRunWithTheirSaves) {
    const int version = GetParam();
    const MailboxRecord mailboxes[] = {storedMailbox("Home"), storedMailbox("Work"),
                                       storedMailbox("Old")};
    writeSettingsFile(storedSettings(version), mailboxes);

    SettingsModel model;
    const SettingsLoadResult result = load(model);
    ASSERT_TRUE(result.ok());
    for (const MigrationRow& row : migrationRows()) {
        EXPECT_EQ(row.applied(model), version < row.below)
            << "version " << version << ", step below " << row.below;
    }

    // One save belongs to versions below 9 and one to versions below 16: version 5 gives 2,
    // version 12 gives 1, version 16 gives 0.
    const int expectedSaves = (version < 9 ? 1 : 0) + (version < 16 ? 1 : 0);
    EXPECT_EQ(result.saves, expectedSaves);
    // The rejection file is written along with a save, so its presence shows whether one took
    // place.
    EXPECT_EQ(exists("prvlnrej.cfg"), expectedSaves > 0);
    if (expectedSaves > 0) {
        // The last save holds the fully migrated record.
        SettingsModel reloaded;
        // The file now carries version 16, so a second load finds no step to run and saves
        // nothing.
        const SettingsLoadResult again = load(reloaded);
        EXPECT_EQ(again.saves, 0);
        EXPECT_EQ(reloaded.settings.iVersion, 16);
        SettingsRecord expected = model.settings;
        // The version has its own check above; setting it here lets the byte comparison speak for
        // the rest of the record.
        expected.iVersion = 16;
        EXPECT_EQ(std::memcmp(&reloaded.settings, &expected, sizeof expected), 0);
        EXPECT_EQ(reloaded.mailboxes[1].sMailboxId.str(), model.mailboxes[1].sMailboxId.str());
    } else {
        // Versions 16 and 17 stay as they are; a number above the current one is not lowered.
        EXPECT_EQ(model.settings.iVersion, version);
    }
}

// Range leaves out its end, so versions 0 to 17 run, the last two being those without any step.
INSTANTIATE_TEST_SUITE_P(Versions, MigrationTest, ::testing::Range(0, 18));

// The flag is set to 1 because the step below 16 would clear it, so a step run by mistake shows
// up. The file's bytes are compared as well, to catch a rewrite that the save count misses.
TEST_F(StoreTest, Version16FileIsLeftAsStored) {
    SettingsRecord stored = storedSettings(16);
    stored.bRejectMailWithoutSender = 1;
    writeSettingsFile(stored);
    const std::string before = readFile("prvln32.cfg");

    SettingsModel model;
    const SettingsLoadResult result = load(model);
    EXPECT_EQ(result.saves, 0);
    EXPECT_EQ(std::memcmp(&model.settings, &stored, sizeof stored), 0);
    EXPECT_EQ(readFile("prvln32.cfg"), before);
    EXPECT_FALSE(exists("prvlnrej.cfg"));
    EXPECT_FALSE(exists("prvlnrej.txt"));
}

// Passes its own environment to store_.load so that the screen size and language are known. The
// directory must stay empty: a first run fills the model but leaves saving to a later call.
TEST_F(StoreTest, FirstRunGivesIntervalChecksAllDayAndSavesNothing) {
    SettingsEnvironment env = environment();
    env.screen = ScreenSize{1600, 1200};
    env.windowsLanguage = "deu";
    SettingsModel model;
    const SettingsLoadResult result = store_.load(model, env);

    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.source, SettingsSource::FirstRun);
    EXPECT_TRUE(model.firstRun);
    EXPECT_EQ(result.saves, 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));

    const SettingsRecord& s = model.settings;
    EXPECT_TRUE(model.mailboxes.empty());
    EXPECT_EQ(s.iCheckTime, 60);
    EXPECT_EQ(s.bScheduled, 0);
    EXPECT_EQ(s.iStartTime, 0);
    EXPECT_EQ(s.iEndTime, 24);
    EXPECT_EQ(s.bWeekends, 1);
    EXPECT_EQ(s.bGetHeaders, 1);
    EXPECT_EQ(s.iTimeOut, 30);
    EXPECT_EQ(s.bPlayOnlyNew, 1);
    EXPECT_EQ(s.bViewHeaders, 1);
    EXPECT_EQ(s.bNews, 1);
    EXPECT_EQ(s.bUserDrawn, 1);
    EXPECT_EQ(s.bStartMin, 1);
    EXPECT_EQ(s.iDisconnect, 1);
    // The windows are centred with integer division, which drops the half: (1600 - 385) / 2 is
    // 607, and (1200 - 436) / 2 is 382.
    EXPECT_EQ(s.iHeadLeft, (1600 - 385) / 2);
    EXPECT_EQ(s.iHeadTop, (1200 - 436) / 2);
    EXPECT_EQ(s.iSettingsLeft, (1600 - 435) / 2);
    EXPECT_EQ(s.iSettingsTop, (1200 - 463) / 2);
    EXPECT_TRUE(allDays(s, 1));
    EXPECT_EQ(s.sLanguageDll.str(), "deu.so");
    // A first run keeps version 0 in the model, even though values from the migration steps are
    // already in place.
    EXPECT_EQ(s.iVersion, 0);
    // The first run's 0 is followed by the step for versions below 4.
    EXPECT_EQ(s.iLastNews, 7);
}

TEST_F(StoreTest, FirstRunWithoutDesktopLanguageIsEnglish) {
    SettingsEnvironment env = environment();
    env.windowsLanguage = "";
    SettingsModel model;
    store_.load(model, env);
    EXPECT_EQ(model.settings.sLanguageDll.str(), "");
}

}  // namespace
}  // namespace prv::test
