#pragma once
// prvln32 /uninstall: the registry keys, what the installer's manifest
// lists (files, the menu group, the Startup items), the program's own
// files, and a shell script in the parent directory (elsewhere when that
// takes none) that removes the executable and the directory once the
// program has ended. A directory shared with other programs keeps
// everything that is not ours.
#include <functional>
#include <string>
#include <vector>

#include "core/ports/registry.h"
#include "core/ports/translator.h"
#include "platform/progman/xdg_program_groups.h"
#include "ui/app/own_files.h"

namespace prv {

struct UninstallSetting {
    std::string programDir;      // ends in "/"
    std::string executableName;  // "prvln32"
    std::string settingsDir;     // ends in "/"; may be the program directory
    OwnFileRules ownFiles;
    Registry& registry;
    Translator& tr;
    // Yes/No to "Do you wish to uninstall Parvolant 32?".
    std::function<bool(const std::string& question)> confirm;
    // Starts the finished script after the program has ended.
    std::function<void(const std::string& scriptPath)> launch;
    // The desktop's menu, where the installer's group and Startup items
    // are; null: the menu is left alone.
    progman::XdgProgramGroups* menu = nullptr;
    // Where the script goes when the parent directory takes none (ends in
    // "/"); empty: nowhere else.
    std::string fallbackScriptDir;
};

struct UninstallResult {
    bool confirmed = false;
    std::vector<std::string> removedFiles;  // full paths
    std::string scriptPath;
    std::string error;  // the script could not be written
    // What should have gone and is still there: files and directories by
    // path, menu entries by their names.
    std::vector<std::string> notRemoved;
};

constexpr const char* kUninstallScriptName = "prvuninst.sh";

// The script's text; every path and text is single-quoted for the shell.
// The script lies in scriptDir and removes itself at the end.
std::string uninstallScriptText(const std::string& programDir, const std::string& executableName,
                                const std::string& scriptDir, Translator& tr);

// The parent of a directory ending in "/", itself ending in "/".
std::string parentDirectory(const std::string& dir);

UninstallResult uninstall(const UninstallSetting& setting);

// Runs the script in a terminal window when one is installed, else without one.
void launchUninstallScript(const std::string& scriptPath);

}  // namespace prv
