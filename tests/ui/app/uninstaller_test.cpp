// The uninstaller in a program directory that it shares with a stranger's
// files, and its script run by the real shell.
#include "ui/app/uninstaller.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/settings/legacy_settings.h"
#include "core/settings/uninstall_key.h"
#include "platform/progman/install_manifest.h"
#include "platform/registry/file_registry.h"
#include "tests/support/temp_dir.h"

namespace prv {
namespace {

namespace fs = std::filesystem;

// Runs uninstall() on a real temporary directory and a file-backed registry, with the question and
// the launch replaced by callbacks that record what they were given. The fixture tests fill a
// program directory, call uninstall() and then look at what is left on disk, in the registry and
// in the result. The executable outlives that call; the script written by it removes the
// executable and then the directory if that is empty, so two tests hand the script to /bin/sh
// afterwards. The script's text, the parent directory helper and the install manifest are also
// tested on their own.
class IdentityTranslator final : public Translator {
public:
    std::string translate(std::string_view english) override { return std::string(english); }
    std::string translateBack(std::string_view text) override { return std::string(text); }
};

// The stream is a temporary that closes at the end of the statement, so the file is complete on
// return. The directory must exist already, as a failed open goes unreported here.
void touch(const std::string& path) { std::ofstream(path) << "data"; }

class Uninstall : public ::testing::Test {
protected:
    Uninstall() : registry(root.file("registry.ini")) {
        // Creates both levels, the parent with the quote in its name and the program directory
        // below it.
        fs::create_directories(programDir);
        registry.writeValue(std::string(kLegacySettingsKey), "Check", "1");
        registry.writeValue(std::string(kUninstallKey), "DisplayName", "Parvolant 32");
        registry.writeValue("Software\\Someone Else", "Kept", "1");
    }

    // The program directory serves as settings directory too, and fallbackScriptDir keeps its
    // default. The callbacks capture the fixture, so a setting must not outlive its test.
    UninstallSetting setting(bool answer) {
        return UninstallSetting{programDir, "prvln32", programDir, OwnFileRules{{"swedish.so"}}, registry, tr,
                                [this, answer](const std::string& question) {
                                    asked = question;
                                    return answer;
                                },
                                [this](const std::string& script) { launched = script; }};
    }

