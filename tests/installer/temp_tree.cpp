/*
 * Runs the mscompress program found on the PATH on one file, waits for it to end, and returns true
 * only for a normal exit with status 0.
 */
#include "tests/installer/temp_tree.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace prv::installer::test {

bool mscompress(const std::string& path) {
    std::string program = "mscompress";
    std::string argument = path;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid;
    if (::posix_spawnp(&pid, "mscompress", nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace prv::installer::test
