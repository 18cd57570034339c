#include "platform/progman/desktop_entry.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "core/text/utf8.h"

namespace prv::progman {
namespace {

constexpr std::string_view kEntryGroup = "[Desktop Entry]";

bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// Characters that make the Exec rules quote an argument.
bool isReservedInExec(char c) {
    return std::string_view(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos;
}

std::string execArgument(std::string_view word) {
    bool needsQuotes = word.empty();
    std::string quoted;
    for (char c : word) {
        if (isReservedInExec(c)) needsQuotes = true;
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
        if (c == '%') quoted += '%';  // a literal percent, not a field code
    }
    if (needsQuotes) return '"' + quoted + '"';
    // Unquoted there was nothing to escape but the percent signs.
    return quoted;
}

// The name as UTF-8 (8-bit text that is not UTF-8 read as Latin-1), with the
// control characters an entry cannot carry shown as blanks.
std::string displayText(std::string_view name) {
    std::string text;
    appendAsUtf8(text, name);
    for (char& c : text) {
        if (isControl(c) && c != '\n' && c != '\t' && c != '\r') c = ' ';
    }
    return text;
}

std::string unescapedValue(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (const char next = value[++i]) {
            case 's': text += ' '; break;
            case 'n': text += '\n'; break;
            case 't': text += '\t'; break;
            case 'r': text += '\r'; break;
            case '\\': text += '\\'; break;
            default: text += '\\'; text += next; break;
        }
    }
    return text;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::optional<std::string> escapedValue(std::string_view text) {
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '\\': value += "\\\\"; break;
            case '\n': value += "\\n"; break;
            case '\t': value += "\\t"; break;
            case '\r': value += "\\r"; break;
            case ' ': value += (i == 0 || i + 1 == text.size()) ? "\\s" : " "; break;
            default:
                if (isControl(c)) return std::nullopt;
                value += c;
        }
    }
    return value;
}

std::string execArguments(const std::vector<std::string>& words) {
    std::string exec;
    for (const std::string& word : words) {
        if (!exec.empty()) exec += ' ';
        exec += execArgument(word);
    }
    return exec;
}

std::optional<std::string> applicationEntryText(const ApplicationEntry& entry) {
    if (entry.commandWords.empty() || entry.commandWords.front().empty()) return std::nullopt;
    const std::optional<std::string> name = escapedValue(displayText(entry.name));
    const std::optional<std::string> exec = escapedValue(execArguments(entry.commandWords));
    const std::optional<std::string> icon = escapedValue(entry.iconPath);
    const std::optional<std::string> path = escapedValue(entry.workingDirectory);
    if (!name || !exec || !icon || !path) return std::nullopt;

    std::string text = std::string(kEntryGroup) + "\nType=Application\nName=" + *name + "\nExec=" + *exec + '\n';
    if (!icon->empty()) text += "Icon=" + *icon + '\n';
    if (!path->empty()) text += "Path=" + *path + '\n';
    return text;
}

std::string tryExecLine(const std::string& program) {
    const std::filesystem::path path(program);
    std::error_code ec;
    if (!path.is_absolute() || !std::filesystem::is_regular_file(path, ec) || ::access(program.c_str(), X_OK) != 0)
        return {};
    const std::optional<std::string> value = escapedValue(program);
    return value ? "TryExec=" + *value + '\n' : std::string();
}

std::string directoryEntryText(std::string_view name) {
    // Blanks stand in for every control character, so the name always escapes.
    return std::string(kEntryGroup) + "\nType=Directory\nName=" + escapedValue(displayText(name)).value() + '\n';
}

std::optional<std::string> entryValue(std::string_view text, std::string_view key) {
    bool inEntryGroup = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.starts_with('[')) {
            inEntryGroup = (line == kEntryGroup);
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inEntryGroup || equals == std::string_view::npos) continue;
        if (trimmed(line.substr(0, equals)) == key) return unescapedValue(trimmed(line.substr(equals + 1)));
    }
    return std::nullopt;
}

}  // namespace prv::progman
