/*
 * Drives the Program Manager service through DDE command strings and checks the desktop files it
 * leaves in a temporary home. A group becomes a directory entry and a menu file, its items become
 * application entries, and the Startup group writes to the autostart directory instead. Each
 * command string travels over a conversation of its own, yet the current group carries over,
 * because it belongs to the service. Most checks read the files back, since they are what a
 * desktop would see.
 */
#include "platform/progman/program_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "tests/platform/progman/xdg_test_home.h"

namespace prv::progman {
namespace {

namespace fs = std::filesystem;
using test::fileText;

// Member order matters: home_ is built first, so the test directories are in place before the
// service exists, and it is destroyed last.
class ProgramManagerTest : public ::testing::Test {
protected:
    std::unique_ptr<dde::DdeConversation> connect() { return service_->connect("PROGMAN"); }

    // Opens a new conversation for each string. False can mean a refused conversation or a failed
    // command, so tests about the conversation itself call connect() directly.
    bool execute(std::string_view command) {
        auto conversation = connect();
        return conversation && conversation->execute(command);
    }

    fs::path itemFile(const std::string& file) const { return home_.dataHome() / "applications" / file; }
    // Takes the file id of the group, not its shown name: parvolant_2032 for Parvolant 32.
    fs::path menuFile(const std::string& group) const {
        return home_.configHome() / "menus/applications-merged" / ("progman-" + group + ".menu");
    }

