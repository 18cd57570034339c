/*
 * Looks for the tray's state icons and names the first one absent.
 */
#include "ui/app/icon_check.h"

#include <array>
#include <filesystem>

namespace prv {

std::optional<std::string> missingTrayIcon(const std::string& programDir) {
    static constexpr std::array<const char*, 4> kStateIcons = {"nomail.ico", "gotmail.ico", "disabled.ico",
                                                                "nonet.ico"};
    for (const char* name : kStateIcons) {
        std::error_code ec;
        // The name is appended as it is, so programDir must end in a slash. A failed lookup counts
        // as missing.
        if (!std::filesystem::is_regular_file(programDir + name, ec)) return name;
    }
    return std::nullopt;
}

}  // namespace prv
