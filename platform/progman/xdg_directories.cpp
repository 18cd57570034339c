#include "platform/progman/xdg_directories.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace prv::progman {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return std::nullopt;
    return fs::path(value);
}

std::optional<fs::path> homeDirectory() {
    if (auto home = absoluteFromEnvironment("HOME")) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
        return fs::path(pw->pw_dir);
    }
    return std::nullopt;
}

std::optional<fs::path> baseDirectory(const char* variable, const char* belowHome) {
    if (auto dir = absoluteFromEnvironment(variable)) return dir;
    if (auto home = homeDirectory()) return *home / belowHome;
    return std::nullopt;
}

bool madeWritable(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        // Each directory the base-directory rules make is the user's alone.
        fs::path made;
        for (const fs::path& part : dir) {
            made /= part;
            if (fs::is_directory(made, ec)) continue;
            if (!fs::create_directory(made, ec) || ec) return false;
            fs::permissions(made, fs::perms::owner_all, ec);
        }
    }
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::optional<fs::path> xdgConfigHome() { return baseDirectory("XDG_CONFIG_HOME", ".config"); }

std::optional<XdgDirectories> writableXdgDirectories() {
    std::optional<fs::path> data = baseDirectory("XDG_DATA_HOME", ".local/share");
    std::optional<fs::path> config = xdgConfigHome();
    if (!data || !config || !madeWritable(*data) || !madeWritable(*config)) return std::nullopt;
    return XdgDirectories{std::move(*data), std::move(*config)};
}

}  // namespace prv::progman
