// The shared library as the installer links it, on a temporary XDG menu.
#include "progroups/grpdde32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "tests/platform/progman/xdg_test_home.h"

namespace {

namespace fs = std::filesystem;
using prv::test::fileText;

// Gives the group list as a std::string and frees the C buffer, which belongs to the caller. A
// null result becomes "(null)", so a failed call can't be mistaken for an empty list.
std::string groupList() {
    char* groups = pmGetGroups();
    if (!groups) return "(null)";
    std::string text = groups;
    std::free(groups);
    return text;
}

// Paths are relative to `root` and sorted, since directory iteration has no fixed order. Comparing
// the whole vector therefore also catches a file that should not be there. Directories are left
// out, so an empty one goes unnoticed.
std::vector<fs::path> filesBelow(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), root));
    }
    std::sort(files.begin(), files.end());
    return files;
}

class Grpdde32 : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each TEST_F, so each test works on its own home.
    prv::test::XdgTestHome home_;
};

// pmAddItem names no group: the item goes into the group created just before it. The same item is
// added twice here, first into the menu group and then into Startup, and the order of the calls
// alone decides where each file lands.
TEST_F(Grpdde32, InstallerCallsMakeTheMenuGroupAndTheAutostartEntry) {
    ASSERT_EQ(pmCreateGroup("Parvolant 32", "/opt/prv/"), 1);
    ASSERT_EQ(pmAddItem("\"/opt/prv/prvln32\"", "Parvolant 32", "/opt/prv/prvln32.ico", 0, "\"/opt/prv/\""), 1);
    ASSERT_EQ(pmShowGroup("Parvolant 32", 6), 1);
    ASSERT_EQ(pmCreateGroup("Startup", nullptr), 1);
    ASSERT_EQ(pmAddItem("\"/opt/prv/prvln32\"", "Parvolant 32", "/opt/prv/prvln32.ico", 0, "\"/opt/prv/\""), 1);
    ASSERT_EQ(pmShowGroup("Startup", 6), 1);
    ASSERT_EQ(pmExit(1), 1);

    // File names are lower-cased and a space becomes _20, its hex code, so "Parvolant 32" gives
    // parvolant_2032. The menu group has a .menu, a .directory and an item file; Startup has just
    // the autostart entry.
    EXPECT_EQ(filesBelow(home_.root()), (std::vector<fs::path>{
                                            "config/autostart/progman-parvolant_2032.desktop",
                                            "config/menus/applications-merged/progman-parvolant_2032.menu",
                                            "data/applications/progman-parvolant_2032-parvolant_2032.desktop",
                                            "data/desktop-directories/progman-parvolant_2032.directory",
                                        }));
    // The quotes passed around the command and the directory do not reach Exec and Path. One
    // expected text serves both files, as only their places differ.
    const std::string item =
        "[Desktop Entry]\nType=Application\nName=Parvolant 32\nExec=/opt/prv/prvln32\n"
        "Icon=/opt/prv/prvln32.ico\nPath=/opt/prv/\n";
    EXPECT_EQ(fileText(home_.dataHome() / "applications/progman-parvolant_2032-parvolant_2032.desktop"), item);
    EXPECT_EQ(fileText(home_.configHome() / "autostart/progman-parvolant_2032.desktop"), item);
    EXPECT_NE(fileText(home_.configHome() / "menus/applications-merged/progman-parvolant_2032.menu")
                  .find("<Filename>progman-parvolant_2032-parvolant_2032.desktop</Filename>"),
              std::string::npos);
    EXPECT_EQ(groupList(), "Parvolant 32\r\nStartup\r\n");

    // Startup was the last group addressed and holds an item of the same name. pmReplaceItem takes
    // no group, so the menu group is shown again first; its item file is the one that must go.
    EXPECT_EQ(pmShowGroup("Parvolant 32", 1), 1);
    EXPECT_EQ(pmReplaceItem("Parvolant 32"), 1);
    EXPECT_FALSE(fs::exists(home_.dataHome() / "applications/progman-parvolant_2032-parvolant_2032.desktop"));
    EXPECT_EQ(pmDeleteGroup("Parvolant 32"), 1);
    EXPECT_EQ(groupList(), "Startup\r\n");
}

