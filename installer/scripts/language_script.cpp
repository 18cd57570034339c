#include "installer/scripts/language_script.h"

#include "installer/scripts/text_lines.h"

namespace prv::installer {
namespace {

const char* const kShortcuts = "Shortcuts";
const char* const kShortcutIcons = "ShortcutIcons";
const char* const kAutostart = "Autostart";

}  // namespace

std::optional<LanguageScript> LanguageScript::load(const std::string& path) {
    const std::optional<std::string> text = readWholeFile(path);
    if (!text) return std::nullopt;
    return parse(*text);
}

LanguageScript LanguageScript::parse(std::string_view text) {
    LanguageScript script;
    script.lines_ = splitTextLines(text);
    script.lines_.resize(kTextLineCount);
    script.ini_ = IniFile::parse(text);
    return script;
}

const std::string& LanguageScript::text(TextLine line) const {
    return lines_[static_cast<std::size_t>(line)];
}

std::vector<std::string> LanguageScript::limitedKeys(std::string_view section) const {
    return keysWithinLimit(ini_.keys(section), kKeyListLimit);
}

std::vector<std::string> LanguageScript::shortcutNames() const { return limitedKeys(kShortcuts); }

std::vector<std::string> LanguageScript::autostartNames() const { return limitedKeys(kAutostart); }

std::string LanguageScript::shortcutCommand(std::string_view name) const {
    return ini_.readString(kShortcuts, name, "", kValueLimit);
}

std::string LanguageScript::shortcutIcon(std::string_view name) const {
    return ini_.readString(kShortcutIcons, name, "", kValueLimit);
}

std::vector<std::string> keysWithinLimit(const std::vector<std::string>& keys, std::size_t limit) {
    std::vector<std::string> kept;
    std::size_t used = 1;  // the list's final terminator
    for (const std::string& key : keys) {
        if (used + key.size() + 1 > limit) break;
        used += key.size() + 1;
        kept.push_back(key);
    }
    return kept;
}

}  // namespace prv::installer
