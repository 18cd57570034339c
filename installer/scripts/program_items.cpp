#include "installer/scripts/program_items.h"

#include <cstdio>

#include "installer/scripts/install_path.h"
#include "progroups/command_buffer.h"

namespace prv::installer {
namespace {

// The program part of a "Shortcuts" value, without quotes and arguments.
std::string programOf(const std::string& value) {
    if (value.empty() || value.front() != '"') return value;
    const std::size_t close = value.find('"', 1);
    return value.substr(1, close == std::string::npos ? std::string::npos : close - 1);
}

}  // namespace

std::string itemCommandLine(const std::string& installDir, const std::string& value) {
    if (!value.empty() && value.front() == '"') return '"' + installDir + value.substr(1);
    return '"' + installDir + value + '"';
}

std::string itemProgramPath(const std::string& installDir, const std::string& value) {
    return installDir + programOf(value);
}

std::string itemDefaultDirectory(const std::string& installDir, const std::string& value) {
    // Taken from the program alone: arguments such as "/logall" hold the separator too.
    return '"' + directoryPart(installDir + programOf(value)) + '"';
}

ProgramItem buildProgramItem(const LanguageScript& script, const std::string& name,
                             const std::string& installDir) {
    const std::string value = script.shortcutCommand(name);
    const std::string icon = script.shortcutIcon(name);
    ProgramItem item;
    item.commandLine = itemCommandLine(installDir, value);
    item.name = name;
    // Quoted, as the command line is: a folder may hold commas and parentheses.
    item.iconPath = icon.empty() ? std::string() : '"' + installDir + icon + '"';
    item.iconIndex = 0;
    item.defaultDirectory = itemDefaultDirectory(installDir, value);
    return item;
}

bool fitsCommandBuffer(const ProgramItem& item) {
    // The same patterns as pmAddItem formats.
    const int length = item.iconPath.empty()
        ? std::snprintf(nullptr, 0, "[AddItem(%s,%s,,,,,%s)]", item.commandLine.c_str(), item.name.c_str(),
                        item.defaultDirectory.c_str())
        : std::snprintf(nullptr, 0, "[AddItem(%s,%s,%s,%lu,,,%s)]", item.commandLine.c_str(), item.name.c_str(),
                        item.iconPath.c_str(), static_cast<unsigned long>(item.iconIndex),
                        item.defaultDirectory.c_str());
    return length >= 0 && static_cast<std::size_t>(length) < progroups::kCommandBufferSize;
}

std::vector<ProgramItem> shortcutItems(const LanguageScript& script, const std::string& installDir) {
    std::vector<ProgramItem> items;
    for (const std::string& name : script.shortcutNames()) {
        items.push_back(buildProgramItem(script, name, installDir));
    }
    return items;
}

std::vector<ProgramItem> autostartItems(const LanguageScript& script, const std::string& installDir) {
    std::vector<ProgramItem> items;
    for (const std::string& name : script.autostartNames()) {
        items.push_back(buildProgramItem(script, name, installDir));
    }
    return items;
}

std::optional<ProgramItem> uninstallItem(const std::string& runCommand, const std::string& groupName,
                                         const std::string& installDir) {
    // The first word, as the last page runs it.
    std::string program = programOf(runCommand);
    if (runCommand.empty() || runCommand.front() != '"') program = program.substr(0, program.find(' '));
    if (program.empty()) return std::nullopt;
    ProgramItem item;
    item.commandLine = '"' + installDir + program + "\" /uninstall";
    item.name = "Uninstall " + groupName;
    item.defaultDirectory = '"' + directoryPart(installDir + program) + '"';
    return item;
}

}  // namespace prv::installer
