/*
 * Checks that INI text is read by the rules of the Windows private profile functions: names match
 * in any case, the first of duplicate keys counts, and integers are read leniently. The cases
 * parse text in memory, apart from one that loads a path with no file. The last case sends the
 * writer's output through the same parser.
 */
#include "platform/ini/ini_file.h"

#include <gtest/gtest.h>

namespace prv {
namespace {

const char* kSample =
    "; defaults\r\n"
    "[Settings]\r\n"
    "iCheckTime = 15\r\n"
    "sWave=\"/usr/share/sounds/new mail.wav\"\r\n"
    "ICHECKTIME=99\r\n"
    "bBeep=1\r\n"
    "\r\n"
    "[shortcuts]\r\n"
    "Parvolant 32=prvln32\r\n"
    "[SETTINGS]\r\n"
    "sSMTPServer=smtp.example\r\n";

TEST(IniFile, ReadsLikePrivateProfileFunctions) {
    const IniFile ini = IniFile::parse(kSample);
    EXPECT_EQ(ini.readInt("settings", "iCheckTime", 60), 15) << "first of duplicate keys wins";
    EXPECT_EQ(ini.readString("Settings", "sWave", ""), "/usr/share/sounds/new mail.wav");
    EXPECT_EQ(ini.readString("Settings", "sSMTPServer", ""), "smtp.example")
        << "a repeated section continues the first";
    EXPECT_EQ(ini.readString("Settings", "missing", "dflt"), "dflt");
    // The last argument limits the result to that many characters, so 4 leaves "/usr".
    EXPECT_EQ(ini.readString("Settings", "sWave", "", 4), "/usr");
    EXPECT_EQ(ini.keys("SHORTCUTS"), std::vector<std::string>{"Parvolant 32"});
    // Keys keep the order and spelling of their first appearance: ICHECKTIME is folded into
    // iCheckTime, and sSMTPServer comes last from the repeated section.
    EXPECT_EQ(ini.keys("Settings"),
              (std::vector<std::string>{"iCheckTime", "sWave", "bBeep", "sSMTPServer"}));
    EXPECT_FALSE(ini.hasSection("Other"));
}

// The default of 42 stands in only for a missing key. A key that is present gives its leading
// digits or 0, so "12x" is 12 and "" is 0, and a number too large stops at 2147483647.
TEST(IniFile, IntegerRule) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {{"5000", 5000}, {"-3", -3}, {"abc", 0}, {"12x", 12}, {"", 0},
                 {" 7 ", 7},     {"+4", 4},  {"99999999999", 2147483647}};
    for (const Case& c : cases) {
        const IniFile ini = IniFile::parse(std::string("[S]\nk=") + c.text + "\n");
        EXPECT_EQ(ini.readInt("S", "k", 42), c.expected) << c.text;
    }
    EXPECT_EQ(IniFile::parse("[S]\n").readInt("S", "k", 42), 42);
}

TEST(IniFile, MissingFileReadsEmpty) {
    const IniFile ini = IniFile::load("/nonexistent/dir/defsett.ini");
    EXPECT_TRUE(ini.sections().empty());
    EXPECT_EQ(ini.readInt("Settings", "iCheckTime", 60), 60);
}

TEST(IniWriter, WritesWhatTheReaderReads) {
    IniWriter w;
    w.section("Mailbox1");
    w.entry("sName", "Home");
    w.section("RejectFromList");
    w.entry("1", "spam@example.com");
    const IniFile ini = IniFile::parse(w.text());
    EXPECT_EQ(ini.readString("Mailbox1", "sName", ""), "Home");
    EXPECT_EQ(ini.readString("RejectFromList", "1", ""), "spam@example.com");
}

}  // namespace
}  // namespace prv
