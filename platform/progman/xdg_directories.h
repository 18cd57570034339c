#pragma once
// The user's XDG base directories that the program groups are written to.
#include <filesystem>
#include <optional>

namespace prv::progman {

struct XdgDirectories {
    std::filesystem::path dataHome;    // $XDG_DATA_HOME, else ~/.local/share
    std::filesystem::path configHome;  // $XDG_CONFIG_HOME, else ~/.config
};

// Both directories, created (private to the user) when missing; nothing when
// either cannot be found, made or written. A relative variable is ignored as
// the base-directory rules ask.
std::optional<XdgDirectories> writableXdgDirectories();

// $XDG_CONFIG_HOME, else ~/.config, as it is; nothing without a home.
std::optional<std::filesystem::path> xdgConfigHome();

}  // namespace prv::progman
