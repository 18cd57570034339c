/*
 * These tests cover the installer's text handling without any window: which language script is
 * chosen, how its lines and sections are read, how the file list is split into pairs, and how
 * shortcut values become program items. Most of them parse a string built in the test and compare
 * the result, and many walk a table of cases. Only the script choice needs files and an
 * environment variable, which a temporary tree and a scoped setting supply. The last test checks
 * destination paths and the expansion of a leading tilde as plain strings.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "installer/scripts/files_script.h"
#include "installer/scripts/install_path.h"
#include "installer/scripts/language_script.h"
#include "installer/scripts/program_items.h"
#include "installer/scripts/script_choice.h"
#include "tests/installer/temp_tree.h"

namespace prv::installer {
namespace {

using test::ScopedEnv;
using test::TempTree;

// Line n reads "text n", so a text read back shows which line it came from. Thirty lines, 0 to 29,
// fill the part that stands before the sections.
std::string numberedLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "text " + std::to_string(i) + "\r\n";
    return text;
}

TEST(ScriptChoice, LanguageFromWinIniWithFallback) {
    struct Case {
        const char* name;
        const char* winIni;  // nullptr: no win.ini
        std::vector<std::string> scripts;
        std::string expected;
    } cases[] = {
        {"no win.ini reads eng", nullptr, {"eng.stp", "default.stp"}, "eng.stp"},
        {"language of its own", "[intl]\nsLanguage=deu\n", {"deu.stp", "eng.stp", "default.stp"}, "deu.stp"},
        {"language without a script", "[Intl]\nslanguage=fra\n", {"eng.stp", "default.stp"}, "default.stp"},
        {"no key reads eng", "[intl]\nsCountry=UK\n", {"eng.stp"}, "eng.stp"},
        {"empty value", "[intl]\nslanguage=\n", {"eng.stp", "default.stp"}, "default.stp"},
        {"nothing there", "[intl]\nslanguage=deu\n", {}, "default.stp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        // Points the lookup of win.ini at this case's own tree, so that the settings of the user
        // who runs the tests cannot change the result.
        ScopedEnv config("XDG_CONFIG_HOME", tree.dir("config"));
        if (c.winIni) tree.write("config/parvolant32/win.ini", c.winIni);
        for (const std::string& s : c.scripts) tree.write("set/" + s, numberedLines(30));
        // The fallback is a name, not a promise: with no script at all the path of default.stp
        // comes back although that file does not exist.
        EXPECT_EQ(languageScriptPath(tree.dir("set"), systemLanguage()), tree.dir("set") + c.expected);
    }
}

TEST(LanguageScript, TextLinesAndSections) {
    const std::string text = numberedLines(30) +
                             "text 30 is not read\r\n"
                             "[Shortcuts]\r\n"
                             "Parvolant 32=prvln32\r\n"
                             "Parvolant 32 with log=\"prvln32\" /logall\r\n"
                             "Readme=readme.txt\r\n"
                             "[ShortcutIcons]\r\n"
                             "parvolant 32=icons/prvln32.png\r\n"
                             "[Autostart]\r\n"
                             "Parvolant 32=\r\n";
    const LanguageScript script = LanguageScript::parse(text);
    EXPECT_EQ(script.text(TextLine::WindowCaption), "text 0");
    // The number in the text is the zero-based line, so CopyFailed is bound to the 27th line of a
    // script.
    EXPECT_EQ(script.text(TextLine::CopyFailed), "text 26");
    EXPECT_EQ(script.text(TextLine::ChooserOkCaption), "text 29");
    EXPECT_EQ(script.shortcutNames(),
              (std::vector<std::string>{"Parvolant 32", "Parvolant 32 with log", "Readme"}));
    // The key alone makes an autostart entry; its value is empty here.
    EXPECT_EQ(script.autostartNames(), std::vector<std::string>{"Parvolant 32"});
    // The value comes back with its quotes, which buildProgramItem needs to tell the program from
    // its arguments.
    EXPECT_EQ(script.shortcutCommand("Parvolant 32 with log"), "\"prvln32\" /logall");
    EXPECT_EQ(script.shortcutIcon("Parvolant 32"), "icons/prvln32.png") << "names are case-blind";
    EXPECT_EQ(script.shortcutIcon("Readme"), "");

    const LanguageScript shortScript = LanguageScript::parse("caption\nNext\n");
    EXPECT_EQ(shortScript.text(TextLine::NextCaption), "Next");
    EXPECT_EQ(shortScript.text(TextLine::ChooserOkCaption), "") << "missing lines read as empty";
    EXPECT_TRUE(shortScript.shortcutNames().empty());
    EXPECT_TRUE(shortScript.autostartNames().empty());
}

TEST(LanguageScript, ProfileLimits) {
    // Longer than the value limit: 1500 characters go in and 1023 come out.
    const std::string longValue(1500, 'v');
    std::string text = numberedLines(30) + "[Shortcuts]\nlong=" + longValue + "\n";
    // 800 names of 9 characters: 8000 bytes with their terminators, and one more
    // that no longer fits a key list of 8192 bytes.
    std::vector<std::string> names;
    for (int i = 0; i < 820; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "item%05d", i);
        names.push_back(name);
        text += std::string(name) + "=prvln32\n";
    }
    const LanguageScript script = LanguageScript::parse(text);
    EXPECT_EQ(script.shortcutCommand("long"), std::string(1023, 'v'));

    const std::vector<std::string> kept = script.shortcutNames();
    // "long" (5) + 818 * 10 = 8185 bytes, and the final terminator: 8186; one more name needs 8196.
    ASSERT_EQ(kept.size(), 819u);
    // The kept names are "long" and then item00000 to item00817, which makes 1 + 818 = 819.
    EXPECT_EQ(kept.back(), "item00817");

    // "abc\0de\0\0" needs 8 bytes.
    EXPECT_EQ(keysWithinLimit({"abc", "de"}, 8), (std::vector<std::string>{"abc", "de"}));
    // "abc" with its terminator and the final one takes 5 bytes and fits in 7; adding "de" would
    // make 8, so the whole name is dropped rather than cut.
    EXPECT_EQ(keysWithinLimit({"abc", "de"}, 7), std::vector<std::string>{"abc"});
}

TEST(FilesScript, LinePairs) {
    // The first line is the command offered after the installation, and the rest go in pairs. The
    // blank line at the end must not count as a source without a destination.
    const auto script = FilesScript::parse("prvln32 /logall\r\nprvln32._\r\nprvln32\r\nhelp.hl_\r\nhelp/prvln32.hlp\r\n\r\n");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->runCommand, "prvln32 /logall");
    ASSERT_EQ(script->files.size(), 2u);
    EXPECT_EQ(script->files[1].source, "help.hl_");
    EXPECT_EQ(script->files[1].destination, "help/prvln32.hlp");

    // An empty first line still holds its place: it means no command, and the pairs start on the
    // second line.
    const auto noOffer = FilesScript::parse("\nprvln32\nprvln32\n");
    ASSERT_TRUE(noOffer);
    EXPECT_EQ(noOffer->runCommand, "");
    EXPECT_EQ(noOffer->files.size(), 1u);

    // After the command line three lines are left: one pair, and icon.png alone. The whole script
    // is refused, not just the last line.
    EXPECT_FALSE(FilesScript::parse("prvln32\nprvln32\nprvln32\nicon.png\n")) << "a source without destination";
}

TEST(ProgramItems, CommandIconAndDirectory) {
    struct Case {
        const char* name;
        std::string value;
        std::string icon;
        std::string command;
        std::string iconPath;
        std::string directory;
    } cases[] = {
        {"program alone", "prvln32", "prvln32.png", "\"/opt/p 32/prvln32\"", "\"/opt/p 32/prvln32.png\"",
         "\"/opt/p 32/\""},
        {"quoted program with arguments", "\"prvln32\" /logall", "", "\"/opt/p 32/prvln32\" /logall", "",
         "\"/opt/p 32/\""},
        {"program in a subdirectory", "\"bin/prvln32\" /logall /tmp/x", "", "\"/opt/p 32/bin/prvln32\" /logall /tmp/x",
         "", "\"/opt/p 32/bin/\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The thirty filler lines are needed, because sections are read only after the text lines.
        const LanguageScript script = LanguageScript::parse(
            numberedLines(30) + "[Shortcuts]\nitem=" + c.value + "\n[ShortcutIcons]\nitem=" + c.icon + "\n");
        const ProgramItem item = buildProgramItem(script, "item", "/opt/p 32/");
        EXPECT_EQ(item.commandLine, c.command);
        EXPECT_EQ(item.name, "item");
        EXPECT_EQ(item.iconPath, c.iconPath);
        EXPECT_EQ(item.iconIndex, 0u);
        // The default directory is the folder of the program itself, so "bin/prvln32" under
        // "/opt/p 32/" gives "/opt/p 32/bin/", in quotes because of the space.
        EXPECT_EQ(item.defaultDirectory, c.directory);
    }
}

TEST(InstallPath, DestinationsStayInside) {
    struct Case {
        const char* path;
        bool contained;
    } cases[] = {
        {"prvln32", true},      {"help/prvln32.hlp", true}, {"a/b/c/d", true},  {"..prvln32", true},
        {"", false},            {"/etc/passwd", false},     {"../x", false},    {"help/../../x", false},
        {"help/..", false},     {"./x", false},             {"a//b", false},    {"help/", false},
    };
    // The rule looks at whole path parts. "..prvln32" is an ordinary name and passes, while
    // "help/.." is refused although it would not leave the folder; empty parts, as in "a//b" or
    // "help/", are refused too.
    for (const Case& c : cases) EXPECT_EQ(isContainedRelativePath(c.path), c.contained) << c.path;

    EXPECT_EQ(expandHome("~/Parvolant 32/", "/home/ann"), "/home/ann/Parvolant 32/");
    EXPECT_EQ(expandHome("~", "/home/ann"), "/home/ann");
    EXPECT_EQ(expandHome("~/x/", "/home/ann/"), "/home/ann/x/");
    // The slash that ends the home directory and the one after the tilde become one, so a home of
    // "/" gives "/x/" and not "//x/".
    EXPECT_EQ(expandHome("~/x/", "/"), "/x/");
    // Only a tilde alone or before a slash means home; the form that names another user stays as
    // it is.
    EXPECT_EQ(expandHome("~bob/x", "/home/ann"), "~bob/x");
    EXPECT_EQ(expandHome("/opt/x/", "/home/ann"), "/opt/x/");
}

}  // namespace
}  // namespace prv::installer
