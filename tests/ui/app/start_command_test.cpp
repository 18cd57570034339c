/*
 * Checks two pure questions asked at program start: what the command line means and which tray
 * picture is missing. The first test runs a table of argument lists through parseStartCommand,
 * where position and exact case decide the outcome. The second builds up a program directory file
 * by file and watches the answer of missingTrayIcon change.
 */
#include "ui/app/start_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"
#include "ui/app/icon_check.h"

namespace prv {
namespace {

struct CommandCase {
    std::vector<std::string> args;
    bool uninstall;
    bool logAll;
    std::string settingsDir;
    // Has a default so that the rows which don't expect a confirmed uninstall can leave it out.
    bool assumeYes = false;
};

TEST(StartCommand, ReadsTheArgumentsExactly) {
    const CommandCase cases[] = {
        {{}, false, false, ""},
        {{"/uninstall"}, true, false, ""},
        {{"/uninstall", "/logall"}, true, false, ""},
        {{"/uninstall", "--yes"}, true, false, "", true},
        {{"/uninstall", "--YES"}, true, false, ""},
        {{"--yes", "/uninstall"}, false, false, "--yes"},
        {{"/logall"}, false, true, ""},
        {{"/home/u/mail"}, false, false, "/home/u/mail"},
        {{"/home/u/mail", "/logall"}, false, true, "/home/u/mail"},
        {{"/UNINSTALL"}, false, false, "/UNINSTALL"},   // case matters
        {{"/LOGALL"}, false, false, "/LOGALL"},
        {{"/home/u/mail", "/logall", "x"}, false, true, "/home/u/mail"},
        {{"dir", "/uninstall"}, false, false, "dir"},   // only first
        {{"/logall", "/logall"}, false, true, ""},
    };
    for (const CommandCase& c : cases) {
        const StartCommand command = parseStartCommand(c.args);
        // The joined arguments name the failing row, as every row shares these four checks.
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        EXPECT_EQ(command.uninstall, c.uninstall) << shown;
        EXPECT_EQ(command.logAll, c.logAll) << shown;
        EXPECT_EQ(command.settingsDir, c.settingsDir) << shown;
        EXPECT_EQ(command.assumeYes, c.assumeYes) << shown;
    }
}

TEST(IconCheck, NamesTheFirstMissingStatePictureInOrder) {
    test::TempDir dir;
    // The trailing slash matters: the picture names are appended to this string directly.
    const std::string programDir = dir.path().string() + "/";
    EXPECT_EQ(missingTrayIcon(programDir), "nomail.ico");
    for (const char* name : {"nomail.ico", "gotmail.ico", "disabled.ico"}) std::ofstream(programDir + name) << "x";
    EXPECT_EQ(missingTrayIcon(programDir), "nonet.ico");
    // With the other three present, a directory of the right name must still count as missing.
    std::filesystem::create_directory(programDir + "nonet.ico");  // a directory is no picture
    EXPECT_EQ(missingTrayIcon(programDir), "nonet.ico");
    // The directory has to go first, because a file can't be opened for writing under its name.
    std::filesystem::remove(programDir + "nonet.ico");
    std::ofstream(programDir + "nonet.ico") << "x";
    EXPECT_EQ(missingTrayIcon(programDir), std::nullopt);
}

}  // namespace
}  // namespace prv
