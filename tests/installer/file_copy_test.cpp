/*
 * These tests drive the installer's copy pass over real files in a temporary tree. A script text
 * is parsed into source and destination pairs, copyAllFiles works through them from one folder to
 * another, and the tests compare the files, the returned outcome and the progress reports. Two
 * tests go further: one calls copyExpanded directly to look at permissions, the other replaces a
 * program while a forked child runs it. The sources must be written before the copy starts, since
 * the totals are expected in the first report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "installer/scripts/file_copy.h"
#include "tests/installer/temp_tree.h"

namespace prv::installer {
namespace {

using test::TempTree;

struct Report {
    std::string destination;
    std::int64_t copied, size, finished, total;
};

// Keeps the reports in call order, so that front() is the state before the first byte and back()
// the state at the end of the pass.
class RecordingObserver : public CopyObserver {
public:
    void progress(const std::string& destinationPath, std::int64_t copied, std::int64_t size,
                  std::int64_t finished, std::int64_t total) override {
        reports.push_back(Report{destinationPath, copied, size, finished, total});
    }
    std::vector<Report> reports;
};

// Builds repetitive text that compresses well. A full line has 27 characters, so the digit runs 0,
// 6, 5 and so on; the loop may overshoot, and resize then cuts the text to the exact size.
std::string bigText(std::size_t size) {
    std::string s;
    while (s.size() < size) s += "Parvolant 32 checks mail " + std::to_string(s.size() % 7) + "\n";
    s.resize(size);
    return s;
}

TEST(FileCopy, ExpandsIntoNewSubdirectoriesWithExactTotals) {
    TempTree tree;
    const std::string help = bigText(5000);
    tree.write("set/prvln32.hlp", help);
    ASSERT_TRUE(test::runMscompress(tree.path("set/prvln32.hlp"))) << "needs Debian's mscompress";
    // The opening words are 23 characters, and 227 dots bring the file to 250 bytes.
    tree.write("set/readme.txt", "plain text of 250 bytes" + std::string(227, '.'));

    const auto script = FilesScript::parse("\nprvln32.hlp_\nhelp/en/prvln32.hlp\nreadme.txt\nreadme.txt\n");
    ASSERT_TRUE(script);
    RecordingObserver observer;
    const CopyOutcome outcome = copyAllFiles(*script, tree.dir("set"), tree.dir("home") + "Parvolant 32/", observer);
    ASSERT_TRUE(outcome.ok) << outcome.failedDestination;
    EXPECT_EQ(tree.read("home/Parvolant 32/help/en/prvln32.hlp"), help);
    EXPECT_EQ(tree.read("home/Parvolant 32/readme.txt").size(), 250u);

    ASSERT_FALSE(observer.reports.empty());
    const Report& first = observer.reports.front();
    EXPECT_EQ(first.destination, tree.dir("home") + "Parvolant 32/help/en/prvln32.hlp");
    EXPECT_EQ(first.copied, 0);
    EXPECT_EQ(first.size, 5000);
    // 5000 expanded bytes plus 250 plain ones; the compressed size of the help file plays no part.
    EXPECT_EQ(first.total, 5250) << "expanded size in the total";
    // One report before the first chunk and one per chunk of 100 bytes.
    EXPECT_EQ(observer.reports.size(), (1 + 51) + (1 + 3));
    const Report& last = observer.reports.back();
    // The sum is 5000 + 250, so finished counts the files before the current one, whose own bytes
    // are in copied.
    EXPECT_EQ(last.finished + last.copied, last.total);
    EXPECT_EQ(percentOf(last.finished + last.copied, last.total), 100);
}

TEST(FileCopy, FailuresStopThePassAndKeepEarlierFiles) {
    struct Case {
        const char* name;
        std::string secondPair;
        // The outcome names the destination as the script writes it, relative and not joined to
        // the install folder.
        std::string failed;
    } cases[] = {
        {"missing source", "missing.txt\nmissing.txt", "missing.txt"},
        {"empty source", "empty.txt\nempty.txt", "empty.txt"},
        {"damaged compressed source", "damaged.tx_\ndamaged.txt", "damaged.txt"},
        {"destination is a directory", "readme.txt\nsub", "sub"},
        {"destination leaves the directory", "readme.txt\n../outside.txt", "../outside.txt"},
        {"absolute destination", "readme.txt\n/tmp/parvolant-installer-absolute.txt", "/tmp/parvolant-installer-absolute.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        tree.write("set/readme.txt", "read me");
        tree.write("set/empty.txt", "");
        tree.write("set/damaged.tx_", std::string("SZDD\x88\xF0\x27\x33" "A\0\x10\0\0\0\xFF" "abc", 18));
        // Makes inst/sub a directory with a file in it, so that the case copying to "sub" meets a
        // directory where a file should go.
        tree.write("inst/sub/keep", "x");
        // The failing pair stands between two good ones: first.txt must survive the failure, and
        // third.txt must not be reached.
        const auto script = FilesScript::parse("\nreadme.txt\nfirst.txt\n" + c.secondPair + "\nreadme.txt\nthird.txt\n");
        ASSERT_TRUE(script);
        RecordingObserver observer;
        const CopyOutcome outcome = copyAllFiles(*script, tree.dir("set"), tree.dir("inst"), observer);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.failedDestination, c.failed);
        EXPECT_EQ(tree.read("inst/first.txt"), "read me");
        EXPECT_FALSE(tree.exists("inst/third.txt"));
        EXPECT_FALSE(tree.exists("outside.txt"));
        EXPECT_FALSE(std::filesystem::exists("/tmp/parvolant-installer-absolute.txt"));
        EXPECT_FALSE(tree.exists("inst/damaged.txt"));
    }
}

TEST(FileCopy, ExecutableStaysExecutable) {
    TempTree tree;
    tree.write("set/run.sh", "#!/bin/sh\necho hi\n");
    tree.write("set/data.txt", "data");
    namespace fs = std::filesystem;
    // A file written through a stream gets no execute bit, so the test adds it to run.sh and
    // leaves data.txt without one.
    fs::permissions(tree.path("set/run.sh"), fs::perms::owner_exec, fs::perm_options::add);
    const auto noProgress = [](std::int64_t, std::int64_t) {};
    // tree.path() makes no directory, so inst does not exist yet and copyExpanded has to create
    // it.
    EXPECT_GT(copyExpanded(tree.path("set/run.sh"), tree.path("inst/run.sh"), noProgress), 0);
    EXPECT_GT(copyExpanded(tree.path("set/data.txt"), tree.path("inst/data.txt"), noProgress), 0);
    EXPECT_NE(fs::status(tree.path("inst/run.sh")).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(fs::status(tree.path("inst/data.txt")).permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST(FileCopy, ReplacesAProgramThatIsRunningAndSaysSo) {
    TempTree tree;
    namespace fs = std::filesystem;
    // A running copy of sleep stands for the mail checker left running.
    fs::copy_file("/bin/sleep", tree.dir("inst") + "prvln32");
    tree.write("set/prvln32", "#!/bin/sh\necho new\n");
    tree.write("set/readme.txt", "read me");
    const std::string runningPath = tree.path("inst/prvln32");
    const pid_t running = fork();
    ASSERT_GE(running, 0);
    if (running == 0) {
        execl(runningPath.c_str(), "prvln32", "60", static_cast<char*>(nullptr));
        // Reached only if exec failed. _exit ends the child at once, without running the parent's
        // test code or exit handlers a second time.
        _exit(127);
    }
    // exec has happened once /proc names the program.
    for (int i = 0; i < 1000 && !isRunningProgram(runningPath); ++i) usleep(10000);
    // The loop above waits up to 1000 times 10 ms, ten seconds, for the child to become the
    // program.
    EXPECT_TRUE(isRunningProgram(runningPath));
    EXPECT_FALSE(isRunningProgram(tree.path("set/prvln32")));

    const auto script = FilesScript::parse("\nprvln32\nprvln32\nreadme.txt\nreadme.txt\n");
    ASSERT_TRUE(script);
    RecordingObserver observer;
    const CopyOutcome outcome = copyAllFiles(*script, tree.dir("set"), tree.dir("inst"), observer);
    EXPECT_TRUE(outcome.ok) << outcome.failedDestination;
    EXPECT_EQ(tree.read("inst/prvln32"), "#!/bin/sh\necho new\n");
    EXPECT_EQ(outcome.replacedWhileRunning, std::vector<std::string>{tree.path("inst/prvln32")});
    // With WNOHANG, waitpid returns 0 while the child still runs; its process id here would mean
    // that the replacement had ended it.
    EXPECT_EQ(waitpid(running, nullptr, WNOHANG), 0) << "the running program keeps its old file";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(tree.path("inst"))) left.push_back(entry.path().filename());
    // A directory iterator gives names in no set order, so they are sorted before the comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"prvln32", "readme.txt"})) << "no temporary file stays";
    kill(running, SIGKILL);
    // Collects the killed child, so that it does not stay behind as a zombie.
    waitpid(running, nullptr, 0);
}

}  // namespace
}  // namespace prv::installer
