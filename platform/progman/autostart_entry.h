#pragma once
// The user's log-in start of the program: the file
// $XDG_CONFIG_HOME/autostart/prvln32.desktop is the whole state, so the
// desktop's own autostart settings and ours always agree.
#include <filesystem>
#include <optional>
#include <string>

namespace prv::progman {

// Nothing when there is no home to put it in.
std::optional<std::filesystem::path> autostartEntryPath();

// The entry exists and is not Hidden=true.
bool startsAtLogIn();

struct AutostartChange {
    bool ok = false;
    std::string error;  // the system's text when not ok
};

// Writes the entry that starts the program at programPath (absolute), or
// removes it. Nothing is touched when the entry already says so, so a
// hidden entry of the user's own stays as it is.
AutostartChange setStartAtLogIn(bool start, const std::string& programPath);

}  // namespace prv::progman
