#pragma once
// Desktop entry files (the freedesktop Desktop Entry rules): an item of a
// group is an "Application" entry, a group's menu directory a "Directory"
// entry.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prv::progman {

struct ApplicationEntry {
    std::string name;                       // as the user sees it
    std::vector<std::string> commandWords;  // the program first
    std::string iconPath;                   // may be empty
    std::string workingDirectory;           // may be empty
};

// The file's text; nothing when the command is empty or a value holds a
// control character that an entry cannot carry.
std::optional<std::string> applicationEntryText(const ApplicationEntry& entry);

// "TryExec=<program>" and its line end, so that a desktop skips an entry
// whose program is gone (the package removed): empty unless the program is
// an absolute path to an executable file.
std::string tryExecLine(const std::string& program);

std::string directoryEntryText(std::string_view name);

// A key of the "[Desktop Entry]" group, unescaped; nothing when absent.
std::optional<std::string> entryValue(std::string_view text, std::string_view key);
inline std::optional<std::string> entryName(std::string_view text) { return entryValue(text, "Name"); }

// The Exec value of the words, each quoted by the Exec rules where it needs
// it, before the escaping every string value gets.
std::string execArguments(const std::vector<std::string>& words);

// A string value: backslash, newline, tab, carriage return and blanks at
// either end escaped, so a value can never end its line and start another key.
// Nothing when it holds any other control character.
std::optional<std::string> escapedValue(std::string_view text);

}  // namespace prv::progman
