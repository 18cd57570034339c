/*
 * Checks how argument lists become a CheckCommand, by calling the parser directly and starting no
 * program. One table drives it through accepted and refused lists and compares action, log flag,
 * file and settings directory. A second test covers two results the table has no column for, the
 * secrets flag and the mailbox to sign in to.
 */
#include "tools/check/command_line.h"

#include <gtest/gtest.h>

namespace prv {
namespace {

TEST(CheckCommandLine, Forms) {
    using A = CheckCommand::Action;
    // In a row with valid false only args and valid count: the loop moves on before it reads the
    // other columns, so their values are fillers.
    struct Case {
        std::vector<std::string> args;
        bool valid;
        A action;
        bool logAll;
        const char* file;
        const char* dir;
    } cases[] = {
        {{}, true, A::Check, false, "", ""},
        {{"/logall"}, true, A::Check, true, "", ""},
        {{"/logall", "/home/me/mail"}, true, A::Check, true, "", "/home/me/mail"},
        {{"/home/me/mail", "/logall"}, true, A::Check, true, "", "/home/me/mail"},
        {{"--export", "out.ini"}, true, A::Export, false, "out.ini", ""},
        {{"--import", "in.ini", "dir"}, true, A::Import, false, "in.ini", "dir"},
        {{"--import"}, false, A::Check, false, "", ""},
        {{"--export", "a", "--import", "b"}, false, A::Check, false, "", ""},
        {{"dir1", "dir2"}, false, A::Check, false, "", ""},
        {{"--verbose"}, false, A::Check, false, "", ""},
        {{"--help"}, true, A::Help, false, "", ""},
        {{"--export", "out.ini", "--with-secrets"}, true, A::Export, false, "out.ini", ""},
        {{"--with-secrets"}, false, A::Check, false, "", ""},
        {{"--import", "in.ini", "--with-secrets"}, false, A::Check, false, "", ""},
        {{"--sign-in", "Work", "dir"}, true, A::SignIn, false, "", "dir"},
        {{"--sign-in"}, false, A::Check, false, "", ""},
        {{"--sign-in", "Work", "--export", "b"}, false, A::Check, false, "", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto cmd = parseCheckCommand(c.args, error);
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        // ASSERT leaves the test at the first row that disagrees, because the lines below read the
        // command and need it to be there.
        ASSERT_EQ(cmd.has_value(), c.valid) << joined << error;
        if (!cmd) {
            // A refusal has to come with a text that can be shown, whatever its wording.
            EXPECT_FALSE(error.empty()) << joined;
            continue;
        }
        EXPECT_EQ(cmd->action, c.action) << joined;
        EXPECT_EQ(cmd->logAll, c.logAll) << joined;
        EXPECT_EQ(cmd->file, c.file) << joined;
        EXPECT_EQ(cmd->settingsDir, c.dir) << joined;
    }
}

TEST(CheckCommandLine, SecretsAndTheMailboxToSignIn) {
    std::string error;
    EXPECT_FALSE(parseCheckCommand({"--export", "-"}, error)->withSecrets) << "passwords only when asked for";
    // The flag stands before --export here and after it in the table: the order makes no
    // difference.
    EXPECT_TRUE(parseCheckCommand({"--with-secrets", "--export", "-"}, error)->withSecrets);
    EXPECT_EQ(parseCheckCommand({"--sign-in", "My work mail"}, error)->mailbox, "My work mail");
}

}  // namespace
}  // namespace prv
