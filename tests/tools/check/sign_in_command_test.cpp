// prvln32-check --sign-in and the secrets of --export, run as a user runs
// them, against our own authorization server, with and without a keyring.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "core/settings/section_text.h"
#include "tests/support/keyring/session_keyring.h"
#include "tests/support/servers/oauth_server.h"
#include "tests/support/servers/script_process.h"
#include "tests/support/temp_dir.h"

namespace prv::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct CheckRun {
    // Stays -1 when the pipe cannot be opened, and is -1 again when the checker ends by a signal,
    // so no real exit status is mistaken for it.
    int status = -1;
    std::string out;
};

// Runs the checker; onLine sees each line of its output as it comes.
CheckRun checker(const std::string& args, const std::function<void(const std::string&)>& onLine = {}) {
    CheckRun r;
    // The shell splits args, so a path in it must hold no blanks. Standard error joins the output,
    // which lets the tests look for refusals in the same text.
    FILE* pipe = ::popen((std::string(PRV_BINARY_DIR) + "/bin/prvln32-check " + args + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char line[8192];
    // fgets leaves the newline on the line. The callback runs between two reads, while the checker
    // may still be waiting, so a test can answer an address or a code as soon as it is printed.
    while (std::fgets(line, sizeof line, pipe)) {
        r.out += line;
        if (onLine) onLine(line);
    }
    const int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class SignInCommandTest : public ::testing::Test {
protected:
    SignInCommandTest() {
        fs::create_directories(settings_);
        const std::string import = (dir_.path() / "in.ini").string();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the checker opens it below.
        std::ofstream(import) << "[Settings]\nbNews=0\n[Mailbox1]\nsName=Work\nsMailboxId=W1\ncKind=P\nsUser=alice\n"
                                 "sPass=pw\nsServer=127.0.0.1:1\n[Mailbox2]\nsName=Home\nsMailboxId=H2\ncKind=P\n"
                                 "sUser=jo\nsPass=home pw\nsServer=127.0.0.1:1\n";
        EXPECT_EQ(checker("--import " + import + " " + settings_.string()).status, 0);
        // Appended after the import has written its files. It ties W1, the mailbox named Work, to
        // the provider Test; H2 gets no such section and stays with its password.
        std::ofstream(settings_ / "prvlnsec.cfg", std::ios::app) << "[sign-in W1]\nmethod=oauth2\nprovider=Test\n";
    }
    void writeProvider(bool device, const std::string& clientId = "test-client") {
        // Each call replaces the whole file. The device line is written only on request: the
        // browser tests leave it out and the device test has it.
        std::ofstream(settings_ / "prvlnoau.cfg")
            << "[provider Test]\nauthorization=" << server_.url("/authorize") << "\ntoken=" << server_.url("/token")
            << "\n" << (device ? "device=" + server_.url("/device") + "\n" : "") << "scope=mail\nclient-id="
            << clientId << "\n";
    }
    // The refresh token the files keep for W1, revealed; empty when none.
    std::string fileRefreshToken() {
        const std::string text = readFile(settings_ / "prvlnsec.cfg");
        // 14 is the length of "refresh-token=". The equals sign matters: the line
        // "keyring=password refresh-token", which stands there when the keyring holds the token,
        // does not match, and the result is empty.
        const std::size_t at = text.find("refresh-token=");
        if (at == std::string::npos) return "";
        return revealedHex(text.substr(at + 14, text.find('\n', at) - at - 14));
    }
    CheckRun signInInBrowser(bool allow) {
        return checker("--sign-in Work " + settings_.string(), [&](const std::string& line) {
            if (line.starts_with("http://")) browserSaid_ = server_.browse(line.substr(0, line.size() - 1), allow);
        });
    }
    // The refresh token is good: the server grants an access token for it.
    bool refreshes(const std::string& token) {
        // The client_id must be the default one of writeProvider, since the token was granted to
        // that client.
        const std::string answer = runScriptOrThrow(serverScript("oauth_server.py"),
            {"post", server_.url("/token"), "grant_type=refresh_token", "client_id=test-client", "refresh_token=" + token});
        return answer.find("access_token") != std::string::npos;
    }

    // dir_ has to stay above settings_, which is built from it; members are initialised in the
    // order of declaration.
    TempDir dir_{"prv-sign-in"};
    fs::path settings_ = dir_.path() / "settings";
    OAuthServer server_;
    std::string browserSaid_;
};

TEST_F(SignInCommandTest, TheBrowserSignInKeepsTheRefreshTokenInTheFilesWithoutAKeyring) {
    writeProvider(false);
    const CheckRun run = signInInBrowser(true);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("Signed in: Work"), std::string::npos) << run.out;
    EXPECT_TRUE(browserSaid_.starts_with("200 ")) << browserSaid_;
    const std::string token = fileRefreshToken();
    EXPECT_TRUE(refreshes(token)) << "kept: [" << token << "]";
    // Only the hex form that revealedHex undoes may be in the file. An empty token would be found
    // at position 0, so this line fails for that too.
    EXPECT_EQ(readFile(settings_ / "prvlnsec.cfg").find(token), std::string::npos) << "not in the clear";

    const CheckRun refused = signInInBrowser(false);
    EXPECT_EQ(refused.status, 5) << refused.out;
    EXPECT_NE(refused.out.find("access_denied"), std::string::npos) << refused.out;
    // The second run uses the same settings, so the token of the first is what a refusal could
    // have overwritten.
    EXPECT_EQ(fileRefreshToken(), token) << "a refused sign-in keeps the token there was";
}

TEST_F(SignInCommandTest, TheDeviceGrantPrintsTheCodeAndTheKeyringTakesTheToken) {
    SessionKeyring keyring;
    keyring.startDaemon();
    writeProvider(true);
    const CheckRun run = checker("--sign-in W1 " + settings_.string(), [&](const std::string& line) {
        const std::size_t at = line.find("enter the code ");
        if (at == std::string::npos) return;
        // 15 is the length of "enter the code ", and the code after it has nine characters.
        // Approving it here, from the output callback, lets the checker's own wait for the grant
        // come to an end.
        runScriptOrThrow(serverScript("oauth_server.py"),
                         {"post", server_.url("/device/approve"), "user_code=" + line.substr(at + 15, 9), "login=alice"});
    });
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string side = readFile(settings_ / "prvlnsec.cfg");
    EXPECT_NE(side.find("keyring=password refresh-token"), std::string::npos) << side;
    EXPECT_EQ(fileRefreshToken(), "");
    EXPECT_TRUE(keyring.itemAttributes().join("\n").contains("kind=refresh-token"));

    // The passwords went there too; an export has them only when asked.
    const CheckRun without = checker("--export - " + settings_.string());
    EXPECT_EQ(without.out.find("sPass"), std::string::npos) << without.out;
    const CheckRun with = checker("--export - --with-secrets " + settings_.string());
    EXPECT_NE(with.out.find("sPass=home pw"), std::string::npos) << with.out;
}

TEST_F(SignInCommandTest, WhatCannotSignInSaysWhy) {
    // The empty client-id is for the last case, Work. Nobody and Home are refused for reasons of
    // their own, and all three end with status 3.
    writeProvider(false, "");
    const struct {
        const char* mailbox;
        const char* said;
    } cases[] = {
        {"Nobody", "no mailbox is named Nobody"},
        {"Home", "signs in with a password"},
        {"Work", "fill in its client-id"},
    };
    for (const auto& c : cases) {
        const CheckRun run = checker(std::string("--sign-in ") + c.mailbox + " " + settings_.string());
        EXPECT_EQ(run.status, 3) << c.mailbox;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
    }
}

// An export without secrets leaves their keys out, so that importing it
// keeps the passwords there are.
TEST_F(SignInCommandTest, AnExportWithoutSecretsImportsWithoutLosingThem) {
    const std::string file = (dir_.path() / "out.ini").string();
    ASSERT_EQ(checker("--export " + file + " " + settings_.string()).status, 0);
    // "Pass" is wider than "sPass": it also finds keys such as sClientPass and sPassword.
    EXPECT_EQ(readFile(file).find("Pass"), std::string::npos);
    ASSERT_EQ(checker("--import " + file + " " + settings_.string()).status, 0);
    EXPECT_NE(checker("--export - --with-secrets " + settings_.string()).out.find("sPass=pw"), std::string::npos);
}

}  // namespace
}  // namespace prv::test
