#include "installer/scripts/script_choice.h"

#include <filesystem>
#include <system_error>

#include "platform/registry/win_ini.h"

namespace prv::installer {

std::string languageScriptPath(const std::string& installerDir, const std::string& language) {
    const std::string own = installerDir + language + kScriptExtension;
    std::error_code ec;
    if (!language.empty() && std::filesystem::is_regular_file(own, ec)) return own;
    return installerDir + kFallbackScriptBase + kScriptExtension;
}

std::string systemLanguage() { return readWinIni("intl", "slanguage").value_or(kDefaultLanguage); }

}  // namespace prv::installer
