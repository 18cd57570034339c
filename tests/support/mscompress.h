#pragma once
// Debian's mscompress, the real SZDD compressor: it writes "<name>_" beside
// the file it is given.
#include <spawn.h>
#include <sys/wait.h>

#include <string>

extern char** environ;

namespace prv::test {

// False when mscompress is missing or fails.
inline bool runMscompress(const std::string& path) {
    std::string program = "mscompress";
    std::string argument = path;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid;
    if (::posix_spawnp(&pid, "mscompress", nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace prv::test
