// The desktop secret source with real password commands (small shell
// scripts run as programs, never through a shell of ours) and a keyring.
#include "platform/signin/desktop_secret_source.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "tests/support/memory_secret_store.h"
#include "tests/support/temp_dir.h"

namespace prv {
namespace {

// Fixture for the tests below: the scripts live in dir_, and keyring_ stands in for the desktop's
// keyring, so a test can set its items and its locked state directly.
class SecretSourceTest : public ::testing::Test {
protected:
    // A script of its own, made executable, run as the command's program.
    std::string script(const std::string& name, const std::string& body) {
        const std::string path = dir_.file(name);
        // The unnamed stream is destroyed at the end of this statement, so the script is complete
        // and closed before it runs. Linux refuses to execute a file that is still open for
        // writing.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }

    // Starts one request and runs the Qt event loop until the callback has filled got. After 20
    // seconds it gives up with a Failed result, so a lost answer fails the test instead of hanging
    // it.
    SecretResult fetch(const SecretRequest& request, DesktopSecretSource& source) {
        std::optional<SecretResult> got;
        source.fetch(request, [&](SecretResult r) { got = std::move(r); });
        // Even a value that is already at hand must arrive through the event loop, so callers can
        // rely on fetch returning before their callback runs.
        EXPECT_FALSE(got) << "never answered from within fetch";
        QElapsedTimer t;
        t.start();
        while (!got && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return got.value_or(SecretResult{SecretStatus::Failed, "", "no answer"});
    }
    SecretResult runCommand(std::vector<std::string> command, int timeoutMs = 10000) {
        DesktopSecretSource source(&keyring_, timeoutMs);
        SecretRequest r;
        r.from = SecretRequest::From::Command;
        r.command = std::move(command);
        return fetch(r, source);
    }

    test::TempDir dir_;
    test::MemorySecretStore keyring_;
};

TEST_F(SecretSourceTest, ACommandsFirstLineIsTheSecret) {
    // printf reuses its format for the second argument and so prints two lines. Neither that
    // second line nor the noise on stderr may end up in the secret.
    const std::string program = script("pw", R"(printf '%s\n' "$1" "second line"; echo noise >&2)");
    const SecretResult r = runCommand({program, "s3cr et $HOME;|*"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.secret, "s3cr et $HOME;|*") << "the argument reached the program as it was, no shell between";
}

TEST_F(SecretSourceTest, ACommandThatFailsOrHangsSaysSoWithoutItsOutput) {
    // The blank script shows that an empty first line counts as no password, even when text
    // follows. The hanging one uses exec so that sleep replaces the shell and killing that one
    // process ends it.
    const struct {
        std::vector<std::string> command;
        const char* error;
    } cases[] = {
        {{script("fails", "echo leaked-secret; exit 3")}, "ended with status 3"},
        {{script("silent", "exit 0")}, "printed no password"},
        {{script("blank", "echo; echo later")}, "printed no password"},
        {{dir_.file("missing")}, "could not be started"},
        {{script("hangs", "echo leaked-secret; exec sleep 60")}, "did not answer within 1 seconds"},
    };
    for (const auto& c : cases) {
        QElapsedTimer t;
        t.start();
        // The limit of 1000 ms is what the message reports as "1 seconds".
        const SecretResult r = runCommand(c.command, 1000);
        EXPECT_EQ(r.status, SecretStatus::Failed) << c.command[0];
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find("leaked"), std::string::npos) << "its output is never shown";
        // Well under the script's 60 seconds, and under the 20 after which fetch gives up by
        // itself.
        EXPECT_LT(t.elapsed(), 15000) << "a hanging command is killed";
    }
}

TEST_F(SecretSourceTest, SettingsKeyringAndProblemsAnswerLater) {
    DesktopSecretSource source(&keyring_, 10000);
    SecretRequest settings;
    // from keeps its default here, which makes the source answer with value itself.
    settings.value = "from the file";
    EXPECT_EQ(fetch(settings, source).secret, "from the file");

    const SecretKey key{"A1", SecretKind::MailboxPassword};
    keyring_.items[key] = "from the keyring";
    SecretRequest keyring;
    keyring.from = SecretRequest::From::Keyring;
    keyring.key = key;
    EXPECT_EQ(fetch(keyring, source).secret, "from the keyring");
    // The item is still stored, so Locked must come from the keyring's state and not from a failed
    // lookup.
    keyring_.locked = true;
    EXPECT_EQ(fetch(keyring, source).status, SecretStatus::Locked);

    DesktopSecretSource none(nullptr, 1000);
    EXPECT_EQ(fetch(keyring, none).status, SecretStatus::Unavailable);

    SecretRequest broken;
    broken.from = SecretRequest::From::Command;
    // No command is set: a request that carries a problem fails with exactly that text.
    broken.problem = "the password command is not complete";
    EXPECT_EQ(fetch(broken, source).error, broken.problem);
}

TEST_F(SecretSourceTest, ACancelledRequestIsNeverAnswered) {
    DesktopSecretSource source(&keyring_, 10000);
    bool answered = false;
    SecretRequest r;
    r.from = SecretRequest::From::Command;
    r.command = {script("slow", "sleep 1; echo late")};
    source.fetch(r, [&](SecretResult) { answered = true; });
    source.cancel();
    SecretRequest settings;
    settings.value = "next";
    // The same source must take a new request right after a cancel.
    EXPECT_EQ(fetch(settings, source).secret, "next");
    QElapsedTimer t;
    // The script would answer after one second, so events are processed for 1.5 seconds to give a
    // late answer its chance to show up.
    t.start();
    while (t.elapsed() < 1500) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace prv

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