    test::XdgTestHome home_;
    std::shared_ptr<ProgramManager> service_ = std::make_shared<ProgramManager>();
};

TEST_F(ProgramManagerTest, OnlyTheProgmanTopicIsServed) {
    EXPECT_TRUE(service_->connect("progman"));
    EXPECT_FALSE(service_->connect("Groups"));
}

// Item files carry the group id and the item id, which ties them to their group:
// progman-parvolant_2032-read_20me.desktop is Read me in Parvolant 32. Empty arguments leave out
// their keys, and the icon index 0 has no key in the entry.
TEST_F(ProgramManagerTest, GroupWithItemsBecomesAMenu) {
    ASSERT_TRUE(execute("[CreateGroup(Parvolant 32,/opt/prv/)]"));
    ASSERT_TRUE(execute("[AddItem(\"/opt/prv/prvln32\",Parvolant 32,/opt/prv/prvln32.ico,0,,,\"/opt/prv\")]"));
    ASSERT_TRUE(execute("[AddItem(/opt/prv/readme.sh,Read me,,,,,)]"));
    EXPECT_TRUE(execute("[ShowGroup(Parvolant 32,6)]"));

    EXPECT_EQ(fileText(home_.dataHome() / "desktop-directories/progman-parvolant_2032.directory"),
              "[Desktop Entry]\nType=Directory\nName=Parvolant 32\n");
    EXPECT_EQ(fileText(itemFile("progman-parvolant_2032-parvolant_2032.desktop")),
              "[Desktop Entry]\nType=Application\nName=Parvolant 32\nExec=/opt/prv/prvln32\n"
              "Icon=/opt/prv/prvln32.ico\nPath=/opt/prv\n");
    EXPECT_EQ(fileText(itemFile("progman-parvolant_2032-read_20me.desktop")),
              "[Desktop Entry]\nType=Application\nName=Read me\nExec=/opt/prv/readme.sh\n");
    // The outer menu is named Applications so that it merges with the desktop's own; the group is
    // the menu inside it. Its items are listed by file name, so the file has to be written again
    // whenever an item comes or goes.
    EXPECT_EQ(fileText(menuFile("parvolant_2032")),
              "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
              " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
              "<Menu>\n"
              "  <Name>Applications</Name>\n"
              "  <Menu>\n"
              "    <Name>progman-parvolant_2032</Name>\n"
              "    <Directory>progman-parvolant_2032.directory</Directory>\n"
              "    <Include>\n"
              "      <Filename>progman-parvolant_2032-parvolant_2032.desktop</Filename>\n"
              "      <Filename>progman-parvolant_2032-read_20me.desktop</Filename>\n"
              "    </Include>\n"
              "  </Menu>\n"
              "</Menu>\n");
}

TEST_F(ProgramManagerTest, StartupGroupIsTheAutostartDirectory) {
    // Startup is recognised in any letter case. The quotes in the first argument part the program
    // from its option, so /logall stays a separate word in Exec.
    ASSERT_TRUE(execute("[CreateGroup(startup)][AddItem(\"/opt/my prv/prvln32\" /logall,Parvolant 32)]"));
    EXPECT_EQ(fileText(home_.configHome() / "autostart/progman-parvolant_2032.desktop"),
              "[Desktop Entry]\nType=Application\nName=Parvolant 32\nExec=\"/opt/my prv/prvln32\" /logall\n");
    EXPECT_FALSE(fs::exists(home_.dataHome() / "desktop-directories"));
    // Startup is still the current group, although this is a new conversation.
    EXPECT_TRUE(execute("[DeleteItem(Parvolant 32)]"));
    EXPECT_TRUE(fs::is_empty(home_.configHome() / "autostart"));

    // An installed program is tried first, so that its removal ends the log-in start too.
    ASSERT_TRUE(execute("[AddItem(/bin/true,Installed)]"));
    EXPECT_EQ(fileText(home_.configHome() / "autostart/progman-installed.desktop"),
              "[Desktop Entry]\nType=Application\nName=Installed\nExec=/bin/true\nTryExec=/bin/true\n");
}

TEST_F(ProgramManagerTest, ItemsGoIntoTheCurrentGroup) {
    // Without a current group there is nowhere to put the item, so the command fails.
    EXPECT_FALSE(execute("[AddItem(/bin/true,None yet)]"));
    ASSERT_TRUE(execute("[CreateGroup(First)][CreateGroup(Second)]"));
    ASSERT_TRUE(execute("[AddItem(/bin/true,In second)]"));
    // ShowGroup also makes its group the current one, which is why the unnamed item lands in First
    // although Second was created last.
    ASSERT_TRUE(execute("[ShowGroup(FIRST,1)][AddItem(/bin/true)]"));
    EXPECT_TRUE(fs::exists(itemFile("progman-second-in_20second.desktop")));
    // Without a name the item is called after its program.
    EXPECT_TRUE(fs::exists(itemFile("progman-first-true.desktop")));
    // An unknown group, a missing window state and a state that is no number are each refused.
    EXPECT_FALSE(execute("[ShowGroup(Third,1)]"));
    EXPECT_FALSE(execute("[ShowGroup(First)]"));
    EXPECT_FALSE(execute("[ShowGroup(First,max)]"));
}

// The second CreateGroup finds the group by its id, which ignores case. It must neither empty the
// menu nor change the shown name from Tools to TOOLS.
TEST_F(ProgramManagerTest, CreatingAnExistingGroupKeepsItsItemsAndName) {
    ASSERT_TRUE(execute("[CreateGroup(Tools)][AddItem(/bin/true,One)]"));
    ASSERT_TRUE(execute("[CreateGroup(TOOLS)]"));
    EXPECT_TRUE(fs::exists(itemFile("progman-tools-one.desktop")));
    EXPECT_NE(fileText(menuFile("tools")).find("progman-tools-one.desktop"), std::string::npos);
    EXPECT_EQ(fileText(home_.dataHome() / "desktop-directories/progman-tools.directory"),
              "[Desktop Entry]\nType=Directory\nName=Tools\n");
}

TEST_F(ProgramManagerTest, DeleteReplaceAndReload) {
    ASSERT_TRUE(execute("[CreateGroup(Tools)][AddItem(/bin/true,One)][AddItem(/bin/true,Two)]"));
    // ReplaceItem only removes the item, ready for an AddItem to follow; the menu must lose the
    // file name as well.
    ASSERT_TRUE(execute("[ReplaceItem(One)]"));
    EXPECT_FALSE(fs::exists(itemFile("progman-tools-one.desktop")));
    EXPECT_EQ(fileText(menuFile("tools")).find("progman-tools-one.desktop"), std::string::npos);
    EXPECT_FALSE(execute("[DeleteItem(One)]"));

    // A menu file lost or stale is written anew from the items there are.
    fs::remove(menuFile("tools"));
    ASSERT_TRUE(execute("[ReloadGroup(tools)]"));
    EXPECT_NE(fileText(menuFile("tools")).find("progman-tools-two.desktop"), std::string::npos);

    // The second group shows that DeleteGroup takes only the files of its own group. It also makes
    // Other current, so Tools is deleted while another group is in use.
    ASSERT_TRUE(execute("[CreateGroup(Other)][AddItem(/bin/true,Kept)]"));
    ASSERT_TRUE(execute("[DeleteGroup(Tools)]"));
    EXPECT_FALSE(fs::exists(menuFile("tools")));
    EXPECT_FALSE(fs::exists(home_.dataHome() / "desktop-directories/progman-tools.directory"));
    EXPECT_FALSE(fs::exists(itemFile("progman-tools-two.desktop")));
    EXPECT_TRUE(fs::exists(itemFile("progman-other-kept.desktop")));
    // Once deleted the group is unknown, so neither deleting nor reloading it may succeed.
    EXPECT_FALSE(execute("[DeleteGroup(Tools)]"));
    EXPECT_FALSE(execute("[ReloadGroup(Tools)]"));
}

TEST_F(ProgramManagerTest, DeletingTheCurrentGroupLeavesNoneCurrent) {
    // The group is created and deleted in one string, with the name in different case, to show
    // that the current group is forgotten even so.
    ASSERT_TRUE(execute("[CreateGroup(Gone)][DeleteGroup(gone)]"));
    EXPECT_FALSE(execute("[AddItem(/bin/true,Orphan)]"));
    EXPECT_FALSE(fs::exists(home_.dataHome() / "desktop-directories/progman-gone.directory"));
}

TEST_F(ProgramManagerTest, CommandsRunInOrderUntilOneFails) {
    // There is no going back: group A stays although the next command fails, and B is not reached.
    EXPECT_FALSE(execute("[CreateGroup(A)][Frobnicate(1)][CreateGroup(B)]"));
    EXPECT_TRUE(fs::exists(home_.dataHome() / "desktop-directories/progman-a.directory"));
    EXPECT_FALSE(fs::exists(home_.dataHome() / "desktop-directories/progman-b.directory"));
    // A string that breaks the syntax runs nothing.
    EXPECT_FALSE(execute("[CreateGroup(C)][CreateGroup(D"));
    EXPECT_FALSE(fs::exists(home_.dataHome() / "desktop-directories/progman-c.directory"));
}

// The empty string is valid to the parser but holds no command, and execution refuses it. Too many
// arguments, an empty group name and an empty program are refused as well.
TEST_F(ProgramManagerTest, RefusesWhatItDoesNotUnderstand) {
    const char* refused[] = {
        "",  "[Frobnicate(1)]", "[CreateGroup()]", "[CreateGroup(a,b,c)]", "[DeleteGroup(a,b)]",
        "[AddItem(,Name)]", "not a command",
    };
    for (const char* command : refused) EXPECT_FALSE(execute(command)) << command;
    // ExitProgman is accepted with either argument and in any letter case.
    EXPECT_TRUE(execute("[ExitProgman(1)]"));
    EXPECT_TRUE(execute("[exitprogman(0)]"));
}

TEST_F(ProgramManagerTest, GroupListHasEveryGroupAndStartup) {
    ASSERT_TRUE(execute("[CreateGroup(Zeta)][CreateGroup(\"Alpha, Beta\")][CreateGroup(Startup)]"));
    auto conversation = connect();
    ASSERT_TRUE(conversation);
    // Names come sorted, not in the order of creation, each ended by CR LF. A comma inside a name
    // is not escaped, so the line end is what separates the groups.
    EXPECT_EQ(conversation->request("PROGMAN"), "Alpha, Beta\r\nStartup\r\nZeta\r\n");
    EXPECT_FALSE(conversation->request("Zeta"));
}

// Uses names that try to climb out of a directory, give an absolute path, start a new key or carry
// an escape character. Each must be accepted as a name and end up harmless in both the file names
// and the text.
TEST_F(ProgramManagerTest, NamesNeverLeaveTheXdgDirectories) {
    const char* names[] = {"../../../escaped", "..", "a/b", "/tmp/abs", "x\nExec=/bin/evil", "\x1b[31mred"};
    for (const char* name : names) {
        // The quotes make the parser take the name as one argument, whatever characters it holds.
        const std::string quoted = std::string("\"") + name + "\"";
        ASSERT_TRUE(execute("[CreateGroup(" + quoted + ")]")) << name;
        ASSERT_TRUE(execute("[AddItem(/bin/true," + quoted + ")]")) << name;
        // Making Startup current sends the same name down the autostart path too.
        ASSERT_TRUE(execute("[CreateGroup(Startup)][AddItem(/bin/true," + quoted + ")]")) << name;
    }
    // Everything written is one of the files of the layout, right in its directory.
    const std::set<fs::path> directories = {
        home_.dataHome() / "applications", home_.dataHome() / "desktop-directories",
        home_.configHome() / "menus/applications-merged", home_.configHome() / "autostart"};
    std::size_t files = 0;
    // The walk starts at the root of the test home, so a file written beside the expected
    // directories is found too.
    for (const auto& entry : fs::recursive_directory_iterator(home_.root())) {
        if (entry.is_directory()) continue;
        ++files;
        // Compares the exact parent directory, so a subdirectory made from a slash in a name would
        // fail.
        EXPECT_TRUE(directories.count(entry.path().parent_path())) << entry.path();
        EXPECT_TRUE(entry.path().filename().string().starts_with("progman-")) << entry.path();
        // No name adds a key: every line is a group header or one of ours.
        if (entry.path().extension() == ".menu") continue;
        std::istringstream lines(fileText(entry.path()));
        for (std::string line; std::getline(lines, line);) {
            const bool known = line == "[Desktop Entry]" || line.starts_with("Type=") || line.starts_with("Name=") ||
                               line.starts_with("Exec=") || line == "TryExec=/bin/true";
            EXPECT_TRUE(known) << entry.path() << ": " << line;
        }
    }
    // Six names with three files each and six autostart entries make 24. Two names sharing an id
    // would overwrite each other and bring the count down.
    EXPECT_EQ(files, 6u * 3 + 6);  // a directory entry, a menu and an item per group; a Startup item each
    // The line break is spelled 0a in the file name and \n in the value, so Exec=/bin/evil stays
    // part of the name.
    EXPECT_EQ(fileText(home_.dataHome() / "desktop-directories/progman-x_0aexec_3d_2fbin_2fevil.directory"),
              "[Desktop Entry]\nType=Directory\nName=x\\nExec=/bin/evil\n");
}

// The service already exists when the variables change, so connect() must look up the directories
// anew each time.
TEST_F(ProgramManagerTest, NoWritableDirectoryRefusesTheConversation) {
    const fs::path notADirectory = home_.root() / "file";
    std::ofstream(notADirectory) << "x";
    {
        // Nothing can be created below a plain file, so this directory cannot be made even by a
        // user with full rights.
        test::ScopedEnvironment data("XDG_DATA_HOME", (notADirectory / "data").string());
        EXPECT_FALSE(connect());
    }
    {
        test::ScopedEnvironment config("XDG_CONFIG_HOME", (notADirectory / "config").string());
        EXPECT_FALSE(connect());
    }
    // Relative variables are ignored: the home directory's defaults are used.
    test::ScopedEnvironment data("XDG_DATA_HOME", "relative");
    test::ScopedEnvironment config("XDG_CONFIG_HOME", "relative");
    test::ScopedEnvironment home("HOME", home_.root().string() + "/home");
    // Opening a conversation creates the base directories when they are absent, as the two checks
    // below confirm.
    ASSERT_TRUE(connect());
    EXPECT_TRUE(fs::is_directory(home_.root() / "home/.local/share"));
    EXPECT_TRUE(fs::is_directory(home_.root() / "home/.config"));
}

}  // namespace
}  // namespace prv::progman
