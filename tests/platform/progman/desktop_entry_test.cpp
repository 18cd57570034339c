/*
 * Checks how names, command lines and paths become the text of freedesktop entry files, and how
 * names become file names. Command words are first quoted by the Exec rules, then the whole value
 * is escaped as a string, and reading undoes the string escape. Text that could break out of its
 * line is escaped, turned into blanks or refused. File ids fold case and spell out special bytes,
 * so group and item names cannot form paths.
 */
#include "platform/progman/desktop_entry.h"

#include <gtest/gtest.h>

#include "platform/progman/file_id.h"

namespace prv::progman {
namespace {

// Words are quoted only where a character calls for it, and an empty word must be quoted or it
// would vanish. A percent sign is doubled instead, since %f would otherwise be a field code that
// the desktop replaces.
TEST(DesktopEntry, ExecQuotesWordsByTheExecRules) {
    struct Case {
        std::vector<std::string> words;
        const char* exec;
    };
    const Case cases[] = {
        {{"/opt/prv/prvln32"}, "/opt/prv/prvln32"},
        {{"/opt/my prv/prvln32", "/logall"}, "\"/opt/my prv/prvln32\" /logall"},
        {{"/bin/echo", "$HOME", "a\"b", "`x`", "back\\slash"},
         "/bin/echo \"\\$HOME\" \"a\\\"b\" \"\\`x\\`\" \"back\\\\slash\""},
        {{"/bin/echo", "100%", "%f"}, "/bin/echo 100%% %%f"},
        {{"/bin/echo", "a;b", "it's", "~", "x|y", ""}, "/bin/echo \"a;b\" \"it's\" \"~\" \"x|y\" \"\""},
    };
    for (const Case& c : cases) EXPECT_EQ(execArguments(c.words), c.exec) << c.exec;
}

// A line break becomes the two characters \n, which keeps the value on its line. Blanks at either
// end become \s, as a reader would trim them. A control character without an escape, such as the
// bell, gives no value.
TEST(DesktopEntry, ValuesCannotStartAnotherKey) {
    EXPECT_EQ(escapedValue("a\nExec=evil"), "a\\nExec=evil");
    EXPECT_EQ(escapedValue(" tab\there\r "), "\\stab\\there\\r\\s");
    EXPECT_EQ(escapedValue("C:\\dir"), "C:\\\\dir");
    EXPECT_FALSE(escapedValue(std::string("bell\a")));
}

TEST(DesktopEntry, ApplicationEntryHasEveryKeyEscaped) {
    ApplicationEntry item{"Mail\nExec=evil", {"/opt/my prv/prvln32", "/logall"}, "/opt/prv/prvln32.ico",
                          "/opt/my prv"};
    EXPECT_EQ(applicationEntryText(item),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Mail\\nExec=evil\n"
              // The string escape comes after the Exec quoting.
              "Exec=\"/opt/my prv/prvln32\" /logall\n"
              "Icon=/opt/prv/prvln32.ico\n"
              "Path=/opt/my prv\n");
    // One backslash becomes two by the Exec quoting and four by the string escape. The emptied
    // icon and directory drop their keys altogether.
    item.commandWords = {"/bin/echo", "back\\slash"};
    item.iconPath.clear();
    item.workingDirectory.clear();
    EXPECT_EQ(applicationEntryText(item),
              "[Desktop Entry]\nType=Application\nName=Mail\\nExec=evil\nExec=/bin/echo \"back\\\\\\\\slash\"\n");
}

// An entry needs a program, so an empty word list and an empty first word are both refused.
// Control characters are refused in arguments and paths, where replacing them would change what is
// run or opened.
TEST(DesktopEntry, RefusesWhatAnEntryCannotCarry) {
    EXPECT_FALSE(applicationEntryText({"Name", {}, "", ""}));
    EXPECT_FALSE(applicationEntryText({"Name", {""}, "", ""}));
    EXPECT_FALSE(applicationEntryText({"Name", {"/bin/echo", std::string("\x01")}, "", ""}));
    EXPECT_FALSE(applicationEntryText({"Name", {"/bin/true"}, "", std::string("/tmp\x1b")}));
    // A name is only shown: its control characters become blanks.
    EXPECT_EQ(applicationEntryText({std::string("a\x01z"), {"/bin/true"}, "", ""}),
              "[Desktop Entry]\nType=Application\nName=a z\nExec=/bin/true\n");
}

TEST(DesktopEntry, NamesAreShownAsUtf8) {
    EXPECT_EQ(directoryEntryText("Caf\xc3\xa9"), "[Desktop Entry]\nType=Directory\nName=Caf\xc3\xa9\n");
    // The lone byte E9 is not valid UTF-8, so it is taken as a single-byte é and written as C3 A9.
    EXPECT_EQ(directoryEntryText("Caf\xe9"), "[Desktop Entry]\nType=Directory\nName=Caf\xc3\xa9\n");
}

TEST(DesktopEntry, NameReadsBackWhatWasWritten) {
    for (const std::string name : {"Parvolant 32", " edges ", "line\nbreak\\n", "tab\tx"}) {
        EXPECT_EQ(entryName(directoryEntryText(name)), name);
    }
    // The reader passes over other groups and the translated Name[de], and drops the blanks around
    // the equals sign and the carriage return.
    EXPECT_EQ(entryName("[Other]\nName=no\n[Desktop Entry]\nName[de]=nein\nName = yes\r\n"), "yes");
    EXPECT_FALSE(entryName("[Desktop Entry]\nType=Directory\n"));
}

// Letters go to lower case, and other bytes such as a blank become an underscore and two hex
// digits: the blank is 20 in hex, giving parvolant_2032. The hyphen is spelled out too, so it
// cannot be mistaken for the one between group and item in a file name.
TEST(FileId, NamesBecomeSafeStableFileNames) {
    struct Case {
        const char* name;
        const char* id;
    };
    const Case cases[] = {
        {"Parvolant 32", "parvolant_2032"},
        {"PARVOLANT 32", "parvolant_2032"},
        {"..", "_2e_2e"},
        {"../../etc/x", "_2e_2e_2f_2e_2e_2fetc_2fx"},
        {"a-b", "a_2db"},
        {"line\nbreak", "line_0abreak"},
        {"Caf\xc3\xa9", "caf_c3_a9"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(fileIdFor(c.name), c.id) << c.name;
}

// Written out, 250 slashes would take 750 characters; the id is held to 111. The two long names
// differ only in their last character, so the cut form must still depend on the part it leaves
// out.
TEST(FileId, LongNamesAreCutButStayDistinct) {
    const std::string longName(250, '/');
    const std::string otherLong = std::string(249, '/') + "x";
    const std::string id = fileIdFor(longName);
    EXPECT_EQ(id.size(), 111u);
    EXPECT_NE(id, fileIdFor(otherLong));
    EXPECT_EQ(fileIdFor(std::string(200, 'A')), fileIdFor(std::string(200, 'a')));
    // An id that is not cut is never as long as a cut one.
    EXPECT_EQ(fileIdFor(std::string(110, 'a')).size(), 110u);
    EXPECT_EQ(fileIdFor(std::string(111, 'a')).size(), 111u);
}

}  // namespace
}  // namespace prv::progman
