// The log-in start of the program as its autostart entry file.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/progman/autostart_entry.h"
#include "platform/progman/desktop_entry.h"
#include "tests/platform/progman/xdg_test_home.h"

namespace prv::test {
namespace {

using namespace prv::progman;
namespace fs = std::filesystem;

// Creates the parent directories first, since an ofstream would not, and writes the bytes
// unaltered.
void writeEntry(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Each row puts a file in place, reads the state, sets the tick and reads the state again. An
// entry with Hidden=true counts as off although the file exists, so unticking leaves it there,
// while unticking an active entry removes the file. Hidden counts only inside the [Desktop Entry]
// group.
TEST(AutostartEntry, TheFileIsTheState) {
    struct Row {
        const char* what;
        std::optional<std::string> before;  // no file when empty
        bool wasOn;
        bool tick;
        bool fileAfter;
    } rows[] = {
        {"absent, ticked", std::nullopt, false, true, true},
        {"absent, unticked", std::nullopt, false, false, false},
        {"present, unticked", "[Desktop Entry]\nType=Application\nExec=x\n", true, false, false},
        {"hidden, unticked", "[Desktop Entry]\nExec=x\nHidden=true\n", false, false, true},
        {"hidden, ticked", "[Desktop Entry]\nExec=x\nHidden=true\n", false, true, true},
        {"hidden elsewhere", "[Other]\nHidden=true\n[Desktop Entry]\nExec=x\nHidden=false\n", true, true, true},
    };
    for (const Row& row : rows) {
        // A new home for each row keeps the file of one row from deciding the state of the next.
        XdgTestHome home;
        const fs::path file = home.configHome() / "autostart" / "prvln32.desktop";
        // Asserted before anything is written, so a wrong path stops the test before
        // setStartAtLogIn could touch another file.
        ASSERT_EQ(autostartEntryPath(), file);
        if (row.before) writeEntry(file, *row.before);
        EXPECT_EQ(startsAtLogIn(), row.wasOn) << row.what;
        const AutostartChange change = setStartAtLogIn(row.tick, "/opt/prvln32/prvln32");
        EXPECT_TRUE(change.ok) << row.what << ": " << change.error;
        EXPECT_EQ(startsAtLogIn(), row.tick) << row.what;
        EXPECT_EQ(fs::exists(file), row.fileAfter) << row.what;
    }
}

TEST(AutostartEntry, WritesTheEntryThatStartsThisProgram) {
    XdgTestHome home;
    // The path needs two layers of escaping. Exec quoting turns the quote mark into \" and % into
    // %%; the string escape then doubles the backslash, so the file holds \\" around mail.
    ASSERT_TRUE(setStartAtLogIn(true, "/opt/my \"mail\" 100%/prvln32").ok);
    const std::string text = fileText(home.configHome() / "autostart" / "prvln32.desktop");
    EXPECT_EQ(text,
              "[Desktop Entry]\nType=Application\nName=Parvolant 32\n"
              "Exec=\"/opt/my \\\\\"mail\\\\\" 100%%/prvln32\"\nIcon=prvln32\nX-GNOME-Autostart-enabled=true\n");
    // entryValue undoes only the string escape; the Exec quoting, with \" and %%, is still there.
    EXPECT_EQ(entryValue(text, "Exec"), "\"/opt/my \\\"mail\\\" 100%%/prvln32\"");
}

// Once the program is removed, desktops skip the entry instead of failing
// to start it at every log-in.
TEST(AutostartEntry, NamesAnInstalledProgramToTryFirst) {
    XdgTestHome home;
    const fs::path program = home.configHome() / "bin" / "prvln32";
    writeEntry(program, "#!/bin/sh\n");
    fs::permissions(program, fs::perms::owner_all);
    ASSERT_TRUE(setStartAtLogIn(true, program.string()).ok);
    const std::string text = fileText(home.configHome() / "autostart" / "prvln32.desktop");
    EXPECT_EQ(entryValue(text, "TryExec"), program.string()) << text;
}

TEST(AutostartEntry, FollowsTheConfigHomeAndFailsWhereItCannotWrite) {
    XdgTestHome home;
    {
        // A relative XDG_CONFIG_HOME is ignored in favour of .config under HOME. The block
        // restores both variables before the steps below, which need the test home again.
        ScopedEnvironment relative("XDG_CONFIG_HOME", "relative/config");
        ScopedEnvironment homeDir("HOME", home.root().string());
        EXPECT_EQ(autostartEntryPath(), home.root() / ".config" / "autostart" / "prvln32.desktop");
    }
    // A plain file takes the place of the autostart directory, so the entry can be neither created
    // nor read.
    writeEntry(home.configHome() / "autostart", "a file where the directory belongs");
    const AutostartChange change = setStartAtLogIn(true, "/opt/prvln32/prvln32");
    EXPECT_FALSE(change.ok);
    EXPECT_FALSE(change.error.empty());
    EXPECT_FALSE(startsAtLogIn());
}

}  // namespace
}  // namespace prv::test
