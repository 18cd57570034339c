// Folder selection files: the line format, whole-file saves and the merge of
// a fresh listing with the saved ticks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "core/exchange/folder_selection.h"
#include "tests/support/temp_dir.h"

namespace prv {
namespace {

// Binary mode keeps CR LF as it is on disk. A missing file gives "" just like an empty one, so a
// test that cares must check existence separately.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The temporary stream is closed at the end of the statement, so the bytes are on file before the
// next call reads them.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(FolderSelectionFile, NameIsDirectoryIdAndExtension) {
    EXPECT_EQ(folderSelectionFileName("/data/", "0123456789ABCDEF"), "/data/0123456789ABCDEF.mpi");
}

// The identifier becomes part of a path, so an empty one, a dot name or one with a slash gives the
// empty file name, and a save under it has to fail too.
TEST(FolderSelectionFile, IdentifierThatLeavesTheDirectoryNamesNoFile) {
    for (const char* id : {"", ".", "..", "../x", "a/b"}) {
        EXPECT_EQ(folderSelectionFileName("/data/", id), "") << id;
        test::TempDir dir;
        EXPECT_FALSE(saveFolderSelection(dir.path().string() + "/", id, {{"a", "b", "c", 1, 1}}).ok) << id;
    }
}

// The separator also follows the fifth field, directly before the line end; a field without one
// after it would not be read back.
TEST(FolderSelectionFile, SavesFiveFieldsEachFollowedByTheSeparatorInCrLfLines) {
    test::TempDir dir;
    const std::string d = dir.path().string() + "/";
    const std::vector<FolderInfo> entries = {
        {"Mailbox - Ann", "S1", "S1", 0, 0},
        {" Top of Information Store", "F1", "S1", 1, 1},
        {"    Inbox", "F2", "S1", 1, 1},
    };
    ASSERT_TRUE(saveFolderSelection(d, "ID1", entries).ok);
    EXPECT_EQ(fileBytes(d + "ID1.mpi"),
              "Mailbox - Ann[=]S1[=]S1[=]0[=]0[=]\r\n"
              " Top of Information Store[=]F1[=]S1[=]1[=]1[=]\r\n"
              "    Inbox[=]F2[=]S1[=]1[=]1[=]\r\n");
    struct stat info {};
    ASSERT_EQ(::stat((d + "ID1.mpi").c_str(), &info), 0);
    // The mask drops the file type bits. What remains must be read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(readFolderSelection(d, "ID1"), entries);
}

// Names a server may give (a line end, a NUL, the separator itself) cannot
// split an entry or shift its fields: what was saved reads back entry for
// entry, ticks and all.
TEST(FolderSelectionFile, HostileNamesReadBackAsTheEntriesSaved) {
    test::TempDir dir{"prv-mpi"};
    const std::string d = dir.path().string() + "/";
    std::vector<FolderInfo> saved;
    // The length is given for the second name because a plain literal would end at the NUL: 3 + 1
    // + 4 = 8 characters.
    const std::string names[] = {"line\r\nend", std::string("nul\0byte", 8), "sep[=]arator", "plain", "[=][=]"};
    // Five names and alternating ticks over 20 entries give every name both ticked and unticked:
    // "plain" is entry 3 with tick 1 and entry 8 with tick 0.
    for (int i = 0; i < 20; ++i) {
        const std::string& name = names[i % 5];
        saved.push_back({"    " + name, "F" + std::to_string(i), "S1", i % 2, 1});
    }
    ASSERT_TRUE(saveFolderSelection(d, "0123456789ABCDEF", saved).ok);
    const std::vector<FolderInfo> read = readFolderSelection(d, "0123456789ABCDEF");
    // This must stop the test when it fails, since the loop below indexes up to read[19].
    ASSERT_EQ(read.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(read[i].folderId, "F" + std::to_string(i));
        EXPECT_EQ(read[i].storeId, "S1");
        EXPECT_EQ(read[i].checked, i % 2);
        EXPECT_EQ(read[i].folderFlag, 1);
    }
    // CR and LF each become one blank, hence two. Display names may change on the way to the file;
    // ids and ticks may not.
    EXPECT_EQ(read[0].displayName, "    line  end");
    EXPECT_EQ(read[2].displayName, "    sep[-]arator");
}

TEST(FolderSelectionFile, SavingNoEntriesEmptiesTheFile) {
    test::TempDir dir;
    const std::string d = dir.path().string() + "/";
    ASSERT_TRUE(saveFolderSelection(d, "ID1", {{"a", "b", "c", 1, 1}}).ok);
    ASSERT_TRUE(saveFolderSelection(d, "ID1", {}).ok);
    // Needed besides the next check, because fileBytes() returns "" for a missing file as well.
    EXPECT_TRUE(std::filesystem::exists(d + "ID1.mpi"));
    EXPECT_EQ(fileBytes(d + "ID1.mpi"), "");
    EXPECT_TRUE(readFolderSelection(d, "ID1").empty());
}

TEST(FolderSelectionFile, MissingOrUnreadableFileReadsAsEmpty) {
    test::TempDir dir;
    const std::string d = dir.path().string() + "/";
    EXPECT_TRUE(readFolderSelection(d, "NONE").empty());
    std::filesystem::create_directory(d + "DIR.mpi");  // a directory cannot be read as a file
    EXPECT_TRUE(readFolderSelection(d, "DIR").empty());
}

TEST(FolderSelectionFile, SaveFailureIsReported) {
    EXPECT_FALSE(saveFolderSelection("/nonexistent-dir-prv/", "ID1", {}).ok);
}

struct LineCase {
    const char* line;
    FolderInfo expected;
};

// A field is replaced only when a separator follows it: in "a[=]b[=]c" the "c" has none, so
// storeId stays "oldS". Text after the fifth separator is ignored. Empty text replaces a string
// but not a number, so five bare separators clear the names and leave both numbers at 1. In the
// "In[=]box" row the fourth piece is "S", no number, so checked keeps its 1.
TEST(FolderSelectionLine, CutsAtEachSeparatorAndKeepsMissingFields) {
    const FolderInfo before{"old", "oldF", "oldS", 1, 1};
    const LineCase cases[] = {
        {"a[=]b[=]c[=]0[=]1[=]", {"a", "b", "c", 0, 1}},
        // A name holding the separator is cut there; the rest shifts along.
        {"In[=]box[=]F[=]S[=]1[=]1[=]", {"In", "box", "F", 1, 1}},
        {"a[=]b[=]c[=]0[=]0[=]trailing text", {"a", "b", "c", 0, 0}},
        {"a[=]b[=]", {"a", "b", "oldS", 1, 1}},
        {"a[=]b[=]c", {"a", "b", "oldS", 1, 1}},
        {"no separator", before},
        {"", before},
        {"[=][=][=][=][=]", {"", "", "", 1, 1}},
        {"x[=]y[=]z[=]7[=]0[=]", {"x", "y", "z", 7, 0}},
    };
    for (const LineCase& c : cases) {
        // Starting from distinct old values makes an untouched field visible in the result.
        FolderInfo entry = before;
        readFolderLine(c.line, entry);
        EXPECT_EQ(entry, c.expected) << c.line;
    }
}

// Unlike readFolderLine() on its own, reading a file must not carry values from one line to the
// next: "Short" would otherwise take over S1 and the tick from "Full". Its line also ends in LF
// alone, which is accepted.
TEST(FolderSelectionFile, LineWithFewerSeparatorsStartsFromAnEmptyEntry) {
    test::TempDir dir;
    const std::string d = dir.path().string() + "/";
    writeBytes(d + "ID.mpi", "Full[=]F1[=]S1[=]1[=]1[=]\r\nShort[=]F2[=]\nIn[=]box[=]F3[=]S1[=]1[=]1[=]\r\n");
    const std::vector<FolderInfo> expected = {
        {"Full", "F1", "S1", 1, 1},
        {"Short", "F2", "", 0, 0},
        {"In", "box", "F3", 0, 1},  // "S1" is no number: checked stays 0
    };
    EXPECT_EQ(readFolderSelection(d, "ID"), expected);
}

// The folder id is the key, so the renamed F1 keeps its tick under its new name. Order, names and
// the other fields come from the listing; the saved F9 vanishes with its tick, and the new F3
// stays unticked.
TEST(FolderSelectionMerge, TicksComeFromSavedEntriesWithTheSameFolderId) {
    const std::vector<FolderInfo> saved = {
        {"Store", "S1", "S1", 0, 0},
        {" Old name", "F1", "S1", 1, 1},
        {"    Removed", "F9", "S1", 1, 1},
        {"    Unticked", "F2", "S1", 0, 1},
    };
    const std::vector<FolderInfo> listing = {
        {"Store", "S1", "S1", 0, 0},
        {" Renamed", "F1", "S1", 0, 1},
        {"    Unticked", "F2", "S1", 0, 1},
        {"    New", "F3", "S1", 0, 1},
    };
    const std::vector<FolderInfo> expected = {
        {"Store", "S1", "S1", 0, 0},
        {" Renamed", "F1", "S1", 1, 1},
        {"    Unticked", "F2", "S1", 0, 1},
        {"    New", "F3", "S1", 0, 1},
    };
    EXPECT_EQ(mergeSavedTicks(listing, saved), expected);
}

}  // namespace
}  // namespace prv
