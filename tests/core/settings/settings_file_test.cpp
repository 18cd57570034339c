// "prvln32.cfg": byte-exact round trip, obscuring, damaged files, safe replacement.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/settings/field_access.h"
#include "tests/core/settings/store_fixture.h"

namespace prv::test {
namespace {

using ::testing::HasSubstr;

// Compares the raw memory of two records, so padding and reserved bytes count too; a comparison
// field by field would pass over them. This works only for records whose whole content lies inside
// the object, with no pointers to text elsewhere.
template <class Record>
bool sameBytes(const Record& a, const Record& b) {
    return std::memcmp(&a, &b, sizeof(Record)) == 0;
}

TEST_F(StoreTest, RecordsComeBackByteForByteWithReservedAndPadding) {
    SettingsModel model;
    model.settings = storedSettings();
    model.mailboxes = {storedMailbox("Home"), storedMailbox("Work")};
    // The fill pattern leaves no byte at zero, but a load clears these two counts. They are zeroed
    // before the save so that the whole-record comparison below can hold.
    model.mailboxes[0].iMsgCount = 0;
    model.mailboxes[0].iPrevCount = 0;
    model.mailboxes[1].iMsgCount = 0;
    model.mailboxes[1].iPrevCount = 0;
    ASSERT_TRUE(store_.save(model).ok());

    SettingsModel loaded;
    const SettingsLoadResult result = load(loaded);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.source, SettingsSource::SettingsFile);
    EXPECT_FALSE(loaded.firstRun);
    EXPECT_TRUE(sameBytes(loaded.settings, model.settings));
    ASSERT_EQ(loaded.mailboxes.size(), 2u);
    EXPECT_TRUE(sameBytes(loaded.mailboxes[0], model.mailboxes[0]));
    EXPECT_TRUE(sameBytes(loaded.mailboxes[1], model.mailboxes[1]));
    // The size formula for two mailboxes must match exactly, so a save that appended or dropped
    // even one byte would show here.
    EXPECT_EQ(readFile("prvln32.cfg").size(), settingsFileSize(2));
}

TEST_F(StoreTest, SaveStoresVersion16AndLoadZeroesTheRunTimeCounts) {
    SettingsModel model;
    // An older version number goes in on purpose: the file must still come back as 16, which shows
    // that the save sets the number itself and doesn't copy the model's.
    model.settings = storedSettings(9);
    model.mailboxes = {storedMailbox("Home")};
    model.mailboxes[0].iMsgCount = 12;
    model.mailboxes[0].iPrevCount = 7;
    ASSERT_TRUE(store_.save(model).ok());

    SettingsModel loaded;
    // No saves during the load means that no migration step found work to write back.
    EXPECT_EQ(load(loaded).saves, 0);
    EXPECT_EQ(loaded.settings.iVersion, 16);
    EXPECT_EQ(loaded.mailboxes[0].iMsgCount, 0);
    EXPECT_EQ(loaded.mailboxes[0].iPrevCount, 0);
    // The reserved field keeps its pattern value, so the load clears the two counts and not the
    // bytes around them.
    EXPECT_EQ(loaded.mailboxes[0].iReserved, model.mailboxes[0].iReserved);
}

TEST_F(StoreTest, FileIsStoredObscured) {
    SettingsModel model;
    model.settings = storedSettings();
    model.mailboxes = {storedMailbox("Home")};
    model.mailboxes[0].sPass = "secret-password";
    ASSERT_TRUE(store_.save(model).ok());

    // The expected image is built from a copy carrying the version a save writes, so the
    // comparison doesn't depend on the version the model holds.
    SettingsRecord written = model.settings;
    written.iVersion = 16;
    const std::string plain = settingsFileImage(written, model.mailboxes);
    std::string stored = readFile("prvln32.cfg");
    ASSERT_EQ(stored.size(), plain.size());
    std::size_t unchanged = 0;
    // Each comparison adds 0 or 1, giving the number of positions where the stored byte equals the
    // plain one. A few may agree by chance, so the limit below is one percent of the file and not
    // zero.
    for (std::size_t i = 0; i < plain.size(); ++i) unchanged += plain[i] == stored[i];
    EXPECT_LT(unchanged, plain.size() / 100);
    EXPECT_EQ(stored.find("secret-password"), std::string::npos);
    reveal(stored);
    // The mailbox counts were not zeroed here and the images still agree, so a save writes the
    // counts as they stand; clearing them is the load's work.
    EXPECT_EQ(stored, plain);
}

// One row of the size table. The name becomes the suffix of the test's name, and the flag selects
// which half of the test body applies.
struct SizeCase {
    const char* name;
    long sizeDelta;  // against the complete file for the stored count
    bool damaged;
};

class DamagedFileTest : public StoreTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(DamagedFileTest, ShortFileIsRejectedAndLeftForTheUser) {
    SettingsModel stored;
    stored.settings = storedSettings();
    stored.mailboxes = {storedMailbox("One"), storedMailbox("Two"), storedMailbox("Three")};
    std::string image = settingsFileImage(stored.settings, stored.mailboxes);
    // The sum is done in signed arithmetic because the difference may be negative. A positive one,
    // such as 40, makes resize append zero bytes. Cutting comes before obscuring, so the bytes
    // that remain are obscured just as in a complete file.
    image.resize(static_cast<std::size_t>(static_cast<long>(image.size()) + GetParam().sizeDelta));
    obscure(image);
    writeFile("prvln32.cfg", image);

