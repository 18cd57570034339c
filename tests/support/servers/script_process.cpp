/*
 * Starts Python scripts with posix_spawn and talks to them through pipes, in two ways. runScript()
 * feeds input and collects both outputs in one poll loop until they end, then fetches the exit
 * status. ScriptServer waits for just one line of JSON and keeps the script's stdin open as its
 * lifeline, which stop() closes to end it. Both rely on spawnPython() for the child's descriptors
 * and on waitFor() for waits with a limit.
 */
#include "tests/support/servers/script_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "tests/support/servers/file_text.h"

#ifndef PRV_SOURCE_DIR
#error "PRV_SOURCE_DIR must name the source tree"
#endif

extern char** environ;

namespace prv::test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kPython = "/usr/bin/python3";

// Reads errno, so it must be called before anything else can change it.
[[noreturn]] void failSystem(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Setting -1 makes a second close harmless, and poll() skips negative descriptors, so a closed end
// can stay in its array.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Ends still held when it goes are closed; take one with std::exchange.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        // Close-on-exec keeps these ends out of other programs the tests start; the copies dup2
        // makes for the child do not have the flag.
        if (pipe2(fds, O_CLOEXEC) != 0) failSystem("pipe2");
        read = fds[0];
        write = fds[1];
    }
    ~Pipe() {
        closeFd(read);
        closeFd(write);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
};

// The child gets the given ends as stdin, stdout and stderr (stderr may be a
// file instead) and no other descriptor of ours: a socket of a test held
// open in a server script would hide its close from the peer.
pid_t spawnPython(const std::filesystem::path& script, const std::vector<std::string>& args,
                  int childStdin, int childStdout, int childStderr,
                  const std::filesystem::path* stderrFile) {
    std::vector<std::string> words{kPython, script.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into words, so words must be complete before this loop and must live until the
    // spawn.
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, childStdin, 0);
    posix_spawn_file_actions_adddup2(&actions, childStdout, 1);
    if (stderrFile)
        posix_spawn_file_actions_addopen(&actions, 2, stderrFile->c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    else
        posix_spawn_file_actions_adddup2(&actions, childStderr, 2);
    // File actions run in the order added. This one must come last, or the pipe ends would be
    // closed before dup2 could copy them.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, kPython, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // posix_spawn returns its error instead of setting errno, which failSystem() reads.
        errno = rc;
        failSystem("cannot start " + std::string(kPython) + " " + script.string());
    }
    return pid;
}

// The child's wait status (-1 when someone else has reaped it), or nullopt
// when it is still running after `timeout`.
std::optional<int> waitFor(pid_t pid, std::chrono::milliseconds timeout) {
    // Checks at least once, even with a zero timeout, and then about every 10 ms.
    auto deadline = Clock::now() + timeout;
    while (true) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return status;
        if (r < 0 && errno != EINTR) return -1;
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// SIGKILL cannot be caught; the wait afterwards collects the child so that it does not stay a
// zombie.
void killAndReap(pid_t pid) {
    ::kill(pid, SIGKILL);
    waitFor(pid, std::chrono::seconds(5));
}

// Gives -1 for a child that is still running, was reaped elsewhere or died from a signal; after
// exit(3) it gives 3.
int exitStatusOf(std::optional<int> waitStatus) {
    return waitStatus && *waitStatus >= 0 && WIFEXITED(*waitStatus) ? WEXITSTATUS(*waitStatus) : -1;
}

std::string commandText(const std::filesystem::path& script, const std::vector<std::string>& args) {
    std::string text = script.filename().string();
    for (auto& a : args) text += " " + a;
    return text;
}

}  // namespace

std::filesystem::path serverScript(std::string_view fileName) {
    return std::filesystem::path(PRV_SOURCE_DIR) / "scripts" / "servers" / fileName;
}