    // Members are built in the order of declaration: the paths and the registry file derive from
    // root, and programDir from parentDir, so this order must stay.
    test::TempDir root;
    // A directory with a quote and a blank in its name, as users make them.
    std::string parentDir = root.path().string() + "/it's mine/";
    std::string programDir = parentDir + "Parvolant 32/";
    FileRegistry registry;
    IdentityTranslator tr;
    // Both stay empty until their callback runs, so an empty launched means that no script was
    // started.
    std::string asked;
    std::string launched;
};

TEST_F(Uninstall, AnsweredNoLeavesEverythingInPlace) {
    touch(programDir + "prvln32.cfg");
    const UninstallResult result = uninstall(setting(false));
    EXPECT_EQ(asked, "Do you wish to uninstall Parvolant 32?");
    EXPECT_FALSE(result.confirmed);
    EXPECT_TRUE(fs::exists(programDir + "prvln32.cfg"));
    EXPECT_TRUE(registry.keyExists(std::string(kLegacySettingsKey)));
    EXPECT_TRUE(launched.empty());
    // A refusal must not leave a script behind in the parent directory either.
    EXPECT_FALSE(fs::exists(parentDir + kUninstallScriptName));
}

TEST_F(Uninstall, RemovesOnlyOwnFilesAndKeys) {
    const char* own[] = {"prvln32.cfg",   "prvlnrej.cfg",  "prvlnimp.cfg",        "prvlnrej.txt",
                         "prvln32.log",   "prvln32a.log",  "nomail.ico",          "prvlant3.ico",
                         "gotmail12.ico", "prv32swe.html", "0123456789ABCDEF.mpi", "swedish.so",
                         "prvln32.cfg.a1B2c3", "defsett.ini", "prvlnsec.cfg", "prvln32.lock",
                         "nonet-darkpanel.ico", "gotmail2-darkpanel.ico"};
    // Near misses of the own names: 0123456789ABCDEF.mpi goes but 0123.mpi stays,
    // prvln32.cfg.a1B2c3 goes but prvln32.cfg.bak stays, and swedish.so goes because setting()
    // lists it while libother.so stays.
    const char* foreign[] = {"notes.txt", "prvlant.ico", "other-darkpanel.ico", "libother.so", "readme.html", "0123.mpi", "prvln32.cfg.bak"};
    for (const char* name : own) touch(programDir + name);
    for (const char* name : foreign) touch(programDir + name);
    touch(programDir + "prvln32");
    fs::create_directory(programDir + "sub");
    // An own name one level down: without a manifest, subdirectories are left alone.
    touch(programDir + "sub/prvln32.cfg");

    const UninstallResult result = uninstall(setting(true));

    EXPECT_TRUE(result.confirmed);
    for (const char* name : own) EXPECT_FALSE(fs::exists(programDir + name)) << name;
    for (const char* name : foreign) EXPECT_TRUE(fs::exists(programDir + name)) << name;
    EXPECT_TRUE(fs::exists(programDir + "sub/prvln32.cfg"));
    EXPECT_TRUE(fs::exists(programDir + "prvln32")) << "the script removes the executable afterwards";
    EXPECT_FALSE(registry.keyExists(std::string(kLegacySettingsKey)));
    EXPECT_FALSE(registry.keyExists(std::string(kUninstallKey)));
    EXPECT_TRUE(registry.keyExists("Software\\Someone Else"));
    // The script lies beside the program directory, not in it, as its own file would keep rmdir
    // from succeeding.
    EXPECT_EQ(result.scriptPath, parentDir + kUninstallScriptName);
    EXPECT_EQ(launched, result.scriptPath);
}

// The script as the shell runs it, with no terminal to answer its question.
int runScript(const std::string& script) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // With /dev/null as input the script's read meets the end of the file at once and the
        // script goes on. Standard error is left alone, so complaints of the shell reach the test
        // output.
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::execl("/bin/sh", "sh", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Gives 127 when the shell could not be started and -1 when a signal ended it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Uninstall, ScriptRemovesTheExecutableAndTheEmptiedDirectoryAndItself) {
    touch(programDir + "prvln32");
    touch(programDir + "prvln32.cfg");
    const UninstallResult result = uninstall(setting(true));
    ASSERT_TRUE(result.error.empty()) << result.error;

    // The exit status is that of the script's last command, the removal of itself, so the
    // directory has to be checked separately.
    EXPECT_EQ(runScript(result.scriptPath), 0);
    EXPECT_FALSE(fs::exists(programDir));
    EXPECT_FALSE(fs::exists(result.scriptPath));
    EXPECT_TRUE(fs::exists(parentDir));
}

TEST_F(Uninstall, ScriptKeepsADirectorySharedWithOthers) {
    touch(programDir + "prvln32");
    // rmdir refuses a directory that is not empty, which is what protects this file.
    touch(programDir + "other-program");
    const UninstallResult result = uninstall(setting(true));
    runScript(result.scriptPath);
    EXPECT_FALSE(fs::exists(programDir + "prvln32"));
    EXPECT_TRUE(fs::exists(programDir + "other-program"));
    EXPECT_FALSE(fs::exists(result.scriptPath));
}

TEST(UninstallScript, ShowsTheTwoTextsAndQuotesEveryPath) {
    IdentityTranslator tr;
    const std::string text = uninstallScriptText("/opt/a'b/", "prvln32", "/opt/", tr);
    // A quote in a path closes the quoted string, adds an escaped quote and opens a new string, so
    // the shell reads /opt/a'b/ again. The cd leaves the directory before it is removed, and the
    // executable must go before rmdir can work.
    EXPECT_EQ(text,
              "#!/bin/sh\n"
              "echo 'This will complete the uninstall of Parvolant.'\n"
              "echo 'Wait a second or two before you continue!'\n"
              "read -r answer\n"
              "cd /\n"
              "rm -f -- '/opt/a'\\''b/prvln32'\n"
              "rmdir -- '/opt/a'\\''b/' 2>/dev/null\n"
              "rm -f -- '/opt/prvuninst.sh'\n");
}

TEST(UninstallScript, ParentDirectory) {
    EXPECT_EQ(parentDirectory("/opt/prv/"), "/opt/");
    // The result keeps its final slash even at the root, so a file name can be appended directly.
    EXPECT_EQ(parentDirectory("/prv/"), "/");
}

TEST_F(Uninstall, ScriptGoesElsewhereWhenTheParentTakesNone) {
    UninstallSetting s = setting(true);
    // This parent is never created, so the script cannot be written to its usual place.
    s.programDir = root.path().string() + "/missing-parent/prv/";
    s.settingsDir = s.programDir;
    for (const bool fallback : {false, true}) {
        SCOPED_TRACE(fallback);
        // The callbacks of both passes write to the same member, so the first pass must not show
        // through in the second.
        launched.clear();
        s.fallbackScriptDir = fallback ? root.path().string() + "/" : "";
        const UninstallResult result = uninstall(s);
        if (fallback) {
            EXPECT_TRUE(result.error.empty()) << result.error;
            EXPECT_EQ(launched, root.path().string() + "/" + kUninstallScriptName);
            std::ifstream in(launched);
            const std::string script((std::istreambuf_iterator<char>(in)), {});
            EXPECT_NE(script.find("rm -f -- '" + launched + "'"), std::string::npos) << "it removes itself there";
        } else {
            // Nowhere to write it: the system's reason, and what is left said.
            EXPECT_FALSE(result.error.empty());
            EXPECT_TRUE(launched.empty());
            // Without a script nobody removes the executable and its directory, so both are
            // reported as left over.
            EXPECT_EQ(result.notRemoved, (std::vector<std::string>{s.programDir + "prvln32", s.programDir}));
        }
    }
}

// The installer's manifest: its files go, the menu is not needed for them,
// and what cannot go is reported rather than passed over.
TEST_F(Uninstall, ManifestFilesGoAndWhatStaysIsReported) {
    touch(programDir + "prvln32");
    touch(programDir + "extra.dat");
    fs::create_directories(programDir + "docs/full");
    // Goes only because the manifest lists it.
    touch(programDir + "docs/readme.txt");
    touch(programDir + "docs/full/kept.txt");  // a directory with a stranger's file cannot go
    touch(parentDir + "outside.txt");
    // Kind and name are separated by a tab. Two entries point outside the folder, one names a file
    // that does not exist, and the last line has no tab at all.
    std::ofstream(programDir + "prvln32.manifest")
        << "file\tprvln32\nfile\textra.dat\nfile\tdocs/readme.txt\nfile\tdocs/full\n"
           "file\t../outside.txt\nfile\t/etc/passwd\nfile\tgone.dat\nbogus line\n";

    const UninstallResult result = uninstall(setting(true));

    EXPECT_FALSE(fs::exists(programDir + "extra.dat"));
    EXPECT_FALSE(fs::exists(programDir + "docs/readme.txt"));
    EXPECT_FALSE(fs::exists(programDir + "prvln32.manifest"));
    EXPECT_TRUE(fs::exists(programDir + "prvln32")) << "the script's";
    EXPECT_TRUE(fs::exists(parentDir + "outside.txt")) << "nothing outside the folder";
    // The comparison is exact: neither the entries outside the folder nor the executable left to
    // the script may appear here.
    EXPECT_EQ(result.notRemoved, std::vector<std::string>{programDir + "docs/full"})
        << "a file already gone is no failure";
}

TEST(InstallManifest, KeepsOnlyNamesThatStayInTheirPlace) {
    progman::InstallManifest m;
    // Only the first two survive text(): the others climb out, are absolute, hold a dot part, are
    // empty, or contain the tab that separates the fields.
    m.files = {"prvln32", "sub/help.html", "../x", "/abs", "a/./b", "", "tab\tname"};
    m.groups = {"Parvolant 32, mail (tray)"};
    // A line break inside a name would turn one entry into two lines, so that name is dropped.
    m.startupItems = {"Parvolant 32", "two\nlines"};
    EXPECT_EQ(m.text(), "file\tprvln32\nfile\tsub/help.html\ngroup\tParvolant 32, mail (tray)\n"
                        "startup\tParvolant 32\n");
    // parse() checks the names again, since a manifest may hold lines that text() would not have
    // written: ".." and the empty part in "a//b" are both dropped.
    const progman::InstallManifest back = progman::InstallManifest::parse(m.text() + "file\t..\r\nfile\ta//b\n");
    EXPECT_EQ(back.files, (std::vector<std::string>{"prvln32", "sub/help.html"}));
    EXPECT_EQ(back.groups, m.groups);
    EXPECT_EQ(back.startupItems, std::vector<std::string>{"Parvolant 32"});
}

}  // namespace
}  // namespace prv
