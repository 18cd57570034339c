/*
 * Checks the parser for DDE command strings such as [CreateGroup(A)][ExitProgman(1)], and the
 * helpers that split a command line into words and take the quotes off an argument. The parser
 * leaves the quotes in its arguments, so that later code can still tell "/my prv/prog" /x apart as
 * a program and its option. A syntax error anywhere rejects the whole string.
 */
#include "platform/progman/dde_command.h"

#include <gtest/gtest.h>

namespace prv::progman {
namespace {

using Commands = std::vector<DdeCommand>;

// Turns a parse result into one line to compare, with arguments parted by bars:
// AddItem{/bin/true|Name}. No arguments and one empty argument both print as {}, so that
// difference needs a test of its own.
std::string describe(const std::optional<Commands>& commands) {
    if (!commands) return "syntax error";
    std::string text;
    for (const DdeCommand& command : *commands) {
        text += command.name + "{";
        for (std::size_t i = 0; i < command.arguments.size(); ++i) text += (i ? "|" : "") + command.arguments[i];
        text += "}";
    }
    return text;
}

TEST(DdeCommandParser, ReadsCommandsAndArgumentsAsWritten) {
    struct Case {
        const char* text;
        const char* parsed;
    };
    // Blanks around names and arguments are dropped, and empty arguments keep their places. Empty
    // or blank text is a valid list of no commands, unlike text without brackets, which is an
    // error.
    const Case cases[] = {
        {"[CreateGroup(Parvolant 32)]", "CreateGroup{Parvolant 32}"},
        {"[CreateGroup(Parvolant 32,/opt/prv/)]", "CreateGroup{Parvolant 32|/opt/prv/}"},
        {"[AddItem(\"/opt/prv/prvln32\",Parvolant 32,,,,,\"/opt/prv\")]",
         "AddItem{\"/opt/prv/prvln32\"|Parvolant 32|||||\"/opt/prv\"}"},
        // Commas, parentheses and brackets inside quotes belong to the argument.
        {"[CreateGroup(\"a,b) [c]\")]", "CreateGroup{\"a,b) [c]\"}"},
        {"[AddItem(\"/my prv/prog\" /x,Name)]", "AddItem{\"/my prv/prog\" /x|Name}"},
        {"  [ ShowGroup ( Main , 6 ) ] ", "ShowGroup{Main|6}"},
        {"[CreateGroup(A)][AddItem(/bin/true)] [ExitProgman(1)]", "CreateGroup{A}AddItem{/bin/true}ExitProgman{1}"},
        {"[ExitProgman]", "ExitProgman{}"},
        {"[ExitProgman()]", "ExitProgman{}"},
        {"", ""},
        {" \r\n", ""},
        {"CreateGroup(A)", "syntax error"},
        {"[CreateGroup(A)", "syntax error"},
        {"[CreateGroup(A]", "syntax error"},
        {"[CreateGroup(\"A)]", "syntax error"},
        {"[CreateGroup(A) x]", "syntax error"},
        {"[CreateGroup(A)] junk", "syntax error"},
        {"[(A)]", "syntax error"},
        {"[Create Group(A)]", "syntax error"},
        {"[CreateGroup(A)][", "syntax error"},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(parseDdeCommands(c.text)), c.parsed) << c.text;
}

// The count matters to commands that check their arguments: this is one empty name, not a missing
// one.
TEST(DdeCommandParser, EmptyParenthesesAreOneEmptyArgument) {
    const auto commands = parseDdeCommands("[CreateGroup()]");
    ASSERT_TRUE(commands);
    ASSERT_EQ(commands->size(), 1u);
    EXPECT_EQ(commands->front().arguments, std::vector<std::string>{""});
}

// Quotes hide blanks and then vanish, so a"b c"d is the single word ab cd. A pair of quotes alone
// still makes one empty word, whereas blanks alone make none.
TEST(DdeCommandParser, CommandLineWordsFollowTheQuotes) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"/opt/prv/prvln32", {"/opt/prv/prvln32"}},
        {"\"/opt/my prv/prvln32\" /logall  x", {"/opt/my prv/prvln32", "/logall", "x"}},
        {"\"\"", {""}},
        {"a\"b c\"d", {"ab cd"}},
        {"   ", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(commandLineWords(c.line), c.words) << c.line;
}

TEST(DdeCommandParser, UnquotedArgumentDropsTheQuotes) {
    EXPECT_EQ(unquotedArgument("\"/opt/my prv\""), "/opt/my prv");
    EXPECT_EQ(unquotedArgument("Parvolant 32"), "Parvolant 32");
}

}  // namespace
}  // namespace prv::progman