// Reads both outputs while writing the input, since a script blocked on a full output pipe would
// stop reading its stdin. The deadline covers the whole exchange, not each step.
ScriptResult runScript(const std::filesystem::path& script, const std::vector<std::string>& args,
                       std::string_view input, std::chrono::milliseconds timeout) {
    // A script that ends before reading all its input must not kill us.
    ::signal(SIGPIPE, SIG_IGN);
    Pipe in, out, err;
    pid_t pid = spawnPython(script, args, in.read, out.write, err.write, nullptr);
    // Our copies of the child's ends must go: while we hold a write end, reading the output would
    // never come to its end.
    closeFd(in.read);
    closeFd(out.write);
    closeFd(err.write);
    // With nothing to send, the script sees the end of its stdin at once.
    if (input.empty()) closeFd(in.write);

    ScriptResult result;
    size_t written = 0;
    auto deadline = Clock::now() + timeout;
    while (out.read >= 0 || err.read >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            closeFd(in.write);
            closeFd(out.read);
            closeFd(err.read);
            killAndReap(pid);
            throw std::runtime_error("script did not finish: " + commandText(script, args));
        }
        // Rebuilt on each round because ends close along the way and turn into -1.
        pollfd fds[3] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}, {in.write, POLLOUT, 0}};
        if (::poll(fds, 3, int(left.count())) < 0 && errno != EINTR) failSystem("poll");
        char buffer[65536];
        for (int i = 0; i < 2; ++i) {
            // POLLHUP may come with bytes still in the pipe, so it leads to a read as well; the
            // end is closed when read returns 0.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            int& fd = i == 0 ? out.read : err.read;
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) (i == 0 ? result.output : result.errors).append(buffer, size_t(n));
            else if (n == 0 || errno != EINTR) closeFd(fd);
        }
        if (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) {
            ssize_t n = ::write(in.write, input.data() + written, input.size() - written);
            if (n > 0) written += size_t(n);
            // A script that has closed its stdin makes the write fail with EPIPE. The rest of the
            // input is then dropped while its output is still collected. After the last byte,
            // closing tells the script that the input is complete.
            if ((n < 0 && errno != EINTR && errno != EAGAIN) || written == input.size())
                closeFd(in.write);
        }
    }
    // Still open if both outputs ended before all the input was taken.
    closeFd(in.write);
    result.exitStatus = exitStatusOf(waitFor(pid, std::chrono::seconds(10)));
    return result;
}

std::string runScriptOrThrow(const std::filesystem::path& script,
                             const std::vector<std::string>& args, std::string_view input) {
    ScriptResult r = runScript(script, args, input);
    if (r.exitStatus != 0)
        throw std::runtime_error(commandText(script, args) + " failed (status " +
                                 std::to_string(r.exitStatus) + "):\n" + r.errors);
    return r.output;
}

ScriptServer::ScriptServer(const std::filesystem::path& script,
                           const std::vector<std::string>& args, std::filesystem::path errorFile,
                           std::chrono::milliseconds startTimeout)
    : errorFile_(std::move(errorFile)) {
    Pipe in, out;
    pid_ = spawnPython(script, args, in.read, out.write, -1, &errorFile_);
    // Taken out of the pipes, so their destructors close just the script's ends when the
    // constructor is left.
    stdinFd_ = std::exchange(in.write, -1);
    stdoutFd_ = std::exchange(out.read, -1);

    std::string line;
    auto deadline = Clock::now() + startTimeout;
    while (line.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd fd{stdoutFd_, POLLIN, 0};
        // Once the time is up poll() is skipped, as a negative timeout would make it wait without
        // limit.
        int ready = left.count() > 0 ? ::poll(&fd, 1, int(left.count())) : 0;
        if (ready < 0 && errno == EINTR) continue;
        char buffer[4096];
        ssize_t n = ready > 0 ? ::read(stdoutFd_, buffer, sizeof buffer) : 0;
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The destructor does not run when a constructor throws, so the script is ended here.
            // Doing so before the error file is read also lets its last messages get in.
            stop();
            throw std::runtime_error(commandText(script, args) +
                                     (ready == 0 ? " did not get ready in time" : " ended early") +
                                     ":\n" + readFileText(errorFile_).value_or(""));
        }
        line.append(buffer, size_t(n));
    }
    try {
        // The line may have come in several reads; anything after its newline is dropped.
        readyLine_ = JsonValue::parse(line.substr(0, line.find('\n')));
    } catch (...) {
        stop();
        throw;
    }
}

ScriptServer::~ScriptServer() { stop(); }

// Asks in three steps: closed stdin, SIGTERM after 15 seconds, SIGKILL after 5 more. A child
// reaped elsewhere makes waitFor() return -1, which counts as ended, so no signal goes to a pid
// that may belong to another process. Resetting pid_ makes later calls do nothing.
void ScriptServer::stop() {
    if (pid_ < 0) return;
    closeFd(stdinFd_);
    // Dovecot takes a moment to end its processes; the script waits for them.
    if (!waitFor(pid_, std::chrono::seconds(15))) {
        ::kill(pid_, SIGTERM);
        if (!waitFor(pid_, std::chrono::seconds(5))) killAndReap(pid_);
    }
    closeFd(stdoutFd_);
    pid_ = -1;
}

}  // namespace prv::test
