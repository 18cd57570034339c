#pragma once
// Program items as the installer hands them to the program-group library,
// built from the language script's "Shortcuts" and "ShortcutIcons".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "installer/scripts/language_script.h"

namespace prv::installer {

struct ProgramItem {
    std::string commandLine;
    std::string name;
    std::string iconPath;  // in double quotes; empty: no icon
    std::uint32_t iconIndex = 0;
    std::string defaultDirectory;  // in double quotes
};

// A value that begins with a double quote names a quoted program followed by
// arguments: the installation directory goes in after that quote. Any other
// value is the program alone and is quoted whole.
std::string itemCommandLine(const std::string& installDir, const std::string& value);

// The program the value starts, below installDir, without quotes.
std::string itemProgramPath(const std::string& installDir, const std::string& value);

// The program's directory below installDir, in double quotes.
std::string itemDefaultDirectory(const std::string& installDir, const std::string& value);

ProgramItem buildProgramItem(const LanguageScript& script, const std::string& name,
                             const std::string& installDir);

// The items of "Shortcuts", and those of "Autostart" (taken from "Shortcuts"
// under the same names), in file order.
// True when the library's command for the item fits its command buffer.
bool fitsCommandBuffer(const ProgramItem& item);

std::vector<ProgramItem> shortcutItems(const LanguageScript& script, const std::string& installDir);

// "Uninstall <group>": the program the installation offers to run (the files
// script's line 0), with "/uninstall". None without such a program.
std::optional<ProgramItem> uninstallItem(const std::string& runCommand, const std::string& groupName,
                                         const std::string& installDir);
std::vector<ProgramItem> autostartItems(const LanguageScript& script, const std::string& installDir);

}  // namespace prv::installer