    SettingsModel loaded;
    const SettingsLoadResult result = load(loaded);
    if (GetParam().damaged) {
        // The count is asserted first because the next lines index the first message, which would
        // be out of range in an empty list.
        ASSERT_EQ(result.messages.size(), 1u);
        EXPECT_THAT(result.messages[0], HasSubstr("The settings file is damaged"));
        EXPECT_THAT(result.messages[0], HasSubstr(dir_.file("prvln32.cfg")));
        EXPECT_TRUE(loaded.firstRun);
        EXPECT_EQ(result.source, SettingsSource::FirstRun);
        EXPECT_TRUE(loaded.mailboxes.empty());
        // The default value, not one from the cut file: nothing of a damaged file may reach the
        // model, even if part of it could be read.
        EXPECT_EQ(loaded.settings.iCheckTime, 60);
        // A first run runs every migration step, but none of their saves.
        EXPECT_EQ(result.saves, 0);
        // By now the image holds the obscured bytes as written above, so equality means the load
        // left the file alone.
        EXPECT_EQ(readFile("prvln32.cfg"), image);
        EXPECT_FALSE(exists("prvlnrej.cfg"));
    } else {
        EXPECT_TRUE(result.ok());
        EXPECT_FALSE(loaded.firstRun);
        EXPECT_EQ(loaded.mailboxes.size(), 3u);
        EXPECT_EQ(loaded.mailboxes[2].sName.str(), "Three");
    }
}

// The rows at -1 and -2 mark the boundary: the last byte of the image may be missing, but the byte
// before it may not. Extra bytes at the end are tolerated. The lambda supplies the test names,
// which must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Sizes, DamagedFileTest,
    ::testing::Values(SizeCase{"WithoutLastMailboxHalf", -1500 - 5409, true},
                      SizeCase{"SettingsRecordCut", -2, true},
                      SizeCase{"OnlyFillerMissing", -1, false},
                      SizeCase{"Complete", 0, false},
                      SizeCase{"TrailingBytes", 40, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(StoreTest, EmptyFileIsDamaged) {
    writeFile("prvln32.cfg", "");
    SettingsModel loaded;
    const SettingsLoadResult result = load(loaded);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(loaded.firstRun);
}

TEST_F(StoreTest, UserSaveReplacesADamagedFile) {
    writeFile("prvln32.cfg", std::string(100, 'x'));
    SettingsModel model;
    load(model);
    // Makes sure the junk really was rejected; otherwise the save below would not be replacing a
    // damaged file.
    ASSERT_TRUE(model.firstRun);
    ASSERT_TRUE(store_.save(model).ok());

    SettingsModel again;
    EXPECT_TRUE(load(again).ok());
    EXPECT_FALSE(again.firstRun);
    // The defaults that the failed load put into the model travel through the save and come back
    // from the new file.
    EXPECT_EQ(again.settings.iCheckTime, 60);
}

TEST_F(StoreTest, UnreadableFileKeepsDefaultsAndIsNotOverwritten) {
    // A directory under the file's name makes reading fail for every user, root included, which
    // removing permissions would not do.
    std::filesystem::create_directory(dir_.file("prvln32.cfg"));
    SettingsModel loaded;
    const SettingsLoadResult result = load(loaded);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_THAT(result.messages[0], HasSubstr("Could not read the file"));
    EXPECT_TRUE(loaded.firstRun);
    EXPECT_EQ(loaded.settings.iCheckTime, 60);
}

TEST_F(StoreTest, TimeOutZeroReadsAsThirty) {
    SettingsRecord s = storedSettings();
    s.iTimeOut = 0;
    // Goes around the store's save, so the zero reaches the file as it is and the correction has
    // to come from the load.
    writeSettingsFile(s);
    SettingsModel loaded;
    load(loaded);
    EXPECT_EQ(loaded.settings.iTimeOut, 30);
}

TEST_F(StoreTest, SavedFilesArePrivateAndNoTemporaryFileStays) {
    // One file exists beforehand with wider permissions, so the save must narrow them as well as
    // replace the content.
    writeFile("prvlnrej.cfg", "old\r\n");
    ::chmod(dir_.file("prvlnrej.cfg").c_str(), 0644);
    SettingsModel model;
    model.settings = storedSettings();
    ASSERT_TRUE(store_.save(model).ok());

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
        names.push_back(entry.path().filename().string());
        struct stat st{};
        ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
        // The mask drops the file type bits and leaves the permissions; the file name is printed
        // on a mismatch.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << names.back();
    }
    // A directory is listed in no particular order, so the names are sorted before comparison. The
    // list must match in full: a temporary file left over would add a sixth name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"prvln32.cfg", "prvlnimp.cfg", "prvlnrej.cfg",
                                               "prvlnrej.txt", "prvlnsec.cfg"}));
}