// A result of 1 tells that the command was sent, not that it was carried out. A caller has to look
// at the files or the group list to learn whether it had an effect.
TEST_F(Grpdde32, CommandsTheServiceRefusesStillCountAsSent) {
    const std::function<int32_t()> refused[] = {
        [] { return pmDeleteGroup("No such group"); },
        [] { return pmShowGroup("No such group", 1); },
        [] { return pmReload("No such group"); },
        [] { return pmDeleteItem(""); },  // the empty command
        [] { return pmCreateGroup("", ""); },
        [] { return pmAddItem("", "Nothing to start", nullptr, 0, nullptr); },
    };
    for (const auto& call : refused) EXPECT_EQ(call(), 1);
    // Even the directories are absent, so a refused command leaves no half-made group behind.
    EXPECT_FALSE(fs::exists(home_.dataHome() / "desktop-directories"));
    EXPECT_FALSE(fs::exists(home_.dataHome() / "applications"));
}

// Bytes that could form a path are written as an underscore and two hex digits: '.' is _2e, '/' is
// _2f, a newline _0a and '=' _3d. "../" thus becomes _2e_2e_2f, which is a plain part of one file
// name.
TEST_F(Grpdde32, NamesThatTryToLeaveStayInTheirDirectories) {
    ASSERT_EQ(pmCreateGroup("../../../outside", ""), 1);
    ASSERT_EQ(pmAddItem("/bin/true", "../../x\nExec=/bin/evil", nullptr, 0, nullptr), 1);
    EXPECT_EQ(filesBelow(home_.root()),
              (std::vector<fs::path>{
                  "config/menus/applications-merged/progman-_2e_2e_2f_2e_2e_2f_2e_2e_2foutside.menu",
                  "data/applications/progman-_2e_2e_2f_2e_2e_2f_2e_2e_2foutside-_2e_2e_2f_2e_2e_2fx_0aexec_3d_2fbin_2fevil.desktop",
                  "data/desktop-directories/progman-_2e_2e_2f_2e_2e_2f_2e_2e_2foutside.directory",
              }));
    // Inside the entry the newline of the name is written as a backslash and an n. The text after
    // it stays part of Name, and the only Exec line is the one made from the command.
    EXPECT_EQ(fileText(home_.dataHome() / "applications" /
                       "progman-_2e_2e_2f_2e_2e_2f_2e_2e_2foutside-_2e_2e_2f_2e_2e_2fx_0aexec_3d_2fbin_2fevil.desktop"),
              "[Desktop Entry]\nType=Application\nName=../../x\\nExec=/bin/evil\nExec=/bin/true\n");
    // The list shows the name as it was given, not its escaped form. Startup is listed although
    // this test never creates it.
    EXPECT_EQ(groupList(), "../../../outside\r\nStartup\r\n");
}

TEST_F(Grpdde32, LongestCommandIsCarriedOutOneMoreByteIsRefused) {
    // "[CreateGroup(" and ")]" leave 240 bytes of the 255 for the name.
    const std::string longest(240, 'G');
    // 241 bytes of name and 15 of command text make 256, one over the limit. This gives 0, unlike
    // the refused commands above that return 1.
    EXPECT_EQ(pmCreateGroup((longest + "G").c_str(), nullptr), 0);
    EXPECT_FALSE(fs::exists(home_.dataHome() / "desktop-directories"));
    ASSERT_EQ(pmCreateGroup(longest.c_str(), nullptr), 1);
    EXPECT_EQ(groupList(), longest + "\r\nStartup\r\n");
}

TEST_F(Grpdde32, WithoutAWritableXdgDirectoryNothingConnects) {
    // A plain file stands where a parent directory is needed, so "file/share" can't be created by
    // any user, root included. Taking away write permission would not stop root.
    const fs::path notADirectory = home_.root() / "file";
    std::ofstream(notADirectory) << "x";
    prv::test::ScopedEnvironment data("XDG_DATA_HOME", (notADirectory / "share").string());
    EXPECT_EQ(pmCreateGroup("Parvolant 32", ""), 0);
    EXPECT_EQ(pmDeleteGroup("Parvolant 32"), 0);
    EXPECT_EQ(pmShowGroup("Parvolant 32", 6), 0);
    EXPECT_EQ(pmAddItem("/bin/true", "Item", "", 0, ""), 0);
    EXPECT_EQ(pmDeleteItem("Item"), 0);
    EXPECT_EQ(pmReplaceItem("Item"), 0);
    EXPECT_EQ(pmReload("Parvolant 32"), 0);
    EXPECT_EQ(pmExit(1), 0);
    EXPECT_EQ(pmGetGroups(), nullptr);
    // The one file left is the one written above, so the failed calls put nothing under the config
    // directory either.
    EXPECT_EQ(filesBelow(home_.root()), std::vector<fs::path>{"file"});
}

}  // namespace
