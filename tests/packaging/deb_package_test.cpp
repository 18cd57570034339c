// The Debian package that `--target package` made: lintian and
// desktop-file-validate accept it, and its programs, unpacked as dpkg would
// place them and run by an ordinary user from a program directory that user
// cannot write, check a real Dovecot mailbox.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/desktop/child_program.h"
#include "tests/support/servers/dovecot_server.h"
#include "tests/support/servers/file_text.h"
#include "tests/support/temp_dir.h"

namespace prv::test {
namespace {

namespace fs = std::filesystem;

fs::path builtPackage() {
    const fs::path dir = fs::path(PRV_BINARY_DIR) / "package";
    if (!fs::exists(dir)) return {};
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() == ".deb") return entry.path();
    }
    return {};
}

class DebPackage : public ::testing::Test {
protected:
    void SetUp() override {
        deb = builtPackage();
        ASSERT_FALSE(deb.empty()) << "no package: build the target `package` first";
        const CommandResult unpacked = runCommand({"dpkg-deb", "-x", deb.string(), (root.path() / "root").string()});
        ASSERT_EQ(unpacked.status, 0) << unpacked.output;
    }
    fs::path unpacked(const std::string& path) const { return root.path() / "root" / path; }

    TempDir root{"prv-deb"};
    fs::path deb;
};

TEST_F(DebPackage, LintianAndTheDesktopEntryCheckerAcceptIt) {
    const CommandResult lintian = runCommand({"lintian", "--fail-on", "warning", deb.string()});
    EXPECT_EQ(lintian.status, 0) << lintian.output;
    // Each command has its manual page, compressed.
    for (const char* page : {"prvln32.1.gz", "prvln32-check.1.gz"}) {
        const fs::path file = unpacked(std::string("usr/share/man/man1/") + page);
        const CommandResult shown = runCommand({"man", "--warnings", "-l", file.string()}, {"MANWIDTH=80"});
        EXPECT_EQ(shown.status, 0) << page << ": " << shown.output;
        EXPECT_NE(shown.output.find("SYNOPSIS"), std::string::npos) << page;
    }
    // The modules are the program's own: nothing for ldconfig to do.
    const CommandResult control = runCommand({"dpkg-deb", "--info", deb.string()});
    EXPECT_EQ(control.output.find("postinst"), std::string::npos) << control.output;
    EXPECT_EQ(control.output.find("postrm"), std::string::npos) << control.output;
    EXPECT_NE(control.output.find("libqt6widgets6"), std::string::npos) << "the libraries it needs" << control.output;
    // A removed program is not started at log-in.
    EXPECT_NE(readFileText(unpacked("etc/xdg/autostart/prvln32.desktop")).value_or("").find("\nTryExec=prvln32\n"),
              std::string::npos);
    for (const char* entry : {"usr/share/applications/prvln32.desktop", "etc/xdg/autostart/prvln32.desktop"}) {
        ASSERT_TRUE(fs::exists(unpacked(entry))) << entry;
        const CommandResult valid = runCommand({"desktop-file-validate", unpacked(entry).string()});
        EXPECT_EQ(valid.status, 0) << entry << ": " << valid.output;
    }
    EXPECT_TRUE(fs::exists(unpacked("usr/share/icons/hicolor/scalable/apps/prvln32.svg")));
    EXPECT_EQ(fs::read_symlink(unpacked("usr/bin/prvln32")), "../lib/parvolant32/prvln32");
    for (const char* file :
         {"prvln32", "prvln32-check", "libprvdialup.so", "libprvmedia.so", "libprvtrust.so", "nomail.ico", "gotmail4.ico", "prv32eng.html"})
        EXPECT_TRUE(fs::exists(unpacked(std::string("usr/lib/parvolant32/") + file))) << file;
    // IMAP is the program's own: no IMAP library comes along.
    EXPECT_FALSE(fs::exists(unpacked("usr/lib/parvolant32/libprvimap.so")));
}

// An ordinary user: the program directory belongs to root.
constexpr uid_t kUser = 65534;

std::vector<std::string> asUser(std::vector<std::string> argv) {
    argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    return argv;
}

TEST_F(DebPackage, UnpackedProgramsCheckARealMailboxFromAReadOnlyProgramDirectory) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the programs as another user";
    DovecotServer dovecot;
    dovecot.addUser("pkg", "pw");
    dovecot.deliver("pkg", "From: Ann <ann@example.com>\r\nSubject: Packaged hello\r\n\r\nHi\r\n");

    const fs::path programDir = unpacked("usr/lib/parvolant32");
    fs::permissions(root.path(), fs::perms::all);  // the user may pass
    fs::permissions(programDir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const fs::path home = root.path() / "home";
    fs::create_directories(home);
    ASSERT_EQ(::chown(home.c_str(), kUser, kUser), 0);
    const fs::path text = home / "settings.ini";
    std::ofstream(text) << "[Settings]\nbNews=0\niWaitMinutes=0\nbStartMin=1\n"
                           "[Mailbox1]\nsName=Packaged\ncKind=P\nsUser=pkg\nsPass=pw\nsServer=127.0.0.1:"
                        << dovecot.pop3Port() << "\n";
    ASSERT_EQ(::chown(text.c_str(), kUser, kUser), 0);
    const std::vector<std::string> env{"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                       "XDG_RUNTIME_DIR=" + home.string(), "QT_QPA_PLATFORM=offscreen"};
    const std::string check = (unpacked("usr/bin") / "prvln32-check").string();

    // No settings directory named: the program directory is not writable,
    // so the settings go to the user's configuration directory.
    const CommandResult imported = runCommand(asUser({check, "--import", text.string()}), env);
    ASSERT_EQ(imported.status, 0) << imported.output;
    const fs::path config = home / ".config/parvolant32";
    const CommandResult checked = runCommand(asUser({check, "/logall"}), env);
    EXPECT_EQ(checked.status, 0) << "mail waits: " << checked.output;
    EXPECT_NE(checked.output.find("Packaged hello"), std::string::npos) << checked.output;
    EXPECT_TRUE(fs::exists(config / "prvln32a.log")) << "the protocol log beside the settings";

    // The tray program starts from the same directory and checks too.
    fs::remove(config / "prvln32a.log");
    ChildProgram tray(asUser({(unpacked("usr/bin") / "prvln32").string(), "/logall"}), env, root.path() / "tray.out");
    EXPECT_TRUE(eventually([&] {
        return readFileText(config / "prvln32a.log").value_or("").find("QUIT") != std::string::npos;
    })) << tray.output();
    tray.terminate();
    EXPECT_EQ(tray.waitForExit(std::chrono::seconds(30)), 0) << tray.output();
    for (const auto& entry : fs::directory_iterator(programDir)) {
        EXPECT_NE(entry.path().extension(), ".log") << "nothing is written into the program directory";
    }
}

}  // namespace
}  // namespace prv::test
