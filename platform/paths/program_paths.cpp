#include "platform/paths/program_paths.h"

#include "platform/registry/config_paths.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace prv {
namespace {

std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

std::string executableDirectory() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return withSlash(std::filesystem::current_path(ec).string());
    return withSlash(exe.parent_path().string());
}

bool isWritableDirectory(const std::string& dir) {
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

std::string writableDirectoryFor(const std::string& programDir) {
    if (isWritableDirectory(programDir)) return withSlash(programDir);
    const std::string dir = withSlash(userConfigDirectory());
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    }
    return dir;
}

}  // namespace prv
