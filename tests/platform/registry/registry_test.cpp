// The file-backed registry and the win.ini stand-in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "core/settings/file_io.h"
#include "platform/registry/config_paths.h"
#include "platform/registry/file_registry.h"
#include "platform/registry/win_ini.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_dir.h"

namespace prv {
namespace {

// Each test works on files in its own temporary directory. Values are written through one
// FileRegistry and, where storage matters, read back through a second one on the same path, so
// that the file and not the first object's memory is what gets checked. The later tests cover
// where the files lie by default and how win.ini is read.
class RegistryTest : public ::testing::Test {
protected:
    std::string path() const { return dir_.file("registry.ini"); }
    test::TempDir dir_;
};

// All 256 byte values in order, among them NUL, CR, LF and the characters that mean something in
// an ini file.
std::string everyByte() {
    std::string s;
    for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
    return s;
}

// The names are chosen to collide with ini syntax: the empty name and "@" must stay two different
// values, and brackets, "=", ";" and outer blanks must survive. "%41 stays" must not come back as
// "A stays".
TEST_F(RegistryTest, ValuesWithAnyBytesSurviveTheFile) {
    const std::vector<std::pair<std::string, std::string>> values = {
        {"Settings", everyByte()},
        {"", "default value"},
        {"@", "at sign"},
        {" name = [x] ; y ", "  padded  "},
        {"quoted", "\"both ends\""},
        {"single", "'x'"},
        {"lines", "one\r\ntwo\nthree\r"},
        {"empty", ""},
        {"percent", "%41 stays"},
    };
    {
        // The inner block ends this registry's life before the file is read again.
        FileRegistry registry(path());
        for (const auto& [name, value] : values) {
            ASSERT_TRUE(registry.writeValue("Software\\Parvolant 32", name, value)) << name;
        }
    }
    FileRegistry reread(path());
    for (const auto& [name, value] : values) {
        EXPECT_EQ(reread.readValue("Software\\Parvolant 32", name), value) << name;
    }
    std::vector<std::string> names;
    for (const auto& [name, value] : values) names.push_back(name);
    // Names come back in the order they were written, not sorted.
    EXPECT_EQ(reread.valueNames("Software\\Parvolant 32"), names);
    EXPECT_NE(readWholeFile(path()).bytes.find("[Software\\Parvolant 32]"), std::string::npos);
}

TEST_F(RegistryTest, KeysAndNamesIgnoreCaseAndParentsExist) {
    FileRegistry registry(path());
    // A backslash at either end of the path makes no difference, so this and the next call write
    // the same value.
    ASSERT_TRUE(registry.writeValue("\\Software\\Parvolant 32\\", "Settings", "a"));
    ASSERT_TRUE(registry.writeValue("SOFTWARE\\parvolant 32", "SETTINGS", "b"));
    ASSERT_TRUE(registry.writeValue("Software\\Other\\Deep", "x", "1"));
    EXPECT_EQ(registry.readValue("software\\PARVOLANT 32", "settings"), "b");
    // The second write changed the data but kept the spelling of the first.
    EXPECT_EQ(registry.valueNames("Software\\Parvolant 32"), std::vector<std::string>{"Settings"});
    // Nothing was written to "Software" itself; it exists because keys lie below it.
    EXPECT_TRUE(registry.keyExists("Software"));
    EXPECT_TRUE(registry.keyExists("software\\other"));
    EXPECT_FALSE(registry.keyExists("Software\\Parvolant"));  // a prefix of a name is no parent
    // Only direct children are listed: "Other" appears, "Other\Deep" does not.
    EXPECT_EQ(registry.subKeys("Software"), (std::vector<std::string>{"Parvolant 32", "Other"}));
    EXPECT_EQ(registry.readValue("Software\\Missing", "Settings"), std::nullopt);
}

TEST_F(RegistryTest, DeleteRemovesTheKeyWithItsSubkeysAndIsStored) {
    FileRegistry registry(path());
    ASSERT_TRUE(registry.writeValue("Software\\Parvolant 32", "Settings", "v"));
    ASSERT_TRUE(registry.writeValue("Software\\Parvolant 32\\Sub", "x", "1"));
    // Shares its first characters with the deleted key but is a sibling, so a plain prefix
    // comparison would wrongly remove it.
    ASSERT_TRUE(registry.writeValue("Software\\Parvolant 320", "x", "kept"));
    EXPECT_TRUE(registry.deleteKey("software\\parvolant 32"));
    EXPECT_FALSE(registry.keyExists("Software\\Parvolant 32"));
    EXPECT_FALSE(registry.keyExists("Software\\Parvolant 32\\Sub"));
    EXPECT_TRUE(registry.deleteKey("Software\\Parvolant 32"));  // already gone

    // Opened while the first registry is still alive, so the deletion must have reached the file
    // by the time deleteKey() returned.
    FileRegistry reread(path());
    EXPECT_FALSE(reread.keyExists("Software\\Parvolant 32"));
    EXPECT_EQ(reread.readValue("Software\\Parvolant 320", "x"), "kept");
}

TEST_F(RegistryTest, FileIsPrivateAndItsDirectoryIsMade) {
    // Two levels of directories are missing here, and the write has to make both.
    const std::string nested = dir_.file("config/parvolant32/registry.ini");
    FileRegistry registry(nested);
    ASSERT_TRUE(registry.writeValue("Software\\Parvolant 32", "Settings", "secret"));
    struct stat st{};
    ASSERT_EQ(::stat(nested.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Exactly one entry: a write leaves no temporary or lock file beside the registry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.file("config/parvolant32")),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(RegistryTest, FailedWriteChangesNothing) {
    // A regular file stands where a directory is needed, so the write fails whatever rights the
    // user has.
    std::ofstream(dir_.file("blocker")) << "a file, not a directory";
    FileRegistry registry(dir_.file("blocker/registry.ini"));
    EXPECT_FALSE(registry.writeValue("Software\\Parvolant 32", "Settings", "v"));
    EXPECT_FALSE(registry.lastError().empty());
    // The value must not linger in memory either, or readers would see something that was never
    // stored.
    EXPECT_FALSE(registry.keyExists("Software\\Parvolant 32"));
}

// The shared helper, with a null value meaning "unset".
struct ScopedEnv : test::ScopedEnvironment {
    ScopedEnv(const char* name, const char* value)
        : ScopedEnvironment(name, value ? std::optional<std::string>(value) : std::nullopt) {}
};

TEST_F(RegistryTest, DefaultPathsFollowTheXdgConfigDirectory) {
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", dir_.path().c_str());
        EXPECT_EQ(defaultRegistryPath(), dir_.file("parvolant32/registry.ini"));
        EXPECT_EQ(FileRegistry::openDefault()->path(), dir_.file("parvolant32/registry.ini"));
        EXPECT_EQ(defaultWinIniPath(), dir_.file("parvolant32/win.ini"));
    }
    ScopedEnv home("HOME", "/home/someone");
    // Unset, empty and relative all count as not given, and the path falls back to .config under
    // HOME. The XDG rules accept absolute paths only.
    for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv xdg("XDG_CONFIG_HOME", xdgValue);
        EXPECT_EQ(defaultRegistryPath(), "/home/someone/.config/parvolant32/registry.ini");
    }
}

TEST_F(RegistryTest, WinIniValues) {
    const std::string winIni = dir_.file("win.ini");
    // The file mixes "[Intl]" with a lookup of "intl", and has blanks around one "=" and CRLF line
    // ends; none of these may show in the value.
    std::ofstream(winIni) << "[windows]\r\nload=\r\n[Intl]\r\niCountry=49\r\nsLanguage = deu\r\n";
    EXPECT_EQ(readWinIni(winIni, "intl", "sLanguage"), "deu");
    EXPECT_EQ(readWinIni(winIni, "intl", "sMissing"), std::nullopt);
    // A missing file gives the same answer as a missing name.
    EXPECT_EQ(readWinIni(dir_.file("absent.ini"), "intl", "sLanguage"), std::nullopt);
}

}  // namespace
}  // namespace prv
