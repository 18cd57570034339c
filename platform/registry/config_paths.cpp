/*
 * Builds the per-user file paths from one base directory, worked out from the environment again at
 * each call. Nothing here creates the directory.
 */
#include "platform/registry/config_paths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace prv {
namespace {

std::string homeDirectory() {
    // An empty HOME counts as unset; the password database comes next, and the current directory
    // last.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

}  // namespace

std::string userConfigDirectory() {
    // A relative XDG_CONFIG_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string base = (xdg && xdg[0] == '/') ? std::string(xdg) : homeDirectory() + "/.config";
    return base + "/parvolant32";
}

std::string defaultRegistryPath() { return userConfigDirectory() + "/registry.ini"; }
std::string defaultWinIniPath() { return userConfigDirectory() + "/win.ini"; }

}  // namespace prv