TEST_F(StoreTest, SaveIntoMissingDirectoryReportsTheFile) {
    SettingsStore store((dir_.path() / "gone").string(), tr_);
    SettingsModel model;
    const SettingsResult result = store.save(model);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_THAT(result.messages[0], HasSubstr("Could not write the file"));
    EXPECT_THAT(result.messages[0], HasSubstr("gone/prvln32.cfg"));
}

TEST_F(StoreTest, OnlyTheFirst255MailboxesAreSaved) {
    SettingsModel model;
    model.settings = storedSettings();
    // Two more than the limit, named m0 to m256. The save keeps m0 to m254 and reports the two
    // dropped ones in a single message.
    for (int i = 0; i < 257; ++i) model.mailboxes.push_back(storedMailbox("m" + std::to_string(i)));
    const SettingsResult result = store_.save(model);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_THAT(result.messages[0], HasSubstr("255"));

    SettingsModel loaded;
    EXPECT_TRUE(load(loaded).ok());
    ASSERT_EQ(loaded.mailboxes.size(), 255u);
    EXPECT_EQ(loaded.mailboxes.back().sName.str(), "m254");
}

// A save killed at any moment leaves the old file or the new one.
TEST_F(StoreTest, KilledSaveLeavesOldOrNewFile) {
    SettingsModel a;
    a.settings = storedSettings();
    a.mailboxes = {storedMailbox("A")};
    SettingsModel b = a;
    // With 41 mailboxes against one, the two images differ in length, so a partly written file
    // can't pass for either.
    for (int i = 0; i < 40; ++i) b.mailboxes.push_back(storedMailbox("B" + std::to_string(i)));
    ASSERT_TRUE(store_.save(a).ok());
    const std::string imageA = readFile("prvln32.cfg");
    ASSERT_TRUE(store_.save(b).ok());
    const std::string imageB = readFile("prvln32.cfg");

    // The delay grows from 1000 to 14300 microseconds over the rounds, so the kill lands at
    // different points of a save.
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it can't run on into the test framework; only
            // the kill ends it. It starts with the model b and then alternates.
            for (int i = 0;; ++i) store_.save(i % 2 ? a : b);
        }
        ::usleep(static_cast<useconds_t>(1000 + round * 700));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Read only after the child has been waited for, when it can no longer change the file.
        const std::string now = readFile("prvln32.cfg");
        EXPECT_TRUE(now == imageA || now == imageB) << "round " << round << " size " << now.size();
    }
}

