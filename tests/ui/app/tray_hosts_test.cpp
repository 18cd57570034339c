// The real prvln32 in the trays users have: a StatusNotifierItem tray that
// reads the icon, tip and menu over a private session bus, played here by
// the test beside a watcher of our own.
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include <filesystem>
#include <fstream>

#include "tests/support/desktop/child_program.h"
#include "tests/support/desktop/desktop_session.h"
#include "tests/support/desktop/status_notifier_host.h"
#include "tests/support/temp_dir.h"

namespace prv::test {
namespace {

namespace fs = std::filesystem;

const fs::path kBin = fs::path(PRV_BINARY_DIR) / "bin";

class TrayHosts : public ::testing::Test {
protected:
    // prvln32 and its pictures, as an installation holds them, and settings
    // that need no first-run dialog.
    void SetUp() override {
        fs::create_directories(programDir);
        fs::copy_file(kBin / "prvln32", programDir / "prvln32");
        for (const auto& entry : fs::directory_iterator(kBin)) {
            if (entry.path().extension() == ".ico") fs::copy_file(entry.path(), programDir / entry.path().filename());
        }
        const fs::path text = root.path() / "settings.ini";
        std::ofstream(text) << "[Settings]\nbNews=0\niWaitMinutes=0\nbStartMin=1\nbViewHeaders=0\n"
                               "bDisplayMessage=0\n";
        const CommandResult imported =
            runCommand({(kBin / "prvln32-check").string(), "--import", text.string(), settings.string()});
        ASSERT_EQ(imported.status, 0) << imported.output;
    }

    std::unique_ptr<ChildProgram> startProgram(const DesktopSession& desktop) {
        std::vector<std::string> env = desktop.env();
        env.push_back("HOME=" + (root.path() / "home").string());
        env.push_back("XDG_CONFIG_HOME=" + (root.path() / "home/.config").string());
        env.push_back("XDG_RUNTIME_DIR=" + root.path().string());
        return std::make_unique<ChildProgram>(
            std::vector<std::string>{(programDir / "prvln32").string(), settings.string()}, env,
            root.path() / "prvln32.out");
    }

    TempDir root{"prv-tray-hosts"};
    fs::path programDir = root.path() / "program";
    fs::path settings = root.path() / "settings";
};

std::vector<std::string> shownLabels(const MenuEntry& menu) {
    std::vector<std::string> labels;
    for (const MenuEntry& e : menu.children) {
        if (e.visible()) labels.push_back(e.separator() ? "-" : e.label().toStdString());
    }
    return labels;
}

TEST_F(TrayHosts, StatusNotifierItemExportsTheTrayMenuInItsCurrentState) {
    DesktopSession desktop({.sniWatcher = true});
    auto program = startProgram(desktop);
    StatusNotifierHost host(desktop.busAddress());
    ASSERT_TRUE(host.waitForItem()) << program->output() << desktop.logs();

    // The name the panel shows and keeps the user's choices under.
    EXPECT_EQ(host.property(QStringLiteral("Id")).toString(), QStringLiteral("Parvolant 32"));
    EXPECT_EQ(host.property(QStringLiteral("Title")).toString(), QStringLiteral("Parvolant 32"));
    EXPECT_EQ(host.toolTipTitle(), QStringLiteral("Your mailbox hasn't been checked yet"));
    EXPECT_FALSE(host.icon().isNull());
    ASSERT_NE(host.menuPath(), QStringLiteral("/NO_DBUSMENU"));

    const MenuEntry menu = host.menu();
    const std::vector<std::string> expected = {
        "Check mailboxes", "Show headers", "Start default email program", "-", "Send mail to author",
        "About Parvolant", "-", "Help", "Suspend Parvolant", "Close", "Properties"};
    EXPECT_EQ(shownLabels(menu), expected) << "the pager item is hidden while bUsePager is off";

    // The check mark follows the state, and the command reaches the program.
    const MenuEntry* suspend = menu.child(QStringLiteral("Suspend Parvolant"));
    ASSERT_NE(suspend, nullptr);
    EXPECT_EQ(suspend->toggleState(), 0);
    ASSERT_TRUE(host.clickMenuEntry(suspend->id));
    EXPECT_TRUE(eventually([&] {
        const MenuEntry now = host.menu();
        const MenuEntry* item = now.child(QStringLiteral("Suspend Parvolant"));
        return item && item->toggleState() == 1;
    }));
    EXPECT_EQ(host.toolTipTitle(), QStringLiteral("Parvolant is suspended!"));

    const MenuEntry* close = menu.child(QStringLiteral("Close"));
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(host.clickMenuEntry(close->id));
    EXPECT_EQ(program->waitForExit(std::chrono::seconds(60)), 0) << program->output();
}

}  // namespace
}  // namespace prv::test
