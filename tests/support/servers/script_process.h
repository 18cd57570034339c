#pragma once
// The server scripts of scripts/servers, run with Debian's own Python (the
// one that has aiosmtpd), either to their end or as a server that prints one
// JSON line when it is ready and stops when its stdin closes.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/servers/json_value.h"

namespace prv::test {

std::filesystem::path serverScript(std::string_view fileName);

struct ScriptResult {
    int exitStatus = -1;  // -1 when it did not exit normally
    std::string output;
    std::string errors;
};

// Runs `script` with `args` to its end, with `input` on its stdin. Throws
// when it does not end within the time-out.
ScriptResult runScript(const std::filesystem::path& script, const std::vector<std::string>& args,
                       std::string_view input = {},
                       std::chrono::milliseconds timeout = std::chrono::seconds(60));

// As runScript, but throws with the script's error output unless it exits 0.
std::string runScriptOrThrow(const std::filesystem::path& script,
                             const std::vector<std::string>& args, std::string_view input = {});

class ScriptServer {
public:
    // Starts the script and waits for its JSON line; its error output goes to
    // `errorFile`, which a failure to start quotes.
    ScriptServer(const std::filesystem::path& script, const std::vector<std::string>& args,
                 std::filesystem::path errorFile,
                 std::chrono::milliseconds startTimeout = std::chrono::seconds(30));
    // Closes the script's stdin and waits for it; signals it if it lingers.
    ~ScriptServer();
    ScriptServer(const ScriptServer&) = delete;
    ScriptServer& operator=(const ScriptServer&) = delete;

    const JsonValue& readyLine() const { return readyLine_; }
    pid_t pid() const { return pid_; }

private:
    void stop();

    pid_t pid_ = -1;
    int stdinFd_ = -1;
    int stdoutFd_ = -1;
    std::filesystem::path errorFile_;
    JsonValue readyLine_;
};

}  // namespace prv::test
