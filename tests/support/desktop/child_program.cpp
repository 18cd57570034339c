/*
 * Starts a program with its output going to a file and follows it until it has been collected with
 * waitpid. The exit status is stored the first time it is seen, and all later questions and
 * signals depend on that stored value. Waiting is done by polling, so a time-out leaves the child
 * running until the destructor ends it. runCommand puts these steps together for a program that is
 * expected to finish by itself.
 */
#include "tests/support/desktop/child_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>

#include "tests/support/servers/file_text.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace prv::test {
namespace {

// Keyed by the part before '=', so a later entry replaces an earlier one: with DISPLAY=:0
// inherited and DISPLAY=:99 in `extra`, only the second is left.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        vars[entry.substr(0, entry.find('='))] = entry;
    }
    for (const std::string& entry : extra) vars[entry.substr(0, entry.find('='))] = entry;
    std::vector<std::string> merged;
    for (auto& [name, entry] : vars) merged.push_back(entry);
    return merged;
}

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::filesystem::path& output) {
    // posix_spawn takes pointers to writable strings, so the words are copied. The vectors must
    // not change once pointers into them are taken, and both pointer lists end in a null.
    std::vector<std::string> words = argv;
    std::vector<char*> args;
    for (auto& w : words) args.push_back(w.data());
    args.push_back(nullptr);
    std::vector<std::string> vars = mergedEnvironment(env);
    std::vector<char*> envp;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Appending keeps what the file already holds. stderr is made a copy of this descriptor
    // afterwards, so both streams share one file in the order written.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // Closes whatever else the test has open, so the child can't keep its sockets or pipes alive.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself and does not report through errno.
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
    return pid;
}

// Nothing means still running, which only happens without `wait`. A program ending with exit(3)
// gives 3; one ended by a signal, or a failed waitpid, gives -1.
std::optional<int> reap(pid_t pid, bool wait) {
    int status = 0;
    while (true) {
        const pid_t r = ::waitpid(pid, &status, wait ? 0 : WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        return std::nullopt;
    }
}

}  // namespace

ChildProgram::ChildProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                           std::filesystem::path outputFile)
    : outputFile_(std::move(outputFile)) {
    pid_ = spawn(argv, env, outputFile_);
}

ChildProgram::~ChildProgram() {
    // A collected pid may already belong to another process, so it is never signalled.
    if (status_ || pid_ < 0) return;
    terminate();
    if (!waitForExit(std::chrono::seconds(20))) {
        ::kill(pid_, SIGKILL);
        reap(pid_, true);
    }
}

std::optional<int> ChildProgram::waitForExit(std::chrono::milliseconds timeout) {
    eventually([this] { return !running(); }, timeout);
    return status_;
}

bool ChildProgram::running() {
    // A child can be collected only once. Asking waitpid again would fail and turn a good status
    // into -1, so the stored one is kept.
    if (!status_) status_ = reap(pid_, false);
    return !status_;
}

void ChildProgram::terminate() {
    if (running()) ::kill(pid_, SIGTERM);
}

std::string ChildProgram::output() const {
    return readFileText(outputFile_).value_or("");
}

CommandResult runCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         std::chrono::milliseconds timeout) {
    TempDir dir("prv-command");
    // Declared after `dir`, so it is destroyed first: the child has ended before the directory
    // object goes.
    ChildProgram program(argv, env, dir.path() / "output");
    CommandResult result;
    const std::optional<int> status = program.waitForExit(timeout);
    // A time-out reads as -1, just like an end by signal.
    result.status = status.value_or(-1);
    result.output = program.output();
    return result;
}

}  // namespace prv::test
