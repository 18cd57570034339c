#pragma once
// The language script: the installer's texts as lines 0 to 29, and, after
// them, the INI sections "Shortcuts", "ShortcutIcons" and "Autostart".
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini/ini_file.h"

namespace prv::installer {

// Text lines of the language script by number.
enum class TextLine : int {
    WindowCaption = 0,
    NextCaption = 1,
    CancelCaption = 2,
    FinishCaption = 3,
    WelcomeHeading = 4,
    WelcomeText = 5,
    DirectoryHeading = 6,
    DirectoryText = 7,
    CurrentFileInitial = 8,
    TotalBarLabel = 9,
    AutostartHeading = 10,
    AutostartText = 11,
    AutostartYes = 12,
    AutostartNo = 13,
    IconsHeading = 14,
    IconsText = 15,
    CompletionHeading = 16,
    CompletionText = 17,
    RunNowYes = 18,
    RunNowNo = 19,
    DefaultGroupName = 20,
    DefaultInstallDirectory = 21,
    ProgressHeading = 22,
    ProgressText = 23,
    IconsYes = 24,
    IconsNo = 25,
    CopyFailed = 26,
    ItemFailed = 27,
    BrowseCaption = 28,
    ChooserOkCaption = 29,
};

inline constexpr std::size_t kTextLineCount = 30;
// Buffer sizes of the profile reads: one value, and all key names of a section.
inline constexpr std::size_t kValueLimit = 1023;
inline constexpr std::size_t kKeyListLimit = 8192;

class LanguageScript {
public:
    // Nullopt when the file cannot be read.
    static std::optional<LanguageScript> load(const std::string& path);
    static LanguageScript parse(std::string_view text);

    // A line the script does not have reads as empty.
    const std::string& text(TextLine line) const;

    std::vector<std::string> shortcutNames() const;
    std::vector<std::string> autostartNames() const;
    std::string shortcutCommand(std::string_view name) const;
    std::string shortcutIcon(std::string_view name) const;

private:
    std::vector<std::string> limitedKeys(std::string_view section) const;

    std::vector<std::string> lines_;  // the first kTextLineCount lines
    IniFile ini_;
};

// The names as a key-list buffer of `limit` bytes holds them: each name with
// its terminator, the list with one more; a name that does not fit whole is
// left out with all after it.
std::vector<std::string> keysWithinLimit(const std::vector<std::string>& keys, std::size_t limit);

}  // namespace prv::installer