// Sets both access and modification time one hour back. It returns void because the ASSERT macros
// need that in a helper.
void makeAnHourOld(const std::string& path) {
    const timespec times[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// What a killed save left behind goes when the directory is next opened;
// another program's save in progress and the user's own files stay.
TEST_F(StoreTest, StaleTemporaryFilesAreRemovedOnLoad) {
    // Each row that stays differs from a removable one in a single respect: too recent, wrong
    // permissions, a suffix of five characters instead of six, or a base name the store doesn't
    // write. Note that "backup" has six letters, so only its mode 0644 keeps that copy.
    struct Row {
        const char* name;
        mode_t mode;
        bool old;
        bool removed;
    } rows[] = {
        {"prvln32.cfg.a1B2c3", 0600, true, true},
        {"prvlnrej.txt.ZZZZZZ", 0600, true, true},
        {"prvlnimp.cfg.x9y8z7", 0600, false, false},  // being written now
        {"prvln32.cfg.backup", 0644, true, false},    // the user's copy
        {"prvln32.cfg.a1B2c", 0600, true, false},
        {"notes.cfg.a1B2c3", 0600, true, false},
    };
    for (const Row& row : rows) {
        writeFile(row.name, "x");
        ::chmod(dir_.file(row.name).c_str(), row.mode);
        // Ageing comes last, since writing the file sets its modification time to now.
        if (row.old) makeAnHourOld(dir_.file(row.name));
    }
    SettingsModel loaded;
    load(loaded);
    for (const Row& row : rows) EXPECT_EQ(exists(row.name), !row.removed) << row.name;
}

// Whatever files a save writes, a save killed while writing any of them
// leaves nothing behind for good.
TEST_F(StoreTest, EveryFileASaveWritesHasItsLeftoversRemoved) {
    SettingsModel model;
    model.settings = storedSettings();
    model.mailboxes = {storedMailbox("Home")};
    ASSERT_TRUE(store_.save(model).ok());
    std::vector<std::string> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
        // Names are taken from what the save really produced, so a file added to the save later is
        // covered without changing this test.
        leftovers.push_back(entry.path().filename().string() + ".k9Lm2Q");
    }
    // Without this check an empty list would let the loops below pass with nothing tested.
    ASSERT_GE(leftovers.size(), 5u);
    for (const std::string& name : leftovers) {
        writeFile(name, "cut short");
        makeAnHourOld(dir_.file(name));
    }
    SettingsModel loaded;
    load(loaded);
    for (const std::string& name : leftovers) EXPECT_FALSE(exists(name)) << name;
}

// A file as written by this program, kept to hold the obscuring amounts fixed:
// changing them would make every user's settings unreadable.
TEST_F(StoreTest, CommittedFileStillReads) {
    // The bytes are copied without calling obscure. Tests that obscure and reveal with the same
    // code would still pass if both changed together; this one would not.
    writeFile("prvln32.cfg",
              readWholeFile(PRV_SOURCE_DIR "/tests/core/settings/data/two_mailboxes_v16.cfg").bytes);
    SettingsModel loaded;
    const SettingsLoadResult result = load(loaded);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.saves, 0);
    ASSERT_EQ(loaded.mailboxes.size(), 2u);
    EXPECT_EQ(loaded.mailboxes[0].sName.str(), "Home");
    EXPECT_EQ(loaded.mailboxes[0].sUser.str(), "ann");
    EXPECT_EQ(loaded.mailboxes[0].sServer.str(), "pop.example:1110");
    EXPECT_EQ(loaded.mailboxes[1].sName.str(), "Web");
    EXPECT_EQ(loaded.mailboxes[1].cKind, kind::Hotmail);
    EXPECT_EQ(loaded.settings.iCheckTime, 60);
    EXPECT_EQ(loaded.settings.sLanguageDll.str(), "deu.dll");
}

}  // namespace
}  // namespace prv::test
