// The real prvln32, started from a program directory of its own as an
// installation holds it, checks a real Dovecot mailbox and ends on SIGTERM.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/servers/dovecot_server.h"
#include "tests/support/temp_dir.h"

namespace prv::test {
namespace {

namespace fs = std::filesystem;

// A file that doesn't exist yet reads as an empty string, so the waiting loops below can poll a
// log before the program has created it.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a program and blocks until it ends. The result is its exit status, 127 when it could not be
// executed, or -1 when a signal ended it. execv does not search PATH, so the first element must be
// a path.
int runToEnd(const std::vector<std::string>& argv) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The pointers refer to the strings in argv, which outlive the call; execv needs the
        // closing null pointer to find the end.
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// prvln32 and the pictures it needs, copied as an installation places them.
fs::path installProgram(const fs::path& dir) {
    const fs::path bin = fs::path(PRV_BINARY_DIR) / "bin";
    // The target must not hold these files yet: copy_file throws when its destination exists.
    fs::create_directories(dir);
    fs::copy_file(bin / "prvln32", dir / "prvln32");
    for (const auto& entry : fs::directory_iterator(bin)) {
        if (entry.path().extension() == ".ico") fs::copy_file(entry.path(), dir / entry.path().filename());
    }
    return dir / "prvln32";
}

// prvln32 on the settings directory, its log lines in `errors`.
pid_t startProgram(const fs::path& program, const fs::path& settings, const fs::path& errors,
                   const std::vector<std::string>& more = {}) {
    // Returns at once with the child's pid; the caller has to end the child and collect it with
    // waitpid.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Truncated on each start, so a log holds the lines of one run when every start gets its
        // own file.
        const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("QT_LOGGING_RULES", "prv.startup.info=true", 1);
        // The settings directory comes first and further switches after it, as in: prvln32
        // <settings> /logall.
        std::vector<std::string> argv{"prvln32", settings.string()};
        argv.insert(argv.end(), more.begin(), more.end());
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        ::execv(program.c_str(), args.data());
        ::_exit(127);
    }
    return pid;
}

// Docked in a tray, or without one standing in with the window: the
// program said which once it knew.
bool shownItself(const std::string& log) {
    // These texts must match the program's log messages word for word; a reworded message would
    // make the waits run out.
    return log.find("tray icon shown") != std::string::npos ||
           log.find("the header window stands in for the icon") != std::string::npos;
}

bool waitUntilShown(const fs::path& file, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The log is read before the clock is looked at, so text already there succeeds even with a
    // limit of zero.
    while (!shownItself(readFile(file))) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// Searches the whole file each time, so a line written before the call counts too.
bool waitForText(const fs::path& file, const std::string& text, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (readFile(file).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// One Dovecot server serves the whole suite, while the directories are new for each test. The
// tests therefore use different mailbox users, so that mail delivered in one does not show up in
// another.
class TrayProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dovecot = new DovecotServer(); }
    static void TearDownTestSuite() {
        delete dovecot;
        dovecot = nullptr;
    }
    static DovecotServer* dovecot;

    // Writes the settings as text and lets prvln32-check turn them into the settings directory the
    // program reads. The port is asked from the running server.
    void importSettings(const std::string& user) {
        const fs::path text = root.path() / "settings.ini";
        std::ofstream(text) << "[Settings]\nbNews=0\niWaitMinutes=0\nbShowFrom=1\nbShowSubject=1\n"
                               "bStartMin=1\nbViewHeaders=0\nbDisplayMessage=0\n"
                               "[Mailbox1]\nsName=Tray mailbox\ncKind=P\nsUser="
                            << user << "\nsPass=pw\nsServer=127.0.0.1:" << dovecot->pop3Port() << "\n";
        ASSERT_EQ(runToEnd({std::string(PRV_BINARY_DIR) + "/bin/prvln32-check", "--import", text.string(),
                            settings.string()}),
                  0);
    }

    // Must stay ahead of the two paths: members are initialised in order of declaration, and both
    // are built from root.
    TempDir root{"prv-tray"};
    fs::path programDir = root.path() / "program";
    fs::path settings = root.path() / "settings";
};
DovecotServer* TrayProgram::dovecot = nullptr;

TEST_F(TrayProgram, ChecksTheMailboxAtStartAndEndsOnTerm) {
    dovecot->addUser("tray", "pw");
    dovecot->deliver("tray", "From: Ann <ann@example.com>\r\nSubject: Tray test\r\n\r\nHi\r\n");
    importSettings("tray");
    const fs::path program = installProgram(programDir);
    const fs::path errors = root.path() / "stderr.txt";

    // /logall makes the program write the protocol log that this test reads.
    const pid_t pid = startProgram(program, settings, errors, {"/logall"});
    // The first check follows two seconds after start; the protocol log
    // lies in the program directory, which is writable here.
    const fs::path log = programDir / "prvln32a.log";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // QUIT closes a POP3 session, so once it is logged the whole conversation is there. Running
    // out of time is no failure here; the expectations below then show what was missing.
    while (std::chrono::steady_clock::now() < deadline && readFile(log).find("QUIT") == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));

    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);

    // Read after waitpid, when the program can no longer be writing to it.
    const std::string conversation = readFile(log);
    EXPECT_NE(conversation.find("USER tray"), std::string::npos) << conversation;
    EXPECT_NE(conversation.find("Subject: Tray test"), std::string::npos) << conversation;
    EXPECT_EQ(conversation.find("PASS pw"), std::string::npos) << "the password is not logged";
    EXPECT_TRUE(shownItself(readFile(errors))) << readFile(errors);
    // WEXITSTATUS means something only after a normal exit. A program that left SIGTERM to its
    // default action would fail here, so this proves an orderly end.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << readFile(errors);
    EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(errors);
}

TEST_F(TrayProgram, SecondStartShowsTheRunningOneAndEnds) {
    dovecot->addUser("single", "pw");
    importSettings("single");
    const fs::path program = installProgram(programDir);
    const fs::path firstErrors = root.path() / "first.txt";
    const pid_t first = startProgram(program, settings, firstErrors);
    // The second start has to find the first one up; launched together, either could win.
    ASSERT_TRUE(waitUntilShown(firstErrors, std::chrono::seconds(60))) << readFile(firstErrors);

    const fs::path secondErrors = root.path() / "second.txt";
    const pid_t second = startProgram(program, settings, secondErrors);
    // No time limit applies here: the second start must end of its own accord, without a signal.
    int status = 0;
    ::waitpid(second, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << readFile(secondErrors);
    EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(secondErrors);
    EXPECT_FALSE(shownItself(readFile(secondErrors))) << "no second checker";
    // The first program handles the request in its own time, possibly after the second has gone,
    // hence the wait.
    EXPECT_TRUE(waitForText(firstErrors, "asked to show the header window", std::chrono::seconds(10)))
        << readFile(firstErrors);

    // Killed, the first leaves its lock behind; the next start is not held up by it.
    ::kill(first, SIGKILL);
    ::waitpid(first, &status, 0);
    const fs::path thirdErrors = root.path() / "third.txt";
    const pid_t third = startProgram(program, settings, thirdErrors);
    // A start that still took the first for running would end like the second did, without either
    // message, and this wait would run out.
    EXPECT_TRUE(waitUntilShown(thirdErrors, std::chrono::seconds(60))) << readFile(thirdErrors);
    ::kill(third, SIGTERM);
    ::waitpid(third, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(thirdErrors);
}

}  // namespace
}  // namespace prv::test
