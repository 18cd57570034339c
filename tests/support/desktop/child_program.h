#pragma once
// A program of ours run as its own process, as a user starts it: with extra
// environment, its output in a file. It is ended (TERM, then KILL) when the
// object goes.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace prv::test {

class ChildProgram {
public:
    // `env` entries (NAME=value) replace or add to this process's own.
    ChildProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 std::filesystem::path outputFile);
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    pid_t pid() const { return pid_; }
    // The exit status once it has ended within the time-out; -1 when it
    // ended by a signal.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    bool running();
    void terminate();  // SIGTERM
    // What it wrote to stdout and stderr so far.
    std::string output() const;

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::filesystem::path outputFile_;
};

// Runs a command to its end and returns its exit status and output.
struct CommandResult {
    int status = -1;
    std::string output;
};
CommandResult runCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                         std::chrono::milliseconds timeout = std::chrono::seconds(120));

// Polls `done` every 50 ms until it holds or the time-out passes.
template <typename F>
bool eventually(F done, std::chrono::milliseconds timeout = std::chrono::seconds(60));

}  // namespace prv::test

#include <thread>

template <typename F>
bool prv::test::eventually(F done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}
