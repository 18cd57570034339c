#pragma once
// prvln32 /uninstall: the registry keys, the program's own files, and a
// shell script in the parent directory that removes the executable and the
// directory once the program has ended. A directory shared with other
// programs keeps everything that is not ours.
#include <functional>
#include <string>
#include <vector>

#include "core/ports/registry.h"
#include "core/ports/translator.h"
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
};

struct UninstallResult {
    bool confirmed = false;
    std::vector<std::string> removedFiles;  // full paths
    std::string scriptPath;
    std::string error;  // the script could not be written
};

constexpr const char* kUninstallScriptName = "prvuninst.sh";

// The script's text; every path and text is single-quoted for the shell.
std::string uninstallScriptText(const std::string& programDir, const std::string& executableName,
                                const std::string& parentDir, Translator& tr);

// The parent of a directory ending in "/", itself ending in "/".
std::string parentDirectory(const std::string& dir);

UninstallResult uninstall(const UninstallSetting& setting);

// Runs the script in a terminal window when one is installed, else without one.
void launchUninstallScript(const std::string& scriptPath);

}  // namespace prv
